#pragma once

// Zoom arithmetic shared by both GL views.

// One wheel step: in (direction > 0) multiplies by 1.2 while zoom is below
// 1.5, out (direction < 0) by 1/1.2 while zoom is above 0.03. The bounds are
// tested before multiplying, so the zoom may end just past them, no further.
float WheelZoomStep(float zoom, int direction);

// Turns wheel angle deltas (120 per notch of a mouse wheel, smaller pieces from
// a touchpad) into whole zoom steps: a notch is one step whatever its size,
// and small deltas add up to one step per 120.
class WheelStepper {
public:
    // Returns the number of steps (signed) that delta completes.
    int Add(int delta);

private:
    int pending_ = 0;
};
