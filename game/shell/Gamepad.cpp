#include "Gamepad.h"

#include <SDL2/SDL.h>

#include <cstdio>

Gamepad::Gamepad()
{
    // The game's window is GLUT's, never SDL's: controller events must come
    // without an SDL window in the foreground.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Controllers present at start come as "added" events, like those plugged in later.
}

Gamepad::~Gamepad()
{
    for (auto& [id, controller] : open_)
        SDL_GameControllerClose(controller);
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepad::poll(const std::function<void(GamepadMapping::Action)>& act)
{
    if (!started_)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        const GamepadMapping::Action action = mapping_.map(event);
        if (action == GamepadMapping::Action::Added) {
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
                open_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
        } else if (action == GamepadMapping::Action::Removed) {
            auto it = open_.find(event.cdevice.which);
            if (it != open_.end()) {
                SDL_GameControllerClose(it->second);
                open_.erase(it);
            }
            if (event.cdevice.which == playing_) {
                playing_ = -1;
                act(action);
            }
        } else if (action != GamepadMapping::Action::None) {
            playing_ = event.type == SDL_CONTROLLERAXISMOTION ? event.caxis.which : event.cbutton.which;
            act(action);
        }
    }
}
