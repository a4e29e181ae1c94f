// The error box's full stop, on UTF-8 messages as the solver carries them.
#include "numbers/errors.h"
#include "tests/support/fullstopcases.h"

#include <gtest/gtest.h>

namespace gauss {
namespace {

TEST(MessageWithFullStop, AddedAfterCodesAboveTheFullStop) {
    for (const auto &c : testing::kFullStopCases) EXPECT_EQ(messageWithFullStop(c.message), c.shown) << c.message;
    EXPECT_EQ(messageWithFullStop(std::string_view("nul\0", 4)), std::string("nul\0", 4));
}

} // namespace
} // namespace gauss
