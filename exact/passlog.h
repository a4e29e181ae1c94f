// What the passes did, as far as a later check needs it: which forward pass
// last wrote the working matrix, how it ended, and what the last back pass
// printed from it. The window feeds it from its button handlers; the passes
// themselves know nothing of it.
#ifndef GAUSS_EXACT_PASSLOG_H
#define GAUSS_EXACT_PASSLOG_H

#include "exact/report.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gauss::exact {

// What the forward pass would read: the cells' texts as an opaque version
// that the caller changes with every change of any cell's text (a change
// counter does), the n and the separator. Equal stamps mean the same system.
struct SystemStamp {
    std::uint64_t version = 0;
    std::int32_t n = 0;
    char separator = '.';
    bool operator==(const SystemStamp &) const = default;
};

class PassLog {
public:
    // A size command, forward or back pass starts; any command that starts
    // while a forward pass waits at its box leaves that pass's matrix mixed.
    void sizeStarted();
    // Returns a token for forwardEnded.
    int forwardStarted(SystemStamp system);
    void forwardEnded(int token, bool completed);
    // printed[i]: the text printed for x_(i+1), if it was.
    void backEnded(std::int32_t n, std::vector<std::optional<std::string>> printed, char separator, bool completed);

    // Where the last back pass's unknowns came from, for the system that now
    // has this stamp.
    ProgramResult programResult(SystemStamp current) const;

private:
    struct Forward {
        int token = 0;
        SystemStamp system;
        bool running = false, completed = false, interrupted = false;
    };
    std::vector<Forward> running_; // forward passes waiting at their boxes, innermost last
    std::optional<Forward> last_;  // the last forward pass to start
    int nextToken_ = 1;

    bool backRan_ = false;
    Provenance backProvenance_ = Provenance::NoBackPass;
    SystemStamp backSystem_;
    std::int32_t forwardN_ = 0;
    std::vector<std::optional<std::string>> printed_;
    char separator_ = '.';

    void interruptRunning();
};

} // namespace gauss::exact

#endif // GAUSS_EXACT_PASSLOG_H
