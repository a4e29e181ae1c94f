// gauss-solve: the solver of the window, from files or standard input.
#include "cli/messagetext.h"
#include "cli/check.h"
#include "cli/filestreambuffer.h"
#include "cli/solve.h"
#include "cli/systemreader.h"
#include "solver/fpmode.h"
#include "solver/locale.h"
#include "solver/numtext.h"
#include "solver/passrecord.h"
#include "solver/state.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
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
#include <getopt.h>
#include <sys/mman.h>
#include <unistd.h>

#ifndef GAUSS_VERSION
#error "GAUSS_VERSION must be defined by the build"
#endif

namespace {

using namespace gauss::cli;

constexpr const char *kProgram = "gauss-solve";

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
        "      --check            добавить точное решение, верные цифры и вывод проверки\n"
        "      --check-limit=СЕКУНДЫ  остановить проверку, идущую дольше СЕКУНД (по\n"
        "                           умолчанию без предела; системы, проверка которых\n"
        "                           шла бы слишком долго, отклоняются сразу)\n"
        "      --triangular       вывести треугольную матрицу, пустую строку, затем корни\n"
        "      --only-triangular  только прямой ход: вывести треугольную матрицу\n"
        "      --pivot            прямой ход с выбором главного элемента: строки\n"
        "                           переставляются так, чтобы на диагонали стоял\n"
        "                           наибольший по модулю элемент столбца от диагонали\n"
        "                           вниз; остальные ключи действуют как обычно, ход\n"
        "                           решения показывает и перестановки\n"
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
        "                           html — то же веб-страницей\n"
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
    const std::uintptr_t first = begin & ~(page - 1);
    (void)::madvise(reinterpret_cast<void *>(first), ((end + page - 1) & ~(page - 1)) - first, MADV_POPULATE_WRITE);
#endif
}

// The long options, each with its own code above any character getopt
// could give.
enum Option : int {
    kTriangular = 1000,
    kOnlyTriangular,
    kSeparator,
    kCheck,
    kCheckLimit,
    kHelp,
    kVersion,
    kValues,
    kSteps,
    kPivot,
};

constexpr option kLongOptions[] = {
    {"triangular", no_argument, nullptr, kTriangular},
    {"only-triangular", no_argument, nullptr, kOnlyTriangular},
    {"separator", required_argument, nullptr, kSeparator},
    {"check", no_argument, nullptr, kCheck},
    {"check-limit", required_argument, nullptr, kCheckLimit},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"values", no_argument, nullptr, kValues},
    {"steps", optional_argument, nullptr, kSteps},
    {"pivot", no_argument, nullptr, kPivot},
    {nullptr, 0, nullptr, 0},
};

int usageError(const std::string &message) {
    writeError(escaped(message)); // it may quote an argument
    std::fprintf(stderr, "Попробуйте «%s --help» для получения более подробного описания.\n", kProgram);
    return kBadInput;
}

// The line that names a file before its output when there are several, apart
// from the output before it by an empty line.
std::string fileHeader(const std::string &file, bool printedBefore) {
    return std::string(printedBefore ? "\n" : "") + "==> " + escaped(file) + " <==\n";
}

// Writes a file's header and result to standard output, together, after the
// solve. Returns 0 or the errno of the failure.
int writeOut(const std::string &header, const std::string &text) {
    if (text.empty()) return 0;
    errno = 0;
    if (std::fwrite(header.data(), 1, header.size(), stdout) != header.size() ||
        std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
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

    bool check = false;
    double checkLimit = 0; // seconds; 0 for none
    SolveOptions options;
    bool outputChosen = false;
    bool separatorGiven = false;
    opterr = 0;
    while (true) {
        const int choice = getopt_long(argc, argv, "", kLongOptions, nullptr);
        if (choice == -1) break;
        switch (choice) {
        case kTriangular:
        case kOnlyTriangular: {
            const Output wanted = choice == kTriangular ? Output::Triangular : Output::OnlyTriangular;
            if (outputChosen && options.output != wanted)
                return usageError("ключи --triangular и --only-triangular несовместимы");
            options.output = wanted;
            outputChosen = true;
            break;
        }
        case kSeparator:
            if (std::strcmp(optarg, ".") != 0 && std::strcmp(optarg, ",") != 0)
                return usageError(std::string("десятичный разделитель «") + optarg + "» не годится: нужна «.» или «,»");
            gauss::setDecimalSeparator(optarg[0]);
            separatorGiven = true;
            break;
        case kValues:
            options.values = true;
            break;
        case kPivot:
            options.pivot = true;
            break;
        case kSteps:
            if (!parseStepsOption(optarg, options.steps))
                return usageError(std::string("вид хода решения «") + optarg +
                                  "» не годится: нужен text, full, latex, latex-full или html");
            break;
        case kCheck:
            check = true;
            break;
        case kCheckLimit: {
            char *end = nullptr;
            errno = 0;
            checkLimit = std::strtod(optarg, &end);
            if (end == optarg || *end != '\0' || errno != 0 || !(checkLimit > 0) || !std::isfinite(checkLimit))
                return usageError(std::string("предел проверки «") + optarg +
                                  "» не годится: нужно число секунд больше нуля");
            break;
        }
        case kHelp:
            printHelp();
            return std::fflush(stdout) == 0 ? kSolved : kUnreadable;
        case kVersion:
            std::printf("%s (gauss) %s\n", kProgram, GAUSS_VERSION);
            return std::fflush(stdout) == 0 ? kSolved : kUnreadable;
        default: {
            // getopt has stepped past the element it refused.
            const char *given = optind > 0 && optind <= argc ? argv[optind - 1] : "";
            if (optopt == kSeparator) return usageError("ключу «--separator» нужно значение: «.» или «,»");
            if (optopt == kCheckLimit) return usageError("ключу «--check-limit» нужно значение: число секунд");
            if (optopt >= kTriangular) {
                const std::string name(given, std::strcspn(given, "="));
                return usageError("ключ «" + name + "» не принимает значения");
            }
            if (optopt != 0 && !(given[0] == '-' && given[1] == '-'))
                return usageError(std::string("неизвестный ключ «-") + char(optopt) + "»");
            return usageError(std::string("неизвестный ключ «") + given + "»");
        }
        }
    }

    if (options.values && options.output == Output::OnlyTriangular)
        return usageError("ключи --only-triangular и --values несовместимы");

    std::vector<std::string> files(argv + optind, argv + argc);
    if (files.empty()) files.emplace_back("-");
    options.nameEveryMessage = files.size() > 1;
    FileStreamBuffer stepsBuffer(stdout);
    std::ostream stepsStream(&stepsBuffer);
    // The first write that fails ends the run (OutputFailure below).
    stepsStream.exceptions(std::ios::badbit);
    if (options.steps.on) {
        if (options.steps.format != gauss::StepFormat::Text && files.size() > 1)
            return usageError(std::string(options.steps.format == gauss::StepFormat::Latex ? "--steps=latex"
                                                                                           : "--steps=html") +
                              " пишет один документ: нужен один файл");
        options.stepsOut = &stepsStream;
    }

    int worst = kSolved;
    bool printedBefore = false;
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
        // Steps stream while the passes run, so the header goes first.
        if (options.stepsOut && files.size() > 1) {
            stepsStream << fileHeader(file, printedBefore);
            printedBefore = true;
        }
        if (const int error = readSystemFile(file, reader); error != 0) {
            writeError(readFailureText(file, error));
            status = kUnreadable;
        } else {
            read = true;
            options.record = check ? &passes : nullptr;
            // A document holds the check's lines before its end.
            if (check && options.stepsOut && options.steps.format != gauss::StepFormat::Text)
                options.beforeStepsEnd = [&](gauss::StepWriter &writer) {
                    std::string checked;
                    checkStatus = appendCheck(reader, passes, file, checkLimit, checked, writeError, true);
                    // The document says so itself, not only standard error.
                    if (checkStatus == kCheckStopped) {
                        char seconds[32];
                        std::snprintf(seconds, sizeof seconds, "%g", checkLimit);
                        checked += std::string("Проверка остановлена: она шла дольше предела --check-limit (") +
                                   seconds + " с); её результатов нет.\n";
                    }
                    writer.textLines("Проверка", checked);
                    checkedInside = true;
                };
            status = solveSystem(reader, options, out, writeError);
            status = std::max(status, checkStatus);
        }
        if (options.stepsOut && !stepsStream.flush()) {
            writeError(std::string("стандартный вывод: ") + std::strerror(errno ? errno : EIO));
            return kUnreadable;
        }
        bool headed = false;
        // Writes text, after the file's header when it is the file's first.
        const auto emit = [&](const std::string &text) {
            std::string header;
            if (!text.empty() && !headed && files.size() > 1 && !options.stepsOut)
                header = fileHeader(file, printedBefore);
            headed = headed || !text.empty();
            if (const int error = writeOut(header, text); error != 0) {
                writeError(std::string("стандартный вывод: ") + std::strerror(error));
                return false;
            }
            printedBefore = printedBefore || !text.empty();
            return true;
        };
        if (!emit(out)) return kUnreadable;
        // The check may take long: it starts once the passes' output is out.
        if (check && read && !checkedInside) {
            std::string checked;
            status = std::max(status, appendCheck(reader, passes, file, checkLimit, checked, writeError));
            if (!out.empty() && !checked.empty()) checked.insert(0, "\n");
            if (!emit(checked)) return kUnreadable;
        }
        if (status > worst) worst = status;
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
