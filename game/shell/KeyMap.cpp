/*
 * Translates GLUT key codes into inputs for the game or the menu, and rewrites messages for
 * controller players. Characters and special keys need separate functions because their codes
 * overlap: GLUT_KEY_LEFT is 100, which is also 'd'. Nothing is remembered between calls, so the
 * caller decides which table applies.
 */
#include "KeyMap.h"

#include <string_view>

#include <GL/freeglut.h>

std::optional<GameInput> KeyMap::gameInput(unsigned char key)
{
    switch (key) {
    case ' ': return GameInput::Start;
    case 'p': case 'P': return GameInput::Pause;
    // 27 is the ASCII code of Escape.
    case 27: return GameInput::Menu;
    case 'w': case 'W': return GameInput::ViewUp;
    case 's': case 'S': return GameInput::ViewDown;
    case 'a': case 'A': return GameInput::ViewLeft;
    case 'd': case 'D': return GameInput::ViewRight;
    // The other people's turn keys, clear of the view's W/A/S/D and of the letters the program takes.
    case 'z': case 'Z': return GameInput::TurnLeft2;
    case 'x': case 'X': return GameInput::TurnRight2;
    case 'k': case 'K': return GameInput::TurnLeft3;
    case 'l': case 'L': return GameInput::TurnRight3;
    case '4': return GameInput::TurnLeft4;
    case '6': return GameInput::TurnRight4;
    default: return std::nullopt;
    }
}

std::optional<GameInput> KeyMap::gameSpecialInput(int key)
{
    switch (key) {
    case GLUT_KEY_LEFT: return GameInput::TurnLeft;
    case GLUT_KEY_RIGHT: return GameInput::TurnRight;
    case GLUT_KEY_HOME: return GameInput::ViewHome;
    default: return std::nullopt;
    }
}

std::optional<MenuInput> KeyMap::menuInput(unsigned char key)
{
    // 13 is the carriage return that the Return key sends.
    if (key == 13)
        return MenuInput::Accept;
    return std::nullopt;
}

std::optional<MenuInput> KeyMap::menuSpecialInput(int key)
{
    switch (key) {
    case GLUT_KEY_UP: return MenuInput::Up;
    case GLUT_KEY_DOWN: return MenuInput::Down;
    default: return std::nullopt;
    }
}

std::string KeyMap::namedForPad(std::string message)
{
    const std::string_view key = "SPACE";
    std::string named;
    std::size_t from = 0;
    // Each search starts behind the last match in the unchanged message: "SPACE or SPACE" becomes
    // "A or A". Case matters, so "Space" stays.
    for (std::size_t at = message.find(key); at != std::string::npos; at = message.find(key, from)) {
        named.append(message, from, at - from);
        named += 'A';
        from = at + key.size();
    }
    // Adds the text after the last match; without a match from is still 0 and the whole message is
    // copied.
    named.append(message, from, std::string::npos);
    return named;
}
