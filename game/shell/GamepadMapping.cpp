/*
 * Turns one SDL controller event at a time into at most one action. Buttons map directly, while
 * stick motion is remembered between calls: the left stick as the side it is held to, so that one
 * push gives one turn, and the right stick as a position that viewX and viewY report.
 */
#include "GamepadMapping.h"

#include <SDL2/SDL_gamecontroller.h>

#include <cmath>

namespace {

float share(Sint16 value)
{
    return float(value) / 32767.0f;
}

} // namespace

GamepadMapping::Action GamepadMapping::map(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: return Action::Added;
    case SDL_CONTROLLERDEVICEREMOVED: return Action::Removed;
    case SDL_CONTROLLERBUTTONDOWN:
        switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Action::TurnLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Action::TurnRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Action::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Action::Down;
        case SDL_CONTROLLER_BUTTON_A: return Action::Accept;
        case SDL_CONTROLLER_BUTTON_B: return Action::Back;
        case SDL_CONTROLLER_BUTTON_START: return Action::Pause;
        default: return Action::None;
        }
    case SDL_CONTROLLERAXISMOTION: {
        const float value = share(event.caxis.value);
        switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            // Readings of 0.6, 0.4, 0.6 give one turn, as 0.4 is not below releaseShare; 0.6, 0.2,
            // 0.6 give two.
            if (leftStick_ == 0 && std::fabs(value) > pushShare) {
                leftStick_ = value < 0 ? -1 : 1;
                return leftStick_ < 0 ? Action::TurnLeft : Action::TurnRight;
            }
            if (leftStick_ != 0 && std::fabs(value) < releaseShare)
                leftStick_ = 0;
            // Swung from one side to the other without passing the middle: a push the other way.
            if (leftStick_ != 0 && value * float(leftStick_) < -pushShare) {
                // Held right (1), a jump to -0.6 makes the product -0.6, below -0.5, and so a left
                // turn.
                leftStick_ = -leftStick_;
                return leftStick_ < 0 ? Action::TurnLeft : Action::TurnRight;
            }
            return Action::None;
        case SDL_CONTROLLER_AXIS_RIGHTX: viewX_ = std::fabs(value) < releaseShare ? 0 : value; return Action::None;
        case SDL_CONTROLLER_AXIS_RIGHTY: viewY_ = std::fabs(value) < releaseShare ? 0 : value; return Action::None;
        default: return Action::None;
        }
    }
    default: return Action::None;
    }
}
