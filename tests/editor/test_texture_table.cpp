// The level's texture table: rows shared by name, counted by use, freed and
// reused, each naming of a row told apart from the one before.
#include "AddWall.h"
#include "CLevelMapDoc.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "TestFiles.h"
#include "Wall.h"

#include <gtest/gtest.h>

namespace {

// Follows the rows of a level's texture table while walls and the floor are given images, deleted,
// saved and loaded. Assigning an image gives up the surface's old row, then looks for a row with
// the same name, then for a free one, and appends only when neither exists. A surface stores just
// the row number, so rows are emptied in place and not removed. The naming value changes when a
// row is named again, which tells a fresh assignment from a shared one even if the text is equal.
const std::string P = "../data/Textures/Ground/grass.jpg";
const std::string Q = "../data/Textures/Brick/brick.jpg";

// Puts names and use counts into one string, so a single comparison covers the number and order of
// the rows as well. The naming value is left out because it has no fixed number to expect.
std::string rowsText(const TextureTable& table)
{
    std::string text;
    for (const TextureEntry& row : table.rows)
        text += "{" + row.fileName + "," + std::to_string(row.useCount) + "}";
    return text;
}

Wall* addWall(CLevelMapDoc& doc, float x)
{
    return AddWall(doc, x, 0);
}

TEST(TextureTable, AssignmentsShareFreeAndReuseRows)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    // Refers to the table itself and not to a row, since appending rows may move them in memory.
    TextureTable& table = doc.textures();
    LevelFloor* floor = doc.loader()->levelFloor;
    std::string error;
    // Copied as a number, so that it can be compared after the table has changed.
    const unsigned placeholderNaming = table.rows[0].naming;

    // The floor takes P: row 0 falls to 0 and stays; row 1 is appended.
    ASSERT_TRUE(doc.AssignTexture(floor, P, error)) << error;
    // A new level's floor uses row 0, so its count drops from 1 to 0. Row 0 holds the placeholder
    // and is not handed out again even when nobody uses it.
    EXPECT_EQ(rowsText(table), "{" + std::string(TextureTable::placeholderPath) + ",0}{" + P + ",1}");
    EXPECT_EQ(floor->GetTextureID(), 1);
    EXPECT_EQ(table.rows[0].naming, placeholderNaming) << "row 0 keeps its image";
    const unsigned firstNaming = table.rows[1].naming;
    EXPECT_NE(firstNaming, placeholderNaming);

    // Then Q: row 1 is freed and taken again for Q, as a new naming.
    ASSERT_TRUE(doc.AssignTexture(floor, Q, error));
    // The floor was the only user of row 1, so the count fell to 0 and the row was free before a
    // place for Q was sought. The table therefore does not grow.
    EXPECT_EQ(table.rows[1].fileName, Q);
    EXPECT_EQ(table.rows[1].useCount, 1);
    EXPECT_NE(table.rows[1].naming, firstNaming);
    EXPECT_EQ(floor->GetTextureID(), 1);
    // P again, on the same surface: the same name, yet named anew, so that an
    // image changed on disk is read again.
    ASSERT_TRUE(doc.AssignTexture(floor, P, error));
    const unsigned again = table.rows[1].naming;
    ASSERT_TRUE(doc.AssignTexture(floor, P, error));
    EXPECT_EQ(table.rows[1].fileName, P);
    // The floor gives up row 1 before names are compared, so its own old entry cannot match and P
    // is entered afresh. With a second user the row would have stayed and been shared.
    EXPECT_NE(table.rows[1].naming, again);
    ASSERT_TRUE(doc.AssignTexture(floor, Q, error));
    EXPECT_EQ(table.rows[1].fileName, Q);

    // Two walls given the same image share one row; deleting one keeps it.
    Wall* a = addWall(doc, 1);
    Wall* b = addWall(doc, 3);
    // Both new walls start on the placeholder, which had no user left.
    EXPECT_EQ(table.rows[0].useCount, 2);
    ASSERT_TRUE(doc.AssignTexture(a, P, error));
    ASSERT_TRUE(doc.AssignTexture(b, P, error));
    // Row 1 still holds Q for the floor, so P gets a new row 2, and the second wall finds it there
    // by name.
    EXPECT_EQ(a->GetTextureID(), 2);
    EXPECT_EQ(b->GetTextureID(), 2);
    EXPECT_EQ(table.rows[2].useCount, 2);
    EXPECT_EQ(table.rows[0].useCount, 0);
    doc.Select(a);
    ASSERT_TRUE(doc.DeleteSelection());
    // Two users less the deleted wall leaves one, so the name has to stay.
    EXPECT_EQ(table.rows[2].useCount, 1);
    EXPECT_EQ(table.rows[2].fileName, P);

    // Matching is by exact text.
    std::string upper = "../data/Textures/Ground/GRASS.jpg";
    // Differs from P only in upper case, so it must not match the row that holds P.
    ASSERT_TRUE(doc.AssignTexture(b, upper, error));
    EXPECT_EQ(b->GetTextureID(), 2) << "its own row was freed and is the first free one";
    EXPECT_EQ(table.rows[2].fileName, upper);

    // Deleting the last user frees the row.
    doc.Select(b);
    ASSERT_TRUE(doc.DeleteSelection());
    // The emptied row keeps its place in the table, because removing it would shift the numbers
    // that other surfaces store.
    EXPECT_EQ(table.rows[2].fileName, "");
    EXPECT_EQ(table.rows[2].useCount, 0);
}

TEST(TextureTable, AMatchSharesTheRowWithoutNamingItAnew)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    std::string error;
    Wall* a = addWall(doc, 1);
    Wall* b = addWall(doc, 3);
    ASSERT_TRUE(doc.AssignTexture(a, P, error));
    // Taken after the first assignment; the two that follow must leave it alone.
    const unsigned naming = doc.textures().rows[1].naming;
    ASSERT_TRUE(doc.AssignTexture(b, P, error));
    ASSERT_TRUE(doc.AssignTexture(doc.loader()->levelFloor, P, error));
    EXPECT_EQ(b->GetTextureID(), 1);
    EXPECT_EQ(doc.loader()->levelFloor->GetTextureID(), 1);
    // The two walls and the floor, each counted once.
    EXPECT_EQ(doc.textures().rows[1].useCount, 3);
    EXPECT_EQ(doc.textures().rows[1].naming, naming) << "nothing to read again";
}

TEST(TextureTable, OpenedListKeepsUnusedRowsAndReusesThemInOrder)
{
    // Lists three images of which only the second is used, by the floor's TextureID of 2. "Heigth"
    // is the spelling used in this level file.
    TempFile file("<CSGGroup><GameSettingsNode/>"
                  "<TexturesNode NumTextures=\"3\" 1=\"a.jpg\" 2=\"b.jpg\" 3=\"c.jpg\"/>"
                  "<LevelGroupNode><LevelFloor Width=\"20\" Heigth=\"16\" TextureID=\"2\"/></LevelGroupNode>"
                  "</CSGGroup>");
    CLevelMapDoc doc;
    std::string error;
    ASSERT_TRUE(doc.OpenLevel(file.path(), error)) << error;
    TextureTable& table = doc.textures();
    // The numbers in the file start at 1 and row 0 is the placeholder, so a.jpg lands in row 1.
    // Listed images without a user stay in the table with a count of 0.
    EXPECT_EQ(rowsText(table), "{" + std::string(TextureTable::placeholderPath) + ",0}{a.jpg,0}{b.jpg,1}{c.jpg,0}");

    Wall* a = addWall(doc, 1);
    Wall* b = addWall(doc, 3);
    ASSERT_TRUE(doc.AssignTexture(a, P, error));
    ASSERT_TRUE(doc.AssignTexture(b, Q, error));
    // Neither P nor Q is in the list, so free rows are taken from the front: row 1 for P, then row
    // 3 for Q, because the floor still uses row 2.
    EXPECT_EQ(a->GetTextureID(), 1);
    EXPECT_EQ(b->GetTextureID(), 3);
    // A name the file lists but nobody used is matched, not reloaded.
    TempFile other("<CSGGroup><GameSettingsNode/>"
                   "<TexturesNode NumTextures=\"2\" 1=\"x.jpg\" 2=\"y.jpg\"/>"
                   "<LevelGroupNode><LevelFloor TextureID=\"1\"/></LevelGroupNode></CSGGroup>");
    ASSERT_TRUE(doc.OpenLevel(other.path(), error));
    // Read after the second file is opened, since opening replaces the rows. The reference to the
    // table still holds.
    const unsigned naming = table.rows[2].naming;
    Wall* c = addWall(doc, 5);
    ASSERT_TRUE(doc.AssignTexture(c, "y.jpg", error));
    // Row 2 has no user but still carries its name, and a match by name is what keeps its naming
    // unchanged.
    EXPECT_EQ(c->GetTextureID(), 2);
    EXPECT_EQ(table.rows[2].naming, naming);
}

TEST(TextureTable, FreedRowIsWrittenEmptyAndReadBackEmpty)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    std::string error;
    Wall* a = addWall(doc, 1);
    Wall* b = addWall(doc, 3);
    ASSERT_TRUE(doc.AssignTexture(a, P, error));
    ASSERT_TRUE(doc.AssignTexture(b, Q, error));
    doc.Select(a);
    ASSERT_TRUE(doc.DeleteSelection());
    TempFile file;
    ASSERT_TRUE(doc.SaveLevel(file.path(), error)) << error;
    std::string text = readFile(file.path());
    // The freed first entry is written as an empty name. Leaving it out would move Q to number 1,
    // while the remaining wall still refers to 2.
    EXPECT_NE(text.find("NumTextures = \"2\"\n  1 = \"\"\n  2 = \"" + Q + "\""), std::string::npos) << text;

    CLevelMapDoc again;
    ASSERT_TRUE(again.OpenLevel(file.path(), error)) << error;
    // The floor accounts for the placeholder's use, and the empty row comes back as a free row
    // with no user.
    EXPECT_EQ(rowsText(again.textures()),
              "{" + std::string(TextureTable::placeholderPath) + ",1}{,0}{" + Q + ",1}");
}

TEST(TextureTable, RefusedPathsAndAFullTableChangeNothing)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    LevelFloor* floor = doc.loader()->levelFloor;
    std::string error;
    // Names are saved between double quotes as attribute values, so a quote would end the value
    // early. Line breaks are refused as well.
    for (std::string bad : {"a\"b.jpg", "a\nb.jpg", "a\rb.jpg"}) {
        EXPECT_FALSE(doc.AssignTexture(floor, bad, error));
        EXPECT_NE(error.find("cannot be stored"), std::string::npos) << error;
        // A refusal must come before anything is touched: no modified mark and no added row.
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.textures().rows.size(), 1u);
    }

    // Rows up to 999 exist; the 1000th image is refused.
    std::vector<Wall*> walls;
    // Starts at 1 because row 0 is taken by the placeholder. Wall i gets image t<i>.jpg in row i,
    // which the checks below rely on.
    for (int i = 1; i < TextureTable::MAX_TEXTURES; ++i) {
        Wall* wall = addWall(doc, float(i));
        ASSERT_TRUE(doc.AssignTexture(wall, "t" + std::to_string(i) + ".jpg", error)) << i;
        walls.push_back(wall);
    }
    EXPECT_EQ(int(doc.textures().rows.size()), TextureTable::MAX_TEXTURES);
    EXPECT_FALSE(doc.AssignTexture(floor, "one_more.jpg", error));
    EXPECT_NE(error.find("999"), std::string::npos) << error;
    // The refused floor keeps its old row and its use count; the walls have all moved off row 0,
    // so the floor is its only user.
    EXPECT_EQ(floor->GetTextureID(), 0);
    EXPECT_EQ(doc.textures().rows[0].useCount, 1);
    // An image already in the table, or a freed row, still works.
    EXPECT_TRUE(doc.AssignTexture(floor, "t5.jpg", error));
    EXPECT_EQ(floor->GetTextureID(), 5);
    // The list counts from 0, so walls[9] is the wall made with i = 10, the only user of row 10.
    doc.Select(walls[9]);
    doc.DeleteSelection();
    EXPECT_TRUE(doc.AssignTexture(floor, "one_more.jpg", error));
    // The floor leaves row 5, which its wall still uses, so the freed row 10 is the only place for
    // a new name.
    EXPECT_EQ(floor->GetTextureID(), 10);
}

} // namespace
