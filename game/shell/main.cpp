// Coilrun Player: the GLUT shell around the game level and its menu.
#include "AtomicFile.h"
#include "AudioOutput.h"
#include "BestScores.h"
#include "BitmapFont.h"
#include "Camera.h"
#include "DataPaths.h"
#include "DesktopWindow.h"
#include "Gamepad.h"
#include "GameArt.h"
#include "GameFrame.h"
#include "GameLevel.h"
#include "GameMenu.h"
#include "GameOptions.h"
#include "HeapTrimming.h"
#include "PlayerChoices.h"
#include "ReplaySession.h"
#include "ReplayStore.h"
#include "TextPanel.h"
#include "Version.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <csignal>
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
std::unique_ptr<ReplayStore> replayStore;
std::unique_ptr<ReplaySession> replays;
std::unique_ptr<Gamepad> gamepad;
DesktopWindow desktopWindow;
GameOptions options;
PlayerChoices choices;

void rememberChoices()
{
    choices.mute = audio ? audio->muted() : choices.mute;
    choices.fullScreen = fullScreen;
    choices.ghost = replays ? replays->ghostEnabled() : choices.ghost;
    std::string error;
    const std::filesystem::path file = PlayerChoices::defaultFile();
    if (!file.empty() && !choices.write(file, error))
        std::fprintf(stderr, "Warning: the settings could not be saved in %s: %s\n", file.c_str(), error.c_str());
}

// Every game is recorded: one that ends with the program is saved before it goes.
void saveRecordedGame(Replay::Ending ending)
{
    if (replays)
        replays->endGame(ending);
    if (replayStore)
        replayStore->wait();
}

[[noreturn]] void quitGame()
{
    saveRecordedGame(Replay::Ending::Quit);
    std::fflush(stdout);
    std::exit(0);
}

class GlutMenuHost : public MenuHost {
public:
    bool gameStarted() const override { return gameLevel->started; }
    void newGame() override { replays->newGame(); }
    std::string loadLevel(const std::string& path) override
    {
        if (gameLevel->loadLevel(path)) {
            replays->endGame(Replay::Ending::LevelChange);
            return {};
        }
        return gameLevel->loadError.reason;
    }
    bool hasBestRun(const std::string& levelFile) const override { return !replayStore->bestFile(levelFile).empty(); }
    std::string watchBestRun(const std::string& levelFile) override
    {
        std::string reason;
        replays->watch(replayStore->bestFile(levelFile).string(), reason);
        return reason;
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

void pollGamepad(int elapsedMs);

void display()
{
    if (desktopWindow.left())
        menu->pause();
    // The game's clock reads the frame's time: every step of a frame sees the
    // same time, in the game and when it is played back.
    const int now = glutGet(GLUT_ELAPSED_TIME);
    const int elapsed = now - lastFrameTime;
    lastFrameTime = now;
    pollGamepad(elapsed);
    replays->frame(elapsed, menu->visible);
    FrameView view{windowWidth, windowHeight, wireframe, audio->muted()};
    view.advance = !replays->watching();
    view.banner = replays->banner();
    view.ghost = replays->ghost();
    glClearColor(0, 0, 0, 0);
    glClear(frameClearMask(*gameLevel, view));
    drawGameFrame(*gameLevel, menu.get(), hudFont, view, elapsed, options.quiet ? nullptr : stdout);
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
    if (key == 'g' || key == 'G') {
        replays->setGhostEnabled(!replays->ghostEnabled());
        rememberChoices();
        return;
    }
    if (key == 'p' || key == 'P') {
        if (!menu->pause() && menu->visible)
            menu->toggle();
        return;
    }
    if (replays->watching() && !menu->visible && key != 27) {
        replays->watchKey(key);
        return;
    }
    if (key == 27) {
        replays->stopWatching();
        menu->toggle();
    }
    if (menu->visible) {
        menu->onKey(key);
    } else {
        gameLevel->onKey(key);
        if (key == ' ')
            replays->key(Replay::Key::Space);
    }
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
    if (menu->visible) {
        menu->onSpecialKey(key);
    } else if (replays->watching()) {
        replays->watchSpecialKey(key);
    } else {
        gameLevel->onSpecialKey(key);
        if (key == GLUT_KEY_LEFT || key == GLUT_KEY_RIGHT)
            replays->key(key == GLUT_KEY_LEFT ? Replay::Key::Left : Replay::Key::Right);
    }
}

// A controller's buttons stand for keys; its right stick holds the view's
// tilt and turn keys down, at up to 75 degrees a second.
void pollGamepad(int elapsedMs)
{
    if (!gamepad)
        return;
    using Action = GamepadMapping::Action;
    gamepad->poll([](Action action) {
        switch (action) {
        case Action::TurnLeft: special(GLUT_KEY_LEFT, 0, 0); break;
        case Action::TurnRight: special(GLUT_KEY_RIGHT, 0, 0); break;
        case Action::Up: special(GLUT_KEY_UP, 0, 0); break;
        case Action::Down: special(GLUT_KEY_DOWN, 0, 0); break;
        case Action::Accept: keyboard(menu->visible ? 13 : ' ', 0, 0); break;
        case Action::Back: keyboard(27, 0, 0); break;
        case Action::Pause: keyboard('p', 0, 0); break;
        default: break;
        }
    });
    if (menu->visible)
        return;
    const float degrees = 75.0f * float(std::min(elapsedMs, 100)) * 0.001f;
    gameLevel->cameraAngleY -= gamepad->viewX() * degrees;
    gameLevel->cameraAngleX = tiltedBy(gameLevel->cameraAngleX, -gamepad->viewY() * degrees);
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
    gameLevel->clock = [] { return lastFrameTime; };
    bestScores = std::make_unique<BestScores>(BestScores::defaultFile());
    gameLevel->bestScores = bestScores.get();
    gameLevel->sound = [](GameSound sound) { audio->play(sound); };
    replayStore = std::make_unique<ReplayStore>(ReplayStore::defaultDirectory());
    replays = std::make_unique<ReplaySession>(*gameLevel, *replayStore);
    replays->setGhostEnabled(choices.ghost);
    gamepad = std::make_unique<Gamepad>();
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
    std::string reason;
    if (!options.replay.empty() && !replays->watch(options.replay, reason)) {
        std::fprintf(stderr, "coilrun: cannot play the replay '%s': %s\n", options.replay.c_str(), reason.c_str());
        std::exit(1);
    }
    if (options.play || !options.replay.empty()) {
        if (options.replay.empty())
            replays->newGame();
        glutSetCursor(GLUT_CURSOR_NONE);
    } else {
        menu->toggle();
    }
}

void printHelp()
{
    std::printf("usage: coilrun [OPTIONS] [LEVEL]\n"
                "       coilrun [OPTIONS] --play LEVEL\n"
                "       coilrun [OPTIONS] --replay FILE\n"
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
                "  G                 the best run's ghost on/off\n"
                "  q                 quit at once\n"
                "In the menu:\n"
                "  Arrow Up/Down     choose an entry         Return  take it\n"
                "  mouse             point at an entry and click it\n"
                "  Escape, P         back to the game\n"
                "With a game controller (any SDL2 knows; plug it in at any time):\n"
                "  D-pad or left stick left/right  turn the snake (one turn a push)\n"
                "  D-pad up/down     choose a menu entry     A       Space / Return\n"
                "  B                 Escape                  Start   pause / resume\n"
                "  right stick       tilt and turn the view\n"
                "Watching a recorded game:\n"
                "  Space             pause / go on           Arrows  speed x0.5 to x4\n"
                "  Escape            stop watching\n"
                "The game pauses by itself when its window is hidden, minimised or loses the focus.\n"
                "\n"
                "  --play LEVEL  start in a game on LEVEL (press Space to begin)\n"
                "  --replay FILE watch a recorded game (Space pauses, arrow keys change the\n"
                "                speed from x0.5 to x4, Escape ends it)\n"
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
                "are kept in $XDG_STATE_HOME/coilrun/best-scores (~/.local/state/coilrun).\n"
                "Every game is recorded in $XDG_STATE_HOME/coilrun/replays: the last twenty,\n"
                "and the best of each level, which the level list offers to watch.\n");
}

} // namespace

int main(int argc, char** argv)
{
    // A file-size limit fails a save (EFBIG, reported) rather than ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
    KeepFreedHeapMemory();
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
    // What a game killed during a save left behind; a running game's saves are not touched.
    for (const std::filesystem::path& file : {BestScores::defaultFile(), PlayerChoices::defaultFile()})
        if (!file.empty())
            removeLeftTemporaries(file.parent_path());
    if (!ReplayStore::defaultDirectory().empty())
        removeLeftTemporaries(ReplayStore::defaultDirectory());
    fullScreen = choices.fullScreen && !options.windowed;
    if (!options.replay.empty()) {
        // Answered before a window opens; the replay's level is the one loaded.
        Replay replay;
        std::string reason;
        if (!ReplaySession::readPlayable(options.replay, replay, reason)) {
            std::fprintf(stderr, "coilrun: cannot play the replay '%s': %s\n", options.replay.c_str(), reason.c_str());
            return 1;
        }
        options.level = replay.levelPath;
    }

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
    glutCloseFunc([] { saveRecordedGame(Replay::Ending::Closed); });
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(special);
    glutMouseFunc(mouse);
    glutMotionFunc(motion);
    glutPassiveMotionFunc(motion);
    startUp();
    glutMainLoop();
    return 0;
}
