// The level check run on the document, as the problems list shows it.
#include "CLevelMapDoc.h"
#include "FieldValidation.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

// Edits a document through its setters, runs Check and looks in the report for the problems those
// edits should cause, or for none. Find picks a problem by the start of its message, while Listing
// turns the whole report into text for a failed assertion. The tests go from a fresh level,
// through edits that are then undone, to a table that puts values at and next to each bound
// through both the form's rule and the check. Each starts from NewLevel, which is itself shown to
// be free of problems.
std::string Listing(const LevelCheckReport& report)
{
    std::string text;
    for (const LevelProblem& problem : report.problems)
        text += (problem.error ? "error: " : "warning: ") + problem.message + "\n";
    return text;
}

// Giving rfind position 0 lets it match only at the very start, so this is a prefix test. The
// first match wins, and null means none. The result points into the report, so it must not be used
// once that report is destroyed or assigned anew.
const LevelProblem* Find(const LevelCheckReport& report, const std::string& start)
{
    for (const LevelProblem& problem : report.problems)
        if (problem.message.rfind(start, 0) == 0)
            return &problem;
    return nullptr;
}

TEST(LevelProblems, ANewLevelHasNone)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    LevelCheckReport report = doc.Check();
    EXPECT_TRUE(report.problems.empty()) << Listing(report);
}

TEST(LevelProblems, EditsShowUpNamingTheirNodesAndUndoTakesThemAway)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    // The first of four edits, each a single undo step and each the cause of one problem.
    Item* item = doc.InsertItem(50, 0);
    doc.SetSnakeInitialVelocity(9);
    std::string error;
    ASSERT_TRUE(doc.AssignTexture(doc.loader()->levelFloor, "../data/Textures/nowhere.png", error)) << error;
    doc.SetTexturePlacement(doc.loader()->levelFloor, TexturePlacement::ScaleX,
                            std::numeric_limits<float>::infinity());

    LevelCheckReport report = doc.Check();
    // The error is the missing texture file. The item outside the floor, the velocity of 9 and the
    // infinite scale are the three warnings.
    EXPECT_EQ(report.errors, 1) << Listing(report);
    // A new item's times lie inside the form's ranges: no warning of its own.
    EXPECT_EQ(report.warnings, 3) << Listing(report);
    const LevelProblem* outside = Find(report, "Item at (50, 0) outside the floor");
    ASSERT_TRUE(outside) << Listing(report);
    // The problem carries the node itself, so the list can lead back to the object at fault.
    EXPECT_EQ(outside->node, item);
    EXPECT_FALSE(outside->error);
    const LevelProblem* speed = Find(report, "SnakeInitialVelocity 9 outside 2 to 5");
    ASSERT_TRUE(speed) << Listing(report);
    EXPECT_EQ(speed->node, doc.loader()->gameSettings) << "the settings node of the tree, not a copy";
    const LevelProblem* missing = Find(report, "texture 1 '../data/Textures/nowhere.png' does not exist");
    ASSERT_TRUE(missing) << Listing(report);
    EXPECT_TRUE(missing->error);
    const LevelProblem* scale = Find(report, "LevelFloor TexScaleX inf is not a finite number");
    ASSERT_TRUE(scale) << Listing(report);
    EXPECT_EQ(scale->node, doc.loader()->levelFloor);

    // One undo for each of the four edits. The pointers found above belong to the old report and
    // are not used after it is replaced below.
    for (int step = 0; step < 4; ++step)
        doc.Undo();
    report = doc.Check();
    EXPECT_TRUE(report.problems.empty()) << Listing(report);
}

TEST(LevelProblems, TheStartMarkerIsCheckedWhereItStandsNotWhereTheFileHadIt)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    // Written straight into the settings, past the setters, so that they disagree with the marker.
    // A check that read this field would report the NaN; the marker still has its valid position,
    // and that is what a save writes.
    doc.loader()->gameSettings->SnakeInitialPosX = std::numeric_limits<float>::quiet_NaN();
    LevelCheckReport report = doc.Check();
    EXPECT_TRUE(report.problems.empty()) << Listing(report);
}

} // namespace

namespace {

// The form's rules and the check read one table of ranges: at every bound, a
// value just inside is taken by the form and passes the check, one just
// outside is refused by the form and warned about by the check.
TEST(LevelProblems, FormRulesAndTheCheckAgreeAtEveryBound)
{
    using Set = std::function<void(CLevelMapDoc&, Item*, float)>;
    // One field seen from both sides: the form's rule, the name that opens the check's message,
    // and the setter that puts a value into the document. Setters for level settings ignore the
    // item, and itemType matters where the range depends on it.
    struct Case {
        FieldRule rule;
        const char* checkName;
        Set set;
        int itemType = ITEM_NO_GROWTH;
    };
    // The two floor cases pass the other dimension on unchanged, so only the one under test leaves
    // its range. The casts to int lose nothing, because integer rules are given whole values
    // below.
    const Case cases[] = {
        {FieldRules::levelWidth, "floor Width",
         [](CLevelMapDoc& d, Item*, float v) { d.SetFloorSize(int(v), d.loader()->levelFloor->Heigth); }},
        {FieldRules::levelHeight, "floor Heigth",
         [](CLevelMapDoc& d, Item*, float v) { d.SetFloorSize(d.loader()->levelFloor->Width, int(v)); }},
        {FieldRules::normalItemsNumber, "NormalItemsNumber",
         [](CLevelMapDoc& d, Item*, float v) { d.SetNormalItemsNumber(int(v)); }},
        {FieldRules::snakeTurningAngle, "SnakeTurningAngle",
         [](CLevelMapDoc& d, Item*, float v) { d.SetSnakeTurningAngle(v); }},
        {FieldRules::snakeInitialLength, "SnakeInitialLength",
         [](CLevelMapDoc& d, Item*, float v) { d.SetSnakeInitialLength(v); }},
        {FieldRules::snakeInitialVelocity, "SnakeInitialVelocity",
         [](CLevelMapDoc& d, Item*, float v) { d.SetSnakeInitialVelocity(v); }},
        {FieldRules::itemRespawnTime, "RespawnTime",
         [](CLevelMapDoc& d, Item* item, float v) { d.SetItemRespawnTime(item, v); }},
        {FieldRules::itemTTL, "TTLBeforePicked",
         [](CLevelMapDoc& d, Item* item, float v) { d.SetItemTTL(item, v); }},
        {FieldRules::ItemAmount(ITEM_NO_GROWTH), "Amount",
         [](CLevelMapDoc& d, Item* item, float v) { d.SetItemAmount(item, v); }, ITEM_NO_GROWTH},
        {FieldRules::ItemAmount(ITEM_DECREASE_LENGTH), "Amount",
         [](CLevelMapDoc& d, Item* item, float v) { d.SetItemAmount(item, v); }, ITEM_DECREASE_LENGTH},
        {FieldRules::ItemAmount(ITEM_INCREASE_SPEED), "Amount",
         [](CLevelMapDoc& d, Item* item, float v) { d.SetItemAmount(item, v); }, ITEM_INCREASE_SPEED},
        {FieldRules::ItemAmount(ITEM_DECREASE_SPEED), "Amount",
         [](CLevelMapDoc& d, Item* item, float v) { d.SetItemAmount(item, v); }, ITEM_DECREASE_SPEED},
    };
    for (const Case& c : cases) {
        // The bounds come from the rule itself, so the test follows a changed range and checks
        // agreement, not particular numbers.
        const float low = c.rule.range.low, high = c.rule.range.high;
        // A whole-number field's neighbours are whole numbers.
        const float below = c.rule.integer ? low - 1 : std::nextafter(low, -INFINITY);
        // For a width of 5 to 99 the outside values are 4 and 100. For a decimal field they are
        // the nearest floats beyond the bound, the smallest step that either side could lose by
        // rounding.
        const float above = c.rule.integer ? high + 1 : std::nextafter(high, INFINITY);
        for (auto [value, inside] : {std::pair{low, true}, {high, true}, {below, false}, {above, false}}) {
            char text[32];
            // Nine significant digits carry any float through text and back unchanged. With six,
            // the float just above 5 would print as "5" and land on the bound, while nine give
            // 5.00000048.
            std::snprintf(text, sizeof text, "%.9g", double(value));
            EXPECT_EQ(ValidateField(c.rule, text).has_value(), inside) << c.checkName << " typed as " << text;

            // A new document for each value, so that no earlier setting is still there to be
            // reported.
            CLevelMapDoc doc;
            doc.NewLevel();
            Item* item = doc.InsertItem(0, 0);
            // The type goes first, because it decides which range the amount is checked against.
            doc.SetItemType(item, c.itemType);
            // Every other value of the item inside its ranges.
            doc.SetItemTTL(item, 5);
            doc.SetItemRespawnTime(item, 20);
            c.set(doc, item, value);
            LevelCheckReport report = doc.Check();
            // No message under this name must mean the same as being inside. The added space ends
            // the name, so a longer name that begins alike does not match, and problems with other
            // fields are not counted.
            EXPECT_EQ(Find(report, std::string(c.checkName) + " ") == nullptr, inside)
                << c.checkName << " = " << text << "\n" << Listing(report);
        }
    }
}

} // namespace
