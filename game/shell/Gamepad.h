#pragma once

#include "GamepadMapping.h"

#include <SDL2/SDL_gamecontroller.h>

#include <functional>
#include <map>

// The game controllers plugged in, through SDL2's game controller API: opened
// at start and as they are plugged in, closed as they are pulled out. Without
// the subsystem (no SDL joystick support) it does nothing.
class Gamepad {
public:
    Gamepad();
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Reads the events waiting and hands each action to act, in order; Removed
    // when the controller pulled out is the one that acted last (the one that plays).
    void poll(const std::function<void(GamepadMapping::Action)>& act);
    // The right stick of the controllers, -1..1 each way (see GamepadMapping).
    float viewX() const { return mapping_.viewX(); }
    float viewY() const { return mapping_.viewY(); }

private:
    bool started_ = false;
    GamepadMapping mapping_;
    // By joystick instance id.
    std::map<SDL_JoystickID, SDL_GameController*> open_;
    SDL_JoystickID playing_ = -1;
};
