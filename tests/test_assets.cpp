// The shipped art and levels as the programs meet them: the font sheet read
// upright through the image library, sky faces that meet at their edges,
// textures that tile, and levels that can be played from their start.
#include "BitmapFont.h"
#include "CSGGroup.h"
#include "Contact.h"
#include "GameLevel.h"
#include "GameSettingsNode.h"
#include "GlContext.h"
#include "ImageFile.h"
#include "ImageLibrary.h"
#include "Item.h"
#include "ItemKinds.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelLoader.h"
#include "PlacementObstacles.h"
#include "TextureLoader.h"
#include "Wall.h"

#include <IL/il.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path sourceDir = COILRUN_SOURCE_DIR;

// An image file's pixels as RGB bytes, top row first, whatever the file stores.
struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

Pixels loadPixels(const fs::path& file)
{
    initImageDecoding();
    Pixels out;
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    if (loadImageFile(file.string()) && ilConvertImage(IL_RGB, IL_UNSIGNED_BYTE)) {
        out.width = ilGetInteger(IL_IMAGE_WIDTH);
        out.height = ilGetInteger(IL_IMAGE_HEIGHT);
        const unsigned char* data = ilGetData();
        out.rgb.assign(data, data + static_cast<std::size_t>(out.width) * out.height * 3);
        if (ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT)
            for (int y = 0; y < out.height / 2; ++y)
                std::swap_ranges(out.rgb.begin() + y * out.width * 3, out.rgb.begin() + (y + 1) * out.width * 3,
                                 out.rgb.begin() + (out.height - 1 - y) * out.width * 3);
    }
    ilDeleteImages(1, &image);
    return out;
}

// Mean difference per channel between two lines of pixels, each given by its
// first pixel and the step between pixels.
double lineDifference(const Pixels& a, int ax, int ay, int adx, int ady, const Pixels& b, int bx, int by, int bdx,
                      int bdy, int count)
{
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned char* p = a.at(ax + i * adx, ay + i * ady);
        const unsigned char* q = b.at(bx + i * bdx, by + i * bdy);
        for (int c = 0; c < 3; ++c)
            sum += std::abs(int(p[c]) - int(q[c]));
    }
    return sum / (count * 3.0);
}

std::vector<fs::path> filesUnder(const fs::path& dir, const std::string& extension = {})
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool powerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

// --- The font sheet ---

class FontSheetTest : public GlTest {
protected:
    BitmapFont font;

    void SetUp() override
    {
        GlTest::SetUp();
        ASSERT_TRUE(initImageLibrary());
        std::string sheet = (sourceDir / "data/Fonts/hudchars.tga").string();
        GLuint texture = loadImageTexture(sheet, GL_NEAREST);
        ASSERT_NE(texture, 0u);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        ASSERT_TRUE(font.build(texture, 16));
        glColor3f(1, 1, 1);
    }
    void TearDown() override { font.release(); }

    // The number of lit pixels in each row of the glyph drawn at (0, 0), top row first.
    std::vector<int> litRows(const char* text)
    {
        clear();
        glPrint(font, kSize, kSize, 0, 0, "%s", text);
        std::vector<int> rows;
        for (int y = 15; y >= 0; --y) {
            int lit = 0;
            for (int x = 0; x < 16; ++x)
                lit += pixel(x, y)[0] > 0.5f ? 1 : 0;
            rows.push_back(lit);
        }
        return rows;
    }
};

int firstLit(const std::vector<int>& rows)
{
    return int(std::find_if(rows.begin(), rows.end(), [](int n) { return n > 0; }) - rows.begin());
}

int lastLit(const std::vector<int>& rows)
{
    return int(rows.size()) - 1 - int(std::find_if(rows.rbegin(), rows.rend(), [](int n) { return n > 0; }) - rows.rbegin());
}

TEST_F(FontSheetTest, GlyphsStandUprightInTheCellsOfTheirCodes)
{
    // T has its bar on top, L its foot at the bottom; flipped rows or a wrong cell show otherwise.
    std::vector<int> t = litRows("T");
    ASSERT_LT(firstLit(t), 16);
    EXPECT_GT(t[firstLit(t)], 2 * t[lastLit(t)]);
    std::vector<int> l = litRows("L");
    ASSERT_LT(firstLit(l), 16);
    EXPECT_GT(l[lastLit(l)], 2 * l[firstLit(l)]);
    // A full stop sits low, a quote mark high, and g hangs below the line that T stands on.
    EXPECT_GE(firstLit(litRows(".")), 8);
    EXPECT_LE(lastLit(litRows("'")), 7);
    EXPECT_GT(lastLit(litRows("g")), lastLit(t));
    // Latin-1 letters are there; control codes draw nothing.
    EXPECT_LT(firstLit(litRows("\xe9")), 16);
    EXPECT_EQ(firstLit(litRows("\x01")), 16);
    EXPECT_EQ(firstLit(litRows("\x7f")), 16);
}

// --- Sky boxes ---

TEST(SkyBoxes, FacesMeetAtTheirEdges)
{
    const char* const skies[] = {"CubeMaps/Special/default.png", "CubeMaps/Sunset/sunset.jpg", "CubeMaps/Night/night.jpg"};
    const char* const suffixes[6] = {"_negx", "_posx", "_negy", "_posy", "_negz", "_posz"};
    enum { negx, posx, negy, posy, negz, posz };
    for (const char* sky : skies) {
        SCOPED_TRACE(sky);
        std::string base = (sourceDir / "data" / sky).string();
        std::size_t dot = base.rfind('.');
        Pixels faces[6];
        for (int f = 0; f < 6; ++f) {
            faces[f] = loadPixels(base.substr(0, dot) + suffixes[f] + base.substr(dot));
            ASSERT_GT(faces[f].width, 0) << suffixes[f];
            ASSERT_EQ(faces[f].width, faces[f].height);
            ASSERT_EQ(faces[f].width, faces[0].width);
        }
        const int n = faces[0].width, last = n - 1;
        // The four sides in turn around the horizon, and the top and bottom above
        // and below +z, as the cube-map faces of GL lie with their top row first.
        EXPECT_LT(lineDifference(faces[posz], last, 0, 0, 1, faces[posx], 0, 0, 0, 1, n), 10);
        EXPECT_LT(lineDifference(faces[posx], last, 0, 0, 1, faces[negz], 0, 0, 0, 1, n), 10);
        EXPECT_LT(lineDifference(faces[negz], last, 0, 0, 1, faces[negx], 0, 0, 0, 1, n), 10);
        EXPECT_LT(lineDifference(faces[negx], last, 0, 0, 1, faces[posz], 0, 0, 0, 1, n), 10);
        EXPECT_LT(lineDifference(faces[posy], 0, last, 1, 0, faces[posz], 0, 0, 1, 0, n), 10);
        EXPECT_LT(lineDifference(faces[negy], 0, 0, 1, 0, faces[posz], 0, last, 1, 0, n), 10);
    }
}

// --- Textures ---

TEST(SurfaceTextures, TileWithoutSeamsAtPowerOfTwoSizes)
{
    std::vector<fs::path> files = filesUnder(sourceDir / "data/Textures", ".jpg");
    files.push_back(sourceDir / "data/snake_skin/skin_1.jpg");
    ASSERT_GE(files.size(), 7u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        Pixels p = loadPixels(file);
        ASSERT_GT(p.width, 0);
        EXPECT_TRUE(powerOfTwo(p.width) && powerOfTwo(p.height));
        // The seam where the last column meets the first is no rougher than the
        // roughest step between neighbouring columns inside the image (and the same for rows).
        double columns = 0, rows = 0;
        for (int x = 0; x + 1 < p.width; ++x)
            columns = std::max(columns, lineDifference(p, x, 0, 0, 1, p, x + 1, 0, 0, 1, p.height));
        for (int y = 0; y + 1 < p.height; ++y)
            rows = std::max(rows, lineDifference(p, 0, y, 1, 0, p, 0, y + 1, 1, 0, p.width));
        EXPECT_LE(lineDifference(p, p.width - 1, 0, 0, 1, p, 0, 0, 0, 1, p.height), columns + 4);
        EXPECT_LE(lineDifference(p, 0, p.height - 1, 1, 0, p, 0, 0, 1, 0, p.width), rows + 4);
    }
}

// --- Levels ---

std::vector<fs::path> levelFiles()
{
    return filesUnder(sourceDir / "Levels", ".xml");
}

// Walls and items of the level group, searched through its plain groups; any
// node that moves what follows it is reported, since the game tests walls and
// items where their own fields put them, not where a transformation draws them.
void collect(const CSGGroup& group, std::vector<const Wall*>& walls, std::vector<const Item*>& items)
{
    for (const auto& child : group.children) {
        int type = child->GetNodeType();
        if (type == NODE_GROUP)
            collect(static_cast<const CSGGroup&>(*child), walls, items);
        else if (type == WALL)
            walls.push_back(static_cast<const Wall*>(child.get()));
        else if (ItemKinds::isItem(type))
            items.push_back(static_cast<const Item*>(child.get()));
        else if (type != LEVEL_FLOOR && type != NODE_SNAKE)
            ADD_FAILURE() << "a node of type " << type << " in the level group moves or lights what follows it";
    }
}

class ShippedLevels : public ::testing::Test {
protected:
    std::FILE* warnings = std::tmpfile();
    GameLevel game{false};

    void SetUp() override
    {
        ASSERT_NE(warnings, nullptr);
        game.warnings = warnings;
        game.skippedText = nullptr;
    }
    void TearDown() override { std::fclose(warnings); }

    long warningBytes() const { return std::ftell(warnings); }
};

TEST_F(ShippedLevels, GroundIsThereAndEveryLevelHasItsFourParts)
{
    std::vector<fs::path> files = levelFiles();
    EXPECT_GE(files.size(), 6u);
    EXPECT_TRUE(fs::is_regular_file(sourceDir / "Levels/ground.xml"));
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        ASSERT_TRUE(game.loadLevel(file.string()));
        EXPECT_TRUE(game.loader->gameSettings && game.loader->textures && game.loader->levelGroup &&
                    game.loader->levelFloor);
        EXPECT_EQ(warningBytes(), 0);
    }
}

TEST_F(ShippedLevels, SpecialItemsLieOnTheFloorClearOfWallsAndOfEachOther)
{
    for (const fs::path& file : levelFiles()) {
        SCOPED_TRACE(file.string());
        ASSERT_TRUE(game.loadLevel(file.string()));
        std::vector<const Wall*> walls;
        std::vector<const Item*> items;
        collect(*game.loader->levelGroup, walls, items);
        const float halfWidth = game.loader->levelFloor->Width / 2.0f;
        const float halfDepth = game.loader->levelFloor->Heigth / 2.0f;
        for (const Item* item : items) {
            if (item->ItemTypeID == ITEM_NORMAL)
                continue;
            SCOPED_TRACE("item at " + std::to_string(item->x) + ", " + std::to_string(item->z));
            EXPECT_LE(std::abs(item->x) + item->size, halfWidth);
            EXPECT_LE(std::abs(item->z) + item->size, halfDepth);
            for (const Wall* wall : walls) {
                EXPECT_FALSE(circleHitsCross(itemCircle(*item), wallShape(*wall)));
            }
            for (const Item* other : items) {
                if (other != item) {
                    EXPECT_FALSE(circlesOverlap(itemCircle(*item), itemCircle(*other)));
                }
            }
        }
    }
}

TEST_F(ShippedLevels, NormalItemsFindFreePlaces)
{
    for (const fs::path& file : levelFiles()) {
        SCOPED_TRACE(file.string());
        ASSERT_TRUE(game.loadLevel(file.string()));
        game.newGame();
        std::vector<const Wall*> walls;
        std::vector<const Item*> items;
        collect(*game.loader->levelGroup, walls, items);
        int normal = 0;
        for (const Item* item : items)
            if (item->ItemTypeID == ITEM_NORMAL) {
                ++normal;
                EXPECT_FALSE(PlacementObstacles(*game.loader->levelGroup, *item).inTheWay(item->x, item->z));
            }
        EXPECT_EQ(normal, game.loader->gameSettings->NormalItemsNumber);
    }
}

TEST_F(ShippedLevels, TheSnakeRunsStraightFromItsStartForTenSecondsUnharmed)
{
    for (const fs::path& file : levelFiles()) {
        SCOPED_TRACE(file.string());
        ASSERT_TRUE(game.loadLevel(file.string()));
        game.newGame();
        game.input(GameInput::Start);
        for (int step = 0; step < 500 && !game.paused; ++step) {
            game.clockMs += 20;
            game.update(20);
        }
        EXPECT_FALSE(game.paused) << game.message;
        EXPECT_EQ(game.players.front().lives, 5);
    }
}

TEST_F(ShippedLevels, EveryPlaceForAnItemCanBeReachedFromTheStart)
{
    // Places are sampled on a grid over the floor; one is free when an item there
    // clears every wall, which also lets the snake's body (as wide as an item) pass.
    // The free places reached from the start, across the wrapping edges, must be all of them.
    const float step = 0.25f;
    for (const fs::path& file : levelFiles()) {
        SCOPED_TRACE(file.string());
        ASSERT_TRUE(game.loadLevel(file.string()));
        std::vector<const Wall*> walls;
        std::vector<const Item*> items;
        collect(*game.loader->levelGroup, walls, items);
        const LevelFloor& floor = *game.loader->levelFloor;
        const int columns = int(floor.Width / step), rows = int(floor.Heigth / step);
        auto place = [&](int column, int row) {
            Item probe;
            probe.x = -floor.Width / 2.0f + (column + 0.5f) * step;
            probe.z = -floor.Heigth / 2.0f + (row + 0.5f) * step;
            return probe;
        };
        std::vector<char> free(std::size_t(columns) * rows), reached(free.size());
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                Item probe = place(column, row);
                free[std::size_t(row) * columns + column] = std::none_of(
                    walls.begin(), walls.end(), [&](const Wall* wall) { return circleHitsCross(itemCircle(probe), wallShape(*wall)); });
            }
        const GameSettingsNode& start = *game.loader->gameSettings;
        int startColumn = int((start.SnakeInitialPosX + floor.Width / 2.0f) / step);
        int startRow = int((start.SnakeInitialPosZ + floor.Heigth / 2.0f) / step);
        ASSERT_TRUE(free[std::size_t(startRow) * columns + startColumn]);
        std::vector<std::pair<int, int>> todo{{startColumn, startRow}};
        reached[std::size_t(startRow) * columns + startColumn] = 1;
        while (!todo.empty()) {
            auto [column, row] = todo.back();
            todo.pop_back();
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx) {
                    int c = (column + dx + columns) % columns, r = (row + dz + rows) % rows;
                    std::size_t k = std::size_t(r) * columns + c;
                    if (free[k] && !reached[k]) {
                        reached[k] = 1;
                        todo.push_back({c, r});
                    }
                }
        }
        int unreachable = 0;
        for (std::size_t k = 0; k < free.size(); ++k)
            unreachable += free[k] && !reached[k];
        EXPECT_EQ(unreachable, 0);
    }
}

} // namespace
