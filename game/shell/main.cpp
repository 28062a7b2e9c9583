// Coilrun Player: the GLUT shell around the game level and its menu.
#include "AudioOutput.h"
#include "BestScores.h"
#include "BitmapFont.h"
#include "DataPaths.h"
#include "DesktopWindow.h"
#include "GameArt.h"
#include "GameFrame.h"
#include "GameLevel.h"
#include "GameMenu.h"
#include "GameOptions.h"
#include "PlayerChoices.h"
#include "TextPanel.h"
#include "Version.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

int windowWidth = 0;
int windowHeight = 0;
bool fullScreen = true;
bool wireframe = false;
int lastFrameTime = 0;
GameArt art;
BitmapFont hudFont;
std::unique_ptr<GameLevel> gameLevel;
std::unique_ptr<GameMenu> menu;
std::unique_ptr<BestScores> bestScores;
std::unique_ptr<AudioOutput> audio;
DesktopWindow desktopWindow;
GameOptions options;
PlayerChoices choices;

void rememberChoices()
{
    choices.mute = audio ? audio->muted() : choices.mute;
    choices.fullScreen = fullScreen;
    choices.write(PlayerChoices::defaultFile());
}

[[noreturn]] void quitGame()
{
    std::fflush(stdout);
    std::exit(0);
}

class GlutMenuHost : public MenuHost {
public:
    bool gameStarted() const override { return gameLevel->started; }
    void newGame() override { gameLevel->newGame(); }
    std::string loadLevel(const std::string& path) override
    {
        if (gameLevel->loadLevel(path))
            return {};
        return gameLevel->loadError.reason;
    }
    void quit() override { quitGame(); }
    void setCursor(int cursor) override { glutSetCursor(cursor); }
    void warpPointer(int x, int y) override { glutWarpPointer(x, y); }
    int elapsedMilliseconds() const override { return glutGet(GLUT_ELAPSED_TIME); }
    int windowWidth() const override { return ::windowWidth; }
    int windowHeight() const override { return ::windowHeight; }
    int bestScore(const std::string& levelFile) const override { return bestScores->best(levelFile); }
    void playSound(GameSound sound) override { audio->play(sound); }
};

GlutMenuHost menuHost;

void reshape(int width, int height)
{
    windowWidth = width;
    windowHeight = height;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, width, height);
    glMatrixMode(GL_MODELVIEW);
    const int size = textSizeFor(height);
    hudFont.drawSize = size;
    if (menu) {
        menu->textSize = size;
        menu->lineHeight = std::int16_t(size);
    }
}

// The menu shows no more frames than a screen does: drawn without pause it
// would keep a whole core busy for a picture that barely moves.
constexpr int menuFrameMs = 16;

void idle()
{
    if (menu && menu->visible) {
        const int wait = lastFrameTime + menuFrameMs - glutGet(GLUT_ELAPSED_TIME);
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(wait, menuFrameMs)));
    }
    glutPostRedisplay();
}

// A hidden, minimised or covered window stops drawing, and a running game
// waits behind the menu until the player comes back to it.
void windowStatus(int state)
{
    const bool shown = state == GLUT_FULLY_RETAINED || state == GLUT_PARTIALLY_RETAINED;
    if (!shown && menu)
        menu->pause();
    glutIdleFunc(shown ? idle : nullptr);
}

void display()
{
    if (desktopWindow.left())
        menu->pause();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    int elapsed = glutGet(GLUT_ELAPSED_TIME) - lastFrameTime;
    lastFrameTime = glutGet(GLUT_ELAPSED_TIME);
    drawGameFrame(*gameLevel, menu.get(), hudFont, FrameView{windowWidth, windowHeight, wireframe, audio->muted()},
                  elapsed, options.quiet ? nullptr : stdout);
    glutSwapBuffers();
}

void keyboard(unsigned char key, int, int)
{
    if (key == 'q')
        quitGame();
    if (key == 'm') {
        audio->setMuted(!audio->muted());
        rememberChoices();
        return;
    }
    if (key == 'p' || key == 'P') {
        if (!menu->pause() && menu->visible)
            menu->toggle();
        return;
    }
    if (key == 27)
        menu->toggle();
    if (menu->visible)
        menu->onKey(key);
    else
        gameLevel->onKey(key);
}

void setFullScreen(bool on)
{
    fullScreen = on;
    if (fullScreen) {
        glutFullScreen();
    } else {
        glutPositionWindow(100, 100);
        glutReshapeWindow(800, 600);
    }
}

void special(int key, int, int)
{
    if (key == GLUT_KEY_F1) {
        wireframe = !wireframe;
    } else if (key == GLUT_KEY_F4) {
        setFullScreen(!fullScreen);
        rememberChoices();
    }
    if (menu->visible)
        menu->onSpecialKey(key);
    else
        gameLevel->onSpecialKey(key);
}

void mouse(int button, int state, int x, int y)
{
    if (menu->visible)
        menu->onMouseButton(button, state, x, y);
}

void motion(int x, int y)
{
    if (menu->visible)
        menu->onMouseMove(x, y);
}

void startUp()
{
    art = loadGameArt(hudFont);
    hudFont.drawSize = textSizeFor(windowHeight > 0 ? windowHeight : 600);
    desktopWindow.attach({"../data/Icons/64x64/coilrun.png", "../data/Icons/48x48/coilrun.png"});
    audio = std::make_unique<AudioOutput>(options.mute || choices.mute);

    gameLevel = std::make_unique<GameLevel>(true);
    gameLevel->clock = [] { return glutGet(GLUT_ELAPSED_TIME); };
    bestScores = std::make_unique<BestScores>(BestScores::defaultFile());
    gameLevel->bestScores = bestScores.get();
    gameLevel->sound = [](GameSound sound) { audio->play(sound); };
    if (!gameLevel->loadLevel(options.level)) {
        gameLevel->reportLoadFailure(options.level);
        std::fflush(stdout);
        std::exit(1);
    }
    menu = std::make_unique<GameMenu>(menuHost);
    // The working directory's levels first, then the installed ones: an empty
    // or missing ../Levels hides none of them.
    menu->levelsDirectories = {"../Levels/"};
    if (!installedDataRoot().empty())
        menu->levelsDirectories.push_back((installedDataRoot() / "Levels").string() + "/");
    gameLevel->showMenu = [] { menu->toggle(); };
    menu->textSize = hudFont.drawSize;
    menu->lineHeight = std::int16_t(hudFont.drawSize);
    menu->showMainMenu();
    if (options.play) {
        gameLevel->newGame();
        glutSetCursor(GLUT_CURSOR_NONE);
    } else {
        menu->toggle();
    }
}

void printHelp()
{
    std::printf("usage: coilrun [OPTIONS] [LEVEL]\n"
                "       coilrun [OPTIONS] --play LEVEL\n"
                "Coilrun, a 3D snake game. It starts with the level file LEVEL, or with\n"
                "../Levels/ground.xml when none is given, behind the main menu; with --play\n"
                "it starts straight into a game on LEVEL. Files named ../data/... and\n"
                "../Levels/... are found from the working directory, else in the installed\n"
                "share/coilrun.\n"
                "\n"
                "In a game:\n"
                "  Arrow Left/Right  turn the snake          Space   start / resume after a life\n"
                "  W S               tilt the view           A D     turn the view\n"
                "  Home              view back to the start  P       pause / resume\n"
                "  Escape            menu                    F1      outlines of the scene\n"
                "  F4                full screen on/off      m       sound off/on\n"
                "  q                 quit at once\n"
                "In the menu:\n"
                "  Arrow Up/Down     choose an entry         Return  take it\n"
                "  mouse             point at an entry and click it\n"
                "  Escape, P         back to the game\n"
                "The game pauses by itself when its window is hidden, minimised or loses the focus.\n"
                "\n"
                "  --play LEVEL  start in a game on LEVEL (press Space to begin)\n"
                "  --mute        start with the sound off\n"
                "  --windowed    start in an 800x600 window\n"
                "  --quiet       no status line about the snake on standard output\n"
                "  --help        this text\n"
                "  --version     the version\n"
                "  -display NAME, -geometry WxH+X+Y, -iconic, -sync, -direct, -indirect,\n"
                "  -gldebug      passed to the window toolkit\n"
                "\n"
                "Sound on or off and full screen on or off are remembered in\n"
                "$XDG_CONFIG_HOME/coilrun/game.conf (~/.config/coilrun/game.conf); best scores\n"
                "are kept in $XDG_STATE_HOME/coilrun/best-scores (~/.local/state/coilrun).\n");
}

} // namespace

int main(int argc, char** argv)
{
    options = parseGameOptions(std::vector<std::string>(argv + 1, argv + argc), GameLevel::firstLevelPath);
    if (!options.error.empty()) {
        std::fprintf(stderr, "coilrun: %s (see coilrun --help)\n", options.error.c_str());
        return 2;
    }
    if (options.help) {
        printHelp();
        return 0;
    }
    if (options.version) {
        std::printf("coilrun %s\n", coilrunVersion);
        return 0;
    }
    choices = PlayerChoices::read(PlayerChoices::defaultFile());
    fullScreen = choices.fullScreen && !options.windowed;

    // The toolkit sees its own options only: ours are read already.
    std::vector<char*> toolkitArgs{argv[0]};
    for (std::string& arg : options.toolkitArgs)
        toolkitArgs.push_back(arg.data());
    toolkitArgs.push_back(nullptr);
    int toolkitCount = int(toolkitArgs.size()) - 1;
    glutInit(&toolkitCount, toolkitArgs.data());
    glutInitWindowSize(800, 600);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow("Coilrun");
    if (fullScreen)
        glutFullScreen();
    glutReshapeFunc(reshape);
    glutIdleFunc(idle);
    glutWindowStatusFunc(windowStatus);
    glutDisplayFunc(display);
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(special);
    glutMouseFunc(mouse);
    glutMotionFunc(motion);
    glutPassiveMotionFunc(motion);
    startUp();
    glutMainLoop();
    return 0;
}
