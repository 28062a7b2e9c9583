#include "GLViewMath.h"

float WheelZoomStep(float zoom, int direction)
{
    if (direction > 0 && zoom < 1.5f)
        return zoom * 1.2f;
    if (direction < 0 && zoom > 0.03f)
        return zoom * 0.8333333f;
    return zoom;
}

int WheelStepper::Add(int delta)
{
    // A change of direction drops what was gathered the other way.
    if ((delta > 0 && pending_ < 0) || (delta < 0 && pending_ > 0))
        pending_ = 0;
    pending_ += delta;
    int steps = pending_ / 120;
    pending_ -= steps * 120;
    return steps;
}
