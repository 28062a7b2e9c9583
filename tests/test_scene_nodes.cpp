// Node semantics that need no GL context: reading, writing, ownership, the loaders.
#include "CICubeMapNode.h"
#include "CSGAnimRotation.h"
#include "CSGAnimZPrecession.h"
#include "CSGLight.h"
#include "CSGRotation.h"
#include "CSGTransformation.h"
#include "CSGTranslation.h"
#include "ElementBuilder.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelLoader.h"
#include "TestFiles.h"
#include "TexturesNode.h"
#include "Wall.h"
#include "XmlDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Runs the node's own Write into a FILE* and returns the text, so the tests can compare whole
// elements character by character. The reference is non-const because Write is a non-const member.
template <typename Node>
std::string written(Node& node)
{
    return captureWrite([&](std::FILE* f) { node.Write(f); });
}

// The double result is held against a stated number and then against atof on the same text, the
// integer result against atoi. Scene files therefore read just as they would with the C functions,
// including text that is partly a number.
TEST(Converters, BehaveLikeTheCLibrary)
{
    struct Case {
        const char* text;
        double asDouble;
        int asInt;
    };
    // The two columns part where the grammars differ. "1e3" is 1000 as a double, but integer
    // reading stops at the e and gives 1. "0x10" is hexadecimal 16 to strtod, while base-ten
    // reading stops at the x and gives 0.
    const Case cases[] = {
        {"", 0, 0},           {"abc", 0, 0},          {"12abc", 12, 12},       {"  1.5", 1.5, 1},
        {"-2.000000", -2, -2}, {"1.25 ", 1.25, 1},     {"+7", 7, 7},            {"1e3", 1000, 1},
        {"0x10", 16, 0},       {".5", 0.5, 0},         {"-", 0, 0},             {"\n\t 3", 3, 3},
        {"99999999999", 99999999999.0, -1}, // atoi narrows strtol's saturated long
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(xmlToDouble(c.text), c.asDouble) << '"' << c.text << '"';
        // EXPECT_DOUBLE_EQ tolerates a few units in the last place. This comparison tolerates
        // none, so the converter has to round exactly as atof does.
        EXPECT_EQ(xmlToDouble(c.text), std::atof(c.text)) << '"' << c.text << '"';
        EXPECT_EQ(xmlToInt(c.text), std::atoi(c.text)) << '"' << c.text << '"';
    }
    // Negative zero compares equal to zero, so the sign bit is the one thing that shows whether
    // the minus survived.
    EXPECT_TRUE(std::signbit(xmlToDouble("-0")));
}

// The flag is decided by the attribute's text and not by its numeric value: "00" is zero as a
// number, yet it leaves the flag set, and so does "false". A reader built on xmlToInt would fail
// here.
TEST(CSGGroup, SaveLightStateIsClearedOnlyByExactZero)
{
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"", true}, {"false", true}, {"00", true}, {"0", false}};
    for (const auto& [text, expected] : cases) {
        // A new group for each case keeps a flag cleared by one text from leaking into the next.
        SceneLoader loader;
        CSGGroup group;
        group.Read(element("CSGGroup", {{"SaveLightState", text}}), loader);
        EXPECT_EQ(group.saveLightState, expected) << '"' << text << '"';
    }
    SceneLoader loader;
    CSGGroup group;
    // With the attribute absent the flag stays true. This differs from the numeric fields of the
    // transformations, which an absent attribute sets to zero.
    group.Read(element("CSGGroup"), loader);
    EXPECT_TRUE(group.saveLightState);
    EXPECT_EQ(written(group), "<CSGGroup SaveLightState = \"1\" >\n</CSGGroup>\n");
    group.saveLightState = false;
    EXPECT_EQ(written(group), "<CSGGroup SaveLightState = \"0\" >\n</CSGGroup>\n");
}

// A node that counts its destructions, to prove ownership.
struct CountedNode : CSGNode {
    // Borrowed pointer to a counter in the test, which has to outlive the nodes that share it.
    int* deaths;
    explicit CountedNode(int* d) : deaths(d) {}
    ~CountedNode() override { ++*deaths; }
    void Render(float) override {}
    void Write(std::FILE*) override {}
    void Read(const XmlElement&, SceneLoader&) override {}
};

// The tree is outer with three entries: a counted node, inner, and a null. Inner holds another
// counted node and deep. The test looks up a node two levels down and then destroys the whole tree
// through its top.
TEST(CSGGroup, OwnsItsSubtreeAndFindsParents)
{
    // Declared before the nodes and therefore destroyed after them, since their destructors write
    // to it.
    int deaths = 0;
    auto outer = std::make_unique<CSGGroup>();
    auto inner = std::make_unique<CSGGroup>();
    auto deep = std::make_unique<CountedNode>(&deaths);
    // The raw pointers are taken before the moves. Once AddChild has received the unique_ptrs,
    // deep and inner are empty and could no longer name the nodes.
    CountedNode* deepPtr = deep.get();
    CSGGroup* innerPtr = inner.get();
    inner->AddChild(std::make_unique<CountedNode>(&deaths));
    inner->AddChild(std::move(deep));
    outer->AddChild(std::make_unique<CountedNode>(&deaths));
    outer->AddChild(std::move(inner));
    outer->children.push_back(nullptr); // null entries are skipped everywhere

    // The search descends into nested groups and reports the direct parent with the position in
    // it: deep was added second to inner, so the slot is inner with index 1, not outer.
    auto slot = outer->FindParent(deepPtr);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->group, innerPtr);
    EXPECT_EQ(slot->index, 1u);
    // This node lives on the stack and belongs to no group, so the search comes back empty. It is
    // destroyed at the end of the test, after deaths has been compared, and so does not add to the
    // 3.
    CountedNode stranger(&deaths);
    EXPECT_FALSE(outer->FindParent(&stranger));
    EXPECT_EQ(outer->GetChild(1), innerPtr);
    // Outer has entries 0 to 2, the last of them null. Index 3 is just past the end and has to
    // give a null pointer, not an out-of-range access.
    EXPECT_EQ(outer->GetChild(3), nullptr);

    // Resetting the top group destroys one counted node directly and two through inner, which
    // makes 3. A smaller number would mean a leaked subtree.
    outer.reset();
    EXPECT_EQ(deaths, 3);
}

// The expected strings pin the layout down to its uneven spacing, such as the missing blank before
// the equals sign of AngleDeg and the blank inside the quotes of the third matrix column. Tidying
// a Write method changes the saved files and fails here.
TEST(Transformations, WriteTheirExactLines)
{
    CSGTranslation t;
    t.VX = 1.5f;
    t.VY = -2;
    EXPECT_EQ(written(t), "<CSGTranslation\n  VX = \"1.500000\" VY = \"-2.000000\" VZ = \"0.000000\" \n/>\n");

    CSGRotation r;
    r.AxisY = 1;
    r.AngleDeg = 45;
    EXPECT_EQ(written(r), "<CSGRotation\n  AxisX = \"0.000000\" AxisY = \"1.000000\" AxisZ = \"0.000000\" "
                          "AngleDeg= \"45.000000\"\n/>\n");

    CSGAnimRotation a;
    a.AxisY = 1;
    a.AngularSpeedDPS = 90;
    // The sign of a negative zero has to reach the file, as "-0.000000".
    a.StartAngleDeg = -0.0f;
    EXPECT_EQ(written(a), "<CSGAnimRotation\n  AxisX = \"0.000000\" AxisY = \"1.000000\" AxisZ = \"0.000000\" "
                          "AngularSpeedDPS = \"90.000000\" StartAngleDeg= \"-0.000000\"\n/>\n");

    // Written untouched, this node shows its values at creation: 30, 10 and 0. Reading replaces
    // them even when the attributes are absent, as the next test shows.
    CSGAnimZPrecession p;
    EXPECT_EQ(written(p), "<CSGAnimZPrecession\n  DeclinationDeg = \"30.000000\" AngularSpeedDPS = \"10.000000\" "
                          "StartAngleDeg= \"0.000000\"\n/>\n");

    // A new transformation holds the identity matrix.
    CSGTransformation m;
    EXPECT_EQ(written(m), "<CSGTransformation>\n<Matrix Label=\"M\"\n"
                          "a00=\"1.000000\" a01=\"0.000000\" a02=\"0.000000 \" a03=\"0.000000\" \n"
                          "a10=\"0.000000\" a11=\"1.000000\" a12=\"0.000000 \" a13=\"0.000000\" \n"
                          "a20=\"0.000000\" a21=\"0.000000\" a22=\"1.000000 \" a23=\"0.000000\" \n"
                          "a30=\"0.000000\" a31=\"0.000000\" a32=\"0.000000 \" a33=\"1.000000\" \n"
                          "/>\n</CSGTransformation>\n");
}

// Read overwrites every field and does not keep the values from creation: DeclinationDeg starts at
// 30 and becomes 0 because the element does not name it. "12abc" gives 12, as the converters stop
// at the first character that does not fit.
TEST(Transformations, ReadAbsentAttributesAsZero)
{
    SceneLoader loader;
    CSGAnimZPrecession p;
    p.Read(element("CSGAnimZPrecession", {{"AngularSpeedDPS", "12abc"}}), loader);
    EXPECT_EQ(p.DeclinationDeg, 0);
    EXPECT_EQ(p.AngularSpeedDPS, 12);
    EXPECT_EQ(p.StartAngleDeg, 0);
}

// A Matrix child is taken when its label is M. Any other label, or none, is reported on stderr and
// in the loader's list, and the matrix keeps its former values.
TEST(Transformations, MatrixLabelMismatchLeavesMatrixAndReports)
{
    SceneLoader loader;
    CSGTransformation m;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Both streams are captured, because the report must go to stderr and leave stdout empty.
    // Capturing has to begin before the reads, and each GetCaptured call ends its own capture.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    m.Read(element("CSGTransformation", {}, {element("Matrix", {{"Label", "N"}, {"a00", "5"}})}), loader);
    m.Read(element("CSGTransformation", {}, {element("Matrix", {{"a00", "5"}})}), loader);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error in xmlMatrixRead, expected label 'M', but found 'N'\n"
              "Error in xmlMatrixRead, expected label 'M', but found ''\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The list grows over both reads, since they share one loader. The stored message is the
    // stderr line without its newline.
    ASSERT_EQ(loader.misreadElements.size(), 2u);
    EXPECT_EQ(loader.misreadElements[0].message, "Error in xmlMatrixRead, expected label 'M', but found 'N'");
    // Neither a00 of 5 was taken, so the matrix is still the identity from creation.
    EXPECT_TRUE(std::equal(m.matrix, m.matrix + 16, identity));

    // The last matching child wins; a missing entry reads as 0; the writer's "1.000000 " reads as 1.
    m.Read(element("CSGTransformation", {},
                   {element("Matrix", {{"Label", "M"}, {"a00", "7"}}),
                    element("Other"),
                    element("Matrix", {{"Label", "M"}, {"a00", "2"}, {"a22", "1.000000 "}, {"a33", "1"}})}),
           loader);
    // The second labelled child replaces the first, so a00 is 2 and not 7.
    EXPECT_EQ(m.matrix[0], 2);
    // This entry was 1 in the identity and is absent from the winning element. A matching child
    // therefore fills the matrix from zero and does not merge into the old values.
    EXPECT_EQ(m.matrix[5], 0);
    EXPECT_EQ(m.matrix[10], 1);
    EXPECT_EQ(m.matrix[15], 1);
}

// The constructor argument becomes the light's index, which neither the written text nor Read
// touches. The colours and position are replaced as a whole by Read.
TEST(CSGLight, DefaultsReadingAndWriting)
{
    CSGLight made(3);
    EXPECT_EQ(made.diffuse[0], 1);
    EXPECT_EQ(made.ambient[3], 1);
    EXPECT_EQ(made.position[2], 1);
    EXPECT_EQ(written(made), "<CSGLight\n"
                             "DC0= \"1.000000\" DC1= \"1.000000\" DC2= \"1.000000\" DC3= \"1.000000\" \n"
                             "AC0= \"0.000000\" AC1= \"0.000000\" AC2= \"0.000000\" AC3= \"1.000000\" \n"
                             "SC0= \"1.000000\" SC1= \"1.000000\" SC2= \"1.000000\" SC3= \"1.000000\" \n"
                             "PT0= \"0.000000\" PT1= \"0.000000\" PT2= \"1.000000\" PT3= \"0.000000\" \n"
                             "/>\n");
    SceneLoader loader;
    // One attribute is given, so the others fall to 0: diffuse[0] drops from 1, and so does
    // ambient[3]. The index is still 3, because it comes from the loader or constructor and not
    // from the element.
    made.Read(element("CSGLight", {{"PT1", "5"}}), loader);
    EXPECT_EQ(made.index, 3);
    EXPECT_EQ(made.diffuse[0], 0);
    EXPECT_EQ(made.ambient[3], 0);
    EXPECT_EQ(made.position[1], 5);
}

// The loader hands out light numbers as it creates nodes, going down into a group before moving on
// to the group's next sibling. The nested light is therefore number 1 and the last top-level one
// number 2.
TEST(SceneLoader, NumbersLightsInDocumentOrderAcrossGroups)
{
    SceneLoader loader;
    loader.root.Read(element("Scene", {},
                             {element("CSGLight"),
                              element("CSGGroup", {}, {element("CSGTranslation"), element("CSGLight")}),
                              element("CSGLight")}),
                     loader);
    auto* first = dynamic_cast<CSGLight*>(loader.root.GetChild(0));
    auto* group = dynamic_cast<CSGGroup*>(loader.root.GetChild(1));
    auto* third = dynamic_cast<CSGLight*>(loader.root.GetChild(2));
    // A wrong type or order turns a cast into null. The assertion stops the test before group is
    // dereferenced.
    ASSERT_TRUE(first && group && third);
    auto* second = dynamic_cast<CSGLight*>(group->GetChild(1));
    ASSERT_TRUE(second);
    EXPECT_EQ(first->index, 0);
    EXPECT_EQ(second->index, 1);
    EXPECT_EQ(third->index, 2);
    // Clear empties the tree and also restarts the light numbering, so the next light created is
    // number 0 again and not 3.
    loader.Clear();
    EXPECT_TRUE(loader.root.children.empty());
    auto next = loader.CreateNode("CSGLight");
    EXPECT_EQ(static_cast<CSGLight&>(*next).index, 0);
}

// Element names are matched with case, so "csggroup" is unknown and the Wall inside it is never
// created. Matrix is unknown too when it stands directly in a group.
TEST(SceneLoader, SkipsUnknownElementsWithTheirSubtrees)
{
    LevelLoader loader;
    XmlElement unknown = element("csggroup", {}, {element("Wall")});
    // The element is built by hand, so its line is set here to show that the loader passes it on
    // in unknownElements.
    unknown.line = 4;
    testing::internal::CaptureStderr();
    loader.root.Read(element("CSGGroup", {}, {element("Wall"), unknown, element("Matrix"), element("Item", {{"ItemTypeID", "16"}})}),
                     loader);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "unknown element 'csggroup' skipped\nunknown element 'Matrix' skipped\n");
    // Skipped elements leave no empty entries: the Wall and the Item, first and fourth in the
    // document, end up as children 0 and 1.
    ASSERT_EQ(loader.root.children.size(), 2u);
    EXPECT_EQ(loader.root.GetChild(0)->GetNodeType(), WALL);
    EXPECT_EQ(loader.root.GetChild(1)->GetNodeType(), ITEM_NORMAL);
    ASSERT_EQ(loader.unknownElements.size(), 2u);
    EXPECT_EQ(loader.unknownElements[0].line, 4);
}

// While building, the loader notes pointers to certain nodes so that callers need not search the
// tree. A kind of node that does not occur, here the cube map, leaves its pointer null.
TEST(LevelLoader, RemembersTheSpecialNodes)
{
    LevelLoader loader;
    loader.Build(element("CSGGroup", {},
                         {element("GameSettingsNode"), element("TexturesNode"),
                          element("LevelGroupNode", {},
                                  {element("LevelFloor"), element("Wall"), element("Wall"), element("Wall"),
                                   element("Item"), element("Item")})}));
    ASSERT_TRUE(loader.gameSettings && loader.textures && loader.levelGroup && loader.levelFloor);
    EXPECT_EQ(loader.cubeMap, nullptr);
    // One floor, three walls and two items make the six children.
    EXPECT_EQ(loader.levelGroup->children.size(), 6u);
    // The remembered floor is the very node in the tree and not a copy. The cast gives both sides
    // the same pointer type.
    EXPECT_EQ(loader.levelGroup->GetChild(0), static_cast<CSGNode*>(loader.levelFloor));

    // The top element is read into root itself, so it creates no node of its own. A LevelGroupNode
    // at the top thus leaves levelGroup null, and its floor and wall become children of root.
    LevelLoader topIsLevelGroup;
    topIsLevelGroup.Build(element("LevelGroupNode", {}, {element("LevelFloor"), element("Wall")}));
    EXPECT_EQ(topIsLevelGroup.levelGroup, nullptr);
    EXPECT_EQ(topIsLevelGroup.root.children.size(), 2u);
}

// Each node type is looked at as created and after reading an element with few or no attributes.
// Most numeric fields fall to 0, but some members keep the value from creation, and the test
// records which.
TEST(LevelNodes, ValuesAtCreationAndAbsentAttributes)
{
    LevelLoader loader;
    GameSettingsNode settings;
    EXPECT_EQ(written(settings),
              "<GameSettingsNode\n  NormalItemsNumber = \"1\" SnakeInitialPosX = \"0.000000\" SnakeInitialPosY = "
              "\"0.000000\" SnakeInitialPosZ = \"0.000000\" SnakeInitialOrientationAngle = \"0.000000\" "
              "SnakeTurningAngle = \"90.000000\" SnakeInitialLength = \"8.000000\" SnakeInitialVelocity = "
              "\"2.000000\"\n/>\n");
    // The values from creation, 1, 90 and 2, are lost: a level file that omits an attribute gets
    // 0.
    settings.Read(element("GameSettingsNode"), loader);
    EXPECT_EQ(settings.NormalItemsNumber, 0);
    EXPECT_EQ(settings.SnakeTurningAngle, 0);
    EXPECT_EQ(settings.SnakeInitialVelocity, 0);

    LevelFloor floor;
    EXPECT_EQ(floor.Width, 20);
    EXPECT_EQ(floor.TexScaleX, 1);
    // The scales fall from 1 to 0 because they are absent, while the given Width replaces 20.
    floor.Read(element("LevelFloor", {{"Width", "5"}, {"Height", "9"}}), loader);
    EXPECT_EQ(floor.Width, 5);
    EXPECT_EQ(floor.Heigth, 0); // only the file's own spelling counts
    EXPECT_EQ(floor.TexScaleX, 0);
    EXPECT_EQ(floor.TexScaleY, 0);

    Wall wall;
    wall.Read(element("Wall", {{"Width", "4"}}), loader);
    EXPECT_EQ(wall.Depth, 0);
    // Unlike Depth, the height is not zeroed by reading and keeps its 1.
    EXPECT_EQ(wall.height, 1);

    Item item;
    item.Read(element("Item"), loader);
    // An item without a type reads as type 0. The two flags below are still true after reading.
    EXPECT_EQ(item.GetNodeType(), 0);
    EXPECT_TRUE(item.visible);
    EXPECT_TRUE(item.listsPending);
    // The respawn time follows from the type given to the constructor: 20 for type 17 and 0 for
    // type 16.
    EXPECT_EQ(Item(0, 0, 0, 17, true).RespawnTime, 20);
    EXPECT_EQ(Item(0, 0, 0, 16, true).RespawnTime, 0);

    CICubeMapNode sky;
    sky.TextureBaseName = "kept.png";
    sky.Read(element("CICubeMapNode", {{"TextureBaseName", ""}}), loader);
    EXPECT_EQ(sky.TextureBaseName, "kept.png");
    EXPECT_TRUE(sky.loadPending);
}

// The attributes of this element are named by number, starting at 1, and attribute k goes to index
// k - 1. NumTextures sets the length, so the entry named 3 is dropped from a list of 2.
TEST(TexturesNode, NumbersEntriesFromOne)
{
    LevelLoader loader;
    TexturesNode textures;
    textures.Read(element("TexturesNode", {{"NumTextures", "2"}, {"1", "a.png"}, {"2", "b.png"}, {"3", "c.png"}}),
                  loader);
    EXPECT_EQ(textures.textures, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(written(textures), "<TexturesNode\n  NumTextures = \"2\"\n  1 = \"a.png\"\n  2 = \"b.png\"\n/>\n");

    textures.Read(element("TexturesNode", {{"NumTextures", "3"}, {"1", "a.png"}, {"2", "b.png"}}), loader);
    // A missing entry still takes its place, which keeps the list at the stated length.
    EXPECT_EQ(textures.textures, (std::vector<std::string>{"a.png", "b.png", ""}));
    // Entry k is the attribute named k exactly; the later of a repeated name counts.
    textures.Read(element("TexturesNode", {{"1", "old.png"}, {"01", "zero.png"}, {"+2", "plus.png"},
                                           {"NumTextures", "2"}, {"1", "a.png"}, {"2x", "x.png"}}),
                  loader);
    // "01", "+2" and "2x" would all convert to 1 or 2 as integers, yet none of them fills an
    // entry. The second place is therefore blank, and the first holds the later of the two values
    // named 1.
    EXPECT_EQ(textures.textures, (std::vector<std::string>{"a.png", ""}));
    // A negative count gives an empty list and also drops what the previous read had stored.
    textures.Read(element("TexturesNode", {{"NumTextures", "-4"}}), loader);
    EXPECT_TRUE(textures.textures.empty());
    // A hostile count is capped instead of exhausting memory.
    LevelLoader fresh;
    // Entries are drawn from an allowance kept in the loader, and the reads above have already
    // used some of it. A new loader is needed to reach the full cap.
    textures.Read(element("TexturesNode", {{"NumTextures", "2000000000"}}), fresh);
    EXPECT_EQ(textures.textures.size(), static_cast<std::size_t>(TexturesNode::maxEntries));
}

TEST(TexturesNode, ManyListsShareOneAllowance)
{
    // 108 KB of text that once asked for 6 GB: every list as long as the cap.
    // The last list, the one the level uses, would get nothing: the level is
    // refused rather than read with its textures lost.
    for (int lists : {1, 3000}) {
        // The first filler list asks for 65534 entries and further ones for 65536 each. With one
        // filler the total is 65534 + 2 = 65536, exactly the limit; with 3000 the second list
        // already passes it.
        std::string text = "<CSGGroup>\n";
        for (int i = 0; i < lists; ++i)
            text += "<TexturesNode NumTextures=\"" + std::to_string(i == 0 ? 65534 : 65536) + "\"/>\n";
        text += "<TexturesNode NumTextures=\"2\" 1=\"a.png\"/>\n</CSGGroup>\n";
        XmlDocument doc;
        doc.skippedOutput = nullptr;
        ASSERT_TRUE(doc.parse(text));
        LevelLoader loader;
        std::string error;
        if (lists == 1) { // 65534 + 2: just within the allowance
            ASSERT_TRUE(loader.Build(*doc.root, &error)) << error;
            // Two lists were read, and the loader's pointer names the later one, with its own two
            // entries intact.
            EXPECT_EQ(loader.textures->textures, (std::vector<std::string>{"a.png", ""}));
            continue;
        }
        // A refused level leaves nothing half built: Build returns false with a message, the root
        // is empty and the allowance is back at its full value.
        EXPECT_FALSE(loader.Build(*doc.root, &error));
        EXPECT_EQ(error, "the level's texture lists ask for more than 65536 entries in all");
        EXPECT_TRUE(loader.root.children.empty());
        EXPECT_EQ(loader.textureEntriesLeft, SceneLoader::textureEntryAllowance);
    }
}

// The angle keeps its sign: 370.5 - 360 is 10.5, and -400.25 + 360 is -40.25, not 319.75. The last
// case gives 144 because the float nearest to 1e12 is 999999995904, which is 2777777766 whole
// turns and 144 degrees.
TEST(TexturedSurface, RotationIsReducedByWholeTurns)
{
    const std::pair<float, float> cases[] = {
        {370.5f, 10.5f}, {-400.25f, -40.25f}, {720, 0}, {359.9f, 359.9f}, {-359.9f, -359.9f}, {1e12f, 144}};
    for (auto [in, out] : cases) {
        Wall wall;
        wall.SetTexRotationAngleDeg(in);
        EXPECT_NEAR(wall.GetTexRotationAngleDeg(), out, 1e-3) << in;
        // The tolerance above would let a value slightly over a full turn pass, so the bound is
        // checked on its own.
        EXPECT_LT(std::abs(wall.GetTexRotationAngleDeg()), 360.0f);
    }
}

// SetGeometry puts the wall back to y = 0 and replaces position and size, but leaves the
// orientation as it was. Code that moves a raised wall has to set y again afterwards.
TEST(Wall, SetGeometryKeepsTheAngle)
{
    Wall wall(3, -2, 4, 1);
    wall.OrientationAngle = 45;
    wall.y = 7;
    wall.SetGeometry(0, 0, 2, 3);
    EXPECT_EQ(wall.OrientationAngle, 45);
    EXPECT_EQ(wall.y, 0);
    EXPECT_EQ(wall.Width, 2);
    EXPECT_EQ(wall.Depth, 3);
}

TEST(CICubeMapNode, OrientationDropsTranslationAndUniformScale)
{
    // Column-major GL matrix: rotation by 90 degrees about Y, scaled by 2, translated.
    const float modelview[16] = {0, 0, -2, 0, 0, 2, 0, 0, 2, 0, 0, 0, 5, 6, 7, 1};
    float orientation[16];
    // The result is the inverse of the rotation, not the rotation itself: the scale of 2 is
    // divided out and the 3x3 part transposed. The 2 at modelview[8] arrives as 1 at
    // orientation[2], and the -2 at modelview[2] as -1 at orientation[8]. The translation 5, 6, 7
    // becomes 0.
    CICubeMapNode::ComputeOrientation(modelview, orientation);
    const float expected[16] = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(orientation[i], expected[i], 1e-6) << i;
}

} // namespace
