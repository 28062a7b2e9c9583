/*
 * Holds one loaded level and plays its rules: it reads the file, places snakes and items, and
 * turns elapsed time into moves, contacts and lost lives. A frame enters through runFrame, which
 * advances the clocks and cuts the time into steps; each step resets, steers and moves the snakes
 * before it judges contacts. The level tree owns the snakes' nodes and the players only point at
 * them, so loading a level or changing the players has to place the snakes anew. A game needs a
 * loaded level and then newGame, and the paused flag holds the rules back until the Start input
 * clears it.
 */
#include "GameLevel.h"

#include "CSGLight.h"
#include "BestScores.h"
#include "Camera.h"
#include "ComputerSnake.h"
#include "CurveSegment.h"
#include "DataPaths.h"
#include "FrameSteps.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "ItemEffects.h"
#include "ItemKinds.h"
#include "LevelFloor.h"
#include "LevelHash.h"
#include "LevelGroupNode.h"
#include "LevelLimits.h"
#include "ValueRanges.h"
#include "LevelLoader.h"
#include "PlacementObstacles.h"
#include "RandomGenerator.h"
#include "SceneWalk.h"
#include "Snake.h"
#include "SnakeNode.h"
#include "SnakeShape.h"
#include "SphereMap.h"
#include "StraightSegment.h"
#include "TextureLoader.h"
#include "TexturesNode.h"
#include "Wall.h"
#include "XmlDocument.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <unistd.h>

namespace {

constexpr int placementAttempts = 10000;
// Each draw of a placement tests the whole level group: on levels so large that
// 10,000 draws would take long, fewer are made, down to this many.
constexpr long placementWork = 100000;
// How far ahead of a snake's start the floor is free of walls, when the level lets it be.
constexpr float freeAhead = 3.0f;
// Filters linearly within the one nearest mipmap level, which costs less than blending two levels.
constexpr GLint levelMinFilter = GL_LINEAR_MIPMAP_NEAREST;

// Each call moves the level's one generator on. Placement, hide times and computer snakes all draw
// from it, so an added or dropped call changes every later draw.
float randomFraction(RandomGenerator& random)
{
    return float(random.next()) / float(RandomGenerator::maxValue);
}

// The walks of every step read a node's kind from its type code, which is cheap,
// and confirm it with a cast to the C++ type: the code alone would let an item
// claim to be a wall or a group (its code is whatever its file says).

bool bodyUnder(const Snake& snake, const Item& item)
{
    // The static casts check nothing, so isCurve() has to agree with the piece's real type. The
    // first piece hit settles the answer.
    for (const auto& piece : snake.segments) {
        bool hit = piece->isCurve() ? GameLevel::itemHitsCurve(item, static_cast<const CurveSegment&>(*piece))
                                    : GameLevel::itemHitsStraight(item, static_cast<const StraightSegment&>(*piece));
        if (hit)
            return true;
    }
    return false;
}

} // namespace

GameLevel::GameLevel(bool withGraphics) : graphics(withGraphics) {}

GameLevel::~GameLevel() = default;

Snake* GameLevel::snake() const
{
    // The front player is a person, since setPlayers puts at least one person ahead of the
    // computers.
    return players.empty() ? nullptr : players.front().snake();
}

// Goes by the C++ type and not the type code, so items of an unknown kind are listed too. The tree
// keeps ownership; the pointers do not outlive the level.
std::vector<Item*> GameLevel::items() const
{
    std::vector<Item*> found;
    if (loader && loader->levelGroup)
        walkScene(*loader->levelGroup, [&found](CSGNode& node) {
            if (auto* item = dynamic_cast<Item*>(&node))
                found.push_back(item);
            return WalkNext::Continue;
        });
    return found;
}

// Seconds on the play clock, the time against which special items are shown and hidden. It stands
// still wherever playClockMs does.
float GameLevel::now() const
{
    return float(playClockMs) * 0.001f;
}

// Always returns false, so that loadLevel can record the reason and leave in one statement.
bool GameLevel::failLoad(const std::string& reason, bool missing)
{
    loadError = {reason, missing};
    return false;
}

void GameLevel::reportLoadFailure(const std::string& path) const
{
    if (!loadError.missing) {
        // Pending normal output is pushed out first, so that it does not appear after the error on
        // a shared terminal.
        std::fflush(stdout);
        std::fprintf(stderr, "The level file '%s' cannot be loaded: %s\n", path.c_str(), loadError.reason.c_str());
        return;
    }
    std::printf("Il file della scena '%s' non e' stato trovato, l'applicazione verra' chiusa", path.c_str());
    std::fflush(stdout);
    // The message above has no line end; where both streams share a terminal
    // the reason starts a line of its own.
    if (isatty(STDOUT_FILENO) && isatty(STDERR_FILENO))
        std::fputc('\n', stderr);
    std::fprintf(stderr, "%s: %s\n", path.c_str(), loadError.reason.c_str());
}

bool GameLevel::loadLevel(const std::string& path)
{
    loadError = {};
    // The new level is read and checked before the current one goes, so that
    // a file that cannot be used leaves the game as it was.
    auto next = std::make_unique<LevelLoader>();
    XmlDocument document;
    document.skippedOutput = skippedText;
    const std::string resolved = resolveDataPath(path);
    if (!next->Load(resolved, document)) {
        std::string reason = document.errorMessage;
        if (document.errorLine > 0)
            reason += " at line " + std::to_string(document.errorLine);
        // The error code keeps exists() from throwing; a check that itself fails counts as a
        // missing file.
        std::error_code ec;
        return failLoad(reason, !std::filesystem::exists(resolved, ec));
    }
    // Later code follows these four pointers without testing them, so a level that lacks one is
    // refused here, while the old level is still whole.
    if (!next->gameSettings)
        return failLoad("no GameSettingsNode", false);
    if (!next->textures)
        return failLoad("no TexturesNode", false);
    if (!next->levelGroup)
        return failLoad("no LevelGroupNode", false);
    if (!next->levelFloor)
        return failLoad("no LevelFloor", false);
    // Has to come before textureCount is overwritten below, because unloadLevel uses the old count
    // to release the old textures.
    if (loader)
        unloadLevel();
    loader = std::move(next);
    LevelLimits::apply(*loader, warnings);

    std::vector<std::string>& list = loader->textures->textures;
    std::size_t count = list.size();
    // The texture array has a fixed size, so the list is cut to fit; ids past the cut fall back to
    // slot 0 in prepareLevelNodes.
    if (count > std::size_t(maxTextures)) {
        if (warnings)
            std::fprintf(warnings, "Warning: the level lists %zu textures; only the first %d are loaded\n", count,
                         maxTextures);
        count = maxTextures;
    }
    // Slot 0 is the fallback handed to each load, so the list is shifted by one: its first name
    // goes to textures[1], and an id in the level counts from 1.
    textureCount = unsigned(count);
    if (graphics)
        for (unsigned i = 1; i <= textureCount; ++i)
            loadTexture(textures[i], list[i - 1], textures[0], levelMinFilter);
    list.clear();
    if (graphics)
        loadSphereMap(sphereMapTexture, textures[0], levelMinFilter);

    warnAboutLights();
    levelName = std::filesystem::path(path).filename().string();
    levelPath = path;
    std::string hashError;
    // A failed hash does not fail the load; it leaves 0.
    if (!levelFileHash(resolved, XmlDocument::maxFileSize, levelHash, hashError))
        levelHash = 0;
    // Needs the textures and the sphere map loaded above, since it hands their names to the nodes.
    prepareLevelNodes(loader->root);

    const GameSettingsNode& settings = *loader->gameSettings;
    // The wall shapes are worked out once per load, before placeSnakes, which tests the starts
    // against them; the computer snakes see the same list.
    wallShapes.clear();
    walkScene(*loader->levelGroup, [this](const CSGNode& node) {
        if (node.GetNodeType() == WALL)
            if (auto* wall = dynamic_cast<const Wall*>(&node))
                wallShapes.push_back(wallShape(*wall));
        return WalkNext::Continue;
    });
    placeSnakes();

    const int normalItems = settings.NormalItemsNumber;
    // The items about to be added are counted in advance, since they too will be tested by later
    // draws.
    long levelNodes = normalItems;
    walkScene(*loader->levelGroup, [&levelNodes](const CSGNode&) {
        ++levelNodes;
        return WalkNext::Continue;
    });
    // Work is draws times nodes: 50 nodes allow 100000 / 50 = 2000 draws, while 10 nodes or fewer
    // reach the cap of 10000. The inner max keeps an empty level from dividing by zero.
    placementDraws = int(std::clamp(placementWork / std::max(levelNodes, 1L), long(fewestPlacementDraws),
                                    long(placementAttempts)));
    // One budget serves all the new items. Once it is spent, placeWithin refuses at once and the
    // remaining items are added at the origin they were made with.
    int draws = placementDraws;
    for (int i = 0; i < normalItems; ++i) {
        auto item = std::make_unique<Item>(0.0f, 0.0f, 0.0f, ITEM_NORMAL, true);
        placeWithin(*item, draws);
        // Taken before the move: the pointer changes owner but the item stays at its address, so
        // the reference remains good.
        Item& placed = *item;
        // Added before the next item is placed, so that the next set of obstacles is gathered from
        // a group that holds this one.
        loader->levelGroup->AddChild(std::move(item));
        giveItemLists(placed);
    }
    started = false;
    return true;
}

void GameLevel::warnAboutLights() const
{
    int limit = CSGLight::maxLights();
    if (loader->lightCount > limit && warnings)
        std::fprintf(warnings, "Warning: the level has %d lights; only the first %d are lit\n", loader->lightCount,
                     limit);
}

void GameLevel::unloadLevel()
{
    // The still scene has been drawing this tree, so it is told to forget it before the nodes go.
    stillScene.forget();
    if (loader) {
        loader->Clear();
        loader.reset();
    }
    // The snake nodes went with the tree; without this the players would keep dangling pointers.
    // Their other state is left alone.
    for (Player& player : players)
        player.snakeNode = nullptr;
    // One more than textureCount, because slot 0 lies outside the level's own list.
    if (graphics)
        releaseTextures(textures, int(textureCount) + 1);
}

GameLevel::SnakeStart GameLevel::snakeStart() const
{
    const GameSettingsNode& s = *loader->gameSettings;
    return {s.SnakeInitialPosX, s.SnakeInitialPosY, s.SnakeInitialPosZ,
            s.SnakeInitialOrientationAngle, s.SnakeInitialLength, s.SnakeInitialVelocity};
}

void GameLevel::resetSnake(Player& player)
{
    if (!player.snakeNode || !loader)
        return;
    const SnakeStart start = snakeStart();
    // The index comes from the address, so player has to be an element of players; a copy would
    // give a meaningless number.
    const std::size_t index = std::size_t(&player - players.data());
    // A player without an arranged place gets the start the level file names.
    const StartPlaces::Place place = index < starts.size() ? starts[index] : StartPlaces::Place{start.x, start.z, start.heading};
    player.snake()->reset({place.x, start.y, place.z}, place.heading, start.length, start.velocity);
    // Brings back a snake that loseLife took off the floor.
    player.snakeNode->onFloor = true;
}

void GameLevel::arrangeStarts()
{
    const SnakeStart start = snakeStart();
    const float halfW = float(loader->levelFloor->Width) * 0.5f;
    const float halfH = float(loader->levelFloor->Heigth) * 0.5f;
    const float headLength = SnakeShape::headLength(Snake::tubeRadius);
    // The function passed here answers true for a place that cannot be used: outside the floor, or
    // with a wall too close ahead.
    starts = StartPlaces::arrange({start.x, start.z, start.heading}, int(players.size()),
                                  [&](const StartPlaces::Place& place) {
                                      // The floor is centred on the origin, so a width of 20
                                      // allows x from -10 to 10.
                                      if (std::fabs(place.x) > halfW || std::fabs(place.z) > halfH)
                                          return true;
                                      // A start facing a wall a moment ahead is no fair start.
                                      const Point2 ahead = forwardOnFloor(place.heading);
                                      // Tests seven head positions, from 0 to 3.0 in halves. A
                                      // half is exact in binary, so the loop does reach 3.0.
                                      for (float d = 0; d <= freeAhead; d += 0.5f) {
                                          Circle head[3];
                                          headCirclesAt({place.x + ahead.x * d, place.z + ahead.z * d}, place.heading,
                                                        headLength, Snake::tubeRadius, head);
                                          for (const CrossShape& w : wallShapes)
                                              if (headMeets(head, w))
                                                  return true;
                                      }
                                      return false;
                                  });
}

// Replaces the snake nodes that are direct children of the level group with one for each player,
// in the players' order. Both loadLevel and setPlayers rely on it to make the players' pointers
// good again.
void GameLevel::placeSnakes()
{
    auto& children = loader->levelGroup->children;
    // Becomes the place of the first snake removed, or stays at the end if there was none. With
    // wall, snake, item, snake, it ends as 1, and two new snakes go in at 1 and 2.
    std::size_t at = children.size();
    // Runs backwards, so that an erase shifts only children already looked at.
    for (std::size_t i = children.size(); i-- > 0;)
        if (children[i] && children[i]->GetNodeType() == NODE_SNAKE && dynamic_cast<SnakeNode*>(children[i].get())) {
            children.erase(children.begin() + std::ptrdiff_t(i));
            at = i;
        }
    arrangeStarts();
    const GameSettingsNode& settings = *loader->gameSettings;
    const SnakeStart start = snakeStart();
    for (std::size_t i = 0; i < players.size(); ++i) {
        Player& player = players[i];
        const StartPlaces::Place& place = starts[i];
        auto node = std::make_unique<SnakeNode>(place.x, start.y, place.z, place.heading, settings.SnakeTurningAngle,
                                                start.length, start.velocity);
        // Noted before the node moves into the tree, which then owns it.
        player.snakeNode = node.get();
        children.insert(children.begin() + std::ptrdiff_t(at + i), std::move(node));
        Snake& s = player.snakeNode->snake;
        // Head and tail plus the circumference of a circle of the snake's radius; a radius of 0.5
        // adds about 3.14.
        player.minLength = s.headLength() + s.tailLength() + 2 * std::numbers::pi_v<float> * s.radius;
        // A snake alone keeps its own look; only with company does it get a colour and a mark,
        // counted from 1.
        if (!solo()) {
            const PlayerColour colour = playerColour(i);
            s.tint = {colour.r, colour.g, colour.b};
            s.mark = int(i) + 1;
        }
    }
}

void GameLevel::setPlayers(int people, int computers, ComputerSkill skill)
{
    // Counts out of range are pulled in rather than refused: 0 people become 1, so there is always
    // someone whose lives can end the game.
    people = std::clamp(people, 1, maxPeople);
    computers = std::clamp(computers, 0, maxComputers);
    // Starts from fresh players, so scores, lives and snake pointers are gone. The old nodes stay
    // in the tree until placeSnakes removes them.
    players.assign(std::size_t(people + computers), Player{});
    for (int i = 0; i < int(players.size()); ++i) {
        Player& player = players[std::size_t(i)];
        if (i < people) {
            player.turnLeftKey = turnKeyOf(i + 1, true);
            player.turnRightKey = turnKeyOf(i + 1, false);
        } else {
            player.computer = true;
            player.skill = skill;
        }
    }
    // Without a level there is no group to put snakes in; loadLevel then places them itself.
    if (loader)
        placeSnakes();
    started = false;
}

int GameLevel::peopleCount() const
{
    return int(std::count_if(players.begin(), players.end(), [](const Player& p) { return !p.computer; }));
}

ComputerSkill GameLevel::computerSkill() const
{
    // Looking at the last player is enough, because setPlayers puts the computers after the people
    // and gives them all one skill.
    return !players.empty() && players.back().computer ? players.back().skill : ComputerSkill::Normal;
}

// The game ends with the last person, even if computer snakes have lives left. An empty list is
// not a finished game.
bool GameLevel::over() const
{
    return !players.empty() &&
           std::none_of(players.begin(), players.end(), [](const Player& p) { return !p.computer && !p.out(); });
}

void GameLevel::giveItemLists(Item& item)
{
    item.sphereMapTexture = sphereMapTexture;
    if (!graphics)
        return;
    item.TakeSharedLists(itemSphereList, itemCubeList);
}

void GameLevel::prepareLevelNodes(CSGGroup& group)
{
    walkScene(group, [this](CSGNode& node) {
        if (auto* surface = dynamic_cast<TexturedSurface*>(&node)) {
            // Only a pending surface still holds an id from the file; the test keeps a texture
            // name from being taken for an id.
            if (surface->IsTexturePending()) {
                int id = surface->GetTextureID();
                // Ids beyond the loaded list draw with the fallback slot.
                if (id < 0 || unsigned(id) > textureCount)
                    id = 0;
                surface->SetTextureName(textures[id]);
                node.Prepare();
            }
        } else if (auto* item = dynamic_cast<Item*>(&node)) {
            // Special items start hidden, with up to half their wait already served, so they do
            // not all appear together. With a RespawnTime of 10 and a fraction of 0.6 the hide
            // time is -3, and the item is due once the play clock passes 7.
            if (ItemKinds::isSpecial(item->ItemTypeID))
                item->Hide(-(randomFraction(random) * item->RespawnTime * 0.5f));
            // Every item the file holds is drawn, those of no known kind included.
            if (item->listsPending)
                giveItemLists(*item);
        }
        return WalkNext::Continue;
    });
}

void GameLevel::newGame()
{
    if (!loader)
        return;
    // The snakes go back first, so that the items are then placed in a group that has them at
    // their starts.
    for (Player& player : players)
        resetSnake(player);
    // Only normal items get new places; special ones keep their positions and timers.
    placeNormalItems(*loader->levelGroup);
    for (Player& player : players)
        player.startGame();
    levelBest = -1;
    newBest = false;
    tableRank = -1;
    goalReached = false;
    goalStartScore = 0;
    // The new game waits behind its start message until the Start input.
    paused = true;
    message = messageStart;
    started = true;
}

void GameLevel::update(int elapsedMs)
{
    if (paused)
        return;
    // loseLife pauses at the end of a game, so this runs only when that pause is lifted: the
    // message stays up until then, and the menu follows.
    if (over()) {
        started = false;
        if (showMenu)
            showMenu();
        return;
    }
    // Ends the level in the same delayed way, after the pause set when the goal was met.
    if (goalReached) {
        started = false;
        if (levelDone)
            levelDone();
        return;
    }
    if (!loader)
        return;
    // Every snake moves before any contact is judged, so that no player's
    // place in the list decides a meeting of two heads.
    for (Player& player : players) {
        // The reset waits for the first step after the loss, so that during the pause a snake is
        // still seen where it crashed.
        if (player.snakeNode && !player.out() && player.collidedLastUpdate) {
            resetSnake(player);
            player.collidedLastUpdate = false;
        }
    }
    // After the resets and before the moves, so the computers decide from where the snakes now
    // stand and their turns count in this step.
    steerComputers();
    for (Player& player : players) {
        if (!player.snakeNode || player.out())
            continue;
        Snake& s = *player.snake();
        s.update(elapsedMs);
        // Wrapping comes before the contacts, so that those are judged at the place the snake
        // really has on the floor.
        s.wrap(float(loader->levelFloor->Width), float(loader->levelFloor->Heigth));
    }
    // Results are only noted here. If a life were taken at once, a snake that left the floor could
    // spare a later player who ran into it in the same step.
    for (Player& player : players)
        if (player.snakeNode && !player.out())
            player.collidedLastUpdate = detectContacts(*loader->levelGroup, player);
    for (Player& player : players)
        if (player.snakeNode && !player.out() && player.collidedLastUpdate)
            loseLife(player);
    // A life lost by a person has set paused, so the goal cannot be met in that same step.
    if (goalsCount && !paused && loader && loader->gameSettings->hasGoal() && !players.empty()) {
        const GameSettingsNode& goal = *loader->gameSettings;
        // Only the first player works towards the goal. The score counts from goalStartScore: from
        // 200, a goal of 500 is met at 700.
        const Player& first = players.front();
        if ((goal.GoalItems > 0 && first.eaten >= goal.GoalItems) ||
            (goal.GoalScore > 0 && first.score - goalStartScore >= goal.GoalScore)) {
            goalReached = true;
            paused = true;
            message = messageLevelDone;
            playSound(GameSound::ExtraLife);
        }
    }
}

void GameLevel::loseLife(Player& player)
{
    // Taken off first, since the tests of out() and over() below have to see the new count.
    player.lives -= 1;
    // Out of lives while others play on, the snake leaves the floor; the game's
    // last snake stays where it ended, as a game alone always has.
    if (player.out() && !over())
        player.snakeNode->onFloor = false;
    // A computer snake starts again where it began without holding up the people.
    if (player.computer)
        return;
    paused = true;
    message = over() ? messageGameOver : messageLifeLost;
    playSound(over() ? GameSound::GameOver : GameSound::LifeLost);
    // Reached once in a game: over() turns true with the last person's last life, and computer
    // snakes have returned above.
    if (over())
        recordGameOver();
}

void GameLevel::steerComputers()
{
    // Saves gathering the whole view, a walk of the level group included, when nobody needs it.
    if (std::none_of(players.begin(), players.end(), [](const Player& p) { return p.steeredByGame() && !p.out(); }))
        return;
    // Built once a step and shared by all the steered snakes. It lists every snake still in play,
    // the deciding one too.
    ComputerSnake::Sight sight;
    sight.width = float(loader->levelFloor->Width);
    sight.depth = float(loader->levelFloor->Heigth);
    sight.walls = wallShapes;
    for (const Player& player : players)
        if (player.snakeNode && !player.out())
            sight.snakes.push_back(player.snake());
    walkScene(*loader->levelGroup, [&sight](const CSGNode& node) {
        // Hidden items are left out, so a computer snake does not head for something it cannot
        // eat.
        if (node.GetNodeType() == ITEM_NORMAL || ItemKinds::isSpecial(node.GetNodeType()))
            if (auto* item = dynamic_cast<const Item*>(&node); item && item->visible)
                sight.items.push_back({item->x, item->z});
        return WalkNext::Continue;
    });
    for (Player& player : players) {
        if (!player.steeredByGame() || !player.snakeNode || player.out())
            continue;
        Snake& s = *player.snake();
        // decide is given the shared generator, so the order of the players is part of what makes
        // a game repeatable.
        switch (ComputerSnake::decide(s, player.skill, sight, random)) {
        case ComputerSnake::Turn::Left: s.turnLeft(); break;
        case ComputerSnake::Turn::Right: s.turnRight(); break;
        case ComputerSnake::Turn::None: break;
        }
    }
}

int GameLevel::runFrame(int elapsedMs, bool rulesRun)
{
    // The whole frame is added before its steps run, so all the steps of one frame see the same
    // now().
    if (!clocksStopInPause || framePlays(rulesRun))
        playClockMs += elapsedMs;
    // This clock runs through every pause, and render takes its time from it.
    clockMs += elapsedMs;
    const int steps = rulesRun ? advanceFrame(elapsedMs) : 0;
    // Runs even when the rules do not; whether the timers move then depends on the play clock
    // alone.
    countDownTimers();
    return steps;
}

int GameLevel::advanceFrame(int elapsedMs)
{
    // Without this, a level that was never started would look like one that just ended, and the
    // loop would stop after one step.
    const bool wasStarted = started;
    int run = 0;
    // A frame of 50 ms gives steps of 20, 20 and 10. If a person's life is lost in the second, the
    // result is 2 and the last 10 ms are dropped.
    for (int step : FrameSteps::split(elapsedMs)) {
        update(step);
        ++run;
        // A lost life or the end of the game stops the frame where it happened.
        if (paused || (wasStarted && !started))
            break;
    }
    return run;
}

void GameLevel::recordGameOver()
{
    if (!bestScores)
        return;
    // The best score among the people; a computer's score never enters a table.
    int score = 0;
    for (const Player& player : players)
        if (!player.computer)
            score = std::max(score, player.score);
    // Scores made against others are not comparable with solo ones: they keep a table of their own.
    const std::string table = scoreTable.empty() ? levelName : scoreTable;
    BestScores::Result result = bestScores->record(solo() ? table : table + " players", score);
    newBest = result.newBest;
    tableRank = result.rank;
    // The old best or this score, whichever is higher: 300 before and 450 now shows 450.
    levelBest = std::max(result.previous, score);
    // A failed save only warns, and only for a score that earned a rank; the game goes on.
    if (result.rank >= 0 && !result.saved && warnings)
        std::fprintf(warnings, "Warning: the best score could not be saved in %s: %s\n",
                     bestScores->file().string().c_str(), result.saveError.c_str());
}

void GameLevel::countDownTimers()
{
    // Measures from the previous call, so a stopped play clock gives 0 and the players' timers
    // hold.
    const float seconds = float(playClockMs - lastCountDownMs) * 0.001f;
    for (Player& player : players)
        player.countDown(seconds);
    lastCountDownMs = playClockMs;
}

void GameLevel::render()
{
    if (graphics && loader)
        stillScene.render(loader->root, float(clockMs) * 0.001f);
}

// Start and the view work during a pause; turns do not, so a key pressed then is lost rather than
// kept for later.
void GameLevel::input(GameInput what)
{
    switch (what) {
    case GameInput::Start: paused = false; return;
    // The tilt goes through tiltedBy, while the angle round the floor is simply added to and may
    // pass a full turn.
    case GameInput::ViewUp: cameraAngleX = tiltedBy(cameraAngleX, cameraStep); return;
    case GameInput::ViewDown: cameraAngleX = tiltedBy(cameraAngleX, -cameraStep); return;
    case GameInput::ViewLeft: cameraAngleY += cameraStep; return;
    case GameInput::ViewRight: cameraAngleY -= cameraStep; return;
    case GameInput::ViewHome:
        cameraAngleX = 0;
        cameraAngleY = 0;
        return;
    default: break;
    }
    if (paused)
        return;
    // The key is matched against each person's own pair, so no player number is needed. Inputs
    // that are nobody's key, such as Pause, fall through unused.
    for (Player& player : players) {
        Snake* s = player.snake();
        if (!s || player.computer || player.out())
            continue;
        if (what == player.turnLeftKey)
            s->turnLeft();
        else if (what == player.turnRightKey)
            s->turnRight();
    }
}

// Gives a single item a full budget of its own, unlike the placements that share one among many.
bool GameLevel::placeItem(Item& item)
{
    int draws = placementDraws;
    return placeWithin(item, draws);
}

// Draws random places until one is free, taking each try from the caller's budget. On failure it
// returns false with the item back where it was.
bool GameLevel::placeWithin(Item& item, int& draws)
{
    if (!loader || !loader->levelFloor || !loader->levelGroup)
        return false;
    const float W = float(loader->levelFloor->Width);
    const float H = float(loader->levelFloor->Heigth);
    if (draws <= 0)
        return false;
    const float oldX = item.x, oldY = item.y, oldZ = item.z;
    // Gathered once per item, because the obstacles stay put while only this item's place is
    // tried.
    const PlacementObstacles obstacles(*loader->levelGroup, item);
    // The whole item lies on the floor: its centre keeps its size from the
    // edges (on a floor narrower than the item, the centre line).
    const float spanX = std::max(0.0f, W - 2 * item.size);
    // On a floor 20 deep an item of size 0.5 has a span of 19, so z lies between 9.5 and -9.5.
    const float spanZ = std::max(0.0f, H - 2 * item.size);
    while (draws > 0) {
        --draws;
        // z is drawn before x; swapping the two would give other places from the same random
        // sequence.
        item.z = spanZ * 0.5f - randomFraction(random) * spanZ;
        item.x = spanX * 0.5f - randomFraction(random) * spanX;
        item.y = 0;
        if (!obstacles.inTheWay(item.x, item.z))
            return true;
    }
    item.x = oldX;
    item.y = oldY;
    item.z = oldZ;
    return false;
}

void GameLevel::placeNormalItems(CSGGroup& group)
{
    // Shared by all the items of the walk; those reached after it is spent keep their old places.
    int draws = placementDraws;
    walkScene(group, [this, &draws](CSGNode& node) {
        if (node.GetNodeType() == ITEM_NORMAL)
            if (auto* item = dynamic_cast<Item*>(&node))
                placeWithin(*item, draws);
        return WalkNext::Continue;
    });
}

void GameLevel::playSound(GameSound effect) const
{
    if (sound)
        sound(effect);
}

void GameLevel::eatItem(Item& item, Player& player)
{
    // An item of a kind without an effect does nothing and makes no sound. The item is not hidden
    // here; runSpecialItem does that for its own kind.
    if (const ItemEffect* effect = ItemEffects::find(item.ItemTypeID)) {
        effect->apply(*this, player, item);
        playSound(effect->sound);
    }
}

// Asks about heads as well as bodies, so that a special item does not appear under a snake of any
// player still in play.
bool GameLevel::anySnakeOn(const Item& item) const
{
    for (const Player& player : players)
        if (const Snake* s = player.snake();
            s && !player.out() && (itemHitsBody(*s, item) || headTouchesItem(*s, item)))
            return true;
    return false;
}

// Settles who eats an item that several heads touch at once: the nearest head wins. It expects
// that the player's own head touches the item.
bool GameLevel::claims(const Player& player, const Item& item) const
{
    const Point2 centre = itemCircle(item).centre;
    const float mine = distance(player.snake()->headCircles[0].centre, centre);
    for (const Player& other : players) {
        if (&other == &player || other.out() || !other.snake() || !headTouchesItem(*other.snake(), item))
            continue;
        const float theirs = distance(other.snake()->headCircles[0].centre, centre);
        // At equal distance the earlier player wins. All the players lie in one vector, so
        // comparing addresses compares their order, and exactly one claim holds.
        if (theirs < mine || (theirs == mine && &other < &player))
            return false;
    }
    return true;
}

// Runs for each living player whose walk reaches the item, and keeps the item's timers as well as
// its contact.
void GameLevel::runSpecialItem(Item& item, Player& player)
{
    const float t = now();
    const Snake& s = *player.snake();
    if (!item.visible) {
        if (t > item.hiddenAt + item.RespawnTime) {
            // A snake on the spot starts the whole wait again: with a RespawnTime of 10, blocked
            // at 30, the next try comes after 40.
            if (anySnakeOn(item))
                item.hiddenAt = t;
            else
                item.Show(t);
        }
    } else if (headTouchesItem(s, item) && claims(player, item)) {
        // Being eaten is tested before running out of time, so a touch in the last moment still
        // counts.
        eatItem(item, player);
        item.Hide(t);
    } else if (t > item.shownAt + item.TTLBeforePicked) {
        // Left uneaten for its time, the item goes: shown at 12 with a TTL of 5, it hides once the
        // clock passes 17.
        item.Hide(t);
    }
}

// Returns true when the walk was stopped by something deadly to this player. Eating happens along
// the way, so what comes after a deadly contact in the tree is not eaten in this step.
bool GameLevel::detectContacts(CSGGroup& group, Player& player)
{
    const Snake* s = player.snake();
    if (!s)
        return false;
    return walkScene(group, [this, &player, s](CSGNode& node) {
        const int code = node.GetNodeType();
        if (code == WALL) {
            if (auto* wall = dynamic_cast<const Wall*>(&node); wall && headHitsWall(*s, *wall))
                return WalkNext::Stop;
        } else if (code == NODE_SNAKE) {
            if (auto* holder = dynamic_cast<const SnakeNode*>(&node)) {
                // A snake's own head always lies within its own body, so its own node gets the
                // separate self test.
                if (holder == player.snakeNode) {
                    // A snake that has left the floor is still in the tree; onFloor keeps the
                    // others from crashing into it.
                    if (holder->snake.hitsItself())
                        return WalkNext::Stop;
                } else if (holder->onFloor &&
                           (holder->snake.bodyMeets(s->headCircles, 0) || s->headMeetsHead(holder->snake))) {
                    return WalkNext::Stop;
                }
            }
        } else if (code == ITEM_NORMAL) {
            if (auto* item = dynamic_cast<Item*>(&node); item && headTouchesItem(*s, *item) && claims(player, *item)) {
                eatItem(*item, player);
                // The rest of this item's group is passed over for this player until the next
                // step; the walk goes on outside it.
                return WalkNext::LeaveGroup;
            }
        } else if (ItemKinds::isSpecial(code)) {
            // Called without testing for a touch first, since the item's appearing and running out
            // depend on this call.
            if (auto* item = dynamic_cast<Item*>(&node))
                runSpecialItem(*item, player);
        }
        return WalkNext::Continue;
    });
}

bool GameLevel::headHitsWall(const Snake& snake, const Wall& wall)
{
    // The shape is built from the wall node itself, not taken from the list the computer snakes
    // see.
    return headMeets(snake.headCircles, wallShape(wall));
}

bool GameLevel::headTouchesItem(const Snake& snake, const Item& item)
{
    return headMeets(snake.headCircles, itemCircle(item));
}

bool GameLevel::itemHitsBody(const Snake& snake, const Item& item)
{
    return bodyUnder(snake, item);
}

bool GameLevel::itemHitsStraight(const Item& item, const StraightSegment& piece)
{
    // A straight piece is tested by its cross shape and a curve by a single circle, which is why
    // bodyUnder has to tell them apart.
    return circleHitsCross(itemCircle(item), piece.contactShape());
}

bool GameLevel::itemHitsCurve(const Item& item, const CurveSegment& piece)
{
    return circlesOverlap(itemCircle(item), piece.contactCircle());
}
