// Copy and paste of walls and items as scene-file text.
#include "CLevelMapDoc.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "SnakeStartMarker.h"
#include "TestFiles.h"
#include "Wall.h"

#include "PasteCheck.h"
#include "ShownText.h"

#include <gtest/gtest.h>

namespace {

// Copying has to carry two things: the wall's own attributes and the texture row its TextureID
// points at. A bare id would mean nothing in another level, since a new level's table holds just
// the floor's row.
TEST(Clipboard, WallTravelsWithItsTextureToAnotherLevel)
{
    CLevelMapDoc source;
    std::string error;
    ASSERT_TRUE(source.OpenLevel(COILRUN_TEST_DATA "/editor/cube_map_light.xml", error)) << error;
    Wall* wall = nullptr;
    // The loop looks at the group's direct children and keeps the last wall found. The cast is
    // needed because children are held through a base pointer.
    for (auto& child : source.loader()->levelGroup->children)
        if (auto* w = dynamic_cast<Wall*>(child.get()))
            wall = w;
    ASSERT_TRUE(wall);
    // SelectionText takes no argument and works from the document's selection, so the wall must be
    // selected first.
    source.Select(wall);
    std::string text = source.SelectionText();
    EXPECT_NE(text.find("1 = \"../data/Textures/Brick/brick.jpg\""), std::string::npos) << text;
    EXPECT_NE(text.find("TextureID = \"1\""), std::string::npos) << text;

    CLevelMapDoc target;
    target.NewLevel();
    // The two numbers are an offset added to the copied position, not a destination. The expected
    // 5 and 6 are the source wall's 3 and 4 plus 2 each. Angle and texture shift come across
    // unchanged.
    auto* pasted = dynamic_cast<Wall*>(target.PasteText(text, 2, 2, error));
    ASSERT_TRUE(pasted);
    EXPECT_EQ(target.selection(), pasted);
    EXPECT_FLOAT_EQ(pasted->x, 5);
    EXPECT_FLOAT_EQ(pasted->z, 6);
    EXPECT_FLOAT_EQ(pasted->OrientationAngle, 30);
    EXPECT_FLOAT_EQ(pasted->TexTX, 0.25f);
    EXPECT_EQ(pasted->GetTextureID(), 1);
    // Row 0 of the new level belongs to the floor, so the pasted path is placed in row 1. Its
    // count of 1 is the pasted wall; row 0 staying at 1 shows that the wall was not counted on the
    // floor's texture as well.
    EXPECT_EQ(target.textures().rows[1].fileName, "../data/Textures/Brick/brick.jpg");
    EXPECT_EQ(target.textures().rows[1].useCount, 1);
    EXPECT_EQ(target.textures().rows[0].useCount, 1) << "the floor alone";
    EXPECT_TRUE(target.IsModified());
    EXPECT_EQ(target.UndoText(), "Paste");

    // A second paste shares the row; undo takes both back to the new level.
    Wall* again = dynamic_cast<Wall*>(target.PasteText(text, 4, 4, error));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetTextureID(), 1);
    EXPECT_EQ(target.textures().rows[1].useCount, 2);
    // Each paste is one undo step, covering both the wall and any texture row it brought. After
    // two undos the table is back to the floor's single row and the document counts as unmodified.
    target.Undo();
    target.Undo();
    EXPECT_FALSE(target.IsModified());
    EXPECT_EQ(target.textures().rows.size(), 1u);
}

TEST(Clipboard, ItemsCopyAndFloorOrMarkerDoNot)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    // InsertItem leaves the new item selected, which is why SelectionText can be called further
    // down without a Select.
    Item* item = doc.InsertItem(1, 1);
    doc.SetItemType(item, ITEM_INCREASE_SPEED);
    // The amount is set after the type because changing the type resets it: ITEM_INCREASE_SPEED
    // would put it at 0.1. In the other order the 0.7 would be lost and the copy would prove
    // nothing about Amount.
    doc.SetItemAmount(item, 0.7f);
    std::string text = doc.SelectionText();
    std::string error;
    // The offset is 1 in x and 0 in z, so the copy lands at x = 1 + 1 = 2. It must be a new
    // object, not the original moved.
    auto* copy = dynamic_cast<Item*>(doc.PasteText(text, 1, 0, error));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, item);
    EXPECT_EQ(copy->ItemTypeID, ITEM_INCREASE_SPEED);
    EXPECT_FLOAT_EQ(copy->Amount, 0.7f);
    EXPECT_FLOAT_EQ(copy->x, 2);

    // The floor and the start marker can be selected like other objects, but a level has one of
    // each, so copying them yields an empty text.
    doc.Select(doc.loader()->levelFloor);
    EXPECT_EQ(doc.SelectionText(), "");
    doc.Select(doc.startMarker());
    EXPECT_EQ(doc.SelectionText(), "");
}

TEST(Clipboard, ForeignTextChangesNothing)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    std::size_t children = doc.loader()->levelGroup->children.size();
    std::string error;
    // The texts cover an empty clipboard, plain words, a well-formed group without wall or item, a
    // tag cut short, a floor, and a wall with an infinite coordinate. One document serves them
    // all, since a refusal must leave it as it was for the next text.
    for (const char* text : {"", "hello world", "<CSGGroup><CSGLight/></CSGGroup>", "<Wall", "<LevelFloor/>",
                             "<Wall CenterX=\"inf\"/>"}) {
        EXPECT_EQ(doc.PasteText(text, 1, 1, error), nullptr) << text;
        EXPECT_EQ(doc.loader()->levelGroup->children.size(), children) << text;
        EXPECT_FALSE(doc.IsModified()) << text;
    }
}

// A pasted fragment meets the rules a level file is checked against and the
// ranges the forms enforce; a refusal names its first reason and adds nothing.
TEST(Clipboard, PastedObjectsAreCheckedLikeFilesAndForms)
{
    // The text is the fragment without its group, and the reason is compared as a whole message,
    // so changing the wording of a refusal breaks these cases.
    struct Case {
        const char* text;
        const char* reason; // empty: pasted
    };
    // Some rows show where rules meet. An Amount of 3 is refused for type 20 while 10 passes for
    // type 18, so the range depends on the type. CenterX 99999.5 passes its own check, but the
    // paste offset of 1 makes it 100000.5, which is refused with a separate message. An angle of
    // 3e38 is accepted because angles are reduced to one turn, so any finite value will do.
    const Case cases[] = {
        {"<Wall Width = \"2\" Depth = \"3\"/>", ""},
        {"<Wall Width = \"nan\" Depth = \"3\"/>", "Wall Width nan is not a finite number"},
        {"<Wall Width = \"2\" Depth = \"inf\"/>", "Wall Depth inf is not a finite number"},
        {"<Wall Width = \"2\" Depth = \"3\" OrientationAngle = \"-inf\"/>",
         "Wall OrientationAngle -inf is not a finite number"},
        {"<Wall Width = \"2\" Depth = \"3\" TexScaleX = \"nan\"/>", "Wall TexScaleX nan is not a finite number"},
        {"<Wall Width = \"0.5\" Depth = \"3\"/>", "Wall Width 0.5 is outside 1-99"},
        {"<Wall Width = \"2\" Depth = \"400\"/>", "Wall Depth 400 is outside 1-99"},
        {"<Wall CenterX = \"nan\" Width = \"2\" Depth = \"3\"/>", "Wall CenterX nan is not a finite number"},
        {"<Item ItemTypeID = \"17\" PosX = \"nan\" RespawnTime = \"20\" TTLBeforePicked = \"5\"/>",
         "Item PosX nan is not a finite number"},
        {"<Item ItemTypeID = \"16\" RespawnTime = \"20\" TTLBeforePicked = \"5\"/>",
         "Item ItemTypeID 16 is not a special item type (17-21)"},
        {"<Item ItemTypeID = \"99\" RespawnTime = \"20\" TTLBeforePicked = \"5\"/>",
         "Item ItemTypeID 99 is not a special item type (17-21)"},
        {"<Item ItemTypeID = \"17\" RespawnTime = \"20\" TTLBeforePicked = \"1\"/>",
         "Item TTLBeforePicked 1 is outside 2-20"},
        {"<Item ItemTypeID = \"17\" RespawnTime = \"5\" TTLBeforePicked = \"5\"/>",
         "Item RespawnTime 5 is outside 20-120"},
        {"<Item ItemTypeID = \"20\" RespawnTime = \"20\" TTLBeforePicked = \"5\" Amount = \"3\"/>",
         "Item Amount 3 is outside 0.1-1"},
        {"<Item ItemTypeID = \"18\" RespawnTime = \"30\" TTLBeforePicked = \"5\" Amount = \"10\"/>", ""},
        {"<Item ItemTypeID = \"17\" RespawnTime = \"20\" TTLBeforePicked = \"5\" Amount = \"0.2\"/>", ""},
        {"", "The clipboard holds no wall or item"},
        {"<CSGLight/>", "The clipboard holds no wall or item"},
        // Numbers that are finite but would put the object out of any view.
        {"<Wall CenterX = \"3e38\" Width = \"2\" Depth = \"3\"/>",
         "Wall CenterX 3e+38 lies beyond -100000 to 100000"},
        {"<Item ItemTypeID = \"17\" PosZ = \"-200000\" RespawnTime = \"20\" TTLBeforePicked = \"5\"/>",
         "Item PosZ -200000 lies beyond -100000 to 100000"},
        {"<Wall CenterX = \"99999.5\" Width = \"2\" Depth = \"3\"/>",
         "The pasted object would lie beyond -100000 to 100000"},
        {"<Wall Width = \"2\" Depth = \"3\" TextureID = \"2147483647\"/>", "Wall TextureID 2147483647 is outside 0-999"},
        {"<Wall Width = \"2\" Depth = \"3\" TextureID = \"-1\"/>", "Wall TextureID -1 is outside 0-999"},
        {"<Wall Width = \"2\" Depth = \"3\" TextureID = \"999\"/>", ""},
        {"<Wall Width = \"2\" Depth = \"3\" OrientationAngle = \"3e38\"/>", ""},
    };
    for (const Case& c : cases) {
        // A fresh document for each case keeps an accepted paste from changing the child count or
        // the undo history that the next case looks at.
        CLevelMapDoc doc;
        doc.NewLevel();
        std::size_t children = doc.loader()->levelGroup->children.size();
        // The error starts with stale text, so a successful paste has to clear it and a refused
        // one has to overwrite it.
        std::string error = "left over";
        // Fragments come as the editor copies them: inside a group.
        LevelObject* pasted = doc.PasteText("<CSGGroup>" + std::string(c.text) + "</CSGGroup>", 1, 1, error);
        if (std::string(c.reason).empty()) {
            EXPECT_TRUE(pasted) << c.text << ": " << error;
            EXPECT_TRUE(error.empty()) << c.text;
            continue;
        }
        EXPECT_FALSE(pasted) << c.text;
        EXPECT_EQ(error, c.reason) << c.text;
        EXPECT_EQ(doc.loader()->levelGroup->children.size(), children) << c.text;
        // A refusal must leave no undo step either; otherwise Undo would be offered for something
        // that never happened.
        EXPECT_FALSE(doc.CanUndo()) << c.text;
    }

    // A wall whose texture path a level could not write back is refused too.
    CLevelMapDoc doc;
    doc.NewLevel();
    std::string error;
    // The path holds a raw line break between x and y. The wall itself is valid, so the refusal
    // can come from the texture row alone.
    std::string quoted = "<CSGGroup><TexturesNode NumTextures = \"1\" 1 = \"../data/x\ny.png\"/>"
                         "<Wall Width = \"2\" Depth = \"3\" TextureID = \"1\"/></CSGGroup>";
    EXPECT_FALSE(doc.PasteText(quoted, 0, 0, error));
    // Searching backwards from position 0 succeeds just when the message begins with this text, so
    // the check ties down the start and leaves the rest free.
    EXPECT_EQ(error.rfind("Wall texture ../data/x", 0), 0u) << error;

    // So is one whose path no file can have; the message shows only its start.
    std::string longPath = "<CSGGroup><TexturesNode NumTextures = \"1\" 1 = \"" + std::string(3 << 20, 'p') +
                           "\"/><Wall Width = \"2\" Depth = \"3\" TextureID = \"1\"/></CSGGroup>";
    // The path is 3 << 20, or 3145728, characters long. The expected message is about the path's
    // length and not the size of the text, so this input has to pass the size limit and fail at
    // the path check.
    EXPECT_FALSE(doc.PasteText(longPath, 0, 0, error));
    EXPECT_NE(error.find("characters long (at most 4095)"), std::string::npos) << ShownText(error);
    // The bound shows that the message quotes a small part of the path instead of repeating three
    // million characters.
    EXPECT_LT(error.size(), 1000u);
    EXPECT_FALSE(doc.CanUndo());
}

// A wall or item copied out of a level file comes without a group around it,
// and an angle is held to one turn as the rotation field holds it.
TEST(Clipboard, BareObjectsPasteAsTheyAre)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    std::string error;
    // Whole turns are dropped and the sign is kept: -750 + 2 * 360 = -30, not 330.
    auto* wall = dynamic_cast<Wall*>(
        doc.PasteText("<Wall CenterX = \"1\" Width = \"2\" Depth = \"3\" OrientationAngle = \"-750\"/>", 0, 0, error));
    ASSERT_TRUE(wall) << error;
    EXPECT_FLOAT_EQ(wall->Width, 2);
    EXPECT_FLOAT_EQ(wall->OrientationAngle, -30);
    auto* item = dynamic_cast<Item*>(doc.PasteText(
        "<Item ItemTypeID = \"19\" PosX = \"4\" RespawnTime = \"30\" TTLBeforePicked = \"5\" Amount = \"2\"/>", 0, 0,
        error));
    ASSERT_TRUE(item) << error;
    EXPECT_EQ(item->ItemTypeID, 19);
    EXPECT_FLOAT_EQ(item->x, 4);
    // Two bare siblings come together.
    std::size_t before = doc.loader()->levelGroup->children.size();
    // The text has two top-level elements and so no single root. Both walls are added by one call,
    // which returns an object to show success.
    EXPECT_TRUE(doc.PasteText("<Wall Width = \"2\" Depth = \"2\"/><Wall Width = \"3\" Depth = \"3\"/>", 0, 0, error))
        << error;
    EXPECT_EQ(doc.loader()->levelGroup->children.size(), before + 2);
}

// Text far beyond one object is refused from its size alone, before parsing.
TEST(Clipboard, HugeTextIsRefusedBeforeItIsRead)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    std::string error;
    // The filler alone is as long as the limit, so the markup around it takes the text over.
    // Building it from maxPasteBytes keeps the test valid if the limit changes.
    std::string longPath = "<CSGGroup><TexturesNode NumTextures = \"1\" 1 = \"" + std::string(maxPasteBytes, 'x') +
                           "\"/><Wall Width = \"2\" Depth = \"2\" TextureID = \"1\"/></CSGGroup>";
    EXPECT_FALSE(doc.PasteText(longPath, 0, 0, error));
    EXPECT_NE(error.find("MB of text"), std::string::npos) << error;

    std::string manyWalls;
    // The loop runs from 0 up to and including the limit, giving maxPasteElements + 1 walls, the
    // smallest number that must be refused. This text has to trip the element count and not the
    // byte limit, as the message shows.
    for (std::size_t i = 0; i <= maxPasteElements; ++i)
        manyWalls += "<Wall/>";
    EXPECT_FALSE(doc.PasteText(manyWalls, 0, 0, error));
    EXPECT_NE(error.find("elements, more than a level can hold"), std::string::npos) << error;
    EXPECT_FALSE(doc.CanUndo());
}

} // namespace
