// Where «Ход решения» opens, for screens of several sizes: the rectangles
// alone, as the window and the screen would give them.
#include "ui/stepsplacement.h"

#include <QRect>

#include <gtest/gtest.h>

namespace gauss {
namespace {

// Beside the main window the place keeps an 8-pixel gap and the owner's top: on the right 100 +
// 708 + 8 = 816, on the left 1162 - 8 - 820 = 334.
TEST(StepsPlacementTest, BesideElseClearOfTheGrids) {
    const QSize size(820, 520);
    // The main window as it opens in the middle of a 1024 x 768 screen, its grids inside.
    const QRect middle(191, 154, 708, 534);
    // A QRect made from two points includes both corners, so bottom() is 504. The place below
    // starts at 507, and 768 - 507 leaves the shortened height of 261.
    const QRect middleGrids(QPoint(208, 216), QPoint(729, 504));
    const struct {
        const char *what;
        QRect owner, grids;
        // Decides between shortening and covering: 261 rows are enough for a minimum height of 200
        // but not for 300, so that place starts at 768 - 300 = 468 and overlaps the grids down to
        // 504.
        QSize minimum;
        // Its edges limit the place: a top of 700 moves up to 1050 - 520 = 530.
        QRect available;
        QRect expected;
    } cases[] = {
        {"right of it",
         {100, 100, 708, 534},
         {117, 162, 522, 290},
         {400, 300},
         {0, 0, 1920, 1050},
         {816, 100, 820, 520}},
        {"left of it, no room on the right",
         {1162, 100, 708, 534},
         {1179, 162, 522, 290},
         {400, 300},
         {0, 0, 1920, 1050},
         {334, 100, 820, 520}},
        {"beside, moved up to stay on the screen",
         {100, 700, 708, 300},
         {117, 762, 522, 200},
         {400, 300},
         {0, 0, 1920, 1050},
         {816, 530, 820, 520}},
        {"a panel on the left: the available part counts",
         {300, 100, 708, 534},
         {317, 162, 522, 290},
         {400, 300},
         {60, 0, 1860, 1050},
         {1016, 100, 820, 520}},
        {"no room beside: below the grids, shortened",
         middle,
         middleGrids,
         {200, 200},
         {0, 0, 1024, 768},
         {204, 507, 820, 261}},
        {"no room beside: right of the grids, narrowed",
         {0, 0, 708, 534},
         {QPoint(17, 62), QPoint(538, 351)},
         {200, 200},
         {0, 0, 1024, 600},
         {541, 48, 483, 520}},
        {"no room for the smallest clear of the grids: least of them covered",
         middle,
         middleGrids,
         {400, 300},
         {0, 0, 1024, 768},
         {204, 468, 820, 300}},
        {"a screen smaller than the window",
         {0, 0, 708, 534},
         {QPoint(17, 62), QPoint(538, 351)},
         {400, 300},
         {0, 0, 640, 480},
         {240, 0, 400, 480}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QRect place = stepsWindowPlace(c.owner, c.grids, size, c.minimum, c.available);
        EXPECT_EQ(place, c.expected);
        // Also guards the table itself: an expected rectangle running off the screen fails here
        // even when the function returns it.
        EXPECT_TRUE(c.available.contains(place));
    }
}

} // namespace
} // namespace gauss
