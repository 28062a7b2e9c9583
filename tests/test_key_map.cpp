// What the window toolkit's keys mean to the game and to its menu: the one
// place the toolkit's codes are read for them.
#include "KeyMap.h"

#include <GL/freeglut.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Both readers are asked about every key, so a row also proves that the other one ignores it: no
// key here means something to the game and to the menu at once.
TEST(KeyMap, TheGameAndTheMenuReadTheKeysTheHelpNames)
{
    // An empty optional means the key does nothing there; 'y' is the row that neither side may
    // claim.
    const struct {
        unsigned char key;
        std::optional<GameInput> game;
        std::optional<MenuInput> menu;
    } keys[] = {
        {' ', GameInput::Start, std::nullopt},     {13, std::nullopt, MenuInput::Accept},
        {'p', GameInput::Pause, std::nullopt},     {'P', GameInput::Pause, std::nullopt},
        {27, GameInput::Menu, std::nullopt},       {'w', GameInput::ViewUp, std::nullopt},
        {'W', GameInput::ViewUp, std::nullopt},    {'s', GameInput::ViewDown, std::nullopt},
        {'S', GameInput::ViewDown, std::nullopt},  {'a', GameInput::ViewLeft, std::nullopt},
        {'A', GameInput::ViewLeft, std::nullopt},  {'d', GameInput::ViewRight, std::nullopt},
        {'D', GameInput::ViewRight, std::nullopt}, {'z', GameInput::TurnLeft2, std::nullopt},
        {'x', GameInput::TurnRight2, std::nullopt}, {'K', GameInput::TurnLeft3, std::nullopt},
        {'l', GameInput::TurnRight3, std::nullopt}, {'4', GameInput::TurnLeft4, std::nullopt},
        {'6', GameInput::TurnRight4, std::nullopt}, {'y', std::nullopt, std::nullopt},
    };
    // The key is printed as a number on failure, since 13 and 27 would go out as control
    // characters.
    for (const auto& k : keys) {
        EXPECT_EQ(KeyMap::gameInput(k.key), k.game) << int(k.key);
        EXPECT_EQ(KeyMap::menuInput(k.key), k.menu) << int(k.key);
    }
    // GLUT reports these keys through a callback of their own, with codes that overlap the
    // characters: GLUT_KEY_LEFT is 100, as is 'd', yet one turns left and the other moves the view
    // right. Hence the separate table and functions.
    const struct {
        int key;
        std::optional<GameInput> game;
        std::optional<MenuInput> menu;
    } specialKeys[] = {
        {GLUT_KEY_LEFT, GameInput::TurnLeft, std::nullopt}, {GLUT_KEY_RIGHT, GameInput::TurnRight, std::nullopt},
        {GLUT_KEY_HOME, GameInput::ViewHome, std::nullopt}, {GLUT_KEY_UP, std::nullopt, MenuInput::Up},
        {GLUT_KEY_DOWN, std::nullopt, MenuInput::Down},     {GLUT_KEY_F1, std::nullopt, std::nullopt},
    };
    for (const auto& k : specialKeys) {
        EXPECT_EQ(KeyMap::gameSpecialInput(k.key), k.game) << k.key;
        EXPECT_EQ(KeyMap::menuSpecialInput(k.key), k.menu) << k.key;
    }
}

TEST(KeyMap, MessagesNameThePadsButtonForAPlayerOnThePad)
{
    // Only the word gives way to the button's name; the brackets around it stay.
    EXPECT_EQ(KeyMap::namedForPad("Press [SPACE] to start!"), "Press [A] to start!");
    EXPECT_EQ(KeyMap::namedForPad("YOU LOSE A LIFE!! - PRESS SPACE TO RESUME"), "YOU LOSE A LIFE!! - PRESS A TO RESUME");
    // A message that names no key comes back unchanged.
    EXPECT_EQ(KeyMap::namedForPad("...GAME OVER"), "...GAME OVER");
}

} // namespace
