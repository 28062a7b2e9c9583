// Coilrun Player: the GLUT shell around the game level and its menu.
#include "AtomicFile.h"
#include "AudioOutput.h"
#include "BestScores.h"
#include "BitmapFont.h"
#include "Camera.h"
#include "Campaign.h"
#include "DataPaths.h"
#include "DesktopWindow.h"
#include "Gamepad.h"
#include "GameArt.h"
#include "GameFrame.h"
#include "GameLevel.h"
#include "GameMenu.h"
#include "GameOptions.h"
#include "HeapTrimming.h"
#include "KeyMap.h"
#include "LevelLoader.h"
#include "PlayerChoices.h"
#include "ReplaySession.h"
#include "ReplayStore.h"
#include "StillScene.h"
#include "TextPanel.h"
#include "Version.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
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
std::unique_ptr<CampaignProgress> campaignProgress;
std::unique_ptr<CampaignRun> campaign;
constexpr const char* shippedCampaign = "../data/Campaigns/main.campaign";
// The campaign Play Campaign plays: the shipped one, or the player's own given with --campaign.
std::string campaignFile = resolveDataPath(shippedCampaign);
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
    // Ending the game comes first, so that the wait below also covers what this hands to the
    // store.
    if (replays)
        replays->endGame(ending);
    if (replayStore)
        replayStore->wait();
}

// Why the level named at start could not be loaded, shown in the window until
// a key or a click ends the game; empty when it loaded.
std::string startFailure;

[[noreturn]] void quitGame()
{
    saveRecordedGame(Replay::Ending::Quit);
    std::fflush(stdout);
    std::exit(startFailure.empty() ? 0 : 1);
}

class GlutMenuHost : public MenuHost {
public:
    bool gameStarted() const override { return gameLevel->started; }
    void newGame() override
    {
        campaign->stop();
        if (gameLevel->peopleCount() != choices.people || gameLevel->computerCount() != choices.computers ||
            gameLevel->computerSkill() != choices.skill)
            gameLevel->setPlayers(choices.people, choices.computers, choices.skill);
        replays->newGame();
    }
    void choosePlayers(int people, int computers, ComputerSkill skill) override
    {
        choices.people = people;
        choices.computers = computers;
        choices.skill = skill;
        rememberChoices();
    }
    std::string playCampaign() override
    {
        Campaign chosen;
        std::string reason;
        if (!Campaign::read(campaignFile, chosen, reason))
            return reason;
        // A campaign's levels start with the score and lives carried over, which a recorded game cannot hold.
        replays->stopWatching();
        replays->endGame(Replay::Ending::NewGame);
        // A campaign carries one person's score and lives from level to level: it is played alone.
        if (!gameLevel->solo())
            gameLevel->setPlayers(1, 0, ComputerSkill::Normal);
        return campaign->start(chosen, reason) ? std::string() : reason;
    }
    std::string loadLevel(const std::string& path) override
    {
        campaign->stop();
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
    std::vector<ScoreRow> highScoreRows(const std::string& table) const override
    {
        std::vector<ScoreRow> shown;
        const std::vector<BestScores::Row>& rows = bestScores->rows(table);
        for (std::size_t i = 0; i < rows.size(); ++i)
            shown.push_back({BestScores::rowRank(int(i), rows[i]), BestScores::rowText(rows[i])});
        return shown;
    }
    void nameHighScore(const std::string& table, int rank, const std::string& name) override
    {
        if (!bestScores->rename(table, rank, name))
            std::fprintf(stderr, "Warning: the name could not be saved in %s\n", bestScores->tableFile().c_str());
    }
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
    // Leaves the modelview matrix current, so that later transforms do not land in the projection.
    glMatrixMode(GL_MODELVIEW);
    const int size = textSizeFor(height);
    hudFont.drawSize = size;
    // The menu may not exist yet; startUp copies hudFont.drawSize into it when it makes one.
    if (menu) {
        menu->textSize = size;
        menu->lineHeight = std::int16_t(size);
    }
}

// Frames come only when they show something. While a game is played (or a
// recorded one watched) they come at the screen's rate: the driver's swap
// waits for the display where it can, and a timer keeps the same pace where
// it cannot. Behind the menu a level that moves is drawn at a lower rate, and
// a still one only when the menu's blink changes. Input that the menu shows
// asks for a frame at once. The fixed steps keep the rules the same at any rate.
double framePeriodMs = 1000.0 / 60;
constexpr int menuMovingFrameMs = 50;
double nextFrameDue = 0;
unsigned frameTimerId = 0;
bool windowShown = true;

void frameTimer(int id)
{
    if (unsigned(id) == frameTimerId && windowShown)
        glutPostRedisplay();
}

// The next frame after delayMs; a frame asked for before then comes anyway.
void scheduleFrame(int delayMs)
{
    ++frameTimerId;
    glutTimerFunc(unsigned(std::max(delayMs, 0)), frameTimer, int(frameTimerId));
}

// After a frame that started at frameStart: when the next one is due.
void scheduleNextFrame(int frameStart)
{
    const int now = glutGet(GLUT_ELAPSED_TIME);
    if (!menu->visible) {
        // A late frame is not made up for: the pace starts again from it.
        nextFrameDue += framePeriodMs;
        if (nextFrameDue < double(frameStart))
            nextFrameDue = double(frameStart);
        scheduleFrame(int(std::ceil(nextFrameDue - double(now))));
        return;
    }
    nextFrameDue = double(now);
    if (gameLevel->loader && StillScene::moves(gameLevel->loader->root))
        scheduleFrame(frameStart + menuMovingFrameMs - now);
    else
        scheduleFrame(GameMenu::msUntilBlink(now));
}

// Input that the menu shows (or that opened or closed it) is drawn at once; a
// game's own frames come soon enough, and never faster than the screen's.
void frameForInput(bool menuWasVisible)
{
    if (menuWasVisible || menu->visible)
        glutPostRedisplay();
}

// A hidden, minimised or covered window stops drawing, and a running game
// waits behind the menu until the player comes back to it.
void windowStatus(int state)
{
    const bool shown = state == GLUT_FULLY_RETAINED || state == GLUT_PARTIALLY_RETAINED;
    if (!shown && menu)
        menu->pause();
    if (shown && !windowShown)
        glutPostRedisplay();
    windowShown = shown;
}

bool pollGamepad(int elapsedMs);

// A game the player steers right now: not behind the menu, not over, not a recorded one.
bool gameRunning()
{
    return gameLevel->started && !gameLevel->over() && !menu->visible && !replays->watching();
}

// q during a game asks first; the rules wait for the answer.
bool quitAsked = false;
constexpr const char* quitQuestion = "Quit? Y/N";

// The rules' messages name the keyboard's Space; a player on the controller
// reads its A instead, from its first press in a game to the next key.
bool padPlays = false;

// A stall (a busy machine, a suspended laptop) plays no more than this, and
// the game then waits behind the menu: no life is lost unseen.
constexpr int longestFrameMs = 500;

void display()
{
    if (desktopWindow.left())
        menu->pause();
    if (menu->visible)
        quitAsked = false;
    // The game's clock reads the frame's time: every step of a frame sees the
    // same time, in the game and when it is played back.
    const int now = glutGet(GLUT_ELAPSED_TIME);
    const bool late = now - lastFrameTime > longestFrameMs;
    const int elapsed = std::min(now - lastFrameTime, longestFrameMs);
    lastFrameTime = now;
    pollGamepad(elapsed);
    const bool stallStops = late && gameRunning() && !gameLevel->paused && !quitAsked;
    replays->frame(elapsed, menu->visible || quitAsked);
    FrameView view{windowWidth, windowHeight, wireframe, audio->muted()};
    view.advance = !replays->watching();
    view.banner = replays->banner();
    view.ghost = replays->ghost();
    if (quitAsked)
        view.question = quitQuestion;
    glClearColor(0, 0, 0, 0);
    glClear(frameClearMask(*gameLevel, view));
    const std::string rulesMessage = gameLevel->message;
    if (padPlays)
        gameLevel->message = KeyMap::namedForPad(rulesMessage);
    drawGameFrame(*gameLevel, menu.get(), hudFont, view, elapsed, options.quiet ? nullptr : stdout);
    // The frame's rules may have set a message of their own.
    if (padPlays && gameLevel->message == KeyMap::namedForPad(rulesMessage))
        gameLevel->message = rulesMessage;
    glutSwapBuffers();
    if (stallStops && menu->pause()) {
        glutPostRedisplay();
        return;
    }
    scheduleNextFrame(now);
}

// The rules take the input, and the game being recorded keeps it.
void play(GameInput input, bool fromPad = false)
{
    padPlays = fromPad;
    gameLevel->input(input);
    replays->key(input);
}

void pauseOrResume()
{
    if (!menu->pause() && menu->visible)
        menu->toggle();
}

// Escape: out of a recorded game being watched, and the menu on or off.
void menuOrBack()
{
    replays->stopWatching();
    menu->toggle();
}

void keyboardInput(unsigned char key)
{
    if (menu->visible && menu->naming()) {
        menu->typeName(key);
        return;
    }
    if (quitAsked) {
        quitAsked = false;
        if (key == 'q' || key == 'Q' || key == 'y' || key == 'Y')
            quitGame();
        return;
    }
    if (key == 'q') {
        if (!gameRunning())
            quitGame();
        quitAsked = true;
        return;
    }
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
    const std::optional<GameInput> input = KeyMap::gameInput(key);
    if (input == GameInput::Pause) {
        pauseOrResume();
        return;
    }
    if (input == GameInput::Menu) {
        menuOrBack();
        return;
    }
    if (replays->watching() && !menu->visible) {
        if (input == GameInput::Start)
            replays->watchPause();
        return;
    }
    if (menu->visible) {
        if (const std::optional<MenuInput> choice = KeyMap::menuInput(key))
            menu->input(*choice);
    } else if (input) {
        play(*input);
    }
}

void keyboard(unsigned char key, int, int)
{
    if (!startFailure.empty())
        quitGame();
    const bool menuWasVisible = menu->visible;
    keyboardInput(key);
    frameForInput(menuWasVisible);
}

// Leaving full screen gives a fixed 800x600 window at (100, 100), not the size it had before.
// Storing the choice is left to the caller.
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

void specialInput(int key)
{
    if (quitAsked) {
        quitAsked = false;
        return;
    }
    if (key == GLUT_KEY_F1) {
        wireframe = !wireframe;
    } else if (key == GLUT_KEY_F4) {
        setFullScreen(!fullScreen);
        rememberChoices();
    }
    if (menu->visible) {
        if (const std::optional<MenuInput> choice = KeyMap::menuSpecialInput(key))
            menu->input(*choice);
    } else if (replays->watching()) {
        // The arrows change the speed: right and up faster, left and down slower.
        if (key == GLUT_KEY_RIGHT || key == GLUT_KEY_UP)
            replays->watchFaster();
        else if (key == GLUT_KEY_LEFT || key == GLUT_KEY_DOWN)
            replays->watchSlower();
    } else if (const std::optional<GameInput> input = KeyMap::gameSpecialInput(key)) {
        play(*input);
    }
}

void special(int key, int, int)
{
    if (!startFailure.empty())
        quitGame();
    const bool menuWasVisible = menu->visible;
    specialInput(key);
    frameForInput(menuWasVisible);
}

// A controller's actions: the game's own inputs while it is played, the
// watcher's controls while a recorded game plays, the menu's while it is
// shown. Its right stick turns and tilts the view at up to 75 degrees a second.
bool gamepadActed = false;

// Returns whether the controller did anything.
bool pollGamepad(int elapsedMs)
{
    if (!gamepad)
        return false;
    using Action = GamepadMapping::Action;
    gamepadActed = false;
    gamepad->poll([](Action action) {
        gamepadActed = true;
        if (action == Action::Removed) {
            menu->pause();
            return;
        }
        if (quitAsked) {
            quitAsked = false;
            return;
        }
        if (action == Action::Pause)
            return pauseOrResume();
        if (action == Action::Back)
            return menuOrBack();
        if (menu->visible && menu->naming()) {
            if (action == Action::Accept || action == Action::Back)
                menu->typeName('\r');
        } else if (menu->visible) {
            if (action == Action::Up)
                menu->input(MenuInput::Up);
            else if (action == Action::Down)
                menu->input(MenuInput::Down);
            else if (action == Action::Accept)
                menu->input(MenuInput::Accept);
        } else if (replays->watching()) {
            if (action == Action::Accept)
                replays->watchPause();
            else if (action == Action::TurnRight || action == Action::Up)
                replays->watchFaster();
            else if (action == Action::TurnLeft || action == Action::Down)
                replays->watchSlower();
        } else if (action == Action::TurnLeft) {
            play(GameInput::TurnLeft, true);
        } else if (action == Action::TurnRight) {
            play(GameInput::TurnRight, true);
        } else if (action == Action::Accept) {
            play(GameInput::Start, true);
        }
    });
    if (menu->visible)
        return gamepadActed;
    const float degrees = 75.0f * float(std::min(elapsedMs, 100)) * 0.001f;
    gameLevel->cameraAngleY -= gamepad->viewX() * degrees;
    gameLevel->cameraAngleX = tiltedBy(gameLevel->cameraAngleX, -gamepad->viewY() * degrees);
    return gamepadActed;
}

void mouse(int button, int state, int x, int y)
{
    if (!startFailure.empty())
        quitGame();
    const bool menuWasVisible = menu->visible;
    if (menu->visible)
        menu->onMouseButton(button, state, x, y);
    frameForInput(menuWasVisible);
}

void motion(int x, int y)
{
    if (menu->visible) {
        menu->onMouseMove(x, y);
        glutPostRedisplay();
    }
}

// The controller is read at the screen's pace also while the menu draws
// seldom, so that its presses are answered as fast as the keyboard's.
void gamepadTimer(int)
{
    if (menu->visible) {
        const bool menuWasVisible = true;
        if (pollGamepad(0))
            frameForInput(menuWasVisible);
    }
    glutTimerFunc(16, gamepadTimer, 0);
}

void startUp()
{
    art = loadGameArt(hudFont);
    hudFont.drawSize = textSizeFor(windowHeight > 0 ? windowHeight : 600);
    desktopWindow.attach({"../data/Icons/64x64/coilrun.png", "../data/Icons/48x48/coilrun.png"});
    desktopWindow.syncSwapsToDisplay();
    if (const double hz = desktopWindow.refreshRate(); hz >= 20 && hz <= 1000)
        framePeriodMs = 1000.0 / hz;
    glutTimerFunc(16, gamepadTimer, 0);
    audio = std::make_unique<AudioOutput>(options.mute || choices.mute);

    gameLevel = std::make_unique<GameLevel>(true);
    // Quiet means nothing on standard output, the blanks a level's reader skips included.
    if (options.quiet)
        gameLevel->skippedText = nullptr;
    bestScores = std::make_unique<BestScores>(BestScores::defaultFile());
    gameLevel->bestScores = bestScores.get();
    gameLevel->sound = [](GameSound sound) { audio->play(sound); };
    replayStore = std::make_unique<ReplayStore>(ReplayStore::defaultDirectory());
    replays = std::make_unique<ReplaySession>(*gameLevel, *replayStore);
    campaignProgress = std::make_unique<CampaignProgress>(CampaignProgress::defaultFile());
    campaign = std::make_unique<CampaignRun>(*gameLevel, *campaignProgress);
    replays->setGhostEnabled(choices.ghost);
    gamepad = std::make_unique<Gamepad>();
    if (!gameLevel->loadLevel(options.level)) {
        gameLevel->reportLoadFailure(options.level);
        std::fflush(stdout);
        startFailure = "The level " + options.level + " cannot be loaded: " + gameLevel->loadError.reason;
    }
    menu = std::make_unique<GameMenu>(menuHost);
    menu->people = choices.people;
    menu->computers = choices.computers;
    menu->skill = choices.skill;
    // The working directory's levels first, then the installed ones: an empty
    // or missing ../Levels hides none of them.
    menu->levelsDirectories = {"../Levels/"};
    if (!installedDataRoot().empty())
        menu->levelsDirectories.push_back((installedDataRoot() / "Levels").string() + "/");
    // A finished game ends on its table (the level's, or the campaign's), where a game that made it is named.
    gameLevel->showMenu = [] {
        menu->toggle();
        if (campaign->active())
            menu->showHighScores(gameLevel->scoreTable, campaign->campaign().title, false, gameLevel->tableRank,
                                 BestScores::loginName());
        else
            menu->showHighScores(gameLevel->levelName, levelTitle(gameLevel->levelName), false, gameLevel->tableRank,
                                 BestScores::loginName());
    };
    gameLevel->levelDone = [] {
        std::string reason;
        const bool went = campaign->advance(reason);
        if (went && !campaign->finished())
            return;
        menu->toggle();
        if (went)
            menu->showHighScores(campaign->campaign().table(), campaign->campaign().title, false, campaign->tableRank(),
                                 BestScores::loginName());
        else
            menu->notice = "Cannot go on with the campaign: " + reason;
    };
    menu->textSize = hudFont.drawSize;
    menu->lineHeight = std::int16_t(hudFont.drawSize);
    menu->showMainMenu();
    if (startFailure.empty() && !options.campaign.empty()) {
        if (const std::string why = menuHost.playCampaign(); !why.empty()) {
            std::fprintf(stderr, "coilrun: cannot play the campaign '%s': %s\n", options.campaign.c_str(), why.c_str());
            startFailure = "Cannot play the campaign: " + why;
        }
    }
    if (!startFailure.empty()) {
        // Nothing to play: the reason stays in the window, and the game ends as it would have.
        menu->toggle();
        menu->setMenu("CANNOT START", {"Quit"});
        menu->notice = startFailure + ". Press any key to quit.";
        return;
    }
    std::string reason;
    if (!options.replay.empty() && !replays->watch(options.replay, reason)) {
        std::fprintf(stderr, "coilrun: cannot play the replay '%s': %s\n", options.replay.c_str(), reason.c_str());
        std::exit(1);
    }
    if (!options.campaign.empty()) {
        glutSetCursor(GLUT_CURSOR_NONE);
    } else if (options.play || !options.replay.empty()) {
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
                "       coilrun [OPTIONS] --campaign FILE\n"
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
                "  q                 quit (asks first during a game: q or Y quits)\n"
                "With several people (Players in the menu), player 1 keeps the arrows:\n"
                "  Z X               player 2 turns left / right\n"
                "  K L               player 3 turns left / right\n"
                "  4 6               player 4 turns left / right (number row or keypad)\n"
                "In the main menu Play Campaign plays the levels in order, each to its goal,\n"
                "and Help shows the keys, the items and the rules.\n"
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
                "The game pauses by itself when its window is hidden, minimised or loses the\n"
                "focus, when the controller that plays is pulled out, and after a stall.\n"
                "\n"
                "  --play LEVEL  start in a game on LEVEL (press Space to begin)\n"
                "  --replay FILE watch a recorded game (Space pauses, arrow keys change the\n"
                "                speed from x0.5 to x4, Escape ends it)\n"
                "  --campaign FILE  play the campaign FILE, a text file listing level files one\n"
                "                a line (relative to its folder), each optionally followed by\n"
                "                items=N or score=N as its goal; Play Campaign in the menu then\n"
                "                plays it too, and it continues where it was left\n"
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
                "are kept in $XDG_DATA_HOME/coilrun/best-scores (~/.local/share/coilrun).\n"
                "Every game is recorded in $XDG_DATA_HOME/coilrun/replays: the last twenty,\n"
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
    if (!options.campaign.empty()) {
        // Answered before a window opens; the campaign's first level is the one loaded.
        Campaign own;
        std::string reason;
        if (!Campaign::read(options.campaign, own, reason)) {
            std::fprintf(stderr, "coilrun: cannot play the campaign '%s': %s\n", options.campaign.c_str(),
                         reason.c_str());
            return 1;
        }
        campaignFile = options.campaign;
        options.level = own.levels.front();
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
