// The preview's GL side on a real Mesa context: the texture queues, the
// placeholder, the items' shared objects and the release, read back in pixels.
#include "AddWall.h"
#include "CLevelMapDoc.h"
#include "GlContext.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "PreviewDrawing.h"
#include "PreviewRender.h"
#include "PreviewTextures.h"
#include "TestFiles.h"
#include "TestImages.h"
#include "Wall.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Saved as notex.tga in SetUp, so a magenta surface in a test means that the placeholder is what
// was drawn.
const Colour kPlaceholder = {1, 0, 1};
const Colour kGreen = {0, 1, 0};
const Colour kRed = {1, 0, 0};
const std::string kGreenPath = "../data/Textures/green.png";
const std::string kRedPath = "../data/Textures/red.png";
// SetUp writes no image under this path, so assigning it makes the load fail.
const std::string kMissingPath = "../data/Textures/missing.png";
const std::string kWhitePath = "../data/Textures/white.png";

// The names array of the stream operator is indexed by these values, so a new hue must be added at
// the same place in both.
enum class Hue { Black, Grey, Magenta, Green, Red, Other };

// The hue of a lit pixel: lighting scales the texture's colour, so only the
// proportions tell which image is drawn; an untextured surface is grey.
Hue hueOf(const std::array<float, 4>& p)
{
    float r = p[0], g = p[1], b = p[2];
    // Black has to be tested before grey, because a black pixel also has three nearly equal
    // channels.
    if (r < 0.05f && g < 0.05f && b < 0.05f)
        return Hue::Black;
    // A white image lit by white light ends here too, which the last test relies on.
    if (std::fabs(r - g) < 0.05f && std::fabs(g - b) < 0.05f)
        return Hue::Grey;
    // The image is told by ratios, so dimmed colours still match: (0.5, 0.05, 0.5) is magenta, as
    // 0.05 is below a quarter of 0.5. Red is tested later, so a bright red with b just above 0.2
    // counts as magenta.
    if (r > 0.2f && b > 0.2f && g < 0.25f * r)
        return Hue::Magenta;
    if (g > 0.2f && r < 0.25f * g && b < 0.25f * g)
        return Hue::Green;
    if (r > 0.2f && g < 0.25f * r && b < 0.25f * r)
        return Hue::Red;
    // Mixed or tinted colours land here: (0.8, 0.4, 0.4) is not grey, and its green is above a
    // quarter of its red.
    return Hue::Other;
}

// Lets a failed EXPECT_EQ on two hues print their names instead of raw values.
std::ostream& operator<<(std::ostream& out, Hue h)
{
    static const char* names[] = {"black", "grey", "magenta", "green", "red", "other"};
    return out << names[int(h)];
}

std::string describe(const std::array<float, 4>& p)
{
    return "rgb " + std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]);
}

// Texture names alive in the context among the first few hundred.
int liveTextures()
{
    // Name 0 is no texture in GL, so counting starts at 1, and names from 400 up are not seen. The
    // tests compare the count before and after a step, so a texture left behind shows as a
    // difference.
    int count = 0;
    for (GLuint n = 1; n < 400; ++n)
        count += glIsTexture(n) ? 1 : 0;
    return count;
}

// Each test edits the document, calls draw, and then compares three things: the names held by the
// texture object, the names stored in the level's surfaces and items, and the pixels. Loading and
// freeing happen during draw, so names are meaningful only after it.
class PreviewTexturesTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // A failed ASSERT here ends SetUp and googletest skips the test body, but TearDown still
        // runs, so both Release calls must cope with objects that were not initialised.
        ASSERT_TRUE(tree.valid());
        ASSERT_TRUE(saveTestImage(tree.data("Textures/Special/notex.tga"), IL_TGA, kPlaceholder, 8, 8));
        ASSERT_TRUE(saveTestImage(tree.data("Textures/green.png"), IL_PNG, kGreen, 8, 8));
        ASSERT_TRUE(saveTestImage(tree.data("Textures/red.png"), IL_PNG, kRed, 8, 8));
        ASSERT_TRUE(saveTestImage(tree.data("Textures/white.png"), IL_PNG, {1, 1, 1}, 8, 8));
        // Blue matches none of the named hues, so a surface showing this image cannot pass for the
        // placeholder or a test image.
        ASSERT_TRUE(saveTestImage(tree.data("Spheremaps/envmapblue.jpg"), IL_JPG, {0, 0, 1}, 8, 8));
        textures.Initialise();
    }

    void TearDown() override
    {
        drawing.Release();
        textures.Release();
    }

    void draw()
    {
        // The default quaternion gives the same view rotation in each frame, so fixed pixel
        // positions can be compared between frames. glFinish returns once the GL commands have
        // completed.
        RenderPreview(doc, textures, drawing, 1.0f, 1.0f, Trackball::Matrix(Quaternion{}));
        glFinish();
    }
    // A point of the floor between its centre (where the start marker stands)
    // and its front edge, seen from (0, d, d).
    std::array<float, 4> floorPixel() const { return pixel(kSize / 2, kSize / 4); }
    Hue floorHue() const { return hueOf(floorPixel()); }

    GLuint name(int row) const { return textures.RowTexture(row); }
    // Looked up on each call, because NewLevel and OpenLevel replace the level's content.
    LevelFloor& floor() const { return *doc.loader()->levelFloor; }

    Wall* addWall(float x, float z, float width, float depth) { return AddWall(doc, x, z, width, depth); }
    // An ASSERT needs a function returning void and leaves only that function: after a failed
    // assignment the calling test goes on.
    void assign(TexturedSurface* surface, const std::string& path)
    {
        std::string error;
        ASSERT_TRUE(doc.AssignTexture(surface, path, error)) << error;
    }

    TempDataTree tree;
    // The texture and drawing objects are built on this document, so it is declared before them
    // and destroyed after them.
    CLevelMapDoc doc;
    PreviewTextures textures{doc};
    PreviewDrawing drawing{doc};
};

// A new level assigns no image, so its floor uses row 0, and row 0 shows the placeholder.
TEST_F(PreviewTexturesTest, NewLevelLoadsRowZeroAndTheFloorIsTextured)
{
    doc.NewLevel();
    draw();
    EXPECT_TRUE(glIsTexture(name(0)));
    EXPECT_EQ(floor().GetTextureName(), name(0));
    EXPECT_FALSE(floor().IsTexturePending());
    EXPECT_EQ(floorHue(), Hue::Magenta) << describe(floorPixel());
    // The camera stands at (0, 20, 20): the 20 x 16 floor leaves black sky at the top.
    EXPECT_EQ(hueOf(pixel(kSize / 2, kSize - 2)), Hue::Black);
}

TEST_F(PreviewTexturesTest, MissingFileSharesThePlaceholderAndFreeingItsRowKeepsIt)
{
    doc.NewLevel();
    draw();
    Wall* wall = addWall(6, 0, 2, 2);
    assign(wall, kMissingPath);
    draw();
    ASSERT_EQ(wall->GetTextureID(), 1);
    // Checked first, since two rows that both hold 0 would satisfy the comparison that follows.
    EXPECT_NE(name(0), 0u);
    EXPECT_EQ(name(1), name(0)) << "a failed image shares the placeholder";
    EXPECT_EQ(wall->GetTextureName(), name(0));

    // Deleting the wall frees row 1; the next frame that works the queues
    // must not take the placeholder away from the floor and from new walls.
    doc.Select(wall);
    ASSERT_TRUE(doc.DeleteSelection());
    // Added between the deletion and the frame, so that one draw has to free row 1 and give a new
    // wall the placeholder.
    Wall* later = addWall(-6, 0, 2, 2);
    draw();
    // Only the row lets go of the name. The texture object stays alive, because row 0 holds the
    // same one.
    EXPECT_EQ(name(1), 0u) << "a released row's name is zeroed";
    EXPECT_TRUE(glIsTexture(name(0)));
    EXPECT_EQ(floor().GetTextureName(), name(0));
    EXPECT_EQ(later->GetTextureName(), name(0));
    EXPECT_EQ(floorHue(), Hue::Magenta) << describe(floorPixel());
}

TEST_F(PreviewTexturesTest, ReassigningTheSameImageReloadsItsRowWithoutALeak)
{
    doc.NewLevel();
    assign(&floor(), kGreenPath);
    draw();
    ASSERT_EQ(floor().GetTextureID(), 1);
    EXPECT_EQ(floorHue(), Hue::Green) << describe(floorPixel());
    // Counted once the green image is loaded, so the reload must delete one texture for each one
    // it creates to keep the number.
    int live = liveTextures();

    // The image changed on disk: choosing it again shows it as it is now.
    ASSERT_TRUE(saveTestImage(tree.data("Textures/green.png"), IL_PNG, kRed, 8, 8));
    // The path is unchanged and so is the row number, so only a real reload of the file can turn
    // the floor red.
    assign(&floor(), kGreenPath);
    draw();
    EXPECT_EQ(floor().GetTextureID(), 1);
    EXPECT_TRUE(glIsTexture(name(1)));
    EXPECT_EQ(floor().GetTextureName(), name(1));
    EXPECT_EQ(liveTextures(), live);
    EXPECT_EQ(floorHue(), Hue::Red) << describe(floorPixel());
}

TEST_F(PreviewTexturesTest, ARowListedButUnusedGivesUpItsTextureWhenReused)
{
    // The level lists the red image in row 1 while its floor uses row 0, which leaves row 1 loaded
    // but without a user.
    TempFile level(R"(<CSGGroup SaveLightState = "1" >
<GameSettingsNode NormalItemsNumber = "1" />
<TexturesNode NumTextures = "1" 1 = ")" + kRedPath + R"(" />
<LevelGroupNode SaveLightState = "1" >
<LevelFloor Width = "20" Heigth = "16" TextureID = "0" TexScaleX = "1" TexScaleY = "1" />
</LevelGroupNode>
</CSGGroup>
)");
    std::string error;
    ASSERT_TRUE(doc.OpenLevel(level.path(), error)) << error;
    draw();
    ASSERT_TRUE(glIsTexture(name(1)));
    EXPECT_EQ(floorHue(), Hue::Magenta) << describe(floorPixel());
    int live = liveTextures();

    assign(&floor(), kGreenPath);
    // Row 1 changes from red to green under the same number, so its former texture has to go
    // before or when the new one is loaded.
    ASSERT_EQ(floor().GetTextureID(), 1) << "the unused row is the first free one";
    draw();
    EXPECT_EQ(liveTextures(), live) << "the red image's texture was deleted";
    EXPECT_EQ(floorHue(), Hue::Green) << describe(floorPixel());
}

TEST_F(PreviewTexturesTest, AnAssignmentMatchingARowStillQueuedIsPreparedOnceLoaded)
{
    doc.NewLevel();
    Wall* first = addWall(7, 5, 1, 1);
    Wall* middle = addWall(0, 0, 6, 6);
    assign(first, kGreenPath);
    // Row 1 is not loaded yet: the second wall matches it.
    assign(middle, kGreenPath);
    EXPECT_EQ(middle->GetTextureID(), 1);
    draw();
    // Rules out that the names compared below agree merely because nothing was loaded.
    EXPECT_NE(name(1), 0u);
    EXPECT_EQ(middle->GetTextureName(), name(1));
    EXPECT_EQ(first->GetTextureName(), name(1));
    // The middle wall's top, in front of the start marker it hides.
    std::array<float, 4> top = pixel(kSize / 2, kSize / 2 - 4);
    EXPECT_EQ(hueOf(top), Hue::Green) << describe(top);
    // The 6 by 6 wall ends at z = 3, short of the point looked at, so the floor is still visible
    // there and must have kept its own image.
    EXPECT_EQ(floorHue(), Hue::Magenta) << describe(floorPixel());
}

TEST_F(PreviewTexturesTest, ItemsShareOneSphereMapAndOnePairOfListsThatSurviveNew)
{
    doc.NewLevel();
    Item* items[3] = {doc.InsertItem(-3, 0), doc.InsertItem(0, 3), doc.InsertItem(3, 0)};
    // A type code that collides with a group's or a wall's is still an item.
    items[1]->ItemTypeID = NODE_GROUP;
    // The code is overwritten directly in the object, so preparation that chose by type code would
    // take this item for a wall.
    items[2]->ItemTypeID = WALL;
    draw();
    GLuint sphereMap = textures.SphereMapTexture();
    GLuint sphereList = textures.ItemSphereList(), cubeList = textures.ItemCubeList();
    EXPECT_TRUE(glIsTexture(sphereMap));
    EXPECT_TRUE(glIsList(sphereList));
    EXPECT_TRUE(glIsList(cubeList));
    // The names are compared with the shared ones, so an item that built its own lists or sphere
    // map would fail.
    for (Item* item : items) {
        EXPECT_FALSE(item->listsPending);
        EXPECT_EQ(item->sphereMapTexture, sphereMap);
        EXPECT_EQ(item->sphereList, sphereList);
        EXPECT_EQ(item->cubeList, cubeList);
    }

    // The pointers in items belong to the level being replaced and are not used after this call.
    // The shared names must outlive those items.
    doc.NewLevel();
    Item* next = doc.InsertItem(0, 0);
    draw();
    EXPECT_EQ(textures.SphereMapTexture(), sphereMap);
    EXPECT_EQ(next->sphereMapTexture, sphereMap);
    EXPECT_EQ(next->sphereList, sphereList);
    EXPECT_EQ(next->cubeList, cubeList);
    EXPECT_TRUE(glIsList(sphereList));
    EXPECT_TRUE(glIsTexture(sphereMap));
}

TEST_F(PreviewTexturesTest, HandMadeTypeCodesArePreparedByWhatTheNodesAre)
{
    std::string error;
    ASSERT_TRUE(doc.OpenLevel(COILRUN_TEST_DATA "/editor/hostile_items.xml", error)) << error;
    draw();
    int items = 0;
    // Nodes are told apart by their C++ class, so a misleading ItemTypeID in the file cannot hide
    // an item from the loop.
    for (auto& child : doc.loader()->levelGroup->children)
        if (auto* item = dynamic_cast<Item*>(child.get())) {
            ++items;
            EXPECT_FALSE(item->listsPending) << "type code " << item->ItemTypeID;
            EXPECT_EQ(item->sphereList, textures.ItemSphereList());
        } else if (auto* wall = dynamic_cast<Wall*>(child.get())) {
            EXPECT_EQ(wall->GetTextureName(), name(0));
        }
    // Without this count the checks in the loop could pass by finding no items at all.
    EXPECT_EQ(items, 4);
    EXPECT_EQ(floorHue(), Hue::Magenta) << describe(floorPixel());
}

TEST_F(PreviewTexturesTest, AFloorOfZeroSizeStillGivesAFiniteCamera)
{
    doc.NewLevel();
    // The camera's distance follows the floor's size. With a distance of zero the eye would
    // coincide with the point it looks at, and normalising that direction gives no finite matrix.
    doc.SetFloorSize(0, 0);
    doc.InsertItem(0, 0);
    draw();
    float modelview[16];
    // Reads the matrix that the last draw left current in the context.
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    for (float v : modelview)
        EXPECT_TRUE(std::isfinite(v));
    // The start marker at the origin fills the middle from a distance of one unit.
    EXPECT_NE(hueOf(centre()), Hue::Black) << describe(centre());
}

TEST_F(PreviewTexturesTest, ReleaseKeepsTheDocumentWholeAndAnotherContextCanLoadItAgain)
{
    TempFile level(R"(<CSGGroup SaveLightState = "1" >
<GameSettingsNode NormalItemsNumber = "1" />
<TexturesNode NumTextures = "3" 1 = ")" + kGreenPath + R"(" 2 = "" 3 = ")" + kMissingPath + R"(" />
<CICubeMapNode TextureBaseName = "../data/CubeMaps/none.png" />
<LevelGroupNode SaveLightState = "1" >
<LevelFloor Width = "20" Heigth = "16" TextureID = "1" TexScaleX = "1" TexScaleY = "1" />
<Wall CenterX = "5" CenterZ = "5" Width = "1" Depth = "1" TextureID = "3" TexScaleX = "1" TexScaleY = "1" />
<Item ItemTypeID = "17" PosX = "3" />
</LevelGroupNode>
</CSGGroup>
)");
    std::string error;
    ASSERT_TRUE(doc.OpenLevel(level.path(), error)) << error;
    draw();
    ASSERT_EQ(floorHue(), Hue::Green) << describe(floorPixel());
    // A copy, not a reference, so that the rows after Release are compared with their state before
    // it.
    std::vector<TextureEntry> rowsBefore = doc.textures().rows;
    // The number is kept because name(1) reads 0 after Release, while glIsTexture needs the old
    // one.
    GLuint green = name(1);

    textures.Release();
    EXPECT_FALSE(glIsTexture(green));
    EXPECT_EQ(liveTextures(), 0) << "row textures, sphere map and sky box all deleted";
    EXPECT_FALSE(glIsList(1));
    EXPECT_EQ(name(1), 0u);
    // Must stop the test on a mismatch, as the loop below indexes both lists by the same k.
    ASSERT_EQ(doc.textures().rows.size(), rowsBefore.size());
    for (std::size_t k = 0; k < rowsBefore.size(); ++k) {
        EXPECT_EQ(doc.textures().rows[k].fileName, rowsBefore[k].fileName);
        EXPECT_EQ(doc.textures().rows[k].useCount, rowsBefore[k].useCount);
    }
    std::string saved = ::testing::TempDir() + "preview_release_saved.xml";
    ASSERT_TRUE(doc.SaveLevel(saved, error)) << error;
    std::string text = readFile(saved);
    // The text is already in memory, so the file can go before the checks, whatever their result.
    std::remove(saved.c_str());
    EXPECT_NE(text.find("NumTextures = \"3\""), std::string::npos) << text;
    EXPECT_NE(text.find("1 = \"" + kGreenPath + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("3 = \"" + kMissingPath + "\""), std::string::npos) << text;

    // A later context (the widget moved to another window) loads it all again.
    clear();
    // Initialise is not called again: after Release, drawing alone has to bring the textures back.
    draw();
    EXPECT_TRUE(glIsTexture(name(1)));
    EXPECT_EQ(floor().GetTextureName(), name(1));
    EXPECT_EQ(floorHue(), Hue::Green) << describe(floorPixel());
}

TEST_F(PreviewTexturesTest, UndoAndRedoOfAnAssignmentShowTheTextureOfTheMoment)
{
    doc.NewLevel();
    draw();
    assign(&floor(), kGreenPath);
    draw();
    ASSERT_EQ(floorHue(), Hue::Green) << describe(floorPixel());

    doc.Undo();
    draw();
    EXPECT_EQ(floor().GetTextureID(), 0);
    EXPECT_EQ(floor().GetTextureName(), name(0));
    EXPECT_EQ(floorHue(), Hue::Magenta) << describe(floorPixel());

    // Redo puts the floor back on row 1, and the next frame must supply a live texture for it,
    // whatever became of the earlier one.
    doc.Redo();
    draw();
    EXPECT_EQ(floor().GetTextureID(), 1);
    EXPECT_TRUE(glIsTexture(name(1)));
    EXPECT_EQ(floor().GetTextureName(), name(1));
    EXPECT_EQ(floorHue(), Hue::Green) << describe(floorPixel());
}

TEST_F(PreviewTexturesTest, PickingThroughItemsWorks)
{
    doc.NewLevel();
    doc.InsertItem(0, 0);
    doc.Select(nullptr);
    draw();
    // Picks at the middle of the window, where the item and the start marker stand. Only a
    // non-empty path is asked for, not which object was hit.
    std::vector<int> path = doc.loader()->Pick(kSize / 2, kSize / 2, 0);
    EXPECT_FALSE(path.empty());
}

} // namespace

namespace {

TEST_F(PreviewTexturesTest, TheSelectionsRedTintsNothingDrawnAfterIt)
{
    doc.NewLevel();
    // A wall over the point where the floor is looked at, drawn after the floor.
    addWall(0, 4, 12, 6);
    draw();
    ASSERT_EQ(floorHue(), Hue::Magenta) << "the wall's placeholder: " << describe(floorPixel());
    doc.Select(&floor());
    draw();
    // A red left over from the floor would multiply the wall's magenta (1, 0, 1) to (1, 0, 0),
    // which hueOf calls red.
    EXPECT_EQ(floorHue(), Hue::Magenta) << "the floor's red stayed in force: " << describe(floorPixel());
}

TEST_F(PreviewTexturesTest, TheStartMarkersPinkTintsNothingDrawnAfterIt)
{
    doc.NewLevel();
    // White shows a tint that a single-colour image would hide.
    assign(&floor(), kWhitePath);
    // Nothing may be selected, or the selection's red could be taken for the marker's tint.
    doc.Select(nullptr);
    draw();
    EXPECT_EQ(floorHue(), Hue::Grey) << describe(floorPixel());
}

} // namespace
