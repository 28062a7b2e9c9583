// Copy and paste of walls and items as scene-file text.
#include "CLevelMapDoc.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "SnakeStartMarker.h"
#include "TestFiles.h"
#include "Wall.h"

#include <gtest/gtest.h>

namespace {

TEST(Clipboard, WallTravelsWithItsTextureToAnotherLevel)
{
    CLevelMapDoc source;
    std::string error;
    ASSERT_TRUE(source.OpenLevel(COILRUN_TEST_DATA "/editor/cube_map_light.xml", error)) << error;
    Wall* wall = nullptr;
    for (auto& child : source.loader()->levelGroup->children)
        if (auto* w = dynamic_cast<Wall*>(child.get()))
            wall = w;
    ASSERT_TRUE(wall);
    source.Select(wall);
    std::string text = source.SelectionText();
    EXPECT_NE(text.find("1 = \"../data/Textures/Brick/brick.jpg\""), std::string::npos) << text;
    EXPECT_NE(text.find("TextureID = \"1\""), std::string::npos) << text;

    CLevelMapDoc target;
    target.NewLevel();
    auto* pasted = dynamic_cast<Wall*>(target.PasteText(text, 2, 2));
    ASSERT_TRUE(pasted);
    EXPECT_EQ(target.selection(), pasted);
    EXPECT_FLOAT_EQ(pasted->x, 5);
    EXPECT_FLOAT_EQ(pasted->z, 6);
    EXPECT_FLOAT_EQ(pasted->OrientationAngle, 30);
    EXPECT_FLOAT_EQ(pasted->TexTX, 0.25f);
    EXPECT_EQ(pasted->GetTextureID(), 1);
    EXPECT_EQ(target.textures().rows[1].fileName, "../data/Textures/Brick/brick.jpg");
    EXPECT_EQ(target.textures().rows[1].useCount, 1);
    EXPECT_EQ(target.textures().rows[0].useCount, 1) << "the floor alone";
    EXPECT_TRUE(target.IsModified());
    EXPECT_EQ(target.UndoText(), "Paste");

    // A second paste shares the row; undo takes both back to the new level.
    Wall* again = dynamic_cast<Wall*>(target.PasteText(text, 4, 4));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetTextureID(), 1);
    EXPECT_EQ(target.textures().rows[1].useCount, 2);
    target.Undo();
    target.Undo();
    EXPECT_FALSE(target.IsModified());
    EXPECT_EQ(target.textures().rows.size(), 1u);
}

TEST(Clipboard, ItemsCopyAndFloorOrMarkerDoNot)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    Item* item = doc.InsertItem(1, 1);
    doc.SetItemType(item, ITEM_INCREASE_SPEED);
    doc.SetItemAmount(item, 0.7f);
    std::string text = doc.SelectionText();
    auto* copy = dynamic_cast<Item*>(doc.PasteText(text, 1, 0));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, item);
    EXPECT_EQ(copy->ItemTypeID, ITEM_INCREASE_SPEED);
    EXPECT_FLOAT_EQ(copy->Amount, 0.7f);
    EXPECT_FLOAT_EQ(copy->x, 2);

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
    for (const char* text : {"", "hello world", "<CSGGroup><CSGLight/></CSGGroup>", "<Wall", "<LevelFloor/>",
                             "<Wall CenterX=\"inf\"/>"}) {
        EXPECT_EQ(doc.PasteText(text, 1, 1), nullptr) << text;
        EXPECT_EQ(doc.loader()->levelGroup->children.size(), children) << text;
        EXPECT_FALSE(doc.IsModified()) << text;
    }
}

} // namespace
