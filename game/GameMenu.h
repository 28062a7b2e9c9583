#pragma once

#include "GameSound.h"

#include <cstdint>
#include <string>
#include <vector>

class BitmapFont;

// What the menu needs of the program around it: the game, the window and the
// pointer. The GLUT shell implements it; tests implement it without a window.
class MenuHost {
public:
    virtual ~MenuHost() = default;
    virtual bool gameStarted() const = 0;
    virtual void newGame() = 0;
    virtual void loadLevel(const std::string& path) = 0;
    virtual void quit() = 0;
    // GLUT cursor shape (GLUT_CURSOR_*).
    virtual void setCursor(int cursor) = 0;
    virtual void warpPointer(int x, int y) = 0;
    virtual int elapsedMilliseconds() const = 0;
    virtual int windowWidth() const = 0;
    virtual int windowHeight() const = 0;
    // The best score kept for the level file of that name, or -1 for none.
    virtual int bestScore(const std::string&) const { return -1; }
    // The menu's moves and choices make a sound.
    virtual void playSound(GameSound) {}
};

// A rectangle in window pixels from the lower-left corner.
struct MenuBox {
    int left, bottom, right, top;
};

// The game's menu: a titled page of entries drawn over the level, driven by
// the arrow keys, Return and the mouse.
class GameMenu {
public:
    bool visible = false;
    std::int16_t lineHeight = 20;
    // Any number of entries: a level directory may hold tens of thousands.
    int currentEntry = 0;
    // The entry drawn in the top row; the page scrolls to keep the current entry shown.
    int firstShownEntry = 0;
    std::string title;
    std::vector<std::string> entries;
    // A note drawn left of each entry, right-aligned (the level list's best
    // scores); empty for none. Emptied by setMenu.
    std::vector<std::string> notes;
    // Where the level list is read from, and where chosen levels are loaded from.
    std::string levelsDirectory = "../Levels/";

    explicit GameMenu(MenuHost& host) : host_(host) {}

    // Replaces the page and selects its first entry.
    void setMenu(const std::string& newTitle, const std::vector<std::string>& newEntries);
    void showMainMenu();
    // Shows the main page; or hides the menu when a game has started; then
    // warps the pointer to the window centre.
    void toggle();
    // Title and the entries that fit the window, the current one blinking,
    // with their notes, over a dark translucent panel (needs the GL context and
    // the font).
    void draw(const BitmapFont& font);
    // Return activates the current entry; other characters are ignored.
    void onKey(unsigned char key);
    // Up and Down move the selection, wrapping at both ends, and scroll to it.
    void onSpecialKey(int key);
    // Selects the entry under the pointer (window pixels from the top-left).
    void onMouseMove(int x, int y);
    // A left-button press over an entry activates the current entry.
    void onMouseButton(int button, int state, int x, int y);
    // Carries out the current entry.
    void activate();

    // What the panel behind the page covers: the title, the entries and their
    // notes as drawn with glyphs of glyphSize pixels, with half a glyph to spare.
    MenuBox panelBox(int glyphSize) const;

    // The entry whose row holds the pointer, or -1.
    int entryAt(int x, int y) const;
    // How many entry rows fit the window (at least 1).
    int shownRows() const;
    // Scrolls the least that brings the current entry into the rows shown.
    void showCurrentEntry();
    // The *.xml names of levelsDirectory, sorted byte-wise.
    std::vector<std::string> levelFiles() const;

private:
    // "best N" for each level of the list that has a best score; none for "Main Menu".
    std::vector<std::string> bestScoreNotes(const std::vector<std::string>& levelList) const;

    MenuHost& host_;
};
