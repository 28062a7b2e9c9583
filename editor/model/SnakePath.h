#pragma once

#include "EditViewMath.h"

#include <optional>
#include <vector>

class GameSettingsNode;
class LevelFloor;
class LevelGroupNode;
class Wall;

// What the plan view draws of the snake's first moments, in floor
// coordinates: the snake as it starts, its straight run as the level check
// foresees it, where its body has grown to its full length, and the circles
// it turns on at the level's turning angle.
struct SnakePath {
    using Line = std::vector<WorldXZ>;

    // The snake's outline at the start (closed): no body yet, its tail behind
    // the start and its head in front.
    Line snake;
    // The head's straight run, a line per piece between the floor's wrapping edges.
    std::vector<Line> run;
    // The wall the run meets (null when it stays clear) and when, seconds after the start.
    const Wall* wall = nullptr;
    float seconds = 0;
    // Where the run ends: the head's tip at that wall, else the head's joint at the end.
    WorldXZ end{0, 0};
    // A stroke across the run where the body reaches the length it starts
    // with, when the run gets that far.
    std::optional<Line> fullLength;
    // A left and a right turn from the start through the turning angle, and
    // the whole circles they follow.
    Line leftTurn, rightTurn, leftCircle, rightCircle;
};

// The path for a snake starting at (x, z) with heading (degrees), the speed,
// length and turning angle of settings, among the walls under group (the
// floor wrapping the run as in the game); nothing when the start is not a
// finite number.
std::optional<SnakePath> TraceSnakePath(double x, double z, double heading, const GameSettingsNode& settings,
                                        const LevelGroupNode& group, const LevelFloor* floor);
