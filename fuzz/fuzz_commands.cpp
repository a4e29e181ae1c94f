// Drives the three commands through an in-memory window. The input is a
// byte program read from the front: an operation byte, then its arguments.
// Operations set Edit1, type cells, fill the area, run the size, forward and
// back commands, switch the decimal separator, and close a zero-diagonal box;
// while a box is open the following operations run inside it, as the user may
// start commands from there. After every command the harness checks the
// solver's state and what the command showed.
#include "fuzz/reference.h"
#include "solver/commands.h"
#include "numbers/errors.h"
#include "numbers/fpmode.h"
#include "numbers/numtext.h"
#include "solver/state.h"
#include "solver/window.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

using namespace gauss;
using fuzzref::fail;

namespace {

const char *const kSizeTexts[] = {
    "0", "1", "2", "3", "4", "5", "7", "10", "-1", "-5", "254", "255", "256", "1000",
    "2147483647", "-2147483648", "$FE", "$FF", "0xFE", "x3", "X2", "$FFFFFFFF", "$80000000",
    "  3", "3 ", "", "abc", "2.5", "+3", "-0", "1e3", "0x", "$100000000", "2147483648",
    "00000000000000000000003",
};

// Written with '.'; typed with the other separator when the input says so.
const char *const kCellTexts[] = {
    "0", "-0", "1", "-1", "2", "3", "-7", "0.5", "0.1", ".", "-.", "1E308", "-1E308",
    "1.7976931348623157E308", "1.79769313486232E308", "1E-308", "2.2250738585072014E-308",
    "4.9E-324", "1E-320", "1E154", "1E-154", "1E200", "-1E200", "1E-200", "1E400", "1E-400",
    "1E4932", "1.2E4932", "1E5000", "1E-5000", "123456789012345678901234567890", "175.6543329",
    "0.333333333333333", "  2.5  ", "2,5", "", "abc", "INF", "NAN", "-", "+", "$10", "1E", "5E-",
    "1e+3", "1E-10", "1E10", "-1E-300", "1E300",
};

template <typename T, std::size_t N> constexpr std::size_t count(T (&)[N]) { return N; }

class Input {
public:
    Input(const std::uint8_t *data, std::size_t size) : p_(data), end_(data + size) {}
    bool empty() const { return p_ == end_; }
    std::uint8_t byte() { return p_ == end_ ? 0 : *p_++; }
    std::string bytes(std::size_t n) {
        n = std::min<std::size_t>(n, static_cast<std::size_t>(end_ - p_));
        std::string s(reinterpret_cast<const char *>(p_), n);
        p_ += n;
        return s;
    }

private:
    const std::uint8_t *p_, *end_;
};

bool showsSpecial(const std::string &text) {
    return text.find("NAN") != std::string::npos || text.find("INF") != std::string::npos;
}

// Cell texts by column and row, each below 256. Flat and reused between
// inputs: a map would cost more than the commands it serves.
class Cells {
public:
    const std::string &get(int col, int row) const { return text_[index(col, row)]; }
    bool has(int col, int row) const { return written_[index(col, row)]; }
    void set(int col, int row, std::string text) {
        const std::size_t i = index(col, row);
        if (!written_[i]) used_.push_back(i);
        written_[i] = 1;
        text_[i] = std::move(text);
    }
    void clear() {
        for (std::size_t i : used_) {
            text_[i].clear();
            written_[i] = 0;
        }
        used_.clear();
    }

private:
    static std::size_t index(int col, int row) {
        if (col < 0 || col >= kMatrixSize || row < 0 || row >= kMatrixSize) fail("a cell index beyond 255", "");
        return static_cast<std::size_t>(col) * kMatrixSize + static_cast<std::size_t>(row);
    }
    std::array<std::string, kMatrixSize * kMatrixSize> text_;
    std::array<std::uint8_t, kMatrixSize * kMatrixSize> written_{};
    std::vector<std::size_t> used_;
};

// The window, checking every read and write against the current size.
class CheckingWindow : public SolverWindow {
public:
    std::string edit1;
    std::int32_t matrCols = 1, matrRows = 1, gridCols = 1, gridRows = 1;
    Cells &matr, &grid;
    std::vector<std::string> memo;
    long gridWrites = 0;
    std::function<void()> onBox;

    CheckingWindow(Cells &matrCells, Cells &gridCells) : matr(matrCells), grid(gridCells) {
        matr.clear();
        grid.clear();
    }

    std::string edit1Text() const override { return edit1; }
    void setMatrColCount(std::int32_t n) override { matrCols = std::max(1, n); }
    void setMatrRowCount(std::int32_t n) override { matrRows = std::max(1, n); }
    void setStringGrid1ColCount(std::int32_t n) override { gridCols = std::max(1, n); }
    void setStringGrid1RowCount(std::int32_t n) override { gridRows = std::max(1, n); }

    std::string matrCell(int col, int row) const override {
        if (col < 0 || col > VarCount || row < 0 || row >= VarCount) fail("a cell outside n + 1 by n was read", "");
        return matr.get(col, row);
    }
    void setStringGrid1Cell(int col, int row, const std::string &text) override {
        if (col < 0 || col > VarCount || row < 0 || row >= VarCount)
            fail("a cell outside n + 1 by n was written", text);
        if (showsSpecial(text)) fail("StringGrid1 shows NAN or INF", text);
        ++gridWrites;
        grid.set(col, row, text);
    }
    void appendMemo1Line(const std::string &line) override {
        if (showsSpecial(line)) fail("Memo1 shows NAN or INF", line);
        memo.push_back(line);
    }
    void showZeroDiagonalBox() override {
        if (onBox) onBox();
    }
};

enum class Command { Size, Forward, Back };

// What a running command may change: its own area, for every n that VarCount
// takes while it runs, and whatever the commands nested in it may change.
struct Frame {
    Command command;
    Matrix before;
    std::array<std::uint8_t, kMatrixSize * kMatrixSize> allowed;
};

void allowArea(Frame &frame, Command command, std::int32_t n) {
    if (n < 1 || n > kMaxVarCount) return;
    auto allow = [&](int r, int c) { frame.allowed[static_cast<std::size_t>(r - 1) * kMatrixSize + (c - 1)] = 1; };
    for (int r = 1; r <= n; ++r) {
        if (command == Command::Forward)
            for (int c = 1; c <= n + 1; ++c) allow(r, c);
        if (command == Command::Back) allow(r, n + 2);
    }
}

class Harness {
public:
    Harness(const std::uint8_t *data, std::size_t size, Cells &matr, Cells &grid)
        : in_(data, size), window_(matr, grid) {
        window_.onBox = [this] { insideBox(); };
    }

    void run() {
        while (!in_.empty() && budget_ > 0) operation(in_.byte());
    }

private:
    static constexpr int kMaxDepth = 3;
    static constexpr std::uint8_t kCloseBox = 7;

    // Returns false for the operation that closes a box.
    bool operation(std::uint8_t op) {
        switch (op % 8) {
        case 0: setEdit1(); break;
        case 1: typeCell(); break;
        case 2: fillArea(); break;
        case 3: run(Command::Size); break;
        case 4: run(Command::Forward); break;
        case 5: run(Command::Back); break;
        case 6: setDecimalSeparator(in_.byte() & 1 ? ',' : '.'); break;
        case kCloseBox: return false;
        }
        return true;
    }

    void insideBox() {
        if (depth_ >= kMaxDepth) return;
        ++depth_;
        while (!in_.empty() && budget_ > 0 && operation(in_.byte())) {}
        --depth_;
    }

    void setEdit1() {
        const std::uint8_t choice = in_.byte();
        if (choice < 0x80) window_.edit1 = kSizeTexts[choice % count(kSizeTexts)];
        else window_.edit1 = in_.bytes(choice & 0x0F);
    }

    std::string cellText() {
        const std::uint8_t choice = in_.byte();
        if (choice >= 0xC0) return in_.bytes(choice & 0x1F);
        std::string text = kCellTexts[(choice >> 1) % count(kCellTexts)];
        if (choice & 1)
            for (char &ch : text)
                if (ch == '.') ch = ',';
        return text;
    }

    void typeCell() {
        const std::uint8_t col = in_.byte(), row = in_.byte();
        window_.matr.set(col & 0x80 ? col & 0x7F : col % 8, row & 0x80 ? row & 0x7F : row % 8, cellText());
    }

    // Types the whole current area, so that whole systems get solved, of
    // any size and with values of every kind: small integers (zero pivots
    // among them), the cell texts above, a dominant diagonal that the pass
    // runs through to the end, one text everywhere.
    void fillArea() {
        const std::uint8_t style = in_.byte() % 4;
        std::uint32_t seed = in_.byte() * 2654435761u + 1;
        const std::int32_t n = VarCount;
        if (n < 1) return;
        auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
        for (int r = 0; r < n; ++r)
            for (int c = 0; c <= n; ++c) {
                std::string text;
                switch (style) {
                case 0: text = std::to_string(static_cast<int>(next() % 19) - 9); break;
                case 1: text = kCellTexts[next() % count(kCellTexts)]; break;
                case 2: text = r == c ? std::to_string(n + 1) : std::to_string(static_cast<int>(next() % 3)); break;
                case 3: text = kCellTexts[seed % count(kCellTexts)]; break;
                }
                if (decimalSeparator() == ',')
                    for (char &ch : text)
                        if (ch == '.') ch = ',';
                window_.matr.set(c, r, std::move(text));
            }
    }

    // A pass costs about n^3 steps: an input may spend this many on passes,
    // one forward pass at the largest size or eight at half of it, before the
    // rest are skipped. Small systems cost next to nothing and are never skipped.
    static constexpr double kPassWork = 1.0 * 254 * 254 * 254 + 2 * 254 * 254;
    static constexpr std::int32_t kFreeSize = 48;
    bool affordable(Command command) {
        const double n = VarCount;
        if (command == Command::Size || n <= kFreeSize) return true;
        const double cost = command == Command::Forward ? n * n * n : n * n;
        if (cost > passWork_) return false;
        passWork_ -= cost;
        return true;
    }

    void run(Command command) {
        --budget_;
        if (!affordable(command)) return;
        const long commandsBefore = commandsRun_++;
        // Frames live in static storage: fresh 512 KiB snapshots for every
        // command would make the page faults outweigh the commands.
        static Frame storage[kMaxDepth + 2];
        Frame &frame = storage[frames_.size()];
        frame.command = command;
        frame.before = WorkMatrix;
        frame.allowed.fill(0);
        frames_.push_back(&frame);
        allowRunning(VarCount);

        const std::string edit1 = window_.edit1;
        const std::size_t memoBefore = window_.memo.size();
        const long gridWritesBefore = window_.gridWrites;
        const std::int32_t counts[4] = {window_.matrCols, window_.matrRows, window_.gridCols, window_.gridRows};

        std::optional<std::string> failure;
        try {
            switch (command) {
            case Command::Size: Button2Click(window_); break;
            case Command::Forward: Button3Click(window_); break;
            case Command::Back: Button4Click(window_); break;
            }
        } catch (const Exception &e) {
            checkFailureClass(command, e);
            failure = e.message();
        } catch (const std::exception &e) {
            fail("a command threw something other than a gauss::Exception", e.what());
        }
        const bool nested = commandsRun_ != commandsBefore + 1;

        checkMatrix(*frames_.back());
        if (!floatingPointModeIsSet()) fail("a command left another floating-point mode", "");

        switch (command) {
        case Command::Size: {
            const std::optional<std::int32_t> n = fuzzref::textToInteger(edit1);
            const bool refused = !n || *n > kMaxVarCount;
            if (refused != failure.has_value())
                fail(refused ? "the size command took a size it must refuse" : "the size command refused a size",
                     edit1);
            if (!n && *failure != fuzzref::integerMessage(edit1)) fail("wrong refusal of Edit1", *failure);
            if (n && refused && *failure != kTooManyVariablesMessage) fail("wrong refusal of a large size", *failure);
            if (!refused) {
                expectedVarCount_ = *n;
                const std::int32_t cols = std::max(1, *n + 1), rows = std::max(1, *n);
                if (window_.matrCols != cols || window_.matrRows != rows || window_.gridCols != cols ||
                    window_.gridRows != rows)
                    fail("the grids do not have n + 1 columns and n rows", edit1);
                allowRunning(*n);
            } else if (window_.matrCols != counts[0] || window_.matrRows != counts[1] ||
                       window_.gridCols != counts[2] || window_.gridRows != counts[3]) {
                fail("a refused size changed the grids", edit1);
            }
            break;
        }
        case Command::Forward:
            if (!failure) checkForwardResult();
            else if (!nested && window_.gridWrites != gridWritesBefore)
                fail("a failed forward pass wrote into StringGrid1", *failure);
            break;
        case Command::Back:
            checkBackLines(memoBefore, !failure);
            break;
        }
        if (VarCount != expectedVarCount_) fail("VarCount changed without a successful size command", "");
        frames_.pop_back();
    }

    // For n, marks the area of every running command in its own frame and in
    // the frames of the commands around it.
    void allowRunning(std::int32_t n) {
        for (std::size_t j = 0; j < frames_.size(); ++j)
            for (std::size_t i = 0; i <= j; ++i) allowArea(*frames_[i], frames_[j]->command, n);
    }

    void checkFailureClass(Command command, const Exception &e) {
        const std::string &m = e.message();
        const std::type_info &type = typeid(e);
        if (type == typeid(EOverflow) && m == kOverflowMessage && command != Command::Size) return;
        if (command == Command::Size) {
            if (type == typeid(EConvertError) || (type == typeid(Exception) && m == kTooManyVariablesMessage)) return;
            fail("the size command failed with an unexpected class", m);
        }
        if (command == Command::Back) fail("the back pass failed with something other than overflow", m);
        if (type == typeid(EInvalidOp) && m == kInvalidOpMessage) return;
        if (type == typeid(EZeroDivide) && m == kZeroDivideMessage) return;
        if (type == typeid(EConvertError)) {
            // The message quotes a cell text, which still does not convert.
            const std::string suffix = "' is not a valid floating point value";
            if (m.size() < suffix.size() + 1 || m.front() != '\'' ||
                m.compare(m.size() - suffix.size(), suffix.size(), suffix) != 0)
                fail("a conversion failure of the forward pass with a wrong message", m);
            const std::string quoted = m.substr(1, m.size() - suffix.size() - 1);
            bool refused = false;
            try {
                (void)TextToReal(quoted);
            } catch (const EConvertError &again) {
                refused = again.message() == m;
            }
            if (!refused) fail("the forward pass refused a text that converts", quoted);
            return;
        }
        fail("the forward pass failed with an unexpected class or message", m);
    }

    // Changed only where a running command may write, and finite where changed
    // (the rest was finite before). Rows are compared whole first, for speed.
    void checkMatrix(const Frame &frame) {
        for (int r = 1; r <= kMatrixSize; ++r) {
            const double *now = WorkMatrix.row(r);
            const double *before = frame.before.row(r);
            if (std::memcmp(now, before, kMatrixSize * sizeof(double)) == 0) continue;
            for (int c = 1; c <= kMatrixSize; ++c) {
                if (std::memcmp(&now[c - 1], &before[c - 1], sizeof(double)) == 0) continue;
                const std::string where = "(" + std::to_string(r) + ", " + std::to_string(c) + ")";
                if (!std::isfinite(now[c - 1])) fail("WorkMatrix holds a NaN or an infinity", where);
                if (!frame.allowed[static_cast<std::size_t>(r - 1) * kMatrixSize + (c - 1)])
                    fail("a command changed WorkMatrix outside its area", where);
            }
        }
    }

    // A complete forward pass leaves a unit diagonal and shows every element.
    void checkForwardResult() {
        const std::int32_t n = VarCount;
        for (int r = 1; r <= n; ++r) {
            if (WorkMatrix(r, r) != 1.0)
                fail("the forward pass left a diagonal element other than 1", std::to_string(r));
            for (int c = 1; c <= n + 1; ++c) {
                if (!window_.grid.has(c - 1, r - 1) || window_.grid.get(c - 1, r - 1) != RealToText(WorkMatrix(r, c)))
                    fail("StringGrid1 does not show WorkMatrix", window_.grid.get(c - 1, r - 1));
            }
        }
    }

    // One line per finished unknown, x_n first; all of them when the pass completed.
    void checkBackLines(std::size_t memoBefore, bool complete) {
        const std::int32_t n = VarCount;
        const std::size_t added = window_.memo.size() - memoBefore;
        if (n < 1) return;
        if (complete ? added != static_cast<std::size_t>(n) : added >= static_cast<std::size_t>(n))
            fail("the back pass wrote the wrong number of lines", std::to_string(added));
        if (WorkMatrix(n, n + 2) != WorkMatrix(n, n + 1) ||
            std::signbit(WorkMatrix(n, n + 2)) != std::signbit(WorkMatrix(n, n + 1)))
            fail("x_n is not the right-hand side of row n", "");
        for (std::size_t j = 0; j < added; ++j) {
            const int i = n - static_cast<int>(j);
            const std::string expected = "x" + std::to_string(i) + "=" + std::string(RealToText(WorkMatrix(i, n + 2)));
            if (window_.memo[memoBefore + j] != expected)
                fail("a result line differs from its unknown", window_.memo[memoBefore + j]);
        }
    }

    Input in_;
    CheckingWindow window_;
    std::vector<Frame *> frames_;
    std::int32_t expectedVarCount_ = 0;
    int depth_ = 0;
    int budget_ = 32;
    double passWork_ = kPassWork;
    long commandsRun_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    resetSolverState();
    setFloatingPointMode();
    setDecimalSeparator('.');
    static Cells matr, grid;
    Harness(data, size, matr, grid).run();
    return 0;
}
