// The one record of what the last passes did. The window's views of a result
// (the steps, the check, a copied solution) and gauss-solve --check read it,
// and whether what a view shows still belongs to the system as it stands is
// one function of it (currency()).
#ifndef GAUSS_SOLVER_PASSRECORD_H
#define GAUSS_SOLVER_PASSRECORD_H

#include "solver/stephistory.h"
#include "solver/steps.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gauss {

// The system a forward pass reads: Matr's texts by a version that their owner
// changes with every change of any text (a change count does), the n and the
// separator. Equal stamps mean the same system.
struct SystemStamp {
    std::uint64_t texts = 0;
    std::int32_t n = 0;
    char separator = '.';
    bool operator==(const SystemStamp &) const = default;
};

enum class PassEnd : std::uint8_t {
    Running,  // not ended: a forward pass waiting at its zero-diagonal box
    Finished, // ran to its end
    Failed,   // stopped by a failure (the capture, or failure, says where)
};

struct ForwardRecord {
    std::uint64_t serial = 0; // 1 for the first forward pass, and so on
    SystemStamp system;       // what it read
    PassEnd end = PassEnd::Running;
    // Another command ran while it waited at its box, or it ended after a later
    // pass had started: the matrix it left is not its own work alone.
    bool interrupted = false;
    // Its steps, for replays; the matrix as read, the base, the failure.
    std::shared_ptr<const PassCapture> capture;
};

struct BackRecord {
    std::int32_t n = 0;
    PassEnd end = PassEnd::Running;
    std::string failure; // the message of a failure, when end is Failed
    // The forward pass it ran after, as it stood when the back pass started
    // (without its capture); none when no forward pass had run.
    std::optional<ForwardRecord> forward;
    // x_(i+1) as the back pass stored it, and its text as Memo1 got it, for
    // each unknown the pass finished.
    std::vector<std::optional<double>> x;
    std::vector<std::optional<std::string>> printed;
    char separator = '.'; // of printed
};

// Whether a result belongs to the system as it stands now, and if not, why.
enum class Currency : std::uint8_t {
    Current,          // it does
    NoPass,           // nothing ran yet
    NoForwardPass,    // a back pass ran without any forward pass before it
    ForwardWaiting,   // the forward pass waits at its zero-diagonal box
    ForwardFailed,    // the forward pass failed, or another command broke into it
    OtherSize,        // the back pass's n is not the forward pass's
    BackFailed,       // the back pass stopped before printing every unknown
    SystemChanged,    // the texts, n or separator changed after the forward pass read them
};

class PassRecord {
public:
    // The size command starts: a forward pass waiting at its box is broken into.
    void sizeStarts();

    // A forward pass starts on system: returns the listener to run it with
    // (Button3Click(window, capture)). Passes nest inside zero-diagonal boxes.
    PassCapture &forwardStarts(SystemStamp system);
    // The innermost running forward pass has ended, completed or not (a
    // failure the passes raise has reached its capture already).
    void forwardEnds(bool completed);

    // A back pass for n unknowns starts: returns the listener to run it with
    // (Button4Click(window, listener)). separator is the one it prints with.
    StepListener &backStarts(std::int32_t n, char separator);
    void backEnds(bool completed);

    // Changes whenever anything recorded changes: a view that showed serial s
    // is out of date once serial() != s.
    std::uint64_t serial() const noexcept { return serial_; }
    // The last forward pass to start (or, of nested ones, to end).
    const std::optional<ForwardRecord> &forward() const noexcept { return last_; }
    // The last back pass.
    const std::optional<BackRecord> &back() const noexcept { return back_; }
    // The steps of the last forward pass and of the back pass after it, if
    // that ran for the same n on its matrix.
    std::optional<StepHistory> history() const;

private:
    class BackListener final : public StepListener {
    public:
        explicit BackListener(PassRecord &record) : record_(record) {}
        void solved(std::int32_t i) override;
        void failed(const Exception &failure, const FailurePlace &place) override;

    private:
        PassRecord &record_;
    };

    void breakIntoRunning();

    std::vector<std::pair<ForwardRecord, std::shared_ptr<PassCapture>>> running_; // innermost last
    std::optional<ForwardRecord> last_;
    std::optional<BackRecord> back_;
    std::shared_ptr<PassCapture> spare_; // a finished capture's storage, for the next pass
    BackListener backListener_{*this};
    std::uint64_t nextForward_ = 1;
    std::uint64_t serial_ = 0;
};

// Whether the last forward pass's steps are those of the system now.
Currency stepsCurrency(const PassRecord &record, const SystemStamp &now);
// Whether the last back pass's lines are the answer to the system now.
Currency resultCurrency(const PassRecord &record, const SystemStamp &now);

} // namespace gauss

#endif // GAUSS_SOLVER_PASSRECORD_H
