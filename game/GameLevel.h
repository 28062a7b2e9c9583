#pragma once

#include "Contact.h"
#include "GameInput.h"
#include "GameSound.h"
#include "Player.h"
#include "RandomGenerator.h"
#include "StartPlaces.h"
#include "StillScene.h"
#include "TexturesNode.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BestScores;
class CSGGroup;
class Item;
class LevelLoader;
class Snake;
class SnakeNode;
class StraightSegment;
class CurveSegment;
class Wall;

// The game's central object: the loaded level with its items, the players
// (one today) with their snakes, the game state, the clock and the random
// generator, and the order of a frame. Without graphics it makes no GL call at
// all (no textures, sphere map or display lists), so the rules run headless;
// drawing needs graphics and a current context.
class GameLevel {
public:
    static constexpr int maxTextures = TexturesNode::maxLoaded;
    static constexpr const char* firstLevelPath = "../Levels/ground.xml";
    static constexpr const char* messageStart = "Press [SPACE] to start!";
    static constexpr const char* messageLifeLost = "YOU LOSE A LIFE!! - PRESS SPACE TO RESUME";
    static constexpr const char* messageGameOver = "...GAME OVER";
    static constexpr const char* messageLevelDone = "LEVEL COMPLETE! - PRESS SPACE TO GO ON";

    // Slot 0 is the fallback; slots 1..textureCount the level's textures.
    GLuint textures[maxTextures + 1] = {};
    unsigned textureCount = 0;
    // Kept across levels, like the two display lists shared by all items.
    GLuint sphereMapTexture = 0;
    GLuint itemSphereList = 0;
    GLuint itemCubeList = 0;
    // Owns the scene tree, the snakes and the items included; null when no level is loaded.
    std::unique_ptr<LevelLoader> loader;
    // What render keeps of the level between frames; forgotten with the level.
    StillScene stillScene;
    // Every player of the game: the people first, then the computer snakes
    // (setPlayers). Their snake nodes are owned by the scene tree (after the
    // level file's children, before the normal items).
    std::vector<Player> players = std::vector<Player>(1);

    bool started = false;
    bool paused = false;
    std::string message;
    // Draws a placement may make: 10,000, fewer on a level so large that each
    // draw, which tests the whole level group, would make that many too slow,
    // but never fewer than fewestPlacementDraws.
    int placementDraws = 10000;
    static constexpr int fewestPlacementDraws = 100;
    float cameraAngleX = 0;
    float cameraAngleY = 0;

    // The loaded level's file name, the key of its best score.
    std::string levelName;
    // The path the level was loaded from, as given, and the hash of its bytes
    // (0 when they could not be read again after loading): what a recorded game names.
    std::string levelPath;
    std::uint64_t levelHash = 0;
    // Where a finished game's score is recorded (null: nowhere), and in which
    // table (empty: the level's, named levelName).
    BestScores* bestScores = nullptr;
    std::string scoreTable;
    // The level's goal counts (a campaign plays it): once the first player
    // has eaten GoalItems normal items, or made GoalScore points since
    // goalStartScore, the game pauses with messageLevelDone, and the step after
    // Space ends it (started false) and calls levelDone.
    bool goalsCount = false;
    int goalStartScore = 0;
    bool goalReached = false;
    std::function<void()> levelDone;
    // After a game over: the level's best, this game included (-1: none kept),
    // whether this game set it, and its row in the level's high-score table
    // (-1: it did not make the table).
    int levelBest = -1;
    bool newBest = false;
    int tableRank = -1;

    // The game clock in milliseconds: every frame moves it on by the frame's
    // time (runFrame), and a recorded game played back sets where it starts.
    // The level's animations follow it.
    int clockMs = 0;
    // The clock of what limits the player (the no-growth time, the special
    // items' times to live and to respawn): it moves only with frames in which
    // the game plays, and stands still while it is paused, behind the menu or
    // waiting for Space.
    int playClockMs = 0;
    // Games recorded before the play clock ran it with the game clock, pauses
    // included; a recorded game of that kind plays back with this false.
    bool clocksStopInPause = true;
    // The game's own generator: placements draw from it, and a recorded game
    // starts it from the state it began with. No other game shares it.
    RandomGenerator random;
    // Hears of what makes a sound: eating, each special item, a lost life, game over.
    std::function<void(GameSound)> sound;
    // Called by the step that follows an acknowledged game over (the menu's toggle).
    std::function<void()> showMenu;
    // Where warnings about unsound level values and unsaved best scores go
    // (null: nowhere); standard output is the status line's.
    std::FILE* warnings = stderr;
    // Where the scene reader copies the characters it skips (null: nowhere).
    std::FILE* skippedText = stdout;

    // All fields zero or empty; no level is loaded yet (the program loads firstLevelPath).
    explicit GameLevel(bool withGraphics);
    ~GameLevel();
    GameLevel(const GameLevel&) = delete;
    GameLevel& operator=(const GameLevel&) = delete;

    bool hasGraphics() const { return graphics; }

    // Why the last loadLevel failed: the reader's message with its line, or the
    // node the level lacks; missing when no file exists at the path.
    struct LoadError {
        std::string reason;
        bool missing = false;
    };
    LoadError loadError;

    // Replaces the current level by the one in the file; leaves started false.
    // When the file cannot be read or lacks a settings, texture list, level group
    // or floor node, sets loadError, prints nothing, leaves the current level and
    // game as they were and returns false.
    bool loadLevel(const std::string& path);
    // The message of a load that ends the program: for a missing file the game's
    // "not found" line on standard output and the reason on standard error; for
    // a file that exists but cannot be used, an English line with the reason on
    // standard error.
    void reportLoadFailure(const std::string& path) const;
    // Releases the level, its snake, items and textures.
    void unloadLevel();
    // Starts a game: snakes back to their start, normal items placed anew,
    // every player's counters new, paused with the start message. Does nothing
    // without a level.
    void newGame();
    // Whether a frame of the rules (rulesRun: not behind the menu) plays the
    // game: one has started and is neither paused nor over.
    bool framePlays(bool rulesRun) const { return rulesRun && started && !paused && !over(); }
    // One frame of the game, the one order every driver of the rules follows:
    // the clock moves on by elapsedMs, and the play clock with it when the
    // frame plays; when the rules run (not behind the menu), the frame's fixed
    // steps (advanceFrame); then the timers count down by the play clock's
    // advance. Returns the steps run.
    int runFrame(int elapsedMs, bool rulesRun = true);
    // One game step of elapsedMs for every player: move, wrap, contact pass,
    // and the loss of a life.
    void update(int elapsedMs);
    // A frame of elapsedMs run as the fixed steps of FrameSteps::split; stops
    // early once a step pauses the game or ends it. Returns the steps run.
    int advanceFrame(int elapsedMs);
    // Each computer snake on the floor starts the turn it decides on for the
    // coming step (update does this before moving the snakes).
    void steerComputers();
    // Counts every player's timers down by the play clock's advance since the
    // previous count, to 0 at least.
    void countDownTimers();
    // Draws the scene at the clock's time.
    void render();
    // Start resumes; the view inputs tilt the view within its bounds, turn it
    // and put it back; a player's turn keys start a turn while not paused.
    // Pause and Menu are the menu's and change nothing here.
    void input(GameInput what);
    // The player's snake back to the level's start values.
    void resetSnake(Player& player);
    // Gives floors and walls their textures and special items their first hidden state.
    void prepareLevelNodes(CSGGroup& group);

    // The level's items (normal and special, and those of no known kind), in tree order.
    std::vector<Item*> items() const;
    // The first player's snake, or null.
    Snake* snake() const;
    // Who plays from now on: people (1..maxPeople, each with the turn keys of
    // their number) and then computer snakes (0..maxComputers) at skill;
    // counts beyond the ranges are brought into them. With a level loaded, the
    // snakes are placed at their starts at once; the game itself starts with newGame.
    void setPlayers(int people, int computers, ComputerSkill skill);
    // One person and no computer snake: the game as it has always been.
    bool solo() const { return players.size() == 1; }
    int peopleCount() const;
    int computerCount() const { return int(players.size()) - peopleCount(); }
    // The computer snakes' skill (Normal when there are none).
    ComputerSkill computerSkill() const;
    // Where the snake of each player starts on the loaded level, in the order of players.
    const std::vector<StartPlaces::Place>& startPlaces() const { return starts; }
    // The game is lost: no person has a life left (computer snakes do not keep it going).
    bool over() const;
    // Play clock reading in seconds, the items' time.
    float now() const;

    // Draws positions wholly on the floor until the item lies clear of walls, other items
    // and the snake; after placementDraws draws gives up, leaves the item where it
    // was and returns false.
    bool placeItem(Item& item);
    // Places every normal item in the group and its subgroups, in tree order,
    // with placementDraws draws for them all: on a floor too full for that, the
    // items left over stay where they are.
    void placeNormalItems(CSGGroup& group);

    // The player's contact pass: eats items on the way (an item two heads reach
    // in one step goes to the head nearer its centre, at equal distance to the
    // player listed first), shows and hides the special ones; true for a fatal
    // contact (a wall, the player's own snake, another snake's body or head).
    bool detectContacts(CSGGroup& group, Player& player);

    static bool headHitsWall(const Snake& snake, const Wall& wall);
    static bool headTouchesItem(const Snake& snake, const Item& item);
    static bool itemHitsBody(const Snake& snake, const Item& item);
    static bool itemHitsStraight(const Item& item, const StraightSegment& piece);
    static bool itemHitsCurve(const Item& item, const CurveSegment& piece);

private:
    struct SnakeStart {
        float x, y, z, heading, length, velocity;
    };
    // The level's start values (made sound at load).
    SnakeStart snakeStart() const;
    void eatItem(Item& item, Player& player);
    void runSpecialItem(Item& item, Player& player);
    // A snake of any player touches the item.
    bool anySnakeOn(const Item& item) const;
    // No other head on the floor that touches the item is nearer it than the player's.
    bool claims(const Player& player, const Item& item) const;
    // Each player's start on the loaded level, from its start values and the number of players.
    void arrangeStarts();
    // Replaces the players' snake nodes in the level group by new ones at their starts.
    void placeSnakes();
    void loseLife(Player& player);
    void recordGameOver();
    void playSound(GameSound effect) const;
    void giveItemLists(Item& item);
    // One warning when the level has more lights than GL offers (the rest stay dark).
    void warnAboutLights() const;
    // placeItem with at most draws draws, less those it made.
    bool placeWithin(Item& item, int& draws);
    bool failLoad(const std::string& reason, bool missing);

    bool graphics;
    int lastCountDownMs = 0;
    // The level's walls as the contact rules see them, for the computer snakes and the starts.
    std::vector<CrossShape> wallShapes;
    std::vector<StartPlaces::Place> starts;
};
