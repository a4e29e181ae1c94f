// The record of the passes against what the user did since: each view asks
// it whether what it shows still belongs to the system as it stands.
#include "solver/commands.h"
#include "numbers/errors.h"
#include "numbers/numtext.h"
#include "solver/passrecord.h"
#include "solver/state.h"
#include "solver/steps.h"
#include "tests/solver/fakewindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace gauss {
namespace {

using testing::FakeWindow;

// The window's handlers as TForm1 runs them: each command between the
// record's start and end, a failure caught as the error box would.
struct Desk {
    FakeWindow window;
    PassRecord record;
    std::uint64_t texts = 1; // Matr's change count
    char separator = '.';

    SystemStamp now() const { return SystemStamp{texts, VarCount, separator}; }
    void size(const std::string &n) {
        record.sizeStarts();
        window.edit1 = n;
        try {
            Button2Click(window);
        } catch (const Exception &) {
        }
    }
    void forward() {
        PassCapture &capture = record.forwardStarts(now());
        bool completed = false;
        try {
            Button3Click(window, capture);
            completed = true;
        } catch (const Exception &) {
        }
        record.forwardEnds(completed);
    }
    void back() {
        StepListener &listener = record.backStarts(VarCount, separator);
        bool completed = false;
        try {
            Button4Click(window, listener);
            completed = true;
        } catch (const Exception &) {
        }
        record.backEnds(completed);
    }
    void type(int col, int row, const std::string &text) {
        window.matr[{col, row}] = text;
        ++texts;
    }
};

struct Case {
    const char *name;
    std::function<void(Desk &)> act;
    Currency steps, result;
};

TEST(PassRecord, SaysWhetherAViewIsCurrent) {
    const auto solve = [](Desk &d) {
        d.size("2");
        d.forward();
        d.back();
    };
    const Case cases[] = {
        {"nothing ran", [](Desk &) {}, Currency::NoPass, Currency::NoPass},
        {"solved", solve, Currency::Current, Currency::Current},
        {"forward only", [](Desk &d) { d.size("2"), d.forward(); }, Currency::Current, Currency::NoPass},
        {"edited after", [&](Desk &d) { solve(d), d.type(0, 0, "4"); }, Currency::SystemChanged,
         Currency::SystemChanged},
        // A cell outside the n x (n + 1) shown still counts: the texts' version says so.
        {"hidden cell edited", [&](Desk &d) { solve(d), d.type(5, 5, "9"); }, Currency::SystemChanged,
         Currency::SystemChanged},
        {"n changed", [&](Desk &d) { solve(d), d.size("1"); }, Currency::SystemChanged, Currency::SystemChanged},
        {"separator changed", [&](Desk &d) { solve(d), d.separator = ','; }, Currency::SystemChanged,
         Currency::SystemChanged},
        {"back without forward", [](Desk &d) { d.size("2"), d.back(); }, Currency::NoForwardPass,
         Currency::NoForwardPass},
        {"back for another n", [](Desk &d) { d.size("2"), d.forward(), d.size("1"), d.back(); },
         Currency::SystemChanged, Currency::OtherSize},
        {"forward failed", [](Desk &d) { d.size("2"), d.type(1, 1, "x"), d.forward(), d.back(); },
         Currency::ForwardFailed, Currency::ForwardFailed},
        // x2 = 1E300, then x1 = 0 - 1E300 * x2 overflows.
        {"back failed",
         [](Desk &d) {
             d.window.typeRows({{"1", "1E300", "0"}, {"0", "1", "1E300"}});
             d.size("2"), d.forward(), d.back();
         },
         Currency::Current, Currency::BackFailed},
        {"back inside the box",
         [](Desk &d) {
             d.size("2");
             d.type(1, 1, "0"); // a box, and a pass that goes on after it
             d.window.onBox = [&d] { d.window.onBox = nullptr, d.back(); };
             d.forward();
         },
         Currency::Current, Currency::ForwardWaiting},
        {"size inside the box",
         [](Desk &d) {
             d.size("2");
             d.type(1, 1, "0"); // a box, and a pass that goes on after it
             d.window.onBox = [&d] { d.window.onBox = nullptr, d.size("2"); };
             d.forward();
             d.back();
         },
         Currency::ForwardFailed, Currency::ForwardFailed},
        {"forward inside the box",
         [](Desk &d) {
             d.size("2");
             d.type(1, 1, "0"); // a box, and a pass that goes on after it
             d.window.onBox = [&d] { d.window.onBox = nullptr, d.forward(); };
             d.forward();
             d.back();
         },
         Currency::ForwardFailed, Currency::ForwardFailed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetSolverState();
        Desk desk;
        desk.window.typeRows({{"2", "1", "5"}, {"1", "3", "10"}});
        setDecimalSeparator('.');
        c.act(desk);
        setDecimalSeparator(desk.separator);
        EXPECT_EQ(stepsCurrency(desk.record, desk.now()), c.steps);
        EXPECT_EQ(resultCurrency(desk.record, desk.now()), c.result);
        setDecimalSeparator('.');
    }
}

TEST(PassRecord, KeepsTheUnknownsAsPrinted) {
    resetSolverState();
    Desk desk;
    desk.window.typeRows({{"2", "1", "5"}, {"1", "3", "10"}});
    desk.size("2");
    desk.forward();
    const std::uint64_t before = desk.record.serial();
    desk.back();
    EXPECT_NE(desk.record.serial(), before);
    const BackRecord &back = *desk.record.back();
    ASSERT_EQ(back.printed.size(), 2u);
    // Memo1 got x2 first, then x1: the record holds them by index.
    EXPECT_EQ(desk.window.memo, (std::vector<std::string>{"x2=3", "x1=1"}));
    EXPECT_EQ(back.printed[0], "1");
    EXPECT_EQ(back.printed[1], "3");
    EXPECT_EQ(back.x[0], 1.0);
    const std::optional<StepHistory> history = desk.record.history();
    ASSERT_TRUE(history);
    EXPECT_EQ(history->n(), 2);
    EXPECT_EQ(history->steps().back().kind, StepKind::Solved);
}

} // namespace
} // namespace gauss
