#pragma once

#include "GameMenu.h"

#include <string>

// A menu host that does nothing: a still window of a given size, so that the
// menu can be drawn and timed without the game's shell.
struct StillMenuHost : MenuHost {
    int width, height;
    bool started;
    StillMenuHost(int w, int h, bool gameStarted) : width(w), height(h), started(gameStarted) {}
    bool gameStarted() const override { return started; }
    void newGame() override {}
    std::string loadLevel(const std::string&) override { return {}; }
    void quit() override {}
    void setCursor(int) override {}
    void warpPointer(int, int) override {}
    int elapsedMilliseconds() const override { return 0; }
    int windowWidth() const override { return width; }
    int windowHeight() const override { return height; }
};
