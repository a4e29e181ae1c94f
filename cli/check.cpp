#include "cli/check.h"

#include "cli/checkmodule.h"
#include "cli/consolewindow.h"
#include "cli/systemreader.h"
#include "solver/numtext.h"

#include <climits>
#include <string_view>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

#ifndef GAUSS_CHECK_MODULE_DIR
#error "GAUSS_CHECK_MODULE_DIR must be defined by the build"
#endif

namespace gauss::cli {

namespace {

// The module's entry, loaded on first use: beside the program in the build
// tree, else where the install put it relative to the program's directory.
CheckEntry loadCheckEntry(std::string &why) {
    static CheckEntry entry = nullptr;
    static std::string error;
    static bool tried = false;
    if (!tried) {
        tried = true;
        char self[PATH_MAX];
        const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
        std::string dir = length > 0 ? std::string(self, std::size_t(length)) : std::string();
        dir = dir.substr(0, dir.find_last_of('/') + 1);
        for (const std::string &path : {dir + kCheckModuleFile, dir + GAUSS_CHECK_MODULE_DIR "/" + kCheckModuleFile}) {
            void *module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                if (error.empty()) error = ::dlerror();
                continue;
            }
            entry = reinterpret_cast<CheckEntry>(::dlsym(module, kCheckEntry));
            if (!entry) error = ::dlerror();
            break;
        }
    }
    why = error;
    return entry;
}

} // namespace

bool appendCheck(const SystemReader &reader, const PassOutcome &passes, std::string &out, std::string &why) {
    if (reader.status() != SystemReader::Status::Reading || reader.rows().empty()) return true;
    std::vector<std::string_view> cells;
    const SystemShape shape = shapeOf(reader.rows(), &cells);
    if (shape.problem != SystemShape::Problem::None) return true;
    const auto n = std::int32_t(reader.rows().size());

    const CheckEntry entry = loadCheckEntry(why);
    if (!entry) return false;

    // The window reads the cells' texts as the passes read them; no command runs.
    ConsoleWindow window(std::to_string(n), reader.rows(), cells, false, [](const std::string &) {});
    CheckRequest request;
    request.n = n;
    request.separator = decimalSeparator();
    request.passes = passes;
    request.cells.reserve(std::size_t(n) * std::size_t(n + 1));
    std::vector<std::string> row;
    for (std::int32_t r = 0; r < n; ++r) {
        window.matrRow(r, n + 1, row);
        request.cells.insert(request.cells.end(), row.begin(), row.begin() + (n + 1));
    }
    entry(request, out);
    return true;
}

} // namespace gauss::cli
