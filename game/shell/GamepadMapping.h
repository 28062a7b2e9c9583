#pragma once

#include <SDL2/SDL_events.h>

// What a game controller's events mean to the game, as SDL2's game controller
// API reports them (any controller SDL knows has the same buttons): each press
// of a button, and each push of the left stick past its dead zone, is one
// action, like one key press; the right stick is a position the view follows.
// Needs no device: it reads events, whoever made them.
class GamepadMapping {
public:
    enum class Action {
        None,
        // D-pad or left stick left/right: turn the snake (one turn a press).
        TurnLeft,
        TurnRight,
        // D-pad up/down: the menu's selection.
        Up,
        Down,
        // A: Space in the game, Return in the menu.
        Accept,
        // B: Escape.
        Back,
        // Start: pause and resume.
        Pause,
        // A controller was plugged in (open it) or pulled out (close it).
        Added,
        Removed,
    };

    // The action of one event; None for events that mean nothing to the game.
    Action map(const SDL_Event& event);
    // The right stick, -1..1 on each axis (right and down positive), 0 inside
    // the dead zone: the view turns and tilts while it is held.
    float viewX() const { return viewX_; }
    float viewY() const { return viewY_; }

    // Past this share of an axis a stick counts as pushed; it must come back
    // inside releaseShare before the next push counts.
    static constexpr float pushShare = 0.5f;
    static constexpr float releaseShare = 0.25f;

private:
    // Where the left stick is held: -1 left, 1 right, 0 inside the dead zone.
    int leftStick_ = 0;
    float viewX_ = 0;
    float viewY_ = 0;
};
