#pragma once

#include <string>

class GameLevel;

// The game's state as lines of text, the level tool's "state" output: the clock
// and the game's counters, the snake, then each item; numbers with three
// decimals. Two games in the same state give the same text.
std::string gameStateText(const GameLevel& game, int clockMs);
