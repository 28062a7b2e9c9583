#pragma once

#include "ComputerSkill.h"
#include "GameInput.h"

#include <cstddef>

class Snake;
class SnakeNode;

// The colour of the snake and the score of the player at index in a game of
// several (the first keeps the snake's own skin).
struct PlayerColour {
    float r, g, b;
};
PlayerColour playerColour(std::size_t index);

// What belongs to one snake of a game: the snake, its score and lives, its
// timers and the keys that steer it. The level and what the players share
// (items, clock, random generator) are the GameLevel's.
struct Player {
    // Owned by the level's tree; null while no level is loaded.
    SnakeNode* snakeNode = nullptr;
    int score = 0;
    int lives = 0;
    // Normal items eaten in this game (a campaign level's goal counts them).
    int eaten = 0;
    // Seconds of no growth left; 0 when none.
    float noGrowthTime = 0;
    // The shortest length a shortening item may leave this snake.
    float minLength = 0;
    // The previous step ended in a fatal contact; survives new games and level loads.
    bool collidedLastUpdate = false;
    GameInput turnLeftKey = GameInput::TurnLeft;
    GameInput turnRightKey = GameInput::TurnRight;
    // Steered by the game itself rather than by keys, at this skill.
    bool computer = false;
    ComputerSkill skill = ComputerSkill::Normal;
    // A person whose snake the game steers at skill, as a computer snake's
    // (a playtest): the game still lasts as long as this snake's lives.
    bool autopilot = false;

    // The game decides this snake's turns.
    bool steeredByGame() const { return computer || autopilot; }

    // The snake, or null while no level is loaded.
    Snake* snake() const;
    // A new game's counters: no score, 5 lives, no timer running.
    void startGame();
    // Lost every life: the snake has left the floor for the rest of the game.
    bool out() const { return lives < 0; }
    // Counts the timers down by seconds, to 0 at least.
    void countDown(float seconds);
};
