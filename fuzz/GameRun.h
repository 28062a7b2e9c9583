#pragma once

#include <string>
#include <string_view>

class GameLevel;

// One fuzz input played through the game's rules as the game plays them. The
// input is a level, then a zero byte, then a script: each script byte is a key
// (left, right, space, a new game at most ten times) or a frame of some
// milliseconds, from a few to an hour for a stalled window (at most four
// stalls a run; later ones are ordinary frames). The level is
// written to scratchPath and loaded headless like the game loads it; the game
// then runs steps frames, the script repeating as needed, resuming after every
// lost life and starting a new game after a game over. Returns what broke (empty when nothing did): a number of
// the state that is not finite, or a snake that a step left off the floor. Every input plays a game of its own
// from the same start, whatever was played before it; endState, when given, receives the game's state at the end.
std::string playFuzzInput(std::string_view input, const std::string& scratchPath, int steps = 300,
                          std::string* endState = nullptr);

// What of the game's state is not sound: the first number of the game's
// counters, the snake or (with nodes) the level's nodes and items that is not
// finite. Empty when all are.
std::string unsoundState(const GameLevel& game, bool nodes = true);
