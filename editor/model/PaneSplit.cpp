/*
 * Works out a pane size: 101 gives 60, -5 gives 10.
 */
#include "PaneSplit.h"

#include <algorithm>

int FirstPaneSize(int length)
{
    return std::max(std::max(length, 0) * 3 / 5, MinPaneSize);
}
