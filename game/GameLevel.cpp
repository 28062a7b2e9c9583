#include "GameLevel.h"

#include "BestScores.h"
#include "Camera.h"
#include "CurveSegment.h"
#include "DataPaths.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelLoader.h"
#include "RandomGenerator.h"
#include "Snake.h"
#include "SnakeNode.h"
#include "SphereMap.h"
#include "StraightSegment.h"
#include "TextureLoader.h"
#include "TexturesNode.h"
#include "Wall.h"
#include "XmlDocument.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

constexpr int placementAttempts = 10000;
constexpr GLint levelMinFilter = GL_LINEAR_MIPMAP_NEAREST;

int processMilliseconds()
{
    static const auto start = std::chrono::steady_clock::now();
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

float randomFraction()
{
    return float(RandomGenerator::process().next()) / float(RandomGenerator::maxValue);
}

Circle itemCircle(const Item& item)
{
    return Circle{{item.x, item.z}, item.size};
}

CrossShape wallShape(const Wall& wall)
{
    Vec3 c{wall.x, 0, wall.z};
    Vec3 d = forwardOf(wall.OrientationAngle);
    Vec3 n = leftOf(wall.OrientationAngle);
    Vec3 l1 = c + d * (wall.Depth / 2), l2 = c - d * (wall.Depth / 2);
    Vec3 x1 = c + n * (wall.Width / 2), x2 = c - n * (wall.Width / 2);
    return CrossShape{{l1.x, l1.z}, {l2.x, l2.z}, wall.Width / 2, {x1.x, x1.z}, {x2.x, x2.z}, wall.Depth / 2};
}

bool isItemType(int type)
{
    return type >= ITEM_NORMAL && type <= ITEM_DECREASE_SPEED;
}

bool isSpecialItemType(int type)
{
    return type >= ITEM_LIFE_EXTRA && type <= ITEM_DECREASE_SPEED;
}

bool headTouches(const Snake& snake, const Item& item)
{
    Circle c = itemCircle(item);
    if (!circlesOverlap(snake.headCircles[0], c))
        return false;
    return circlesOverlap(snake.headCircles[1], c) || circlesOverlap(snake.headCircles[2], c);
}

bool bodyUnder(const Snake& snake, const Item& item)
{
    for (const auto& piece : snake.segments) {
        bool hit = piece->isCurve() ? GameLevel::itemHitsCurve(item, static_cast<const CurveSegment&>(*piece))
                                    : GameLevel::itemHitsStraight(item, static_cast<const StraightSegment&>(*piece));
        if (hit)
            return true;
    }
    return false;
}

} // namespace

GameLevel::GameLevel(bool withGraphics)
    : clock(processMilliseconds), graphics(withGraphics)
{
}

GameLevel::~GameLevel() = default;

Snake* GameLevel::snake() const
{
    return snakeNode ? &snakeNode->snake : nullptr;
}

float GameLevel::now() const
{
    return float(clock()) * 0.001f;
}

bool GameLevel::failLoad(const std::string& path)
{
    std::printf("Il file della scena '%s' non e' stato trovato, l'applicazione verra' chiusa", path.c_str());
    std::fflush(stdout);
    loader.reset();
    snakeNode = nullptr;
    started = false;
    return false;
}

bool GameLevel::loadLevel(const std::string& path)
{
    if (loader)
        unloadLevel();
    loader = std::make_unique<LevelLoader>();
    XmlDocument document;
    document.skippedOutput = skippedText;
    if (!loader->Load(resolveDataPath(path), document))
        return failLoad(path);
    if (!loader->gameSettings || !loader->textures || !loader->levelGroup || !loader->levelFloor)
        return failLoad(path);

    std::vector<std::string>& list = loader->textures->textures;
    std::size_t count = list.size();
    if (count > std::size_t(maxTextures)) {
        if (warnings)
            std::fprintf(warnings, "Warning: the level lists %zu textures; only the first %d are loaded\n", count,
                         maxTextures);
        count = maxTextures;
    }
    textureCount = unsigned(count);
    if (graphics)
        for (unsigned i = 1; i <= textureCount; ++i)
            loadTexture(textures[i], list[i - 1], textures[0], levelMinFilter);
    list.clear();
    if (graphics)
        loadSphereMap(sphereMapTexture, textures[0], levelMinFilter);

    levelName = std::filesystem::path(path).filename().string();
    prepareLevelNodes(loader->root);

    const GameSettingsNode& settings = *loader->gameSettings;
    SnakeStart start = snakeStart(true);
    auto node = std::make_unique<SnakeNode>(start.x, start.y, start.z, start.heading, settings.SnakeTurningAngle,
                                            start.length, start.velocity);
    snakeNode = node.get();
    loader->levelGroup->AddChild(std::move(node));
    const Snake& s = snakeNode->snake;
    minLength = s.headLength() + s.tailLength() + 2 * std::numbers::pi_v<float> * s.radius;

    // A hostile count would make loading run for ever (each placement tests every
    // item placed before it); no floor holds more than this many items anyway.
    int normalItems = settings.NormalItemsNumber;
    if (normalItems > maxNormalItems) {
        if (warnings)
            std::fprintf(warnings, "Warning: NormalItemsNumber %d is too large; using %d\n", normalItems,
                         maxNormalItems);
        normalItems = maxNormalItems;
    }
    for (int i = 0; i < normalItems; ++i) {
        auto item = std::make_unique<Item>(0.0f, 0.0f, 0.0f, ITEM_NORMAL, true);
        placeItem(*item);
        Item& placed = *item;
        loader->levelGroup->AddChild(std::move(item));
        giveItemLists(placed);
    }
    started = false;
    return true;
}

void GameLevel::unloadLevel()
{
    if (loader) {
        loader->Clear();
        loader.reset();
    }
    snakeNode = nullptr;
    if (graphics)
        releaseTextures(textures, int(textureCount) + 1);
}

GameLevel::SnakeStart GameLevel::snakeStart(bool warn) const
{
    const GameSettingsNode& s = *loader->gameSettings;
    SnakeStart start{s.SnakeInitialPosX, s.SnakeInitialPosY, s.SnakeInitialPosZ,
                     s.SnakeInitialOrientationAngle, s.SnakeInitialLength, s.SnakeInitialVelocity};
    // The end of a turn divides by the speed, and a body needs room between head and tail.
    const float r = Snake::tubeRadius;
    const float shortest = 4 * r + 3 * r + 2 * std::numbers::pi_v<float> * r;
    if (!(start.velocity > 0)) {
        if (warn && warnings)
            std::fprintf(warnings, "Warning: SnakeInitialVelocity %f is not above 0; using 1\n",
                         double(start.velocity));
        start.velocity = 1;
    }
    if (!(start.length > 4 * r + 3 * r)) {
        if (warn && warnings)
            std::fprintf(warnings, "Warning: SnakeInitialLength %f leaves no room for the body; using %f\n",
                         double(start.length), double(shortest));
        start.length = shortest;
    }
    return start;
}

void GameLevel::resetSnake()
{
    if (!snakeNode || !loader)
        return;
    SnakeStart start = snakeStart(false);
    snakeNode->snake.reset({start.x, start.y, start.z}, start.heading, start.length, start.velocity);
}

void GameLevel::giveItemLists(Item& item)
{
    item.sphereMapTexture = sphereMapTexture;
    if (!graphics)
        return;
    if (glIsList(itemSphereList) && glIsList(itemCubeList)) {
        item.sphereList = itemSphereList;
        item.cubeList = itemCubeList;
        item.listsPending = false;
    } else {
        item.Prepare();
        itemSphereList = item.sphereList;
        itemCubeList = item.cubeList;
    }
}

void GameLevel::prepareLevelNodes(CSGGroup& group)
{
    for (auto& child : group.children) {
        if (!child)
            continue;
        int type = child->GetNodeType();
        if (type == NODE_GROUP) {
            prepareLevelNodes(static_cast<CSGGroup&>(*child));
        } else if (type == LEVEL_FLOOR || type == WALL) {
            TexturedSurface* surface = type == LEVEL_FLOOR
                ? static_cast<TexturedSurface*>(static_cast<LevelFloor*>(child.get()))
                : static_cast<TexturedSurface*>(static_cast<Wall*>(child.get()));
            if (surface->IsTexturePending()) {
                int id = surface->GetTextureID();
                // Ids beyond the loaded list draw with the fallback slot.
                if (id < 0 || unsigned(id) > textureCount)
                    id = 0;
                surface->SetTextureName(textures[id]);
                child->Prepare();
            }
        } else if (isSpecialItemType(type)) {
            Item& item = static_cast<Item&>(*child);
            item.Hide(-(randomFraction() * item.RespawnTime * 0.5f));
            if (item.listsPending)
                giveItemLists(item);
        }
    }
}

void GameLevel::newGame()
{
    if (!loader)
        return;
    if (snakeNode)
        resetSnake();
    placeNormalItems(*loader->levelGroup);
    score = 0;
    lives = 5;
    noGrowthTime = 0;
    levelBest = -1;
    newBest = false;
    paused = true;
    message = messageStart;
    started = true;
}

void GameLevel::update(int elapsedMs)
{
    if (paused)
        return;
    if (lives < 0) {
        started = false;
        if (showMenu)
            showMenu();
        return;
    }
    if (!loader || !snakeNode)
        return;
    if (collidedLastUpdate) {
        resetSnake();
        collidedLastUpdate = false;
    }
    Snake& s = snakeNode->snake;
    s.update(elapsedMs);
    s.wrap(float(loader->levelFloor->Width), float(loader->levelFloor->Heigth));
    collidedLastUpdate = detectContacts(*loader->levelGroup);
    if (collidedLastUpdate) {
        lives -= 1;
        paused = true;
        message = lives < 0 ? messageGameOver : messageLifeLost;
        playSound(lives < 0 ? GameSound::GameOver : GameSound::LifeLost);
        if (lives < 0)
            recordGameOver();
    }
}

void GameLevel::recordGameOver()
{
    if (!bestScores)
        return;
    BestScores::Result result = bestScores->record(levelName, score);
    newBest = result.newBest;
    levelBest = std::max(result.previous, score);
    if (newBest && !result.saved && warnings)
        std::fprintf(warnings, "Warning: the best score could not be saved in %s\n",
                     bestScores->file().string().c_str());
}

void GameLevel::countDownNoGrowth(int nowMs)
{
    noGrowthTime -= float(nowMs - lastRenderTime) * 0.001f;
    if (noGrowthTime < 0)
        noGrowthTime = 0;
    lastRenderTime = nowMs;
}

void GameLevel::render()
{
    int nowMs = clock();
    countDownNoGrowth(nowMs);
    if (graphics && loader)
        loader->root.Render(float(nowMs) * 0.001f);
}

void GameLevel::onKey(unsigned char key)
{
    switch (key) {
    case ' ': paused = false; break;
    case 'w': case 'W': cameraAngleX = tiltedBy(cameraAngleX, cameraStep); break;
    case 's': case 'S': cameraAngleX = tiltedBy(cameraAngleX, -cameraStep); break;
    case 'a': case 'A': cameraAngleY += cameraStep; break;
    case 'd': case 'D': cameraAngleY -= cameraStep; break;
    default: break;
    }
}

void GameLevel::onSpecialKey(int key)
{
    if (key == KEY_HOME) {
        cameraAngleX = 0;
        cameraAngleY = 0;
        return;
    }
    if (paused || !snakeNode)
        return;
    if (key == KEY_LEFT)
        snakeNode->snake.turnLeft();
    else if (key == KEY_RIGHT)
        snakeNode->snake.turnRight();
}

void GameLevel::placeItem(Item& item)
{
    if (!loader || !loader->levelFloor || !loader->levelGroup)
        return;
    const float W = float(loader->levelFloor->Width);
    const float H = float(loader->levelFloor->Heigth);
    const float oldX = item.x, oldY = item.y, oldZ = item.z;
    for (int attempt = 0; attempt < placementAttempts; ++attempt) {
        item.z = H * 0.5f - randomFraction() * H;
        item.x = W * 0.5f - randomFraction() * W;
        item.y = 0;
        if (!overlapsLevel(*loader->levelGroup, item))
            return;
    }
    item.x = oldX;
    item.y = oldY;
    item.z = oldZ;
}

void GameLevel::placeNormalItems(CSGGroup& group)
{
    for (auto& child : group.children) {
        if (!child)
            continue;
        int type = child->GetNodeType();
        if (type == NODE_GROUP)
            placeNormalItems(static_cast<CSGGroup&>(*child));
        else if (type == ITEM_NORMAL)
            placeItem(static_cast<Item&>(*child));
    }
}

void GameLevel::playSound(GameSound effect) const
{
    if (sound)
        sound(effect);
}

void GameLevel::eatItem(Item& item)
{
    Snake& s = snakeNode->snake;
    switch (item.ItemTypeID) {
    case ITEM_NORMAL:
        if (noGrowthTime == 0)
            s.length += 0.5f;
        score += 10;
        placeItem(item);
        playSound(GameSound::Eat);
        break;
    case ITEM_LIFE_EXTRA:
        lives += 1;
        playSound(GameSound::ExtraLife);
        break;
    case ITEM_NO_GROWTH:
        noGrowthTime = item.Amount;
        playSound(GameSound::NoGrowth);
        break;
    case ITEM_DECREASE_LENGTH:
        s.length -= item.Amount;
        if (s.length < minLength)
            s.length = minLength;
        playSound(GameSound::Shorten);
        break;
    case ITEM_INCREASE_SPEED:
        s.velocity += item.Amount;
        if (s.velocity > 7)
            s.velocity = 7;
        playSound(GameSound::SpeedUp);
        break;
    case ITEM_DECREASE_SPEED:
        s.velocity -= item.Amount;
        if (s.velocity < 1)
            s.velocity = 1;
        playSound(GameSound::SlowDown);
        break;
    default:
        break;
    }
}

void GameLevel::runSpecialItem(Item& item)
{
    const float t = now();
    if (!item.visible) {
        if (t > item.hiddenAt + item.RespawnTime) {
            if (itemHitsBody(item) || headTouchesItem(item))
                item.hiddenAt = t;
            else
                item.Show(t);
        }
    } else if (headTouchesItem(item)) {
        eatItem(item);
        item.Hide(t);
    } else if (t > item.shownAt + item.TTLBeforePicked) {
        item.Hide(t);
    }
}

bool GameLevel::detectContacts(CSGGroup& group)
{
    for (auto& child : group.children) {
        if (!child)
            continue;
        int type = child->GetNodeType();
        if (type == WALL) {
            if (headHitsWall(static_cast<const Wall&>(*child)))
                return true;
        } else if (type == NODE_SNAKE) {
            if (static_cast<const SnakeNode&>(*child).snake.hitsItself())
                return true;
        } else if (type == NODE_GROUP) {
            if (detectContacts(static_cast<CSGGroup&>(*child)))
                return true;
        } else if (type == ITEM_NORMAL) {
            Item& item = static_cast<Item&>(*child);
            if (headTouchesItem(item)) {
                eatItem(item);
                return false;
            }
        } else if (isSpecialItemType(type) && snakeNode) {
            runSpecialItem(static_cast<Item&>(*child));
        }
    }
    return false;
}

bool GameLevel::overlapsLevel(CSGGroup& group, const Item& item) const
{
    for (auto& child : group.children) {
        if (!child)
            continue;
        int type = child->GetNodeType();
        if (type == WALL) {
            if (itemHitsWall(item, static_cast<const Wall&>(*child)))
                return true;
        } else if (isItemType(type)) {
            if (child.get() != &item && itemsOverlap(item, static_cast<const Item&>(*child)))
                return true;
        } else if (type == NODE_SNAKE) {
            const Snake& s = static_cast<const SnakeNode&>(*child).snake;
            if (headTouches(s, item) || bodyUnder(s, item))
                return true;
        } else if (type == NODE_GROUP) {
            if (overlapsLevel(static_cast<CSGGroup&>(*child), item))
                return true;
        }
    }
    return false;
}

bool GameLevel::headHitsWall(const Wall& wall) const
{
    const Snake* s = snake();
    if (!s)
        return false;
    CrossShape shape = wallShape(wall);
    if (!circleHitsCross(s->headCircles[0], shape))
        return false;
    return circleHitsCross(s->headCircles[1], shape) || circleHitsCross(s->headCircles[2], shape);
}

bool GameLevel::headTouchesItem(const Item& item) const
{
    const Snake* s = snake();
    return s && headTouches(*s, item);
}

bool GameLevel::itemHitsBody(const Item& item) const
{
    const Snake* s = snake();
    return s && bodyUnder(*s, item);
}

bool GameLevel::itemHitsWall(const Item& item, const Wall& wall)
{
    return circleHitsCross(itemCircle(item), wallShape(wall));
}

bool GameLevel::itemsOverlap(const Item& a, const Item& b)
{
    return circlesOverlap(itemCircle(a), itemCircle(b));
}

bool GameLevel::itemHitsStraight(const Item& item, const StraightSegment& piece)
{
    return circleHitsCross(itemCircle(item), piece.contactShape());
}

bool GameLevel::itemHitsCurve(const Item& item, const CurveSegment& piece)
{
    return circlesOverlap(itemCircle(item), piece.contactCircle());
}
