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
};

// What moves the menu while it is shown.
enum class MenuInput {
    // The selection one entry up or down, round the ends.
    Up,
    Down,
    // Takes the entry selected.
    Accept,
};
