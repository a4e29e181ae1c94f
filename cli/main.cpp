// gauss-solve: the solver of the window, from files or standard input.
#include "documents/messagetext.h"
#include "cli/check.h"
#include "cli/filestreambuffer.h"
#include "cli/options.h"
#include "cli/solve.h"
#include "textio/systemreader.h"
#include "numbers/fpmode.h"
#include "numbers/locale.h"
#include "numbers/numtext.h"
#include "solver/passrecord.h"
#include "solver/state.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#ifndef GAUSS_VERSION
#error "GAUSS_VERSION must be defined by the build"
#endif

namespace {

using namespace gauss;
using namespace gauss::cli;

constexpr const char *kProgram = "gauss-solve";

// Builds the line first and hands it over as plain bytes, not as a format, so a percent sign in a
// file name prints as it stands.
void writeError(const std::string &message) {
    const std::string line = std::string(kProgram) + ": " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void printHelp() {
    std::fputs(
        "Использование: gauss-solve [КЛЮЧ]... [ФАЙЛ]...\n"
        "Решает систему линейных уравнений методом Гаусса, как окно gauss, цифра в цифру.\n"
        "Строка ФАЙЛА — строка расширенной матрицы: n строк по n + 1 чисел, разделённых\n"
        "по одному правилу для всего файла: табуляциями, иначе точками с запятой, иначе\n"
        "запятыми (CSV, десятичная точка), иначе пробелами; пустые строки и строки,\n"
        "начинающиеся с «#», пропускаются, первая строка без чисел — заголовок,\n"
        "пропускается. Кодировка — UTF-8, UTF-16 с меткой или Windows-1251. Без ФАЙЛА\n"
        "или при ФАЙЛЕ «-» читается стандартный ввод. Выводятся строки\n"
        "x<i>=<значение>, от xn до x1.\n"
        "\n"
        "      --check[=full]     добавить точное решение, верные цифры и вывод проверки;\n"
        "                           строки общего решения длиннее 10000 знаков\n"
        "                           сокращаются до начала и конца, с full — целиком\n"
        "      --check-limit=СЕКУНДЫ  остановить проверку, идущую дольше СЕКУНД (больше\n"
        "                           нуля, не больше 31536000 — года; inf, как и по\n"
        "                           умолчанию, — без предела; системы, проверка\n"
        "                           которых шла бы слишком долго, отклоняются сразу)\n"
        "      --triangular       вывести треугольную матрицу, пустую строку, затем корни\n"
        "      --only-triangular  только прямой ход: вывести треугольную матрицу\n"
        "      --pivot            прямой ход с выбором главного элемента: строки\n"
        "                           переставляются так, чтобы на диагонали стоял\n"
        "                           наибольший по модулю элемент столбца от диагонали\n"
        "                           вниз; остальные ключи действуют как обычно, ход\n"
        "                           решения показывает и перестановки\n"
        "      --pivot=ВЫБОР      выбор ведущего элемента учебного счёта: none, first,\n"
        "                           column (то же, что --pivot), scaled, row, complete\n"
        "      --arith=АРИФМЕТИКА  учебный счёт в арифметике x87 (по умолчанию), double,\n"
        "                           float, dec:K или dec:K:chop (K значащих десятичных\n"
        "                           цифр, от 1 до 18, с округлением или усечением)\n"
        "      --order=ПОРЯДОК    порядок действий: program (по умолчанию, как в окне)\n"
        "                           или textbook (как в учебнике); x87, none, program и\n"
        "                           x87, column, program — обычный счёт программы\n"
        "      --values           вместо строк x<i>=<значение> — одни значения, от x1 до xn,\n"
        "                           по одному в строке\n"
        "      --separator=ЗНАК   десятичный разделитель «.» или «,» для чтения и вывода\n"
        "                           (по умолчанию — разделитель локали; числа файла\n"
        "                           с одним другим знаком читаются по знаку файла)\n"
        "      --steps[=ВИД]      сначала вывести ход решения, шаг за шагом, по мере\n"
        "                           счёта: text (по умолчанию) — строка «# шаг», матрица\n"
        "                           после шага (числа через табуляцию), пустая строка;\n"
        "                           при n > 20 — только строки, изменённые шагом;\n"
        "                           full — как text, но всегда матрица целиком;\n"
        "                           latex — документ LaTeX вместо обычного вывода:\n"
        "                           система, шаги, ответ и, с --check, проверка;\n"
        "                           при n > 12 — только изменённые строки, при\n"
        "                           n > 40 отклоняется; latex-full — и при n > 40;\n"
        "                           html — то же веб-страницей; несколько ФАЙЛОВ —\n"
        "                           один документ, по разделу на файл\n"
        "      --help             показать эту справку и выйти\n"
        "      --version          показать версию и выйти\n"
        "\n"
        "Код возврата: 0 — решено; 1 — команда решателя завершилась ошибкой;\n"
        "2 — неверные ключи или файл не является системой; 3 — файл не читается,\n"
        "недостаточно памяти или вывод не записывается; 4 — проверку остановил\n"
        "--check-limit. Для нескольких файлов — наибольший из кодов.\n",
        stdout);
}

// Asks the kernel for every page of the working matrix at once: the first
// reset writes them all, and page by page each first write costs a fault,
// where one call fills them in about half the time. Kernels before 5.14 do
// not know the request and refuse it; the faults then come as before.
void populateWorkMatrix() {
#ifdef MADV_POPULATE_WRITE
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(&gauss::WorkMatrix);
    const auto end = begin + sizeof gauss::WorkMatrix;
    // madvise wants a start on a page boundary, so the start is rounded down and the end up; the
    // mask works because a page size is a power of two. With pages of 4096, a matrix from 20496 to
    // 30000 gives the range 20480 to 32768, three pages.
    const std::uintptr_t first = begin & ~(page - 1);
    (void)::madvise(reinterpret_cast<void *>(first), ((end + page - 1) & ~(page - 1)) - first, MADV_POPULATE_WRITE);
#endif
}

// Returns the status instead of exiting, so each use in main is a return that lets main's objects
// be destroyed.
int usageError(const std::string &message) {
    writeError(escaped(message)); // it may quote an argument
    std::fprintf(stderr, "Попробуйте «%s --help» для получения более подробного описания.\n", kProgram);
    return kBadInput;
}

// The line that names a file before its output when there are several, apart
// from the file before it by an empty line. Every file has one, a file that
// fails too: a redirected output then still says which file gave nothing.
std::string fileHeader(const std::string &file, bool first) {
    return std::string(first ? "" : "\n") + "==> " + escaped(file) + " <==\n";
}

// Writes text to standard output at once. Returns 0 or the errno of the failure.
int writeOut(const std::string &text) {
    if (text.empty()) return 0;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return errno ? errno : EIO;
    return 0;
}

} // namespace

// Memory running out is caught with each file; this is the last net.
int main(int argc, char **argv) try {
    // Before anything computes: every command relies on this mode.
    gauss::setFloatingPointMode();
    populateWorkMatrix();
    // Messages of the C library (strerror) in the user's language; numbers
    // never pass through the C library's locale.
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    gauss::updateDecimalSeparatorFromLocale();

    const Arguments arguments = parseArguments(argc, argv);
    switch (arguments.action) {
    case Arguments::Action::Solve: break;
    case Arguments::Action::Help:
        printHelp();
        return std::fflush(stdout) == 0 ? kSolved : kUnreadable;
    case Arguments::Action::Version:
        std::printf("%s (gauss) %s\n", kProgram, GAUSS_VERSION);
        return std::fflush(stdout) == 0 ? kSolved : kUnreadable;
    case Arguments::Action::Refused: return usageError(arguments.refusal);
    }
    if (arguments.separator) gauss::setDecimalSeparator(arguments.separator);
    const bool separatorGiven = arguments.separator != 0;
    const bool check = arguments.check;
    const bool checkFull = arguments.checkFull; // the general solution's lines whole
    const double checkLimit = arguments.checkLimit;
    SolveOptions options = arguments.options;
    const std::vector<std::string> &files = arguments.files;
    options.nameEveryMessage = files.size() > 1;
    FileStreamBuffer stepsBuffer(stdout);
    std::ostream stepsStream(&stepsBuffer);
    // The first write that fails ends the run (OutputFailure below).
    stepsStream.exceptions(std::ios::badbit);
    if (options.steps.on) options.stepsOut = &stepsStream;

    // Several files in a document make a problem set: one head, a section per file.
    const bool problemSet = options.stepsOut && options.steps.format != gauss::StepFormat::Text && files.size() > 1;
    if (problemSet) gauss::writeDocumentHead(stepsStream, options.steps.format);

    int worst = kSolved;
    bool first = true;
    const auto emit = [&](const std::string &text) {
        if (const int error = writeOut(text); error != 0) {
            writeError(std::string("стандартный вывод: ") + std::strerror(error));
            return false;
        }
        return true;
    };
    for (const std::string &file : files) {
        options.name = file;
        SystemReader reader(gauss::decimalSeparator(), !separatorGiven);
        int status = kSolved;
        std::string out;
        gauss::PassRecord passes;
        bool read = false;
        int checkStatus = kSolved;
        bool checkedInside = false;
        options.beforeStepsEnd = nullptr;
        options.stepsSection = problemSet ? file : std::string();
        // A problem set's section of a file with no steps says why: the
        // messages standard error has too.
        bool sectionWritten = false;
        std::string why;
        const MessageSink tell = [&](const std::string &message) {
            if (problemSet) why += message + '\n';
            writeError(message);
        };
        // The header goes out before the file is read, so that on a terminal
        // it stands above the file's messages too, and steps stream under it.
        if (files.size() > 1 && !problemSet) {
            if (options.stepsOut) stepsStream << fileHeader(file, first);
            else if (!emit(fileHeader(file, first))) return kUnreadable;
            first = false;
        }
        if (const int error = feedFromFile(file, reader); error != 0) {
            tell(readFailureText(file, error));
            status = kUnreadable;
        } else {
            read = true;
            options.record = check ? &passes : nullptr;
            // A document holds the check's lines before its end.
            if (check && options.stepsOut && options.steps.format != gauss::StepFormat::Text)
                options.beforeStepsEnd = [&](gauss::StepWriter &writer) {
                    gauss::CheckDocument checked;
                    checkStatus = appendCheck(reader, passes, file, {checkLimit, checkFull, true, options.lab}, checked, writeError);
                    // The document says so itself, not only standard error.
                    if (checkStatus == kCheckStopped) {
                        char seconds[32];
                        std::snprintf(seconds, sizeof seconds, "%g", checkLimit);
                        checked.lines += std::string("Проверка остановлена: она шла дольше предела --check-limit (") +
                                         seconds + " с); её результатов нет.\n";
                    }
                    writer.checkTable("Проверка", checked);
                    checkedInside = true;
                    sectionWritten = true;
                };
            else if (problemSet)
                options.beforeStepsEnd = [&](gauss::StepWriter &) { sectionWritten = true; };
            status = solveSystem(reader, options, out, tell);
            status = std::max(status, checkStatus);
        }
        if (problemSet && !sectionWritten) {
            gauss::StepWriter section(stepsStream, options.steps.format, false, file);
            section.begin();
            section.paragraphs(why.empty() ? std::string("Файл не решён.\n") : why);
            section.end();
        }
        if (options.stepsOut && !stepsStream.flush()) {
            writeError(std::string("стандартный вывод: ") + std::strerror(errno ? errno : EIO));
            return kUnreadable;
        }
        if (!emit(out)) return kUnreadable;
        // The check may take long: it starts once the passes' output is out.
        if (check && read && !checkedInside) {
            std::string checked;
            status = std::max(status, appendCheck(reader, passes, file, {checkLimit, checkFull, false, options.lab}, checked, writeError));
            if (!out.empty() && !checked.empty()) checked.insert(checked.begin(), '\n');
            if (!emit(checked)) return kUnreadable;
        }
        if (status > worst) worst = status;
    }
    if (problemSet) {
        gauss::writeDocumentEnd(stepsStream, options.steps.format);
        if (!stepsStream.flush()) {
            writeError(std::string("стандартный вывод: ") + std::strerror(errno ? errno : EIO));
            return kUnreadable;
        }
    }
    return worst;
} catch (const std::bad_alloc &) {
    std::fputs("gauss-solve: недостаточно памяти\n", stderr);
    return kUnreadable;
} catch (const OutputFailure &failure) {
    // Nothing more is computed for an output that is gone. A closed pipe
    // ends the program by SIGPIPE before this, as it does other filters,
    // unless SIGPIPE is ignored.
    writeError(std::string("стандартный вывод: ") + std::strerror(failure.error));
    return kUnreadable;
}
