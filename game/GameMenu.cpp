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
    notes.clear();
    currentEntry = 0;
    firstShownEntry = 0;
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

namespace {

// Darkens what lies behind the box so that red text stays readable over
// bright or busy scenes.
void drawPanel(const MenuBox& box, int windowWidth, int windowHeight)
{
    ColourAttribScope saved(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, windowWidth, 0, windowHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4f(0, 0, 0, 0.6f);
    glRecti(box.left, box.bottom, box.right, box.top);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// The baseline of the entry drawn in row (from 0 at the top).
int entryY(int windowHeight, int lineHeight, int row)
{
    return windowHeight - (lineHeight + 5) * row - 60;
}

} // namespace

MenuBox GameMenu::panelBox(int glyphSize) const
{
    int w = host_.windowWidth();
    int h = host_.windowHeight();
    int x0 = w / 2 - 60;
    auto width = [&](std::size_t characters) { return glyphSize * static_cast<int>(characters); };
    MenuBox box{x0, h - 30, x0 + width(title.size()), h - 30 + glyphSize};
    int end = std::min(static_cast<int>(entries.size()), firstShownEntry + shownRows());
    for (int i = firstShownEntry; i < end; ++i) {
        int y = entryY(h, lineHeight, i - firstShownEntry);
        box.bottom = std::min(box.bottom, y);
        box.right = std::max(box.right, x0 + width(entries[i].size() + 2));
        if (i < static_cast<int>(notes.size()) && !notes[i].empty())
            box.left = std::min(box.left, x0 - width(notes[i].size() + 1));
    }
    int margin = glyphSize / 2;
    return {box.left - margin, box.bottom - margin, box.right + margin, box.top + margin};
}

void GameMenu::draw(const BitmapFont& font)
{
    int w = host_.windowWidth();
    int h = host_.windowHeight();
    int x0 = w / 2 - 60;
    // The window may have shrunk since the selection last moved.
    showCurrentEntry();
    drawPanel(panelBox(font.glyphSize), w, h);
    ColourAttribScope saved;
    glPrint(font, w, h, x0, h - 30, "%s", title.c_str());
    int end = std::min(static_cast<int>(entries.size()), firstShownEntry + shownRows());
    for (int i = firstShownEntry; i < end; ++i) {
        float red = 0.7f;
        if (i == currentEntry) {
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
        int y = entryY(h, lineHeight, i - firstShownEntry);
        glColor3f(red, 0, 0);
        glPrint(font, w, h, x0, y, "- %s", entries[i].c_str());
        if (i < static_cast<int>(notes.size()) && !notes[i].empty()) {
            glColor3f(0.75f, 0.75f, 0.75f);
            glPrint(font, w, h, x0 - font.glyphSize * static_cast<int>(notes[i].size() + 1), y, "%s",
                    notes[i].c_str());
        }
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
        currentEntry = currentEntry <= 0 ? count - 1 : currentEntry - 1;
    else if (key == GLUT_KEY_DOWN)
        currentEntry = currentEntry >= count - 1 ? 0 : currentEntry + 1;
    else
        return;
    showCurrentEntry();
    host_.playSound(GameSound::MenuMove);
}

int GameMenu::shownRows() const
{
    int row = lineHeight + 5;
    if (row <= 0)
        return 1;
    // Rows start 40 pixels below the top edge; a row is shown when all of it fits.
    return std::max(1, (host_.windowHeight() - 40) / row);
}

void GameMenu::showCurrentEntry()
{
    int rows = shownRows();
    if (currentEntry < firstShownEntry)
        firstShownEntry = currentEntry;
    else if (currentEntry >= firstShownEntry + rows)
        firstShownEntry = currentEntry - rows + 1;
    // No empty rows at the bottom while entries above are scrolled away.
    firstShownEntry = std::clamp(firstShownEntry, 0, std::max(0, static_cast<int>(entries.size()) - rows));
}

int GameMenu::entryAt(int x, int y) const
{
    int row = lineHeight + 5;
    int shown = std::min(static_cast<int>(entries.size()) - firstShownEntry, shownRows());
    if (row <= 0 || y < 41 || y >= shown * row + 40)
        return -1;
    int k = firstShownEntry + (y - 40) / row;
    int x0 = host_.windowWidth() / 2 - 60;
    int width = lineHeight * static_cast<int>(entries[k].size() + 2);
    if (x > x0 && x < x0 + width)
        return k;
    return -1;
}

void GameMenu::onMouseMove(int x, int y)
{
    int k = entryAt(x, y);
    if (k >= 0 && k != currentEntry) {
        currentEntry = k;
        host_.playSound(GameSound::MenuMove);
    }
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

std::vector<std::string> GameMenu::bestScoreNotes(const std::vector<std::string>& levelList) const
{
    std::vector<std::string> result;
    for (std::size_t i = 0; i + 1 < levelList.size(); ++i) {
        int best = host_.bestScore(levelList[i]);
        result.push_back(best >= 0 ? "best " + std::to_string(best) : std::string());
    }
    result.emplace_back(); // "Main Menu"
    return result;
}

void GameMenu::activate()
{
    if (currentEntry < 0 || currentEntry >= static_cast<int>(entries.size()))
        return;
    const std::string entry = entries[currentEntry];
    host_.playSound(GameSound::MenuChoose);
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
        notes = bestScoreNotes(list);
    } else if (entry == "Resume Game") {
        toggle();
    } else if (entry == "Main Menu") {
        showMainMenu();
    } else if (title == "LOAD LEVEL") {
        host_.loadLevel(levelsDirectory + entry);
        showMainMenu();
    }
}
