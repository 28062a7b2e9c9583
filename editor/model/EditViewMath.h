#pragma once

// The plan view's arithmetic: grid snapping, the orthographic camera seen
// from above, dragging, the wall band, panning and the grid's lines. Plain
// functions, so that they are checked without a window or a GL context.
//
// World x runs to the right of the screen and world z down it; the camera
// looks along -y. Grid coordinates (gx, gy) are world (x, -z).

// The plan view's camera: zoom, width over height, centre of projection and
// the drawing area in device pixels.
struct PlanCamera {
    float zoom = 0.05f;
    float aspect = 1;
    float copX = 0;
    float copY = 0;
    int width = 1;
    int height = 1;
};

struct WorldXZ {
    double x;
    double z;
};

// The grid line just above v (g times v/g + 1/2 rounded half away from zero):
// a value inside a cell goes to the cell's upper bound, a value exactly on a
// line at or above 0 to the next line up. g is the grid size (0.25 to 10).
double SnapToLine(double v, double g);
// The centre of the grid cell holding v: cells [k*g, (k+1)*g) above 0 and
// (-(k+1)*g, -k*g] below it.
double SnapToCell(double v, double g);

// The world point under window point (x, y) (device pixels, y down, origin at
// the top-left), on the plane the camera's near side passes through; only x
// and z are returned. Matches gluUnProject of (x, height - y - 1, 0) with the
// camera's matrices.
WorldXZ WindowToWorld(const PlanCamera& camera, double x, double y);
// The window point (device pixels, y down) showing world (x, z): the inverse
// of WindowToWorld.
WorldXZ WorldToWindow(const PlanCamera& camera, double x, double z);

// The plan view's handles of a wall centred at (x, z), width by depth,
// turned by degrees: the middles of its sides (+width, -width, +depth,
// -depth, the order of CLevelMapDoc::WallSide), then its four corners.
struct WallHandles {
    WorldXZ sides[4];
    WorldXZ corners[4];
};
WallHandles HandlesOf(double x, double z, double width, double depth, double degrees);
// The angle in degrees of the direction from (cx, cz) to (x, z), measured as
// a wall's OrientationAngle turns: 0 along +x, 90 along -z.
double HeadingOf(double cx, double cz, double x, double z);
// degrees rounded to the nearest multiple of step.
double SnapAngle(double degrees, double step);

// The grid point nearest to v on a grid of step g (any positive step, 0.25
// included); halves go away from zero.
double SnapToNearest(double v, double g);

// One axis of a drag: where the dragged object's reference point goes when
// the mouse that grabbed it (offset from it) is now at current. Snapping puts
// it on the grid point nearest to current + offset; without it the object
// follows the mouse.
double DragAxis(double offset, double current, double g, bool snap);

// One axis of a wall being dragged out from corner start to corner current:
// the wall spans from one to the other, but is never shorter than one grid
// unit; when the corners are closer than that it is one unit long and extends
// from start towards +x (or +z).
struct WallBand {
    double center;
    double length;
};
WallBand WallBandAxis(double start, double current, double g);

// The centre of projection after the mouse moved (dx, dy) pixels during a
// pan: the scene follows the mouse one to one. Needs an area of at least one
// pixel (the camera is returned unchanged otherwise).
PlanCamera Pan(const PlanCamera& camera, int dx, int dy);

// The lines of one direction of the grid: first, first + step, ... count
// lines covering low..high. The count is capped (maxGridLines): a degenerate
// pane (a side of one pixel and an extreme aspect) must not draw forever.
struct GridLineRange {
    double first;
    double step;
    int count;
};
constexpr int maxGridLines = 4096;
GridLineRange GridLines(double low, double high, double g);

// The grey of the grid line at coordinate c: 0.3 on the axis, 0.55 every
// fifth unit, 0.7 on other whole units, 0.82 between them (fine grids).
float GridLineGrey(double c);

// The camera that shows the world box minX..maxX by minZ..maxZ whole, centred
// and a little inside the edges; the drawing area and aspect stay. A box of
// no extent is shown two units across; zoom stays within 1e-5 to 1e3.
PlanCamera FitCamera(const PlanCamera& camera, double minX, double maxX, double minZ, double maxZ);
