// The main window's 3/5 split of its panes.
#include "PaneSplit.h"

#include <gtest/gtest.h>

TEST(PaneSplit, ThreeFifthsInWholePixelsWithATenPixelMinimum)
{
    const std::pair<int, int> cases[] = {{500, 300}, {300, 180}, {801, 480}, {18, 10}, {16, 10}, {0, 10}, {-5, 10}};
    for (auto [length, first] : cases)
        EXPECT_EQ(FirstPaneSize(length), first) << length;
}
