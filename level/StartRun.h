#pragma once

#include "Contact.h"

#include <utility>
#include <vector>

class LevelFloor;
class Wall;

// Where the snake goes if the player does nothing: straight ahead from its
// start at its initial speed for startRunSeconds, the floor's edges wrapping
// as in the game. The level check warns of what this finds, and the editor
// draws it.
struct StartRun {
    // False when the start or its heading is not a finite number: then nothing else is set.
    bool placed = false;
    // The snake's ends as it starts: the tail's and the head's tip.
    Point2 tail, tip;
    // The walls (indices into the list given) the snake lies on as it starts;
    // the run passes through them, since they are a problem of their own.
    std::vector<int> underStart;
    // False when the speed is not a finite number: then there is no run.
    bool ran = false;
    // The head's path, in pieces split where an edge wraps it; each piece
    // ends a step at most beyond the edge it crosses.
    std::vector<std::pair<Point2, Point2>> path;
    // The wall the head meets first (index into the list given), -1 when the run stays clear.
    int wall = -1;
    // When it meets that wall (or the whole run), seconds after the start.
    float seconds = 0;
};

// The floor when the run can wrap at its edges (finite and positive sizes), else null.
const LevelFloor* WrappingFloor(const LevelFloor* floor);

// Follows the snake as the game makes it at the start (its head in front of
// start, its tail behind, no body yet) for startRunSeconds at velocity
// (brought inside what the game's rules run). floor may be null: no wrapping.
// Walls whose numbers are not finite are passed over.
StartRun PredictStartRun(Point2 start, float headingDeg, float velocity, const LevelFloor* floor,
                         const std::vector<const Wall*>& walls);
