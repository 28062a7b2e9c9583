// The scene file as a whole: the writer's exact bytes and the write-read-write round trip.
#include "CICubeMapNode.h"
#include "CSGAnimRotation.h"
#include "CSGAnimZPrecession.h"
#include "CSGLight.h"
#include "CSGRotation.h"
#include "CSGTransformation.h"
#include "CSGTranslation.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelLoader.h"
#include "LevelSizes.h"
#include "TestFiles.h"
#include "TexturesNode.h"
#include "Wall.h"
#include "XmlDocument.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The expected bytes for the writer and also the input for the reading tests, so regenerating this
// file changes what those tests read.
const std::string goldenPath = std::string(COILRUN_TEST_DATA) + "/golden/every_element.xml";

// A level holding every element kind, with values that exercise the number formatting.
void buildEveryElement(LevelLoader& loader)
{
    // The order of the AddChild calls is the order in the golden file, so moving a block changes
    // the expected bytes. Each node is filled in before std::move hands it to its parent; the
    // local pointer is not to be used after that.
    auto sky = std::make_unique<CICubeMapNode>();
    sky->TextureBaseName = "../data/CubeMaps/Special/default.png";
    loader.root.AddChild(std::move(sky));

    auto settings = std::make_unique<GameSettingsNode>();
    settings->NormalItemsNumber = 3;
    settings->SnakeInitialPosX = -2.5f;
    settings->SnakeInitialOrientationAngle = 180;
    settings->SnakeTurningAngle = 45;
    loader.root.AddChild(std::move(settings));

    auto textures = std::make_unique<TexturesNode>();
    textures->textures = {"../data/Textures/grass.png", "../data/Textures/brick wall.jpg"};
    loader.root.AddChild(std::move(textures));

    auto level = std::make_unique<LevelGroupNode>();
    level->saveLightState = false;
    auto floor = std::make_unique<LevelFloor>();
    floor->Width = 30;
    floor->Heigth = 24;
    floor->TextureID = 1;
    floor->TexScaleX = 0.5f;
    // More than a full turn, negative and with a fraction, and set through the setter, not by
    // writing a field.
    floor->SetTexRotationAngleDeg(-400.25f);
    level->AddChild(std::move(floor));

    auto wall = std::make_unique<Wall>(3, -2, 4, 1);
    wall->OrientationAngle = 90;
    wall->TextureID = 2;
    // Negative zero compares equal to zero, but it is written with its sign, so only a comparison
    // of text can tell whether the sign survives.
    wall->TexTX = -0.0f;
    wall->TexTY = 0.125f;
    level->AddChild(std::move(wall));
    level->AddChild(std::make_unique<Wall>(1e10f, 0.1f, 1, 1));
    // Covers the item kinds by counting, which relies on their numbers being consecutive between
    // these two. Position and amount come from the number, so the items differ: a type of 16 would
    // stand at X = -2 with an amount of 0.1.
    for (int type = ITEM_NORMAL; type <= ITEM_DECREASE_SPEED; ++type) {
        auto item = std::make_unique<Item>(type - 18.0f, 0, 2.75f, type, true);
        item->Amount = 0.1f * (type - 15);
        level->AddChild(std::move(item));
    }

    auto deco = std::make_unique<CSGGroup>();
    auto move = std::make_unique<CSGTranslation>();
    move->VX = 1.5f;
    move->VY = -2;
    deco->AddChild(std::move(move));
    auto turn = std::make_unique<CSGRotation>();
    turn->AxisY = 1;
    turn->AngleDeg = 30;
    deco->AddChild(std::move(turn));
    auto matrix = std::make_unique<CSGTransformation>();
    // Three entries are changed and the rest keep their defaults, so a mix-up of rows and columns
    // would show in the text.
    matrix->matrix[3] = 4;
    matrix->matrix[5] = 2;
    matrix->matrix[9] = -1;
    deco->AddChild(std::move(matrix));
    auto spin = std::make_unique<CSGAnimRotation>();
    spin->AxisY = 1;
    spin->AngularSpeedDPS = 90;
    spin->StartAngleDeg = 45;
    deco->AddChild(std::move(spin));
    deco->AddChild(std::make_unique<CSGAnimZPrecession>());
    auto light = std::make_unique<CSGLight>(0);
    light->position[1] = 5;
    light->position[3] = 1;
    deco->AddChild(std::move(light));
    deco->AddChild(std::make_unique<Wall>(0, 0, 0.5f, 0.5f));
    level->AddChild(std::move(deco));
    loader.root.AddChild(std::move(level));
}

std::string writeRoot(LevelLoader& loader)
{
    return captureWrite([&](std::FILE* f) { loader.root.Write(f); });
}

// Reads text into loader and writes the scene again.
std::string rewritten(std::string_view text, LevelLoader& loader)
{
    XmlDocument doc;
    doc.skippedOutput = nullptr;
    // A failed parse is recorded with its message but does not stop the helper: without a root
    // nothing is built, and the caller's comparison fails as well.
    EXPECT_EQ(doc.parse(text), 1) << doc.errorMessage << " at line " << doc.errorLine;
    if (doc.root)
        loader.Build(*doc.root);
    // The document ends with this function while the loader lives on in the caller, so the nodes
    // must not keep views into the parsed text.
    return writeRoot(loader);
}

TEST(SceneFile, WriterMatchesTheGoldenFile)
{
    LevelLoader loader;
    buildEveryElement(loader);
    std::string text = writeRoot(loader);
    // With the variable set, to whatever value, the golden file is overwritten first and the
    // comparison below then reads back the same text. Such a run approves the new bytes without
    // checking them, so the changed file has to be looked at by hand.
    if (std::getenv("COILRUN_UPDATE_GOLDEN"))
        writeFile(goldenPath, text);
    EXPECT_EQ(text, readFile(goldenPath));
}

TEST(SceneFile, WriteReadWriteIsByteIdentical)
{
    std::string golden = readFile(goldenPath);
    LevelLoader loader;
    EXPECT_EQ(rewritten(golden, loader), golden);
    // Fatal, because the checks below follow these pointers.
    ASSERT_TRUE(loader.gameSettings && loader.textures && loader.cubeMap && loader.levelGroup && loader.levelFloor);
    EXPECT_FALSE(loader.levelGroup->saveLightState);
    EXPECT_EQ(loader.textures->textures[1], "../data/Textures/brick wall.jpg");
}

// The element as text again, each attribute first with a decoy value that the
// later one must replace, the attributes in reverse order, and an attribute
// no node knows.
void writeShuffled(const XmlElement& e, std::string& out)
{
    // Writes the decoys first and the real values after them in reverse. An element with A="1"
    // B="2" becomes A="7" B="7" B="2" A="1" Unknown="5", so a reader that kept the first value, or
    // relied on the order, would end up with a wrong one.
    out += "<" + std::string(e.name);
    for (const XmlAttribute& a : e.attributes)
        out += " " + std::string(a.name) + "=\"7\"";
    for (auto a = e.attributes.end(); a != e.attributes.begin();) {
        // Stepping back comes before the read, since end() refers to no attribute.
        --a;
        // The line break and the spaces around the equals sign also try the reader's handling of
        // white space inside a tag.
        out += "\n " + std::string(a->name) + " = \"" + std::string(a->value) + "\"";
    }
    out += " Unknown=\"5\"";
    if (e.children.empty()) {
        out += "/>\n";
        return;
    }
    out += ">\n";
    for (const XmlElement& child : e.children)
        writeShuffled(child, out);
    out += "</" + std::string(e.name) + ">\n";
}

TEST(SceneFile, AttributesReadWhateverTheirOrderAndRepetition)
{
    std::string golden = readFile(goldenPath);
    XmlDocument goldenDoc;
    goldenDoc.skippedOutput = nullptr;
    ASSERT_EQ(goldenDoc.parse(golden), 1);
    std::string shuffled;
    writeShuffled(*goldenDoc.root, shuffled);
    LevelLoader loader;
    // Equal to the golden text because the writer uses its own attribute order and has no place
    // for the unknown attribute.
    EXPECT_EQ(rewritten(shuffled, loader), golden);
}

TEST(SceneFile, NumbersAreWrittenInFull)
{
    Wall wall(1e10f, -0.0f, 1, 1);
    std::string text = captureWrite([&](std::FILE* f) { wall.Write(f); });
    EXPECT_NE(text.find("CenterX = \"10000000000.000000\""), std::string::npos) << text;
    EXPECT_NE(text.find("CenterZ = \"-0.000000\""), std::string::npos) << text;

    // Every number reads as printf's "%f" would write it: exact ties round to
    // even, and the largest and smallest floats keep all their digits.
    const float values[] = {0.0078125f, 0.0234375f, -2.5e-7f, 3.4028235e38f, -1.17549435e-38f, 0.1f, 1234567.875f};
    // The first two values are exact ties at the sixth decimal: 0.0078125 goes down to 0.007812
    // and 0.0234375 up to 0.023438, both to an even digit. Rounding halves always up would get the
    // first one wrong.
    for (float value : values) {
        Wall probe(value, 0, 1, 1);
        // Large enough for the longest value here, which has 39 digits before the point and six
        // after it.
        char expected[128];
        std::snprintf(expected, sizeof expected, "CenterX = \"%f\"", double(value));
        text = captureWrite([&](std::FILE* f) { probe.Write(f); });
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
    }
}

TEST(SceneFile, CarriageReturnLineEndsReadTheSame)
{
    std::string golden = readFile(goldenPath);
    std::string crlf;
    for (char c : golden) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    LevelLoader loader;
    EXPECT_EQ(rewritten(crlf, loader), golden);
    // As an editor on another system writes it: a byte-order mark first, which is not written back.
    LevelLoader again;
    // The joined text is a temporary that lives until the end of this statement, long enough for
    // the string_view parameter of rewritten.
    EXPECT_EQ(rewritten("\xef\xbb\xbf" + crlf, again), golden);
}

// A level of the four special elements (five with the top) and then filler
// elements in the level group, each made by filler(i) and counting per elements.
std::string levelOfSize(std::size_t elements, std::size_t per, const std::function<std::string(std::size_t)>& filler)
{
    // The fixed part holds five elements, and elements must be at least that, or the unsigned
    // subtraction below would wrap around. Asked for 21 with per = 3, the loop adds five fillers,
    // which makes 20, and one Item fills the gap.
    std::string text = "<CSGGroup>\n<GameSettingsNode/>\n<TexturesNode/>\n<LevelGroupNode>\n<LevelFloor Width=\"20\"/>\n";
    for (std::size_t i = 0; 5 + (i + 1) * per <= elements; ++i)
        text += filler(i);
    for (std::size_t left = (elements - 5) % per; left > 0; --left)
        text += "<Item/>\n";
    return text + "</LevelGroupNode>\n</CSGGroup>\n";
}

// Tries each kind of content exactly at the limit and one element past it, so a count that is off
// by one, or that leaves out some kind of element, is caught.
TEST(SceneFile, LevelsPastTheSizeLimitAreRefusedBeforeAnyNodeIsBuilt)
{
    const std::size_t limit = LevelSizes::maxElements;
    struct Case {
        const char* what;
        std::size_t per;
        std::function<std::string(std::size_t)> filler;
    };
    // The second number has to be the count of elements in one filler, or the sizes come out
    // wrong: the nested chain, for instance, is 500 groups and one Item, 501 in all.
    const Case kinds[] = {
        {"walls and items", 1, [](std::size_t i) { return i % 2 ? "<Wall Width=\"1\"/>\n" : "<Item/>\n"; }},
        {"animated groups", 3,
         [](std::size_t) { return "<CSGGroup><CSGAnimRotation AxisY=\"1\"/><Wall/></CSGGroup>\n"; }},
        // Elements that make no node count as well: a matrix, an element no
        // factory knows, the children a wall ignores.
        {"elements without nodes", 5,
         [](std::size_t) { return "<CSGTransformation><Matrix/></CSGTransformation><Unknown/><Wall><Item/></Wall>\n"; }},
        {"nested groups", 501,
         [](std::size_t) {
             std::string chain;
             for (int depth = 0; depth < 500; ++depth)
                 chain += "<CSGGroup>";
             chain += "<Item/>";
             for (int depth = 0; depth < 500; ++depth)
                 chain += "</CSGGroup>";
             return chain + "\n";
         }},
    };
    for (const Case& kind : kinds) {
        for (std::size_t elements : {limit, limit + 1}) {
            SCOPED_TRACE(std::string(kind.what) + ", " + std::to_string(elements) + " elements");
            std::string text = levelOfSize(elements, kind.per, kind.filler);
            TempFile file(text);
            XmlDocument doc;
            doc.skippedOutput = nullptr;
            LevelLoader loader;
            loader.diagnostics = nullptr;
            bool loaded = loader.Load(file.path(), doc);
            // Checked before the two outcomes part: a refused file must report its full size as
            // well, since the message quotes it.
            EXPECT_EQ(doc.elementCount, elements);
            const std::string refusal = "the level has " + std::to_string(elements) +
                                        " elements; a level may have at most " + std::to_string(limit);
            if (elements <= limit) {
                EXPECT_TRUE(loaded) << doc.errorMessage;
                EXPECT_TRUE(loader.levelFloor);
                ASSERT_TRUE(doc.root);
                EXPECT_EQ(LevelSizes::CountElements(*doc.root), elements);
            } else {
                EXPECT_FALSE(loaded);
                EXPECT_EQ(doc.errorMessage, refusal);
                // Zero because the refusal concerns the file as a whole and not one line of it.
                EXPECT_EQ(doc.errorLine, 0);
                EXPECT_FALSE(doc.root);
                EXPECT_TRUE(loader.root.children.empty());
                // A tree parsed without the reader's limit (pasted text) is refused by the build.
                XmlDocument unlimited;
                unlimited.skippedOutput = nullptr;
                ASSERT_EQ(unlimited.parse(text), 1);
                std::string error;
                // Parsing alone sets no limit here, so Build has to count for itself and refuse
                // with the same words before it adds a node.
                EXPECT_FALSE(loader.Build(*unlimited.root, &error));
                EXPECT_EQ(error, refusal);
                EXPECT_TRUE(loader.root.children.empty());
            }
        }
    }
}

} // namespace
