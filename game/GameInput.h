#pragma once

// What a player can ask of the game, whatever the device: the window
// toolkit's keys and a controller's buttons are translated into these, and a
// recorded game stores those that change the game.
enum class GameInput {
    TurnLeft,
    TurnRight,
    // Starts the game, or resumes it after a lost life.
    Start,
    // Pauses or resumes behind the menu; the menu's, not the rules'.
    Pause,
    // Opens the menu, or goes back from it; the menu's, not the rules'.
    Menu,
    ViewUp,
    ViewDown,
    ViewLeft,
    ViewRight,
    // The view back to where a new game puts it.
    ViewHome,
    // The turn keys of the second to fourth person at one keyboard.
    TurnLeft2,
    TurnRight2,
    TurnLeft3,
    TurnRight3,
    TurnLeft4,
    TurnRight4,
};

// The most people at one keyboard, each with a pair of turn keys.
inline constexpr int maxPeople = 4;

// The turn key of the person numbered from 1 (1..maxPeople).
constexpr GameInput turnKeyOf(int person, bool left)
{
    constexpr GameInput keys[maxPeople][2] = {{GameInput::TurnLeft, GameInput::TurnRight},
                                             {GameInput::TurnLeft2, GameInput::TurnRight2},
                                             {GameInput::TurnLeft3, GameInput::TurnRight3},
                                             {GameInput::TurnLeft4, GameInput::TurnRight4}};
    return keys[person - 1][left ? 0 : 1];
}

// What moves the menu while it is shown.
enum class MenuInput {
    // The selection one entry up or down, round the ends.
    Up,
    Down,
    // Takes the entry selected.
    Accept,
};
