// What a game controller's events mean to the game, from synthesised SDL
// events: no device is needed.
#include "GamepadMapping.h"

#include <SDL2/SDL_gamecontroller.h>

#include <gtest/gtest.h>

namespace {

using Action = GamepadMapping::Action;

SDL_Event button(Uint32 type, Uint8 which)
{
    SDL_Event event{};
    event.type = type;
    event.cbutton.button = which;
    return event;
}

SDL_Event axis(Uint8 which, Sint16 value)
{
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = which;
    event.caxis.value = value;
    return event;
}

TEST(GamepadMapping, ButtonsAreKeys)
{
    const struct {
        Uint8 button;
        Action action;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Action::TurnLeft}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Action::TurnRight},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Action::Up},         {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Action::Down},
        {SDL_CONTROLLER_BUTTON_A, Action::Accept},           {SDL_CONTROLLER_BUTTON_B, Action::Back},
        {SDL_CONTROLLER_BUTTON_START, Action::Pause},        {SDL_CONTROLLER_BUTTON_X, Action::None},
        {SDL_CONTROLLER_BUTTON_GUIDE, Action::None},
    };
    GamepadMapping mapping;
    for (const auto& c : cases) {
        EXPECT_EQ(mapping.map(button(SDL_CONTROLLERBUTTONDOWN, c.button)), c.action) << int(c.button);
        // A release is no second press.
        EXPECT_EQ(mapping.map(button(SDL_CONTROLLERBUTTONUP, c.button)), Action::None) << int(c.button);
    }
    SDL_Event plugged{};
    plugged.type = SDL_CONTROLLERDEVICEADDED;
    EXPECT_EQ(mapping.map(plugged), Action::Added);
    plugged.type = SDL_CONTROLLERDEVICEREMOVED;
    EXPECT_EQ(mapping.map(plugged), Action::Removed);
    plugged.type = SDL_KEYDOWN; // the keyboard is GLUT's
    EXPECT_EQ(mapping.map(plugged), Action::None);
}

TEST(GamepadMapping, TheLeftStickTurnsOnceAPush)
{
    GamepadMapping mapping;
    // Position after position, as the stick sends them while it moves.
    const struct {
        Sint16 x;
        Action action;
    } moves[] = {
        {10000, Action::None},       // inside the dead zone
        {20000, Action::TurnRight},  // pushed
        {32767, Action::None},       // held: no second turn
        {12000, Action::None},       // not back inside the release zone yet
        {20000, Action::None},       // so this is the same push
        {5000, Action::None},        // released
        {-30000, Action::TurnLeft},  // pushed the other way
        {30000, Action::TurnRight},  // swung across at once: a push the other way
        {0, Action::None},
        {-32768, Action::TurnLeft},
    };
    for (const auto& m : moves)
        EXPECT_EQ(mapping.map(axis(SDL_CONTROLLER_AXIS_LEFTX, m.x)), m.action) << m.x;
    // The left stick's other axis turns nothing.
    EXPECT_EQ(mapping.map(axis(SDL_CONTROLLER_AXIS_LEFTY, 32767)), Action::None);
}

TEST(GamepadMapping, TheRightStickHoldsTheView)
{
    GamepadMapping mapping;
    EXPECT_EQ(mapping.map(axis(SDL_CONTROLLER_AXIS_RIGHTX, -32767)), Action::None);
    EXPECT_FLOAT_EQ(mapping.viewX(), -1.0f);
    mapping.map(axis(SDL_CONTROLLER_AXIS_RIGHTY, 16384));
    EXPECT_NEAR(mapping.viewY(), 0.5f, 1e-3);
    mapping.map(axis(SDL_CONTROLLER_AXIS_RIGHTX, 3000)); // drift at rest: no turn
    EXPECT_EQ(mapping.viewX(), 0.0f);
    EXPECT_NEAR(mapping.viewY(), 0.5f, 1e-3);
}

} // namespace
