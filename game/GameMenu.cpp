#include "GameMenu.h"

#include "BitmapFont.h"
#include "ColourAttribScope.h"

#include <GL/freeglut.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

// The blink of the selected entry is shared by every drawing of the menu.
bool blinkDim = false;
bool blinkStarted = false;
int blinkChangedAt = 0;

} // namespace

void GameMenu::setMenu(const std::string& newTitle, const std::vector<std::string>& newEntries)
{
    title = newTitle;
    entries = newEntries;
    currentEntry = 0;
}

void GameMenu::showMainMenu()
{
    setMenu("MAIN MENU", {"New Game", "Load Level", "Resume Game", "Quit"});
}

void GameMenu::toggle()
{
    if (!visible) {
        host_.setCursor(GLUT_CURSOR_CROSSHAIR);
        showMainMenu();
        visible = true;
    } else if (host_.gameStarted()) {
        host_.setCursor(GLUT_CURSOR_NONE);
        visible = false;
    }
    host_.warpPointer(host_.windowWidth() / 2, host_.windowHeight() / 2);
}

void GameMenu::draw(const BitmapFont& font)
{
    int w = host_.windowWidth();
    int h = host_.windowHeight();
    int x0 = w / 2 - 60;
    ColourAttribScope saved;
    glPrint(font, w, h, x0, h - 30, "%s", title.c_str());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        float red = 0.7f;
        if (static_cast<int>(i) == currentEntry) {
            int now = host_.elapsedMilliseconds();
            if (!blinkStarted) {
                blinkStarted = true;
                blinkChangedAt = now;
            }
            if (now - blinkChangedAt > 200) {
                blinkDim = !blinkDim;
                blinkChangedAt = now;
            }
            red = blinkDim ? 0.7f : 1.0f;
        }
        glColor3f(red, 0, 0);
        glPrint(font, w, h, x0, h - (lineHeight + 5) * static_cast<int>(i) - 60, "- %s", entries[i].c_str());
    }
}

void GameMenu::onKey(unsigned char key)
{
    if (key == 13)
        activate();
}

void GameMenu::onSpecialKey(int key)
{
    int count = static_cast<int>(entries.size());
    if (count == 0)
        return;
    if (key == GLUT_KEY_UP)
        currentEntry = static_cast<std::int16_t>(currentEntry <= 0 ? count - 1 : currentEntry - 1);
    else if (key == GLUT_KEY_DOWN)
        currentEntry = static_cast<std::int16_t>(currentEntry >= count - 1 ? 0 : currentEntry + 1);
}

int GameMenu::entryAt(int x, int y) const
{
    int row = lineHeight + 5;
    int count = static_cast<int>(entries.size());
    if (row <= 0 || y < 41 || y >= count * row + 40)
        return -1;
    int k = (y - 40) / row;
    int x0 = host_.windowWidth() / 2 - 60;
    int width = lineHeight * static_cast<int>(entries[k].size() + 2);
    if (x > x0 && x < x0 + width)
        return k;
    return -1;
}

void GameMenu::onMouseMove(int x, int y)
{
    int k = entryAt(x, y);
    if (k >= 0 && k != currentEntry)
        currentEntry = static_cast<std::int16_t>(k);
}

void GameMenu::onMouseButton(int button, int state, int x, int y)
{
    if (button == GLUT_LEFT_BUTTON && state == GLUT_DOWN && entryAt(x, y) >= 0)
        activate();
}

std::vector<std::string> GameMenu::levelFiles() const
{
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(levelsDirectory, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0 && it->is_regular_file(ec))
            names.push_back(name);
    }
    // The directory gives no stable order; byte-wise keeps the list the same on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

void GameMenu::activate()
{
    if (currentEntry < 0 || currentEntry >= static_cast<int>(entries.size()))
        return;
    const std::string entry = entries[currentEntry];
    if (entry == "Quit") {
        host_.quit();
    } else if (entry == "New Game") {
        host_.newGame();
        toggle();
    } else if (entry == "Load Level") {
        std::vector<std::string> list = levelFiles();
        if (list.empty())
            std::printf("No *.xml files in 'Levels' directory!\n");
        list.push_back("Main Menu");
        setMenu("LOAD LEVEL", list);
    } else if (entry == "Resume Game") {
        toggle();
    } else if (entry == "Main Menu") {
        showMainMenu();
    } else if (title == "LOAD LEVEL") {
        host_.loadLevel(levelsDirectory + entry);
        showMainMenu();
    }
}
