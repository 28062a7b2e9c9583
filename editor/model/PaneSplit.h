#pragma once

// The main window's panes along one side: the first (plan view, level
// settings) takes three fifths, the second the rest; neither goes below
// MinPaneSize pixels.
inline constexpr int MinPaneSize = 10;

// The first pane's size in pixels for a side of length pixels: length*3/5 in
// integer arithmetic, at least MinPaneSize.
int FirstPaneSize(int length);
