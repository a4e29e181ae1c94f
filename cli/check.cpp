/*
 * Runs the exact check of a system by handing its cell texts, and the values the passes printed,
 * to a separately loaded module, then turns the module's answer into output lines, table rows or a
 * message with an exit status. Both public entry points lead to one worker, which first makes sure
 * that there is a whole system and only then loads the module. Everything crosses the boundary as
 * bare pointers and lengths, so the strings behind a request have to outlive the call. Texts
 * coming back belong to the module's allocator and are handed back to it once they have been used
 * or copied.
 */
#include "cli/check.h"

#include "cli/checkmodule.h"
#include "cli/consolewindow.h"
#include "documents/messagetext.h"
#include "numbers/concat.h"
#include "textio/systemreader.h"
#include "exact/program.h"
#include "exact/verdict.h"
#include "solver/passrecord.h"
#include "numbers/numtext.h"

#include <climits>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <dlfcn.h>
#include <sys/auxv.h>
#include <unistd.h>

#if !defined(GAUSS_CHECK_MODULE_DIR) || !defined(GAUSS_BUILD_PROGRAM_DIR)
#error "GAUSS_CHECK_MODULE_DIR and GAUSS_BUILD_PROGRAM_DIR must be defined by the build"
#endif

namespace gauss::cli {

namespace {

// Gives nothing when the path does not exist or cannot be followed, which callers use as an
// existence test too.
std::optional<std::string> resolved(const char *path) {
    // With a null buffer realpath allocates the result by malloc, hence std::free as the deleter.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path, nullptr), &std::free);
    if (!real) return std::nullopt;
    return std::string(real.get());
}

// The directory of this program's file, absolute and with links resolved;
// never found through the working directory, which may be anyone's. The
// kernel's link comes first; without /proc, the path the program was
// started by, when absolute.
std::optional<std::string> programDir(std::string &why) {
    std::optional<std::string> self;
    char link[PATH_MAX];
    // readlink writes no terminating null and returns -1 on failure, so the length is tested and
    // then used to build the string.
    const ssize_t length = ::readlink("/proc/self/exe", link, sizeof link - 1);
    if (length > 0 && link[0] == '/') {
        self = std::string(link, std::size_t(length));
    } else {
        // getauxval returns 0 when the entry is absent, which becomes a null pointer here.
        const auto *started = reinterpret_cast<const char *>(::getauxval(AT_EXECFN));
        if (!started || started[0] != '/') {
            why = "не найден файл программы: /proc не смонтирован, а программа запущена не по абсолютному пути" +
                  (started ? concat({" ", quoteForMessage(started)}) : std::string());
            return std::nullopt;
        }
        self = resolved(started);
        if (!self) {
            why = "не найден файл программы " + quoteForMessage(started);
            return std::nullopt;
        }
    }
    // Both ways of setting self give a path starting with a slash, so one is always found:
    // "/opt/bin/prog" gives "/opt/bin". A file directly under the root gives an empty string, and
    // the callers' added "/" still makes the path absolute.
    return self->substr(0, self->find_last_of('/'));
}

// The module's path: in the build tree, beside the program; installed, where
// the install put it relative to the program's directory.
std::optional<std::string> modulePath(std::string &why) {
    const std::optional<std::string> dir = programDir(why);
    if (!dir) return std::nullopt;
    // Both sides have their links resolved, so equal directories compare equal as text. Where the
    // build directory does not exist, resolved gives nothing and the installed path is used.
    if (const std::optional<std::string> built = resolved(GAUSS_BUILD_PROGRAM_DIR); built && *built == *dir)
        return *dir + "/" GAUSS_CHECK_MODULE_FILE;
    return *dir + "/" GAUSS_CHECK_MODULE_DIR "/" GAUSS_CHECK_MODULE_FILE;
}

// Either both pointers are set or both are null, so testing run alone tells whether the module is
// usable.
struct Module {
    gauss_check_run_fn run = nullptr;
    gauss_check_free_fn free = nullptr;
};

// The module, loaded on first use; nothing, with why set, when it cannot be.
const Module *loadModule(std::string &why) {
    // The outcome is kept for the life of the process: after a failure later calls do not try
    // again but report the same error. The handle is never closed, because the stored pointers
    // lead into the loaded code.
    static Module module;
    static std::string error;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const std::optional<std::string> path = modulePath(error);
        // RTLD_NOW makes an unresolved symbol fail here, with a message, rather than in the middle
        // of a check; RTLD_LOCAL keeps the module's symbols out of later lookups by other
        // libraries.
        void *handle = path ? ::dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
        if (path && !handle) error = ::dlerror();
        if (handle) {
            // The version is compared before run is even looked up, since the request and result
            // structures must have the same layout on both sides.
            const auto version =
                reinterpret_cast<gauss_check_abi_version_fn>(::dlsym(handle, GAUSS_CHECK_ABI_VERSION_SYMBOL));
            const std::uint32_t found = version ? version() : 0;
            if (found != GAUSS_CHECK_ABI_VERSION) {
                error = "модуль " + quoteForMessage(*path) + " другой версии (" +
                        (version ? std::to_string(found) : std::string("без номера")) + ", нужна " +
                        std::to_string(GAUSS_CHECK_ABI_VERSION) + ")";
            } else {
                module.run = reinterpret_cast<gauss_check_run_fn>(::dlsym(handle, GAUSS_CHECK_RUN_SYMBOL));
                module.free = reinterpret_cast<gauss_check_free_fn>(::dlsym(handle, GAUSS_CHECK_FREE_SYMBOL));
                if (!module.run || !module.free) {
                    // One function may have been found without the other; clearing both keeps the
                    // pair whole for the test of run below.
                    module = {};
                    error = "в модуле " + quoteForMessage(*path) + " нет функций проверки";
                }
            }
        }
    }
    why = error;
    return module.run ? &module : nullptr;
}

} // namespace

namespace {

// The module's table: a line per unknown, five fields between tabs.
void readTable(std::string_view text, CheckDocument &table) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is taken whole, and the text then becomes empty, which
        // ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::string_view fields[5];
        for (std::string_view &field : fields) {
            const std::size_t tab = line.find('\t');
            // An empty field still takes its place: "2", tab, tab, "1/3" gives fields "2", "" and
            // "1/3". When the tabs run out, the remaining fields are empty.
            field = line.substr(0, tab);
            line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
        }
        CheckTableRow row;
        // A string_view need not end in a null, which atoi requires, hence the temporary string.
        // The field order here must match the one tableText writes in the module.
        row.index = std::atoi(std::string(fields[0]).c_str());
        row.printed = fields[1];
        row.exact = fields[2];
        row.approximate = fields[3];
        row.digits = fields[4];
        table.rows.push_back(std::move(row));
    }
}

// Does the work for both forms of appendCheck. A null table means plain text, with all lines going
// to out; otherwise the unknowns go to the table's rows and out receives only what follows them.
int runCheck(const SystemReader &reader, const PassRecord &record, const std::string &name,
             const CheckOptions &options, std::string &out, CheckDocument *table, const MessageSink &message) {
    if (reader.status() != SystemReader::Status::Reading || reader.rows().empty()) return kSolved;
    std::vector<std::string_view> cells;
    const SystemShape shape = shapeOf(reader.rows(), &cells);
    if (shape.problem != SystemShape::Problem::None) return kSolved;
    const auto n = std::int32_t(reader.rows().size());

    std::string why;
    const Module *module = loadModule(why);
    if (!module) {
        message("проверка недоступна: " + why);
        return kUnreadable;
    }

    // The window reads the cells' texts as the passes read them; no command runs.
    ConsoleWindow window(std::to_string(n), reader.rows(), cells, false, [](const std::string &) {});
    std::vector<std::string> texts;
    // The cells lie row by row, the right-hand side last in each: n = 3 gives 3 * 4 = 12 texts.
    texts.reserve(std::size_t(n) * std::size_t(n + 1));
    std::vector<std::string> row;
    for (std::int32_t r = 0; r < n; ++r) {
        window.matrRow(r, n + 1, row);
        texts.insert(texts.end(), std::make_move_iterator(row.begin()), std::make_move_iterator(row.begin() + (n + 1)));
    }
    // The pointers lead into the strings of from, so that vector must not grow or change
    // afterwards: short texts are stored inside the string objects and would move with them.
    const auto pointers = [](const std::vector<std::string> &from, std::vector<const char *> &data,
                             std::vector<std::size_t> &lengths) {
        for (const std::string &text : from) {
            data.push_back(text.data());
            lengths.push_back(text.size());
        }
    };
    std::vector<const char *> cellData, printedData;
    std::vector<std::size_t> cellLengths, printedLengths;
    pointers(texts, cellData, cellLengths);
    // With a lab choice the passes were the lab's: the program's own run here, unseen, for their record.
    PassRecord own;
    if (options.lab) {
        SolveOptions plain;
        plain.name = name;
        plain.record = &own;
        std::string unseen;
        (void)solveSystem(reader, plain, unseen, [](const std::string &) {});
    }
    exact::ProgramResult program =
        exact::programResult(options.lab ? own : record, SystemStamp{0, n, decimalSeparator()});
    // Nothing of a failed back pass is written here, unlike in Memo1: nothing of it to measure.
    if (program.provenance == exact::Provenance::BackFailed)
        for (std::optional<std::string> &printed : program.printed) printed.reset();
    // A null pointer marks an unknown with no printed value, which differs from a printed empty
    // text; programOf in the module keeps that difference.
    for (const std::optional<std::string> &printed : program.printed) {
        printedData.push_back(printed ? printed->data() : nullptr);
        printedLengths.push_back(printed ? printed->size() : 0);
    }

    // Zeroed first, so the lab fields mean "no choice" unless filled below. The request owns
    // nothing: texts, program and the pointer vectors must live until run returns.
    gauss_check_request request{};
    request.n = n;
    request.separator = decimalSeparator();
    request.cells = cellData.data();
    request.cell_lengths = cellLengths.data();
    request.passes.provenance = int(program.provenance);
    request.passes.forward_n = program.forwardN;
    request.passes.printed_count = printedData.size();
    request.passes.printed = printedData.data();
    request.passes.printed_lengths = printedLengths.data();
    request.passes.printed_separator = program.separator;
    request.limit_seconds = options.limitSeconds;
    request.full_lines = options.full ? 1 : 0;
    if (options.lab) {
        request.lab = 1;
        request.lab_arithmetic = int(options.lab->arithmetic);
        request.lab_digits = options.lab->digits;
        request.lab_chop = options.lab->chop ? 1 : 0;
        request.lab_pivot = int(options.lab->pivot);
        request.lab_order = int(options.lab->order);
    }

    gauss_check_result result{};
    module->run(&request, &result);
    // Appended straight from the module's text: a general solution printed
    // whole may take hundreds of megabytes, and each copy as much again.
    std::string text;
    if (result.text && result.status == GAUSS_CHECK_DONE) {
        // A document's table holds the unknowns; the lines after them stay lines.
        const std::size_t notes = table ? std::min(result.notes_offset, result.length) : 0;
        // For a document the part before notes is skipped, as the table holds it: with length 100
        // and notes 60, the last 40 bytes are appended. Without a table notes is 0 and all 100
        // are.
        out.append(result.text + notes, result.length - notes);
        if (table && result.table) readTable({result.table, result.table_length}, *table);
    } else if (result.text) {
        // Copied because the module's buffer is freed before the switch below uses the text.
        text.assign(result.text, result.length);
    }
    // Memory is released by the library that allocated it. A null pointer is fine, since the
    // module passes it to std::free.
    module->free(result.text);
    module->free(result.table);

    // Messages always use the escaped name; only lines meant for out follow options.raw.
    const std::string file = escaped(name);
    const std::string lineFile = options.raw ? name : file;
    switch (result.status) {
    case GAUSS_CHECK_DONE: return kSolved;
    case GAUSS_CHECK_REFUSED: {
        // Named as the passes name a cell they cannot read: the file's line, the place in it.
        const auto r = std::size_t(result.row - 1);
        const std::string where = r < reader.rows().size() ? lineFile + ":" + std::to_string(reader.rows()[r].line) +
                                                                 ": ячейка " + std::to_string(result.col)
                                                           : lineFile;
        // A refused or failed check is a result in the output, not an error of the run, so the
        // status stays kSolved.
        out += exact::notDoneVerdict(where + ": " + text) + '\n';
        return kSolved;
    }
    case GAUSS_CHECK_FAILED:
        out += exact::notDoneVerdict(options.raw ? text : safeMessage(text)) + '\n';
        return kSolved;
    case GAUSS_CHECK_STOPPED:
        // Unlike a refusal, a stop goes to message, adds nothing to out and has its own exit
        // status.
        message(file + ": проверка остановлена: она шла дольше предела --check-limit");
        return kCheckStopped;
    default: message(file + ": проверка: недостаточно памяти"); return kUnreadable;
    }
}

} // namespace

int appendCheck(const SystemReader &reader, const PassRecord &record, const std::string &name,
                const CheckOptions &options, std::string &out, const MessageSink &message) {
    return runCheck(reader, record, name, options, out, nullptr, message);
}

int appendCheck(const SystemReader &reader, const PassRecord &record, const std::string &name,
                const CheckOptions &options, CheckDocument &table, const MessageSink &message) {
    // table.lines serves as out, so notes and a "not done" line both land there.
    return runCheck(reader, record, name, options, table.lines, &table, message);
}

} // namespace gauss::cli
