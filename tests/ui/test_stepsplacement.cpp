// Where «Ход решения» opens, for screens of several sizes: the rectangles
// alone, as the window and the screen would give them.
#include "ui/stepsplacement.h"

#include <QRect>

#include <gtest/gtest.h>

namespace gauss {
namespace {

// Each row feeds stepsWindowPlace one owner, its grids and buttons, a least size and the available
// screen part, and compares the rectangle exactly. The first rows have room beside the owner: its
// right edge gives 100 + 708 = 808, and 8 pixels of gap make x = 816. On the left it is 1162 - 8 -
// 820 = 334. The later rows have no such room and settle over the owner.
TEST(StepsPlacementTest, BesideElseClearOfTheButtonsAndTheGrids) {
    const QSize size(820, 520);
    // The main window as it opens in the middle of a 1024 x 768 screen, its
    // grids and its buttons (Button3's left edge to the right-hand buttons'
    // right, Button2's top to Button4's bottom) inside.
    const QRect middle(191, 154, 708, 534);
    // Two QPoints give inclusive corners, so this rectangle is 729 - 208 + 1 = 522 wide. Results
    // keep two pixels clear of such an edge: grids ending at row 504 put the window at 507.
    const QRect middleGrids(QPoint(208, 216), QPoint(729, 504));
    const QRect middleButtons(QPoint(232, 544), QPoint(888, 616));
    // A default QRect is null and stands for an owner without buttons to keep clear.
    const QRect none;
    const struct {
        const char *what;
        QRect owner, grids, buttons;
        QSize minimum;
        QRect available;
        QRect expected;
    } cases[] = {
        {"right of it",
         {100, 100, 708, 534},
         {117, 162, 522, 290},
         {141, 490, 657, 73},
         {400, 300},
         {0, 0, 1920, 1050},
         {816, 100, 820, 520}},
        {"left of it, no room on the right",
         {1162, 100, 708, 534},
         {1179, 162, 522, 290},
         {1203, 490, 657, 73},
         {400, 300},
         {0, 0, 1920, 1050},
         {334, 100, 820, 520}},
        {"beside, moved up to stay on the screen",
         {100, 700, 708, 300},
         {117, 762, 522, 200},
         none,
         {400, 300},
         {0, 0, 1920, 1050},
         {816, 530, 820, 520}},
        {"a panel on the left: the available part counts",
         {300, 100, 708, 534},
         {317, 162, 522, 290},
         {341, 490, 657, 73},
         {400, 300},
         {60, 0, 1860, 1050},
         {1016, 100, 820, 520}},
        {"1024 x 768: above the buttons, right of the grids, no narrower than its least width",
         middle,
         middleGrids,
         middleButtons,
         {500, 300},
         {0, 0, 1024, 768},
         {524, 22, 500, 520}},
        {"a taller screen: below the buttons, shortened, nothing covered",
         middle,
         middleGrids,
         middleButtons,
         {500, 300},
         {0, 0, 1024, 1000},
         {204, 619, 820, 381}},
        {"no buttons: below the grids, shortened",
         middle,
         middleGrids,
         none,
         {200, 200},
         {0, 0, 1024, 768},
         {204, 507, 820, 261}},
        {"no buttons: right of the grids, narrowed",
         {0, 0, 708, 534},
         {QPoint(17, 62), QPoint(538, 351)},
         none,
         {200, 200},
         {0, 0, 1024, 600},
         {541, 48, 483, 520}},
        {"no room for the smallest clear of the grids: least of them covered",
         middle,
         middleGrids,
         none,
         {400, 300},
         {0, 0, 1024, 768},
         {204, 468, 820, 300}},
        {"a screen smaller than the window",
         {0, 0, 708, 534},
         {QPoint(17, 62), QPoint(538, 351)},
         none,
         {400, 300},
         {0, 0, 640, 480},
         {240, 0, 400, 480}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The wanted size is the same in each case; least size and screen part vary, so a smaller
        // result comes from shortening or narrowing.
        const QRect place = stepsWindowPlace(c.owner, c.grids, c.buttons, size, c.minimum, c.available);
        EXPECT_EQ(place, c.expected);
        // Checked apart from the exact rectangle, so that a mistyped expectation reaching off the
        // screen fails too.
        EXPECT_TRUE(c.available.contains(place));
    }
}

} // namespace
} // namespace gauss
