// The level settings form, the selection form and the texture properties
// dialog, driven with real widgets: what Apply stores and refuses, the control
// states by selection, refills that must change nothing, the cube map chooser,
// the dialog's spins and its end with its surface, and a level made through
// them that the game plays.
#include "DocumentSignals.h"
#include "FieldApply.h"
#include "CICubeMapNode.h"
#include "CMainFormView.h"
#include "CSelectionFormView.h"
#include "SpinArrows.h"
#include "CTexturePropertiesDgl.h"
#include "ScriptedDialogs.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "SnakeStartMarker.h"
#include "Wall.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Owns one freshly made directory for as long as the object lives. The tests put their face
// images, saved level and script in it, and the destructor removes it with everything inside, also
// when an ASSERT leaves the test early.
class TempDir {
public:
    TempDir()
    {
        // The pattern must end in six X characters, and mkdtemp overwrites them in place with a
        // unique suffix. That is why it is a local writable string and not a literal.
        std::string pattern = ::testing::TempDir() + "forms_XXXXXX";
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path); }
    std::string path;
};

// Screenshots for people to look at, written only when COILRUN_SCREENSHOTS names a directory.
void screenshot(QWidget* widget, const QString& name)
{
    QString dir = qEnvironmentVariable("COILRUN_SCREENSHOTS");
    // An unset variable reads as an empty string, so a normal run skips the grab and writes
    // nothing.
    if (!dir.isEmpty())
        widget->grab().save(dir + "/" + name + ".png");
}

// Types as a user would, through key events. QLineEdit::setText would not do here: it emits no
// textEdited and clears the field's modified flag, so a form could not tell the new text from its
// own refill.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    // The selected text is deleted with its own key press because keyClicks sends nothing for an
    // empty string. Without it, the cases that type "" would leave the old value in the field.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Chooses entry index of combo as a user does: the popup, then a click on the entry.
void choose(QComboBox* combo, int index)
{
    // An ASSERT in this helper leaves the helper and not the calling test, so callers check the
    // result of the choice themselves.
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    QRect rect = view->visualRect(view->model()->index(index, 0));
    // visualRect is in the viewport's coordinates, so the click has to go to the viewport and not
    // to the view or its popup window.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    // Keeps the event loop running until the popup has closed, so that the next choose starts from
    // a closed list and later clicks do not land in this one.
    QTRY_VERIFY(!view->isVisible());
}

class Forms : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected texts in the tests rest on this level's defaults: width 20, height 16, 1
        // normal item, turning angle 90, snake length 8, velocity 2, and no goals.
        doc.NewLevel();
        settings.resize(760, 330);
        selection.resize(640, 330);
        settings.show();
        selection.show();
        // Mouse and key events are sent by widget position and focus, so both windows must be on
        // screen before a test starts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&selection));
    }
    void TearDown() override
    {
        // Texture dialogs are top-level windows that a test may leave open. They are deleted here
        // because TearDown runs before the fixture's members are destroyed, so no dialog outlives
        // the document whose surface it edits. topLevelWidgets returns a list of its own, which
        // deleting a dialog does not change.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<CTexturePropertiesDgl*>(w))
                delete dialog;
    }

    // Finds a control by its object name at any depth in the form. The names are therefore part of
    // what these tests fix: renaming a control in a form makes the lookup record a failure with
    // that name and return null.
    template <typename T>
    T* in(QWidget& form, const char* name)
    {
        T* child = form.findChild<T*>(name);
        EXPECT_TRUE(child) << name;
        return child;
    }
    QLineEdit* field(QWidget& form, const char* name) { return in<QLineEdit>(form, name); }
    // Looks the control up as a QAbstractButton, the common base of push buttons and check boxes.
    // Qt gives a disabled button no clicks, so the click also depends on the button being enabled.
    void click(QWidget& form, const char* name) { QTest::mouseClick(in<QAbstractButton>(form, name), Qt::LeftButton); }

    // Makes a wall by the begin, resize, end sequence of drawing one. Here w becomes the wall's
    // Width and d its Depth, which the selection form calls height.
    Wall* makeWall(float x, float z, float w, float d)
    {
        Wall* wall = doc.BeginWall(x, z);
        doc.SetWallGeometry(wall, x, z, w, d);
        doc.EndWall(wall);
        // Making the wall counts as an edit. Clearing the flag lets the test see whether its own
        // later steps modify the document.
        doc.SetModifiedFlag(false);
        return wall;
    }
    Item* makeItem(float x, float z)
    {
        Item* item = doc.InsertItem(x, z);
        doc.SetModifiedFlag(false);
        return item;
    }

    // Stands in for the modal dialogs: openAnswers holds the paths the next file choosers return,
    // in order, while warnings, filters and imageOffers record what the program asked for or said.
    ScriptedDialogs dialogs;
    // The order of these members matters. The document is built before the signals that refer to
    // it, and both before the forms that take them; destruction runs the other way, so the forms
    // go while the document is still alive.
    CLevelMapDoc doc;
    DocumentSignals docSignals{doc};
    CMainFormView settings{doc, docSignals};
    CSelectionFormView selection{doc, docSignals};
};

// --- Level settings -----------------------------------------------------------------

TEST_F(Forms, SettingsApplyStoresOrRefusesEachField)
{
    // The lambdas below capture this pointer by reference, so they read whichever loader the loop
    // has put in it last. It is null until then, and none of them may be called before the loop
    // sets it.
    LevelLoader* l = nullptr;
    // Integers and floats are both read as double so that one table can hold all fields. Fractions
    // such as 45.5 have an exact float form, which lets the loop compare with equality.
    auto width = [&] { return double(l->levelFloor->Width); };
    auto height = [&] { return double(l->levelFloor->Heigth); };
    auto items = [&] { return double(l->gameSettings->NormalItemsNumber); };
    auto turning = [&] { return double(l->gameSettings->SnakeTurningAngle); };
    auto length = [&] { return double(l->gameSettings->SnakeInitialLength); };
    auto velocity = [&] { return double(l->gameSettings->SnakeInitialVelocity); };
    auto goalItems = [&] { return double(l->gameSettings->GoalItems); };
    auto goalScore = [&] { return double(l->gameSettings->GoalScore); };
    const char* goalItemsMessage = "Not a valid value for goal items! (valid range: 0-1000 items, 0 for none)";
    const char* goalScoreMessage = "Not a valid value for goal score! (valid range: 0-100000 points, 0 for none)";
    const char* widthMessage = "Not a valid value for level width! (valid range: 5-99 units)";
    const char* heightMessage = "Not a valid value for level heigth! (valid range: 5-99 units)";
    const char* itemsMessage = "Not a valid value for normal items number! (valid range: 1-10)";
    const char* turningMessage = "Not a valid value for snake turning angle! (valid range: 20-90 degrees)";
    const char* lengthMessage = "Not a valid value for snake initial length! (valid range: 8-20 units)";
    const char* velocityMessage = "Not a valid value for snake initial velocity! (valid range: 2-5 units/sec)";
    // The table covers both ends of the ranges and text that parses oddly. Whole-number fields cut
    // the fraction (7.9 gives 7), and a leading number is enough (12abc gives 12). 4294967301 is
    // 2^32 + 5: cut to 32 bits it would be 5 and pass, so the range has to be checked before
    // narrowing. 1e999 overflows to infinity and is refused.
    struct Case {
        const char* field;
        std::function<double()> value;
        const char* typed;
        std::optional<double> stored; // nothing: refused with message
        const char* message;
        const char* shownAfter;
    } cases[] = {
        {"levelWidth", width, "4", {}, widthMessage, "20"},
        {"levelWidth", width, "5", 5, nullptr, "5"},
        {"levelWidth", width, "99", 99, nullptr, "99"},
        {"levelWidth", width, "100", {}, widthMessage, "20"},
        {"levelWidth", width, "7.9", 7, nullptr, "7"},
        {"levelWidth", width, "12abc", 12, nullptr, "12"},
        {"levelWidth", width, "", {}, widthMessage, "20"},
        {"levelWidth", width, "nan", {}, widthMessage, "20"},
        {"levelWidth", width, "inf", {}, widthMessage, "20"},
        {"levelWidth", width, "4294967301", {}, widthMessage, "20"},
        {"levelHeight", height, "4", {}, heightMessage, "16"},
        {"levelHeight", height, "99", 99, nullptr, "99"},
        {"levelHeight", height, "100", {}, heightMessage, "16"},
        {"normalItemsNumber", items, "0", {}, itemsMessage, "1"},
        {"normalItemsNumber", items, "10", 10, nullptr, "10"},
        {"normalItemsNumber", items, "11", {}, itemsMessage, "1"},
        {"normalItemsNumber", items, "4294967301", {}, itemsMessage, "1"},
        {"snakeTurningAngle", turning, "19.99", {}, turningMessage, "90.00"},
        {"snakeTurningAngle", turning, "20", 20, nullptr, "20.00"},
        {"snakeTurningAngle", turning, "45.5", 45.5, nullptr, "45.50"},
        {"snakeTurningAngle", turning, "90.01", {}, turningMessage, "90.00"},
        {"snakeTurningAngle", turning, "nan", {}, turningMessage, "90.00"},
        {"snakeTurningAngle", turning, "1e999", {}, turningMessage, "90.00"},
        {"snakeInitialLength", length, "7.99", {}, lengthMessage, "8.00"},
        {"snakeInitialLength", length, "20", 20, nullptr, "20.00"},
        {"snakeInitialLength", length, "20.01", {}, lengthMessage, "8.00"},
        {"snakeInitialVelocity", velocity, "1.99", {}, velocityMessage, "2.00"},
        {"snakeInitialVelocity", velocity, "5", 5, nullptr, "5.00"},
        {"snakeInitialVelocity", velocity, "inf", {}, velocityMessage, "2.00"},
        {"snakeInitialVelocity", velocity, "", {}, velocityMessage, "2.00"},
        {"goalItems", goalItems, "12", 12, nullptr, "12"},
        {"goalItems", goalItems, "1001", {}, goalItemsMessage, "0"},
        {"goalItems", goalItems, "-1", {}, goalItemsMessage, "0"},
        {"goalScore", goalScore, "500", 500, nullptr, "500"},
        {"goalScore", goalScore, "100001", {}, goalScoreMessage, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = \"" + c.typed + "\"");
        // A new level per case brings the defaults back, so each refusal can expect them on
        // screen, for example "100" in the width field turning back into "20".
        doc.NewLevel();
        // Fetched again after NewLevel, since the pointer from the previous case belongs to the
        // previous level.
        l = doc.loader();
        dialogs.warnings.clear();
        double before = c.value();
        QLineEdit* edit = field(settings, c.field);
        typeInto(edit, c.typed);
        click(settings, "applyButton");
        // With nothing in stored, the expected value is the one from before, so a refused text
        // must leave the document as it was.
        EXPECT_EQ(c.value(), c.stored.value_or(before));
        // The flag must be set exactly when the stored value differs from the old one; a refusal
        // does not count as an edit.
        EXPECT_EQ(doc.IsModified(), c.stored && *c.stored != before);
        EXPECT_EQ(edit->text(), c.shownAfter);
        if (c.message) {
            // Comparing the whole list also proves that there was a single warning and that the
            // untouched fields raised none.
            EXPECT_EQ(dialogs.warnings, QStringList{c.message});
            // focusWidget gives the child that has or would get the focus within this window, so
            // the check holds even when the window is not the active one.
            EXPECT_EQ(settings.focusWidget(), edit);
            // The restored text is left fully selected, so the user's next key replaces it.
            EXPECT_EQ(edit->selectedText(), edit->text());
        } else {
            EXPECT_TRUE(dialogs.warnings.isEmpty()) << dialogs.warnings.join("\n").toStdString();
        }
    }
}

// Covers the two rules of Apply: a field counts only if it was edited, and one bad field does not
// hold up the others.
TEST_F(Forms, SettingsApplyGoesOnPastARefusedFieldAndStoresOnlyChangedOnes)
{
    // Values a hand-made file may hold are not checked while nobody touches them.
    doc.loader()->gameSettings->NormalItemsNumber = 0;
    // The field shows two decimals, so writing its text back would turn 45.678 into 45.68. The
    // exact comparisons further down would catch that.
    doc.loader()->gameSettings->SnakeTurningAngle = 45.678f;
    // The values above were written straight into the loader, behind the document's back, so the
    // views have to be told before they show them.
    doc.UpdateAllViews(DocChange::LevelSettings);
    click(settings, "applyButton");
    EXPECT_TRUE(dialogs.warnings.isEmpty());
    // The out-of-range 0 for normal items passes without a warning and nothing is stored, because
    // no field was edited.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.loader()->gameSettings->SnakeTurningAngle, 45.678f);

    // 4 is below the width's range of 5-99, while 30 and 9 are valid. The window is not activated
    // by this test, and moving from field to field is expected to confirm nothing: no warning may
    // appear before Apply.
    typeInto(field(settings, "levelWidth"), "4");
    typeInto(field(settings, "levelHeight"), "30");
    typeInto(field(settings, "snakeInitialLength"), "9");
    // Return applies its own field only; the others keep what is typed in them.
    QTest::keyClick(field(settings, "snakeInitialLength"), Qt::Key_Return);
    EXPECT_TRUE(dialogs.warnings.isEmpty());
    EXPECT_EQ(doc.loader()->gameSettings->SnakeInitialLength, 9.0f);
    EXPECT_EQ(doc.loader()->levelFloor->Width, 20);
    EXPECT_EQ(doc.loader()->levelFloor->Heigth, 16);
    // The refill after the Return must spare text that is still waiting in other fields, valid or
    // not.
    EXPECT_EQ(field(settings, "levelWidth")->text(), "4");
    EXPECT_EQ(field(settings, "levelHeight")->text(), "30");

    // Apply takes every changed field, past a refused one.
    click(settings, "applyButton");
    EXPECT_EQ(dialogs.warnings, QStringList{"Not a valid value for level width! (valid range: 5-99 units)"});
    EXPECT_EQ(doc.loader()->levelFloor->Width, 20);
    EXPECT_EQ(doc.loader()->levelFloor->Heigth, 30);
    EXPECT_EQ(doc.loader()->gameSettings->SnakeInitialLength, 9.0f);
    // Still the exact value from the start of the test, after two rounds of storing other fields.
    EXPECT_EQ(doc.loader()->gameSettings->SnakeTurningAngle, 45.678f);
    EXPECT_EQ(field(settings, "levelWidth")->text(), "20");
    // The focus goes to the refused field although valid ones were stored after it.
    EXPECT_EQ(settings.focusWidget(), field(settings, "levelWidth"));
    EXPECT_TRUE(doc.IsModified());
}

// Setting a check box from code changes its state just as a click does. The form must tell the two
// apart, or each refill could add or remove the cube map.
TEST_F(Forms, CubeMapFollowsTheUsersClicksOnly)
{
    QCheckBox* box = in<QCheckBox>(settings, "useCubeMap");
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(field(settings, "cubeMapBase")->isEnabled());
    EXPECT_FALSE(in<QPushButton>(settings, "cubeMapButton")->isEnabled());

    // The click is aimed near the left edge, at the box itself. A QCheckBox ignores clicks outside
    // its box and label, so the centre of a stretched one could miss.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    ASSERT_TRUE(doc.loader()->cubeMap);
    EXPECT_EQ(doc.loader()->cubeMap->TextureBaseName, "../data/CubeMaps/Special/default.png");
    // The root's children own the node and loader()->cubeMap points to the same one. It has to be
    // the first child, ahead of the rest of the level.
    EXPECT_EQ(doc.loader()->root.children.front().get(), doc.loader()->cubeMap);
    EXPECT_EQ(field(settings, "cubeMapBase")->text(), "../data/CubeMaps/Special/default.png");
    EXPECT_TRUE(in<QPushButton>(settings, "cubeMapButton")->isEnabled());
    EXPECT_TRUE(doc.IsModified());

    // Refills, from any cause, leave the cube map as it is.
    doc.SetModifiedFlag(false);
    // The address is kept to show that refills leave the very same node in place, and do not
    // remove it and add an equal one.
    CICubeMapNode* cubeMap = doc.loader()->cubeMap;
    for (DocChange change : {DocChange::Level, DocChange::LevelSettings, DocChange::Textures, DocChange::Selection})
        doc.UpdateAllViews(change);
    settings.UpdateControls();
    EXPECT_EQ(doc.loader()->cubeMap, cubeMap);
    EXPECT_FALSE(doc.IsModified());

    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_FALSE(doc.loader()->cubeMap);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(field(settings, "cubeMapBase")->text(), "");
    EXPECT_TRUE(doc.IsModified());
    // With the box now unchecked, refills must not bring the cube map back either.
    for (DocChange change : {DocChange::Level, DocChange::LevelSettings})
        doc.UpdateAllViews(change);
    EXPECT_FALSE(doc.loader()->cubeMap);
}

// A cube map is six files that share a base name. The user picks one of them, and the document
// keeps the name without the face suffix.
TEST_F(Forms, CubeMapImagesAreChosenByOneOfTheirFaces)
{
    TempDir dir;
    for (const char* face : {"negx", "posx", "negy", "posy", "negz", "posz"}) {
        // One letter is enough as content, since choosing goes by the names and by which files
        // exist; no image is decoded to accept them.
        std::ofstream(dir.path + "/lake_" + face + ".jpg") << "x";
        std::ofstream(dir.path + "/sky_" + face + ".jpeg") << "x";
        // Leaves the "half" set one face short, so choosing half_posx.png must be refused with a
        // message that names the absent half_negz.png.
        if (std::string(face) != "negz")
            std::ofstream(dir.path + "/half_" + face + ".png") << "x";
    }
    // This file exists, so refusing it can only be due to its name lacking a face suffix.
    std::ofstream(dir.path + "/lake.jpg") << "x";
    doc.SetCubeMapEnabled(true);
    const std::string initial = "../data/CubeMaps/Special/default.png";
    // The suffix is dropped and the extension kept: lake_negy.jpg gives lake.jpg, and
    // sky_posz.jpeg gives sky.jpeg. The names with a quote or a line break have no files on disk,
    // yet the message must speak of the character.
    struct Case {
        std::string chosen;
        std::string base; // empty: refused with a message containing messagePart
        std::string messagePart;
    } cases[] = {
        {dir.path + "/lake_negy.jpg", dir.path + "/lake.jpg", ""},
        {dir.path + "/sky_posz.jpeg", dir.path + "/sky.jpeg", ""},
        {dir.path + "/lake.jpg", "", "must end in _negx, _posx, _negy, _posy, _negz or _posz"},
        {dir.path + "/half_posx.png", "", "half_negz.png"},
        {dir.path + "/l\"ake_negy.jpg", "", "double quote"},
        {dir.path + "/lake\n_negy.jpg", "", "double quote or a line break"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        std::string error;
        // Each case starts from the same base name, so a refused case can check for it whatever
        // the case before stored. Setting it may modify the document, hence the flag is cleared
        // afterwards.
        ASSERT_TRUE(doc.SetCubeMapBaseName(initial, error)) << error;
        doc.SetModifiedFlag(false);
        dialogs.warnings.clear();
        dialogs.openAnswers = {QString::fromStdString(c.chosen)};
        click(settings, "cubeMapButton");
        // QList::value returns an empty string for an index outside the list, so if no chooser
        // opened this fails as a comparison and does not crash.
        EXPECT_EQ(dialogs.filters.value(dialogs.filters.size() - 1), "File di immagine (*.jpg *.jpeg *.png *.tga)");
        if (c.base.empty()) {
            EXPECT_EQ(doc.loader()->cubeMap->TextureBaseName, initial);
            // An ASSERT, because the next check reads warnings[0], which must exist.
            ASSERT_EQ(dialogs.warnings.size(), 1);
            EXPECT_TRUE(dialogs.warnings[0].contains(QString::fromStdString(c.messagePart))) << dialogs.warnings[0].toStdString();
            EXPECT_FALSE(doc.IsModified());
        } else {
            EXPECT_EQ(doc.loader()->cubeMap->TextureBaseName, c.base);
            EXPECT_EQ(field(settings, "cubeMapBase")->text().toStdString(), c.base);
            EXPECT_TRUE(dialogs.warnings.isEmpty());
            EXPECT_TRUE(doc.IsModified());
        }
    }
    // Cancel changes nothing.
    doc.SetModifiedFlag(false);
    // A null string is what Qt's file chooser returns when the user cancels.
    dialogs.openAnswers = {QString()};
    click(settings, "cubeMapButton");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(Forms, FloorTextureChooserStoresOnlyStorablePaths)
{
    // The chosen path is absolute, as a file chooser gives it, and the stored one is relative to
    // the working directory. Quotes and both kinds of line break are refused, each with one
    // warning.
    struct Case {
        QString chosen;
        std::string stored; // empty: refused
    } cases[] = {
        {QDir("../data/Textures/Ground").absoluteFilePath("grass.jpg"), "../data/Textures/Ground/grass.jpg"},
        {"/tmp/a\"b.jpg", ""},
        {"/tmp/a\rb.jpg", ""},
        {"/tmp/a\nb.jpg", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        doc.NewLevel();
        dialogs.warnings.clear();
        dialogs.openAnswers = {c.chosen};
        click(settings, "floorTextureButton");
        EXPECT_EQ(dialogs.filters.value(dialogs.filters.size() - 1), "File di immagine (*.jpg *.jpeg *.png *.tga)");
        LevelFloor* floor = doc.loader()->levelFloor;
        if (c.stored.empty()) {
            // The new level's floor starts with texture ID 0, so this shows that the refusal left
            // it alone.
            EXPECT_EQ(floor->GetTextureID(), 0);
            EXPECT_EQ(dialogs.warnings.size(), 1);
            EXPECT_FALSE(doc.IsModified());
        } else {
            // The floor holds just an ID; the file name comes from the document's texture table.
            EXPECT_EQ(doc.textures().FileName(floor->GetTextureID()), c.stored);
            EXPECT_EQ(field(settings, "floorTexture")->text().toStdString(), c.stored);
            EXPECT_TRUE(doc.IsModified());
        }
    }
    // The chooser offers the images the level already uses.
    dialogs.openAnswers = {cases[0].chosen, QString()};
    // The last case above was refused, so the floor has no chosen texture here. The first click
    // stores grass.jpg, and the second, which is cancelled, opens a chooser that must already
    // offer it.
    click(settings, "floorTextureButton");
    click(settings, "floorTextureButton");
    EXPECT_TRUE(dialogs.imageOffers.back().contains("../data/Textures/Ground/grass.jpg"))
        << dialogs.imageOffers.back().join(", ").toStdString();
}

// --- Selection form ---------------------------------------------------------------------

TEST_F(Forms, ControlsFollowTheSelectionsType)
{
    // Selects one object of each kind in turn and checks which controls are enabled and which hold
    // text.
    Wall* wall = makeWall(4, 4, 2, 3);
    Item* items[5];
    for (int i = 0; i < 5; ++i) {
        items[i] = makeItem(float(i), -5);
        // Counts on the five special item types having consecutive codes, from 17 for
        // ITEM_LIFE_EXTRA to 21 for ITEM_DECREASE_SPEED.
        doc.SetItemType(items[i], ITEM_LIFE_EXTRA + i);
    }
    // What only a hand-made file holds: a normal item, and an item whose type code lies.
    Item* normal = makeItem(-3, 0);
    // Written straight into the item, because the form's list has no entry for a normal item.
    normal->ItemTypeID = ITEM_NORMAL;
    Item* liar = makeItem(-4, 0);
    // 256 matches none of the five listed types, so the form must fall back to UNKNOWN and select
    // no entry.
    liar->ItemTypeID = 256;
    doc.SetModifiedFlag(false);

    // The bools say whether a group of controls is enabled. An extra life has no amount to edit,
    // and the floor has no Apply here since its texture buttons are its only live controls. A
    // comboIndex of -1 means that no entry is chosen.
    struct Case {
        LevelObject* node;
        const char* label;
        bool texture, size, rotation, item, amount, apply;
        int comboIndex;
    } cases[] = {
        {nullptr, "NONE", false, false, false, false, false, false, -1},
        {doc.loader()->levelFloor, "LEVEL_FLOOR", true, false, false, false, false, false, -1},
        {wall, "WALL", true, true, true, false, false, true, -1},
        {items[0], "ITEM_LIFE_EXTRA", false, false, false, true, false, true, 0},
        {items[1], "ITEM_NO_GROWTH", false, false, false, true, true, true, 1},
        {items[2], "ITEM_DECREASE_LENGTH", false, false, false, true, true, true, 2},
        {items[3], "ITEM_INCREASE_SPEED", false, false, false, true, true, true, 3},
        {items[4], "ITEM_DECREASE_SPEED", false, false, false, true, true, true, 4},
        {doc.startMarker(), "SNAKE_START_POSITION", false, false, true, false, false, true, -1},
        // Still items in the level: they have a place that can be typed.
        {normal, "UNKNOWN", false, false, false, false, false, true, -1},
        {liar, "UNKNOWN", false, false, false, false, false, true, -1},
    };
    QComboBox* combo = in<QComboBox>(selection, "itemType");
    ASSERT_EQ(combo->count(), 5);
    // Each entry carries its type code as item data, so entry i must hold 17 + i to agree with the
    // comboIndex column above.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(combo->itemData(i).toInt(), 17 + i);
    EXPECT_EQ(combo->itemText(1), "ITEM_NO_GROWTH");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Selecting null clears the selection, which is the NONE case.
        doc.Select(c.node);
        EXPECT_EQ(in<QLabel>(selection, "selectionType")->text(), c.label);
        EXPECT_EQ(in<QPushButton>(selection, "textureButton")->isEnabled(), c.texture);
        EXPECT_EQ(in<QPushButton>(selection, "texturePropertiesButton")->isEnabled(), c.texture);
        // Text and enabled state go together: a control that does not apply to the selection must
        // also be blank, not show a value left over from the object before.
        EXPECT_EQ(!field(selection, "texture")->text().isEmpty(), c.texture);
        for (const char* name : {"selectionWidth", "selectionHeight"}) {
            EXPECT_EQ(field(selection, name)->isEnabled(), c.size) << name;
            EXPECT_EQ(!field(selection, name)->text().isEmpty(), c.size) << name;
        }
        EXPECT_EQ(field(selection, "rotationAngle")->isEnabled(), c.rotation);
        EXPECT_EQ(!field(selection, "rotationAngle")->text().isEmpty(), c.rotation);
        EXPECT_EQ(combo->isEnabled(), c.item);
        EXPECT_EQ(combo->currentIndex(), c.comboIndex);
        for (const char* name : {"respawnTime", "ttlBeforePicked"})
            EXPECT_EQ(field(selection, name)->isEnabled(), c.item) << name;
        EXPECT_EQ(field(selection, "amount")->isEnabled(), c.amount);
        EXPECT_EQ(!field(selection, "amount")->text().isEmpty(), c.amount);
        EXPECT_EQ(in<QPushButton>(selection, "applyButton")->isEnabled(), c.apply);
        // Everything but the floor has a place.
        const bool placed = c.node && c.node != doc.loader()->levelFloor;
        EXPECT_EQ(field(selection, "positionX")->isEnabled(), placed);
        EXPECT_EQ(!field(selection, "positionZ")->text().isEmpty(), placed);
        // The normal item and the liar share the label UNKNOWN, so the suffix keeps the second
        // picture from overwriting the first.
        screenshot(&selection, QString("selection_%1").arg(c.label) + (c.node == liar ? "_liar" : ""));
    }
    screenshot(&settings, "settings");
    // Going through all the selections, with a refill for each, must not have stored anything.
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(Forms, SelectionApplyStoresOrRefusesEachField)
{
    Wall* wall = makeWall(0, 0, 2, 3);
    Item* item = makeItem(5, 5);
    // The amount's range depends on the item's type; 5.00-20.00 in the message below is the one
    // for ITEM_NO_GROWTH.
    doc.SetItemType(item, ITEM_NO_GROWTH);
    doc.SetModifiedFlag(false);
    const char* widthMessage = "Not a valid value for selection width! (valid range: 1-99 units)";
    const char* heightMessage = "Not a valid value for selection heigth! (valid range: 1-99 units)";
    const char* rotationMessage = "Not a valid value for rotation angle! (valid range: any finite number of degrees)";
    const char* respawnMessage = "Not a valid value for item respawn time! (valid range: 20-120 seconds)";
    const char* ttlMessage = "Not a valid value for item TTL before picked! (valid range: 2-20 seconds)";
    const char* amountMessage = "Not a valid value for amount value! (valid values range: 5.00-20.00)";
    auto width = [&] { return double(wall->Width); };
    auto depth = [&] { return double(wall->Depth); };
    auto angle = [&] { return double(wall->OrientationAngle); };
    auto marker = [&] { return double(doc.startMarker()->angle); };
    auto respawn = [&] { return double(item->RespawnTime); };
    auto ttl = [&] { return double(item->TTLBeforePicked); };
    auto amount = [&] { return double(item->Amount); };
    // Angles lose their whole turns and keep their sign: 725 - 720 = 5, -400 + 360 = -40, and 360
    // gives 0. 1e12 leaves 280, which holds only if the turns are taken off in double: the nearest
    // float to 1e12 would leave 144. Sizes here keep their fraction (7.25), unlike the level's
    // whole-number width.
    struct Case {
        LevelObject* node;
        const char* field;
        std::function<double()> value;
        const char* typed;
        std::optional<double> stored;
        const char* message;
    } cases[] = {
        {wall, "selectionWidth", width, "0.5", {}, widthMessage},
        {wall, "selectionWidth", width, "1", 1, nullptr},
        {wall, "selectionWidth", width, "99", 99, nullptr},
        {wall, "selectionWidth", width, "99.01", {}, widthMessage},
        {wall, "selectionWidth", width, "nan", {}, widthMessage},
        {wall, "selectionHeight", depth, "0.99", {}, heightMessage},
        {wall, "selectionHeight", depth, "7.25", 7.25, nullptr},
        {wall, "rotationAngle", angle, "725", 5, nullptr},
        {wall, "rotationAngle", angle, "-400", -40, nullptr},
        {wall, "rotationAngle", angle, "360", 0, nullptr},
        {wall, "rotationAngle", angle, "359.5", 359.5, nullptr},
        {wall, "rotationAngle", angle, "-359.5", -359.5, nullptr},
        {wall, "rotationAngle", angle, "1e12", 280, nullptr},
        {wall, "rotationAngle", angle, "inf", {}, rotationMessage},
        {wall, "rotationAngle", angle, "", {}, rotationMessage},
        {doc.startMarker(), "rotationAngle", marker, "725", 5, nullptr},
        {doc.startMarker(), "rotationAngle", marker, "nan", {}, rotationMessage},
        {item, "respawnTime", respawn, "19", {}, respawnMessage},
        {item, "respawnTime", respawn, "20", 20, nullptr},
        {item, "respawnTime", respawn, "120", 120, nullptr},
        {item, "respawnTime", respawn, "121", {}, respawnMessage},
        {item, "ttlBeforePicked", ttl, "1", {}, ttlMessage},
        {item, "ttlBeforePicked", ttl, "2", 2, nullptr},
        {item, "ttlBeforePicked", ttl, "20", 20, nullptr},
        {item, "ttlBeforePicked", ttl, "20.5", {}, ttlMessage},
        {item, "amount", amount, "4", {}, amountMessage},
        {item, "amount", amount, "20", 20, nullptr},
        {item, "amount", amount, "1e999", {}, amountMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = \"" + c.typed + "\"");
        doc.Select(c.node);
        dialogs.warnings.clear();
        // The cases share one wall, one item and one start marker, so the old value is whatever
        // the last accepted case left and not a default.
        double before = c.value();
        QLineEdit* edit = field(selection, c.field);
        typeInto(edit, c.typed);
        click(selection, "applyButton");
        EXPECT_EQ(c.value(), c.stored.value_or(before));
        // Storing a value equal to the old one is accepted but must not set the flag, which is why
        // the two are compared.
        EXPECT_EQ(doc.IsModified(), c.stored && *c.stored != before);
        if (c.message) {
            EXPECT_EQ(dialogs.warnings, QStringList{c.message});
            EXPECT_EQ(selection.focusWidget(), edit);
            EXPECT_EQ(edit->selectedText(), edit->text());
        } else {
            EXPECT_TRUE(dialogs.warnings.isEmpty()) << dialogs.warnings.join("\n").toStdString();
        }
        // The objects live on into the next case, so the flag has to be reset by hand where the
        // settings test gets a new level.
        doc.SetModifiedFlag(false);
    }
}

TEST_F(Forms, SelectionApplyLeavesUntouchedFieldsAlone)
{
    Wall* wall = makeWall(0, 0, 2, 3);
    // 2.346 cannot be shown in two decimals. If Apply read back the untouched "2.35", the wall
    // would change without anyone having edited it.
    doc.SetWallSize(wall, 2.346f, 3.0f);
    doc.SetModifiedFlag(false);
    doc.Select(wall);
    EXPECT_EQ(field(selection, "selectionWidth")->text(), "2.35");
    click(selection, "applyButton");
    EXPECT_EQ(wall->Width, 2.346f);
    EXPECT_FALSE(doc.IsModified());
    typeInto(field(selection, "rotationAngle"), "30");
    QTest::keyClick(field(selection, "rotationAngle"), Qt::Key_Return);
    EXPECT_EQ(wall->OrientationAngle, 30.0f);
    // The Return in the angle field must not drag the rounded width along.
    EXPECT_EQ(wall->Width, 2.346f);
    EXPECT_TRUE(doc.IsModified());

    // An older level's TTL of 1 does not stand in the way of another field.
    Item* item = makeItem(1, 1);
    // The document call takes 1 although the form's range is 2-20; the range is checked in the
    // form, and there only for edited fields.
    doc.SetItemTTL(item, 1);
    doc.Select(item);
    typeInto(field(selection, "respawnTime"), "60");
    click(selection, "applyButton");
    EXPECT_TRUE(dialogs.warnings.isEmpty());
    EXPECT_EQ(item->RespawnTime, 60.0f);
    EXPECT_EQ(item->TTLBeforePicked, 1.0f);
}

// Several objects: what they share is shown, the rest is blank, and Apply
// stores the changed fields on all of them as one undo step.
// The one rule of the forms in an active window: a field applies when it is
// confirmed there, by Enter or by leaving it, never by another field's Enter;
// Escape puts the object's value back.
TEST_F(Forms, AFieldAppliesWhenConfirmedThereAndEscapePutsItBack)
{
    Item* item = makeItem(3, 1);
    doc.Select(item);
    // Leaving a field confirms it in an active window, so the window has to be activated for the
    // focus changes below to count.
    selection.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&selection));
    QLineEdit* x = field(selection, "positionX");
    QLineEdit* z = field(selection, "positionZ");

    typeInto(x, ".5");
    QTest::keyClick(x, Qt::Key_Escape);
    // Escape brings back the object's own value in the field's two-decimal form and leaves the
    // object alone.
    EXPECT_EQ(x->text(), "3.00");
    EXPECT_EQ(item->x, 3.0f);

    typeInto(x, "4");
    typeInto(z, "2"); // leaving X applies it
    EXPECT_EQ(item->x, 4.0f);
    // Z has been typed but not yet confirmed, so the item still has its old Z while X has already
    // moved.
    EXPECT_EQ(item->z, 1.0f);
    QTest::keyClick(z, Qt::Key_Return);
    EXPECT_EQ(item->z, 2.0f);

    // Text in X that was never confirmed there stays out of Z's Enter, and stays shown.
    QTest::keyClicks(x, ".0");
    // The keys above went to X while Z kept the focus, so X was never left and nothing confirmed
    // its text. Z's Enter must neither apply it nor wipe it.
    typeInto(z, "6");
    QTest::keyClick(z, Qt::Key_Return);
    EXPECT_EQ(item->z, 6.0f);
    EXPECT_EQ(item->x, 4.0f);
    // The two typed characters landed in front of the "4.00" that was shown, and the refill after
    // Z's move has left them there.
    EXPECT_EQ(x->text(), ".04.00");
    EXPECT_EQ(doc.UndoText(), "Move Item");
    EXPECT_TRUE(dialogs.warnings.isEmpty());

    // In the settings form, a typed angle is kept when the cube-map box takes the focus.
    settings.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&settings));
    // The click on the box moves the focus first, which confirms the 45, and then switches the
    // cube map on. If the refill caused by the switch came before the confirmation, the typed
    // angle would be lost.
    typeInto(field(settings, "snakeTurningAngle"), "45");
    auto* box = in<QCheckBox>(settings, "useCubeMap");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_EQ(doc.loader()->gameSettings->SnakeTurningAngle, 45.0f);
    EXPECT_TRUE(doc.loader()->cubeMap);
    EXPECT_EQ(field(settings, "snakeTurningAngle")->text(), "45.00");
    EXPECT_EQ(field(settings, "snakeTurningAngle")->statusTip().toStdString(), fieldRuleHint);
}

TEST_F(Forms, SelectionFormEditsWhatSeveralObjectsShare)
{
    // The two walls share width 2 and z 0, and differ in depth (3 and 5) and x (0 and 4). That
    // decides which fields show a value and which stay blank.
    Wall* a = makeWall(0, 0, 2, 3);
    Wall* b = makeWall(4, 0, 2, 5);
    Item* item = makeItem(5, 5);
    doc.SelectObjects({a, b});
    EXPECT_EQ(in<QLabel>(selection, "selectionType")->text(), "WALL (2)");
    EXPECT_EQ(field(selection, "selectionWidth")->text().trimmed(), "2.00");
    EXPECT_EQ(field(selection, "selectionHeight")->text(), "") << "depths differ";
    EXPECT_EQ(field(selection, "positionZ")->text().trimmed(), "0.00");
    EXPECT_EQ(field(selection, "positionX")->text(), "");

    // These fields are blank for the mixed selection, so the keys can be sent without clearing
    // anything first.
    QTest::keyClicks(field(selection, "selectionHeight"), "4");
    QTest::keyClicks(field(selection, "positionX"), "-3");
    click(selection, "applyButton");
    EXPECT_FLOAT_EQ(a->Depth, 4);
    EXPECT_FLOAT_EQ(b->Depth, 4);
    EXPECT_FLOAT_EQ(a->x, -3);
    EXPECT_FLOAT_EQ(b->x, -3);
    // Width was shown as a shared value but not edited, so Apply leaves it out, as it does z.
    EXPECT_FLOAT_EQ(a->Width, 2) << "untouched fields stay";
    EXPECT_FLOAT_EQ(b->z, 0);
    // A single Undo has to bring back both the depths and the positions of both walls, each wall
    // to its own old value.
    doc.Undo();
    EXPECT_FLOAT_EQ(a->Depth, 3);
    EXPECT_FLOAT_EQ(b->Depth, 5);
    EXPECT_FLOAT_EQ(b->x, 4);

    // A wall with an item: only the position is theirs in common.
    doc.SelectObjects({a, item});
    // Mixed types show MULTIPLE with the count, where walls alone showed their type name.
    EXPECT_EQ(in<QLabel>(selection, "selectionType")->text(), "MULTIPLE (2)");
    EXPECT_FALSE(field(selection, "selectionWidth")->isEnabled());
    EXPECT_FALSE(field(selection, "respawnTime")->isEnabled());
    EXPECT_TRUE(field(selection, "positionX")->isEnabled());

    // One object: X and Z typed move it.
    doc.Select(item);
    EXPECT_EQ(field(selection, "positionX")->text().trimmed(), "5.00");
    // clear() is a change made by code; the keys that follow are what marks the field as edited.
    field(selection, "positionZ")->clear();
    QTest::keyClicks(field(selection, "positionZ"), "-2.5");
    click(selection, "applyButton");
    EXPECT_FLOAT_EQ(item->z, -2.5f);
    EXPECT_EQ(doc.UndoText(), "Move Item");
}

TEST_F(Forms, ItemTypeFollowsTheUsersChoiceOnly)
{
    Item* item = makeItem(2, 2);
    doc.Select(item);
    QComboBox* combo = in<QComboBox>(selection, "itemType");
    // A new type brings its own starting amount: 5, 0.5, 0.1 or 0.1. An extra life sets none, so
    // it still has the 0.1 of the type before it, and going back to ITEM_NO_GROWTH sets 5 again.
    // The order of the rows therefore matters.
    struct Case {
        int index;
        int type;
        float amount;
    } cases[] = {
        {1, ITEM_NO_GROWTH, 5.0f},
        {2, ITEM_DECREASE_LENGTH, 0.5f},
        {3, ITEM_INCREASE_SPEED, 0.1f},
        {4, ITEM_DECREASE_SPEED, 0.1f},
        {0, ITEM_LIFE_EXTRA, 0.1f}, // extra life keeps the amount
        {1, ITEM_NO_GROWTH, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        doc.SetModifiedFlag(false);
        choose(combo, c.index);
        EXPECT_EQ(item->ItemTypeID, c.type);
        EXPECT_EQ(item->Amount, c.amount);
        EXPECT_EQ(in<QLabel>(selection, "selectionType")->text(), SelectionTypeName(item));
        EXPECT_TRUE(doc.IsModified());
    }
    EXPECT_EQ(field(selection, "amount")->text(), "5.00");

    // The same type again keeps the amount the user set.
    typeInto(field(selection, "amount"), "7");
    click(selection, "applyButton");
    ASSERT_EQ(item->Amount, 7.0f);
    doc.SetModifiedFlag(false);
    // The popup is used and the entry clicked, but the type is already that one. Resetting the
    // amount to 5 here would throw away the user's 7.
    choose(combo, 1);
    EXPECT_EQ(item->Amount, 7.0f);
    EXPECT_FALSE(doc.IsModified());

    // Refills, whatever their cause, never change the item.
    Item* other = makeItem(3, 3);
    doc.SetItemType(other, ITEM_DECREASE_SPEED);
    doc.SetModifiedFlag(false);
    // Both pointers are cast to the base type because the list in the loop needs a single element
    // type. The selection goes from one type to another, so the refill moves the list's current
    // entry, which must not be taken for a choice by the user.
    for (LevelObject* node : {static_cast<LevelObject*>(other), static_cast<LevelObject*>(item)})
        doc.Select(node);
    for (DocChange change : {DocChange::Level, DocChange::Selection, DocChange::Node, DocChange::Textures})
        doc.UpdateAllViews(change, item);
    selection.UpdateControls();
    EXPECT_EQ(item->ItemTypeID, ITEM_NO_GROWTH);
    EXPECT_EQ(item->Amount, 7.0f);
    EXPECT_EQ(other->ItemTypeID, ITEM_DECREASE_SPEED);
    EXPECT_EQ(other->Amount, 0.1f);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(Forms, WallTextureChosenInTheSelectionForm)
{
    Wall* wall = makeWall(0, 0, 2, 2);
    doc.Select(wall);
    // The answers are used up in order: the first click stores brick.jpg, and the second gets a
    // path with a double quote, which must be refused and leave brick.jpg in place.
    dialogs.openAnswers = {QDir("../data/Textures/Brick").absoluteFilePath("brick.jpg"), "/tmp/x\"y.jpg"};
    click(selection, "textureButton");
    EXPECT_EQ(dialogs.filters.value(dialogs.filters.size() - 1), "File di immagine (*.jpg *.jpeg *.png *.tga)");
    EXPECT_EQ(doc.textures().FileName(wall->GetTextureID()), "../data/Textures/Brick/brick.jpg");
    EXPECT_EQ(field(selection, "texture")->text(), "../data/Textures/Brick/brick.jpg");
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);
    click(selection, "textureButton");
    EXPECT_EQ(dialogs.warnings.size(), 1);
    EXPECT_EQ(doc.textures().FileName(wall->GetTextureID()), "../data/Textures/Brick/brick.jpg");
    EXPECT_FALSE(doc.IsModified());
}

// --- Texture properties dialog ----------------------------------------------------------------

TEST_F(Forms, TextureDialogShowsStepsAndAppliesValues)
{
    click(settings, "texturePropertiesButton");
    LevelFloor* floor = doc.loader()->levelFloor;
    // OpenFor looks up the dialog that is open for a surface and returns null when there is none.
    // The dialog is not modal, so the click returns with it still open.
    CTexturePropertiesDgl* dialog = CTexturePropertiesDgl::OpenFor(floor);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->windowTitle(), "Texture Properties - Floor");
    EXPECT_FALSE(dialog->isModal());
    const char* names[] = {"translationX", "translationY", "scaleX", "scaleY", "rotation"};
    const char* fresh[] = {"0.0000", "0.0000", "1.0000", "1.0000", "0.0000"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(field(*dialog, names[i])->text(), fresh[i]) << names[i];
    screenshot(dialog, "texture_properties");

    // Pressing the button again raises the same dialog.
    click(settings, "texturePropertiesButton");
    // Counts visible dialogs, since a closed one may still exist until the event loop deletes it.
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        open += qobject_cast<CTexturePropertiesDgl*>(w) && w->isVisible();
    EXPECT_EQ(open, 1);
    EXPECT_EQ(CTexturePropertiesDgl::OpenFor(floor), dialog);

    // Spin steps are stored at once.
    struct Step {
        const char* spin;
        bool up;
        const char* field;
        const char* shown;
    } steps[] = {
        {"scaleXSpin", true, "scaleX", "1.0500"},       {"scaleXSpin", true, "scaleX", "1.1000"},
        {"scaleXSpin", true, "scaleX", "1.1500"},       {"rotationSpin", true, "rotation", "0.5000"},
        {"rotationSpin", false, "rotation", "0.0000"},  {"rotationSpin", false, "rotation", "-0.5000"},
        {"translationYSpin", false, "translationY", "-0.0500"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.spin) + " " + s.shown);
        SpinArrows* spin = in<SpinArrows>(*dialog, s.spin);
        // The widget draws both arrows itself, so the click is aimed at the centre of the
        // rectangle it reports for the wanted one.
        QTest::mouseClick(spin, Qt::LeftButton, {}, spin->arrowRect(s.up).center());
        EXPECT_EQ(field(*dialog, s.field)->text(), s.shown);
    }
    // Three additions of 0.05 in float need not give exactly 1.15f, hence the tolerance.
    EXPECT_NEAR(floor->GetTexScaleX(), 1.15f, 1e-6);
    EXPECT_NEAR(floor->GetTexTY(), -0.05f, 1e-6);
    // Apply has not been pressed yet, so the spins alone must have modified the document.
    EXPECT_TRUE(doc.IsModified());

    // Applica stores the typed fields, refuses what is not a finite number.
    struct Typed {
        const char* field;
        const char* typed;
        const char* shown;
        const char* message;
    } typed[] = {
        {"rotation", "370", "10.0000", nullptr},
        {"scaleY", "nan", "1.0000", "Not a valid value for vertical scaling! (valid range: any finite number)"},
        {"translationX", "1e39", "0.0000",
         "Not a valid value for horizontal translation! (valid range: any finite number)"},
        {"translationX", "0.25", "0.2500", nullptr},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(std::string(t.field) + " = " + t.typed);
        dialogs.warnings.clear();
        typeInto(field(*dialog, t.field), t.typed);
        click(*dialog, "applyButton");
        EXPECT_EQ(field(*dialog, t.field)->text(), t.shown);
        EXPECT_EQ(dialogs.warnings, t.message ? QStringList{t.message} : QStringList{});
        if (t.message) {
            EXPECT_EQ(dialog->focusWidget(), field(*dialog, t.field));
        }
    }
    EXPECT_EQ(floor->GetTexRotationAngleDeg(), 10.0f);
    EXPECT_EQ(floor->GetTexScaleY(), 1.0f);

    // Nothing typed: nothing stored, not even rounded.
    doc.SetTexturePlacement(floor, TexturePlacement::TranslationX, 0.123456f);
    // Makes the fields show the stored value, here rounded to four decimals, so that nothing in
    // them counts as typed when Apply is pressed.
    dialog->RefreshFields();
    doc.SetModifiedFlag(false);
    click(*dialog, "applyButton");
    EXPECT_EQ(floor->GetTexTX(), 0.123456f);
    EXPECT_FALSE(doc.IsModified());

    // Cancel keeps what the spins did and closes.
    QPointer<CTexturePropertiesDgl> guard(dialog);
    SpinArrows* spin = in<SpinArrows>(*dialog, "scaleYSpin");
    QTest::mouseClick(spin, Qt::LeftButton, {}, spin->arrowRect(true).center());
    // Typed but not applied, so Cancel must drop it: scaleX stays at 1.15 below.
    typeInto(field(*dialog, "scaleX"), "3");
    click(*dialog, "cancelButton");
    EXPECT_NEAR(floor->GetTexScaleY(), 1.05f, 1e-6);
    EXPECT_NEAR(floor->GetTexScaleX(), 1.15f, 1e-6);
    // The lookup must already miss the closed dialog at this point, although its deletion may only
    // come once the event loop runs.
    EXPECT_FALSE(CTexturePropertiesDgl::OpenFor(floor));
    QTRY_VERIFY(guard.isNull());
}

// The dialog keeps its surface when the selection moves on: its title names
// that surface, and follows a wall that is moved.
TEST_F(Forms, TextureDialogTitleNamesItsSurface)
{
    // The title takes the wall's place without needless decimals, so 12 shows as 12 and 14.5 as
    // 14.5.
    Wall* wall = makeWall(12, -9, 2, 2);
    Wall* other = makeWall(1, 1, 2, 2);
    doc.Select(wall);
    click(selection, "texturePropertiesButton");
    QPointer<CTexturePropertiesDgl> dialog = CTexturePropertiesDgl::OpenFor(wall);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->windowTitle(), "Texture Properties - Wall at (12, -9)");
    doc.Select(other);
    EXPECT_EQ(dialog->windowTitle(), "Texture Properties - Wall at (12, -9)");
    doc.MoveObject(wall, 14.5f, -9);
    EXPECT_EQ(dialog->windowTitle(), "Texture Properties - Wall at (14.5, -9)");
    // Undo moves the wall without any call from the form, and the title has to follow that as
    // well.
    doc.Undo();
    EXPECT_EQ(dialog->windowTitle(), "Texture Properties - Wall at (12, -9)");
    dialog->close();
}

TEST_F(Forms, TextureDialogClosesWithItsSurface)
{
    Wall* wall = makeWall(0, 0, 2, 2);
    doc.Select(wall);
    click(selection, "texturePropertiesButton");
    QPointer<CTexturePropertiesDgl> wallDialog = CTexturePropertiesDgl::OpenFor(wall);
    click(settings, "texturePropertiesButton");
    QPointer<CTexturePropertiesDgl> floorDialog = CTexturePropertiesDgl::OpenFor(doc.loader()->levelFloor);
    ASSERT_TRUE(wallDialog && floorDialog);
    // Each surface gets a dialog of its own, and both can be open at once.
    ASSERT_NE(wallDialog.data(), floorDialog.data());
    SpinArrows* spin = in<SpinArrows>(*wallDialog, "scaleXSpin");
    // The arrow's place is taken now, while the dialog is open, for the click after it has closed.
    QPoint up = spin->arrowRect(true).center();

    // The wall goes: its dialog goes before the wall's memory does.
    ASSERT_TRUE(doc.DeleteSelection());
    // The dialog is hidden and lets go of its surface at once, but the object itself lives until
    // the event loop deletes it. The pointer to its spin is therefore still good for the click
    // below.
    EXPECT_FALSE(wallDialog->isVisible());
    EXPECT_EQ(wallDialog->surface(), nullptr);
    QTest::mouseClick(spin, Qt::LeftButton, {}, up); // a late click uses nothing
    QTRY_VERIFY(wallDialog.isNull());
    // The wall's end must not touch the dialog of another surface.
    EXPECT_TRUE(floorDialog && floorDialog->isVisible());

    // A new level: the floor's dialog goes too.
    doc.NewLevel();
    QTRY_VERIFY(floorDialog.isNull());
    // No dialog may be left that answers for the new level's floor.
    EXPECT_FALSE(CTexturePropertiesDgl::OpenFor(doc.loader()->levelFloor));
}

TEST_F(Forms, UndoneEditsShowInTheFormsAndTheDialog)
{
    typeInto(field(settings, "levelWidth"), "40");
    click(settings, "applyButton");
    ASSERT_EQ(doc.loader()->levelFloor->Width, 40);
    doc.Undo();
    EXPECT_EQ(field(settings, "levelWidth")->text(), "20");

    click(settings, "texturePropertiesButton");
    CTexturePropertiesDgl* dialog = CTexturePropertiesDgl::OpenFor(doc.loader()->levelFloor);
    ASSERT_TRUE(dialog);
    SpinArrows* spin = in<SpinArrows>(*dialog, "scaleXSpin");
    // Two clicks take the scale from 1 to 1.05 to 1.1. They join into one undo step, so the single
    // Undo below goes straight back to 1.0000.
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(spin, Qt::LeftButton, {}, spin->arrowRect(true).center());
    EXPECT_EQ(field(*dialog, "scaleX")->text(), "1.1000");
    // Typed and left unconfirmed on purpose: the refresh after the Undo has to update scaleX and
    // spare this field.
    typeInto(field(*dialog, "rotation"), "15");
    // A run of spin clicks is one step; what is being typed stays.
    doc.Undo();
    EXPECT_EQ(field(*dialog, "scaleX")->text(), "1.0000");
    EXPECT_EQ(field(*dialog, "rotation")->text(), "15");
    click(*dialog, "applyButton");
    EXPECT_EQ(doc.loader()->levelFloor->GetTexRotationAngleDeg(), 15.0f);
    EXPECT_EQ(doc.UndoText(), "Texture Placement");
    doc.Undo();
    EXPECT_EQ(field(*dialog, "rotation")->text(), "0.0000");
    // The second Undo takes back the rotation and must leave the scale where the first one put it.
    EXPECT_EQ(doc.loader()->levelFloor->GetTexScaleX(), 1.0f);
}

// --- A level made with the forms plays in the game -------------------------------------------

TEST_F(Forms, LevelMadeThroughTheFormsPlays)
{
    // Gives absolute paths, as a real file chooser does. The relative ones expected after
    // reopening come from the document.
    auto data = [](const char* path) { return QDir("..").absoluteFilePath(QString("data/") + path); };
    // Settings.
    typeInto(field(settings, "levelWidth"), "30");
    typeInto(field(settings, "levelHeight"), "24");
    typeInto(field(settings, "normalItemsNumber"), "3");
    typeInto(field(settings, "snakeTurningAngle"), "45");
    typeInto(field(settings, "snakeInitialLength"), "10");
    typeInto(field(settings, "snakeInitialVelocity"), "3");
    click(settings, "applyButton");
    dialogs.openAnswers = {data("Textures/Ground/grass.jpg")};
    click(settings, "floorTextureButton");
    QCheckBox* box = in<QCheckBox>(settings, "useCubeMap");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    dialogs.openAnswers = {data("CubeMaps/Sunset/sunset_posx.jpg")};
    click(settings, "cubeMapButton");

    // Two walls, textured and shaped in the selection form.
    for (float z : {8.0f, -8.0f}) {
        Wall* wall = makeWall(8, z, 2, 2);
        doc.Select(wall);
        dialogs.openAnswers = {data(z > 0 ? "Textures/Brick/brick.jpg" : "Textures/Stone/cobblestone.jpg")};
        click(selection, "textureButton");
        typeInto(field(selection, "selectionWidth"), "6");
        // 405 is one full turn and 45 more, so the wall must end up at 45.
        typeInto(field(selection, "rotationAngle"), "405");
        click(selection, "applyButton");
        ASSERT_EQ(wall->OrientationAngle, 45.0f);
    }
    click(selection, "texturePropertiesButton");
    // The loop left the second wall selected, so the cast from the general object to a Wall holds.
    CTexturePropertiesDgl* dialog = CTexturePropertiesDgl::OpenFor(static_cast<Wall*>(doc.selection()));
    ASSERT_TRUE(dialog);
    typeInto(field(*dialog, "scaleX"), "2");
    click(*dialog, "okButton");

    // An item of every special kind.
    QComboBox* combo = in<QComboBox>(selection, "itemType");
    for (int i = 0; i < 5; ++i) {
        // Spreads the items along x at -6, -3, 0, 3 and 6, all at z 2.
        Item* item = makeItem(-6.0f + 3.0f * float(i), 2);
        doc.Select(item);
        choose(combo, i);
        typeInto(field(selection, "respawnTime"), "30");
        typeInto(field(selection, "ttlBeforePicked"), "10");
        click(selection, "applyButton");
        ASSERT_EQ(item->ItemTypeID, 17 + i);
    }
    // The start, away from the walls.
    doc.MoveObject(doc.startMarker(), -10, -2);
    doc.Select(doc.startMarker());
    typeInto(field(selection, "rotationAngle"), "90");
    click(selection, "applyButton");
    // The warnings were not cleared anywhere in this test, so this covers all the steps so far.
    ASSERT_TRUE(dialogs.warnings.isEmpty()) << dialogs.warnings.join("\n").toStdString();
    screenshot(&settings, "settings_made_level");

    TempDir dir;
    std::string file = dir.path + "/made.xml";
    std::string error;
    ASSERT_TRUE(doc.SaveLevel(file, error)) << error;

    // A second document reads the file, so the checks below see what was saved and not what the
    // first one still has in memory.
    CLevelMapDoc reopened;
    ASSERT_TRUE(reopened.OpenLevel(file, error)) << error;
    LevelLoader* l = reopened.loader();
    EXPECT_EQ(l->levelFloor->Width, 30);
    EXPECT_EQ(l->gameSettings->SnakeInitialVelocity, 3.0f);
    ASSERT_TRUE(l->cubeMap);
    EXPECT_EQ(l->cubeMap->TextureBaseName, "../data/CubeMaps/Sunset/sunset.jpg");
    EXPECT_EQ(reopened.textures().FileName(l->levelFloor->GetTextureID()), "../data/Textures/Ground/grass.jpg");

    QProcess check;
    // The tool is started by a relative path, so the test must run in the directory that holds it.
    // waitForFinished also returns false if the program cannot be started.
    check.start("./coilrun-level", {"check", QString::fromStdString(file)});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0);
    // A level without problems makes the check print nothing at all.
    EXPECT_EQ(check.readAllStandardOutput(), "");

    std::string script = dir.path + "/play.script";
    {
        // The inner block closes the stream, which flushes the script to disk before the tool
        // opens it.
        std::ofstream out(script);
        out << "new\nspace\n";
        for (int i = 0; i < 40; ++i)
            out << "frame 100\n";
        // The tool prints the state at the end.
    }
    QProcess simulate;
    simulate.start("./coilrun-level", {"simulate", QString::fromStdString(file), QString::fromStdString(script)});
    ASSERT_TRUE(simulate.waitForFinished(30000));
    QString out = QString::fromUtf8(simulate.readAllStandardOutput());
    EXPECT_EQ(simulate.exitCode(), 0) << simulate.readAllStandardError().toStdString();
    // 40 frames of 100 add up to the 4000 shown here.
    EXPECT_TRUE(out.contains("time=4000 started=1 paused=0")) << out.toStdString();
    EXPECT_TRUE(out.contains("lives=5")) << out.toStdString();
    // The starting velocity typed in the form, as the game reports it at the end of the run.
    EXPECT_TRUE(out.contains("velocity=3.000")) << out.toStdString();
    // The space after the number is part of the match, so a longer number with the same beginning
    // would not count.
    for (int type = 17; type <= 21; ++type)
        EXPECT_TRUE(out.contains(QString("item type=%1 ").arg(type))) << type;
    // As many normal items as were typed into the settings form.
    EXPECT_EQ(out.count("item type=16 "), 3);
}

} // namespace
