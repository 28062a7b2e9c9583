/*
 * Converts between window pixels and world points for a camera looking straight down, and snaps,
 * sizes and frames things in that plane. No state is kept: callers pass in a PlanCamera or plain
 * numbers, and Pan and FitCamera return a changed copy. The camera's copY is measured along -z,
 * hence the sign flips where z meets it. Grid steps and zoom serve as divisors, so they must not
 * be 0.
 */
#include "EditViewMath.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounded half away from zero.
double roundHalfAway(double t)
{
    return t > 0 ? std::trunc(t + 0.5) : std::trunc(t - 0.5);
}

} // namespace

double SnapToLine(double v, double g)
{
    // With g = 1, 2.3 becomes 2.8 and then 3, and 2 becomes 2.5 and then 3, while -1 becomes -0.5
    // and stays at -1.
    return g * roundHalfAway(v / g + 0.5);
}

double SnapToCell(double v, double g)
{
    // trunc cuts toward zero, so the half cell has to point away from it: with g = 1, -2.3 gives
    // -2 - 0.5 = -2.5.
    double s = v < 0 ? -1 : 1;
    return g * std::trunc(v / g) + s * g / 2.0;
}

WorldXZ WindowToWorld(const PlanCamera& camera, double x, double y)
{
    // Normalised device coordinates of the pixel, then the inverse of the
    // camera: scale by zoom, translate by -cop, turn 90 degrees about x.
    double ndcX = 2.0 * x / camera.width - 1.0;
    double ndcY = 2.0 * (camera.height - y - 1.0) / camera.height - 1.0;
    double eyeX = ndcX * camera.aspect;
    double eyeY = ndcY;
    return {eyeX / camera.zoom + camera.copX, -(eyeY / camera.zoom + camera.copY)};
}

WorldXZ WorldToWindow(const PlanCamera& camera, double x, double z)
{
    double ndcX = camera.zoom * (x - camera.copX) / camera.aspect;
    double ndcY = camera.zoom * (-z - camera.copY);
    return {(ndcX + 1) / 2 * camera.width, camera.height - 1 - (ndcY + 1) / 2 * camera.height};
}

WallHandles HandlesOf(double x, double z, double width, double depth, double degrees)
{
    const double turn = degrees * 3.14159265358979323846 / 180.0;
    // The wall's own axes in the plan, as its placement turns them.
    const double ux = std::cos(turn), uz = -std::sin(turn), vx = std::sin(turn), vz = std::cos(turn);
    const double hw = width / 2, hd = depth / 2;
    WallHandles h;
    h.sides[0] = {x + ux * hw, z + uz * hw};
    h.sides[1] = {x - ux * hw, z - uz * hw};
    h.sides[2] = {x + vx * hd, z + vz * hd};
    h.sides[3] = {x - vx * hd, z - vz * hd};
    // Goes round the wall, so neighbouring entries share a side and entries two apart are opposite
    // corners.
    const int signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int k = 0; k < 4; ++k)
        h.corners[k] = {x + signs[k][0] * ux * hw + signs[k][1] * vx * hd,
                        z + signs[k][0] * uz * hw + signs[k][1] * vz * hd};
    return h;
}

double HeadingOf(double cx, double cz, double x, double z)
{
    return std::atan2(-(z - cz), x - cx) * 180.0 / 3.14159265358979323846;
}

double SnapAngle(double degrees, double step)
{
    return step * std::round(degrees / step);
}

double SnapToNearest(double v, double g)
{
    return g * roundHalfAway(v / g);
}

double DragAxis(double offset, double current, double g, bool snap)
{
    return snap ? SnapToNearest(current + offset, g) : current + offset;
}

WallBand WallBandAxis(double start, double current, double g)
{
    double length = std::fabs(current - start);
    // With start 2, current 1.6 and g 1 the band is centred at 2.5 with length 1, although the
    // mouse went the other way.
    if (length < g)
        return {start + g / 2.0, double(g)};
    return {(current + start) / 2.0, length};
}

PlanCamera Pan(const PlanCamera& camera, int dx, int dy)
{
    PlanCamera moved = camera;
    if (camera.width < 1 || camera.height < 1)
        return moved;
    // At width 200, aspect 2 and zoom 0.05 a pixel covers 0.4 units, so dx = 10 lowers copX by 4.
    moved.copX = camera.copX - float(dx) * camera.aspect * 2 / float(camera.width) / camera.zoom;
    moved.copY = camera.copY + float(dy) * 2 / float(camera.height) / camera.zoom;
    return moved;
}

GridLineRange GridLines(double low, double high, double g)
{
    double first = SnapToLine(low, g);
    double span = (high - first) / g;
    int count = 0;
    // Capped while still a double, since converting a huge value to int is undefined. A pane
    // holding no line has a negative span and keeps count 0.
    if (std::isfinite(span) && span >= 0)
        count = int(std::min(std::floor(span) + 2, double(maxGridLines)));
    return {first, g, count};
}

float GridLineGrey(double c)
{
    double whole = std::round(c);
    if (std::fabs(c - whole) > 1e-6)
        return 0.82f;
    if (whole == 0)
        return 0.3f;
    // fmod gives -0 for -5, which still equals 0. The axis is tested earlier because 0 is a
    // multiple of 5 too.
    if (std::fmod(whole, 5.0) == 0)
        return 0.55f;
    return 0.7f;
}

PlanCamera FitCamera(const PlanCamera& camera, double minX, double maxX, double minZ, double maxZ)
{
    // A twentieth of the box spare on each side.
    constexpr double margin = 1.1;
    PlanCamera fitted = camera;
    const double halfX = std::max((maxX - minX) / 2, 1.0) * margin;
    const double halfZ = std::max((maxZ - minZ) / 2, 1.0) * margin;
    // The view shows aspect / zoom to each side and 1 / zoom up and down.
    const double zoom = std::min(double(camera.aspect) / halfX, 1.0 / halfZ);
    // The smaller zoom lets both sides fit: a 40 by 10 box at aspect 2 gives min(2 / 22, 1 / 5.5),
    // about 0.091.
    fitted.zoom = float(std::clamp(zoom, 1e-5, 1e3));
    fitted.copX = float((minX + maxX) / 2);
    fitted.copY = float(-(minZ + maxZ) / 2);
    return fitted;
}
