// Coilrun Player: the GLUT shell around the game level and its menu.
#include "AudioOutput.h"
#include "BestScores.h"
#include "BitmapFont.h"
#include "DataPaths.h"
#include "GameArt.h"
#include "GameFrame.h"
#include "GameLevel.h"
#include "GameMenu.h"
#include "GameOptions.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#ifndef COILRUN_VERSION
#define COILRUN_VERSION "0"
#endif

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
GameOptions options;

class GlutMenuHost : public MenuHost {
public:
    bool gameStarted() const override { return gameLevel->started; }
    void newGame() override { gameLevel->newGame(); }
    void loadLevel(const std::string& path) override
    {
        if (!gameLevel->loadLevel(path)) {
            std::fflush(stdout);
            std::exit(1);
        }
    }
    void quit() override
    {
        std::fflush(stdout);
        std::exit(0);
    }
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
}

void idle()
{
    glutPostRedisplay();
}

void visibility(int state)
{
    glutIdleFunc(state == GLUT_VISIBLE ? idle : nullptr);
}

void display()
{
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    int elapsed = glutGet(GLUT_ELAPSED_TIME) - lastFrameTime;
    lastFrameTime = glutGet(GLUT_ELAPSED_TIME);
    drawGameFrame(*gameLevel, menu.get(), hudFont, FrameView{windowWidth, windowHeight, wireframe}, elapsed, stdout);
    glutSwapBuffers();
}

void keyboard(unsigned char key, int, int)
{
    if (key == 'q') {
        std::fflush(stdout);
        std::exit(0);
    }
    if (key == 'm') {
        audio->setMuted(!audio->muted());
        return;
    }
    if (key == 27)
        menu->toggle();
    if (menu->visible)
        menu->onKey(key);
    else
        gameLevel->onKey(key);
}

void special(int key, int, int)
{
    if (key == GLUT_KEY_F1) {
        wireframe = !wireframe;
    } else if (key == GLUT_KEY_F4) {
        fullScreen = !fullScreen;
        if (fullScreen) {
            glutFullScreen();
        } else {
            glutPositionWindow(100, 100);
            glutReshapeWindow(800, 600);
        }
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
    audio = std::make_unique<AudioOutput>(options.mute);

    gameLevel = std::make_unique<GameLevel>(true);
    gameLevel->clock = [] { return glutGet(GLUT_ELAPSED_TIME); };
    bestScores = std::make_unique<BestScores>(BestScores::defaultFile());
    gameLevel->bestScores = bestScores.get();
    gameLevel->sound = [](GameSound sound) { audio->play(sound); };
    if (!gameLevel->loadLevel(options.level)) {
        std::fflush(stdout);
        std::exit(1);
    }
    menu = std::make_unique<GameMenu>(menuHost);
    menu->levelsDirectory = resolveDataPath(menu->levelsDirectory);
    gameLevel->showMenu = [] { menu->toggle(); };
    menu->lineHeight = 16;
    menu->showMainMenu();
    menu->toggle();
}

void printHelp()
{
    std::printf("usage: coilrun [GLUT options] [--mute] [LEVEL]\n"
                "Coilrun, a 3D snake game. It starts with the level file LEVEL, or with\n"
                "../Levels/ground.xml when none is given. Files named ../data/... and ../Levels/...\n"
                "are found from the working directory, else in the installed share/coilrun.\n"
                "\n"
                "  Arrow Left/Right  turn the snake         Space   start / resume\n"
                "  W S A D           tilt and turn the view Home    view back to the start\n"
                "  Escape            menu                   F1      outlines\n"
                "  F4                full screen on/off     m       sound off/on\n"
                "  q                 quit at once\n"
                "\n"
                "  --mute     start with the sound off\n"
                "  --help     this text\n"
                "  --version  the version\n");
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            printHelp();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("coilrun %s\n", COILRUN_VERSION);
            return 0;
        }
    }
    glutInit(&argc, argv);
    options = parseGameOptions(std::vector<std::string>(argv + 1, argv + argc), GameLevel::firstLevelPath);
    if (!options.error.empty()) {
        std::fprintf(stderr, "coilrun: %s (see coilrun --help)\n", options.error.c_str());
        return 2;
    }
    glutInitWindowSize(800, 600);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow("Coilrun");
    if (fullScreen)
        glutFullScreen();
    glutReshapeFunc(reshape);
    glutIdleFunc(idle);
    glutVisibilityFunc(visibility);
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
