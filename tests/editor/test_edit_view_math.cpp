// The plan view's arithmetic with the numbers a user sees: snapping, the
// camera's window-to-world mapping (checked against GLU on a real context),
// dragging, the wall band, panning, the grid and the wheel zoom.
#include "EditViewMath.h"
#include "GLViewMath.h"
#include "GlContext.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(EditViewMath, SnappingToLinesAndCells)
{
    struct Case {
        double v;
        double g;
        double line;
        double cell;
    };
    const Case cases[] = {
        {0.4, 1, 1, 0.5},    {0.0, 1, 1, 0.5},    {1.0, 1, 2, 1.5},     {-0.4, 1, 0, -0.5},
        {-1.0, 1, -1, -1.5}, {-1.4, 1, -1, -1.5}, {2.5, 1, 3, 2.5},     {3.5, 1, 4, 3.5},
        {-0.2, 2, 0, -1},    {1.7, 2, 2, 1},      {-0.2, 1, 0, -0.5},   {1.7, 1, 2, 1.5},
        {7.3, 5, 10, 7.5},   {-7.3, 5, -5, -7.5}, {10.0, 10, 20, 15},   {-10.0, 10, -10, -15},
        // The fine grids.
        {0.3, 0.25, 0.5, 0.375}, {-0.3, 0.25, -0.25, -0.375}, {0.6, 0.5, 1, 0.75}, {-0.1, 0.5, 0, -0.25},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(SnapToLine(c.v, c.g), c.line) << "line of " << c.v << " grid " << c.g;
        EXPECT_DOUBLE_EQ(SnapToCell(c.v, c.g), c.cell) << "cell of " << c.v << " grid " << c.g;
    }
}

TEST(EditViewMath, DraggingLandsOnTheNearestGridPoint)
{
    // The reference point lands on the grid point nearest to where the mouse
    // puts it: an object at 0 grabbed where it is and moved by 1.9 goes to 2,
    // by 2.55 to 3; one grabbed 0.3 left of itself carries that along.
    struct Case {
        double offset, current, g;
        bool snap;
        double landed;
    } cases[] = {
        {0, 1.9, 1, true, 2},      {0, 2.55, 1, true, 3},   {0, 2.45, 1, true, 2},
        {0, 14.9, 10, true, 10},   {0, 15.1, 10, true, 20}, {0.3, 19.0, 5, true, 20},
        {0.3, 19.0, 5, false, 19.3}, {0, -1.6, 1, true, -2}, {0, -0.5, 1, true, -1},
        {0, 0.1, 0.25, true, 0},   {0, 0.13, 0.25, true, 0.25}, {0, 0.74, 0.5, true, 0.5},
        {0, 0.76, 0.5, true, 1},   {-0.2, 3.0, 2, true, 2},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DragAxis(c.offset, c.current, c.g, c.snap), c.landed, 1e-9)
            << c.offset << " + " << c.current << " on grid " << c.g;
}

TEST(EditViewMath, WallBandIsAtLeastOneGridUnitTowardsPlus)
{
    struct Case {
        double start, current;
        int g;
        double center, length;
    };
    const Case cases[] = {
        {0, 0.2, 1, 0.5, 1},   // free drag (0,0) to (0.2,3): 1 wide ...
        {0, 3, 1, 1.5, 3},     // ... and 3 deep, centred at (0.5, 1.5)
        {3, 3, 1, 3.5, 1},     // snapped corners in one cell: 1 by 1 at (3.5, 4.5)
        {4, 4, 1, 4.5, 1},
        {0, -0.5, 1, 0.5, 1},  // closer than a unit towards -x still grows towards +x
        {0, -3, 1, -1.5, 3},   // a full span backwards goes backwards
        {10, 12, 5, 12.5, 5},  // grid 5: a two-unit pull is one grid unit
        {10, 0, 5, 5, 10},
    };
    for (const Case& c : cases) {
        WallBand band = WallBandAxis(c.start, c.current, c.g);
        EXPECT_DOUBLE_EQ(band.center, c.center) << c.start << " to " << c.current;
        EXPECT_DOUBLE_EQ(band.length, c.length) << c.start << " to " << c.current;
    }
}

TEST(EditViewMath, PanningFollowsTheMouse)
{
    PlanCamera camera{0.05f, 1.5f, 0, 0, 400, 267};
    PlanCamera moved = Pan(camera, 100, 0);
    EXPECT_NEAR(moved.copX, -15, 1e-4);
    EXPECT_FLOAT_EQ(moved.copY, 0);
    // Down the screen by a quarter of the height: a quarter of 40 visible units.
    camera = {0.05f, 1, 0, 0, 400, 400};
    EXPECT_NEAR(Pan(camera, 0, 100).copY, 10, 1e-4);
    // The world point under the mouse stays under it.
    WorldXZ before = WindowToWorld(camera, 120, 80);
    WorldXZ after = WindowToWorld(Pan(camera, 30, -20), 150, 60);
    EXPECT_NEAR(before.x, after.x, 1e-4);
    EXPECT_NEAR(before.z, after.z, 1e-4);
    // No area: nothing moves (and nothing divides by zero).
    camera.height = 0;
    EXPECT_FLOAT_EQ(Pan(camera, 10, 10).copX, 0);
    EXPECT_FLOAT_EQ(Pan(camera, 10, 10).copY, 0);
}

TEST(EditViewMath, GridLinesCoverTheViewAndAreCapped)
{
    // The initial view, 40 units high: lines from -20 up to and past 20.
    GridLineRange lines = GridLines(-20, 20, 1);
    EXPECT_DOUBLE_EQ(lines.first, -20);
    EXPECT_GE(lines.first + (lines.count - 1) * lines.step, 20);
    EXPECT_LE(lines.count, 42);
    lines = GridLines(-20, 20, 5);
    EXPECT_DOUBLE_EQ(lines.first, -20);
    EXPECT_GE(lines.first + (lines.count - 1) * lines.step, 20);
    // A pane of one pixel by a million: an aspect of a million is no reason
    // for millions of lines, nor is an infinite one.
    EXPECT_EQ(GridLines(-2e7, 2e7, 1).count, maxGridLines);
    EXPECT_EQ(GridLines(-INFINITY, INFINITY, 1).count, 0);
    EXPECT_EQ(GridLines(0, NAN, 1).count, 0);

    EXPECT_FLOAT_EQ(GridLineGrey(0), 0.3f);
    EXPECT_FLOAT_EQ(GridLineGrey(-5), 0.55f);
    EXPECT_FLOAT_EQ(GridLineGrey(10), 0.55f);
    EXPECT_FLOAT_EQ(GridLineGrey(3), 0.7f);
    EXPECT_FLOAT_EQ(GridLineGrey(-1), 0.7f);
}

TEST(EditViewMath, WheelZoomSequences)
{
    float zoom = 1.0f;
    for (int i = 0; i < 10; ++i)
        zoom = WheelZoomStep(zoom, +1);
    EXPECT_NEAR(zoom, 1.728f, 1e-5);

    zoom = 0.05f;
    for (int i = 0; i < 10; ++i)
        zoom = WheelZoomStep(zoom, -1);
    EXPECT_NEAR(zoom, 0.05f * std::pow(0.8333333f, 3), 1e-6);
    EXPECT_NEAR(zoom, 0.0289f, 1e-4);

    // A touchpad's small deltas add up to one step per 120; a notch is one step.
    WheelStepper stepper;
    EXPECT_EQ(stepper.Add(40), 0);
    EXPECT_EQ(stepper.Add(40), 0);
    EXPECT_EQ(stepper.Add(40), 1);
    EXPECT_EQ(stepper.Add(-120), -1);
}

// The mapping from a window point to the world is the camera's inverse: check
// it against GLU with the view's own matrices on a real context.
TEST(EditViewMath, WindowToWorldAgreesWithGluUnProject)
{
    GlContext gl(64, 64);
    ASSERT_TRUE(gl.valid()) << gl.error();
    const PlanCamera cameras[] = {
        {0.05f, 1.5f, 0, 0, 600, 400},
        {0.3f, 0.5f, 12.5f, -7.25f, 200, 400},
        {0.0289f, 1.6f, -100, 40, 1280, 800},
    };
    const double points[][2] = {{0, 0}, {10, 20}, {199, 399}, {123.5, 77.25}};
    for (const PlanCamera& c : cameras) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-c.aspect, c.aspect, -1, 1, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glScalef(c.zoom, c.zoom, 1);
        glTranslatef(-c.copX, -c.copY, 0);
        glRotatef(90, 1, 0, 0);
        GLdouble model[16], projection[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        const GLint viewport[4] = {0, 0, c.width, c.height};
        for (const auto& p : points) {
            GLdouble wx, wy, wz;
            ASSERT_TRUE(gluUnProject(p[0], c.height - p[1] - 1, 0, model, projection, viewport, &wx, &wy, &wz));
            WorldXZ w = WindowToWorld(c, p[0], p[1]);
            double tolerance = 1e-4 / c.zoom;
            EXPECT_NEAR(w.x, wx, tolerance) << "camera zoom " << c.zoom << " point " << p[0] << "," << p[1];
            EXPECT_NEAR(w.z, wz, tolerance) << "camera zoom " << c.zoom << " point " << p[0] << "," << p[1];
        }
    }
    // The centre of the view is (copX, -copY).
    PlanCamera c{0.05f, 1, 3, 4, 100, 100};
    WorldXZ centre = WindowToWorld(c, 50, 49);
    EXPECT_NEAR(centre.x, 3, 1e-9);
    EXPECT_NEAR(centre.z, -4, 1e-9);
}

} // namespace
