#pragma once

#include "GameInput.h"

#include <optional>
#include <string>

// What the window toolkit's keys mean: to the game while it is played, and to
// the menu while it is shown. Nothing for a key that means nothing there.
namespace KeyMap {

// Space starts, P pauses, Escape is the menu, W S A D move the view (either case).
std::optional<GameInput> gameInput(unsigned char key);
// The arrows left and right turn the snake; Home puts the view back.
std::optional<GameInput> gameSpecialInput(int key);
// Return takes the entry selected.
std::optional<MenuInput> menuInput(unsigned char key);
// The arrows up and down move the selection.
std::optional<MenuInput> menuSpecialInput(int key);

// A message of the rules as a player on the controller reads it: its
// Space named as the controller's A.
std::string namedForPad(std::string message);

} // namespace KeyMap
