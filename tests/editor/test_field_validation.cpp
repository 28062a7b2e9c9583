// Reading the numbers typed into form fields.
#include "FieldValidation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Feeds typed text to ValidateField under the form's own rules and compares the result with tables
// in which std::nullopt means refused and a number means accepted with that value. The texts sit
// around the range bounds and around the places where number parsing stops, and expectCases does
// the comparing. The range test, the messages shown on refusal and the formatting of numbers back
// into text are checked directly. No state passes from one case to the next.
struct FieldCase {
    const char* text;
    std::optional<double> expected;
};

// Whether there is a value is compared first, and the values only when both sides have one, since
// reading an empty optional is undefined. The quotes around the text make empty input and leading
// blanks visible in a failure.
void expectCases(const FieldRule& rule, std::initializer_list<FieldCase> cases)
{
    for (const FieldCase& c : cases) {
        std::optional<double> got = ValidateField(rule, c.text);
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << '"' << c.text << '"';
        if (got && c.expected) {
            EXPECT_DOUBLE_EQ(*got, *c.expected) << '"' << c.text << '"';
        }
    }
}

TEST(FieldValidation, RangeTestRefusesNaN)
{
    double nan = std::numeric_limits<double>::quiet_NaN();
    // Every ordered comparison with NaN is false, so the test has to be written as "at least low
    // and at most high". Asking whether the value is below or above the range would let NaN
    // through, even with the widest bounds.
    EXPECT_FALSE(InRange(nan, 5, 99));
    EXPECT_FALSE(InRange(nan, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max()));
    EXPECT_TRUE(InRange(5, 5, 99));
    EXPECT_TRUE(InRange(99, 5, 99));
    EXPECT_FALSE(InRange(99.0000001, 5, 99));
}

TEST(FieldValidation, IntegerFieldsReadAsAtoiButRefuseWhatIsNotANumberInRange)
{
    // The range is applied to the whole number after parsing stops, so "7.9" gives 7 and "0x10"
    // gives 0, which is below 5. The two values near 4294967296 would both wrap to 5 in 32 bits
    // and be accepted, so overflow has to be caught before narrowing.
    expectCases(FieldRules::levelWidth, {
                                            {"4", std::nullopt},
                                            {"5", 5},
                                            {"99", 99},
                                            {"100", std::nullopt},
                                            {"7.9", 7},
                                            {"12abc", 12},
                                            {"  +42", 42},
                                            {"", std::nullopt},
                                            {"abc", std::nullopt},
                                            {"nan", std::nullopt},
                                            {"inf", std::nullopt},
                                            {"1e999", std::nullopt}, // atoi stops at the 'e': 1
                                            {"4294967301", std::nullopt},
                                            {"-4294967291", std::nullopt},
                                            {"99999999999999999999999", std::nullopt},
                                            {"0x10", std::nullopt},
                                        });
    // "1e999" also reads as 1 here, but 1 lies inside 1 to 10 and is taken, while the level width
    // refuses it for being under 5.
    expectCases(FieldRules::normalItemsNumber, {{"0", std::nullopt}, {"1", 1}, {"10", 10}, {"11", std::nullopt}, {"1e999", 1}});
}

TEST(FieldValidation, DecimalFieldsReadAsAtofButOnlyFiniteValues)
{
    // Here the exponent counts, so ".5e2" is 50, but an "e" with no digits after it is left unread
    // and "30e" is 30. "0x1p5" stops at the x and gives 0, which is below 20.
    expectCases(FieldRules::snakeTurningAngle, {
                                                   {"20", 20},
                                                   {"90", 90},
                                                   {"19.99", std::nullopt},
                                                   {"90.01", std::nullopt},
                                                   {"45.5", 45.5},
                                                   {"45.5deg", 45.5},
                                                   {".5e2", 50},
                                                   {"5e1x", 50},
                                                   {"30e", 30},
                                                   {"", std::nullopt},
                                                   {"-", std::nullopt},
                                                   {".", std::nullopt},
                                                   {"nan", std::nullopt},
                                                   {"inf", std::nullopt},
                                                   {"-infinity", std::nullopt},
                                                   {"1e999", std::nullopt},
                                                   {"0x1p5", std::nullopt}, // atof would read 32
                                                   {"45,5", 45},            // never the locale's comma
                                               });
    // This rule has no bounds of its own, so "1e999" is refused only because it overflows to
    // infinity.
    expectCases(FieldRules::rotationAngle, {{"1e12", 1e12}, {"-400", -400}, {"1e999", std::nullopt}, {"", std::nullopt}});
    // Texture placement is stored as float: beyond its range is not finite.
    expectCases(FieldRules::textureScaleX, {{"1e38", 1e38}, {"1e39", std::nullopt}, {"-3.5", -3.5}});
}

TEST(FieldValidation, ItemRulesAndTheirMessages)
{
    expectCases(FieldRules::itemTTL, {{"1", std::nullopt}, {"1.99", std::nullopt}, {"2", 2}, {"20", 20}, {"20.5", std::nullopt}});
    expectCases(FieldRules::itemRespawnTime, {{"19", std::nullopt}, {"20", 20}, {"120", 120}, {"121", std::nullopt}});
    // The amount's range depends on the item type. Each row puts one text on a bound and one just
    // past it: type 18 tries the low end, 5 against 4, and type 19 the high end, 2.5 against 2.51.
    // For type 16 both ends are 0, so zero alone passes.
    struct AmountCase {
        int type;
        const char* inside;
        const char* outside;
        const char* message;
    } cases[] = {
        {18, "5", "4", "Not a valid value for amount value! (valid values range: 5.00-20.00)"},
        {19, "2.5", "2.51", "Not a valid value for amount value! (valid values range: 0.50-2.50)"},
        {20, "0.1", "0.09", "Not a valid value for amount value! (valid values range: 0.10-1.00)"},
        {21, "1", "1.01", "Not a valid value for amount value! (valid values range: 0.10-1.00)"},
        {16, "0", "0.1", "Not a valid value for amount value! (valid values range: 0.00-0.00)"},
    };
    for (const AmountCase& c : cases) {
        FieldRule rule = FieldRules::ItemAmount(c.type);
        EXPECT_EQ(rule.message, c.message);
        // 0.1 has no exact binary form, and a float bound of 0.1 is slightly more than the double
        // read from the text. The typed bound must still count as inside.
        EXPECT_TRUE(ValidateField(rule, c.inside)) << c.type;
        EXPECT_FALSE(ValidateField(rule, c.outside)) << c.type;
    }
    EXPECT_EQ(FieldRules::rotationAngle.message,
              "Not a valid value for rotation angle! (valid range: any finite number of degrees)");
    EXPECT_EQ(FieldRules::textureTranslationY.message,
              "Not a valid value for vertical translation! (valid range: any finite number)");
}

TEST(FieldValidation, FormatsWithoutLocaleOrNegativeZero)
{
    EXPECT_EQ(FormatFixed(45.5, 2), "45.50");
    EXPECT_EQ(FormatFixed(2.346, 2), "2.35");
    EXPECT_EQ(FormatFixed(1, 4), "1.0000");
    // Plain printf formatting would keep the sign and give "-0.00".
    EXPECT_EQ(FormatFixed(-0.0, 2), "0.00");
    EXPECT_EQ(FormatFixed(-40, 2), "-40.00");
    EXPECT_EQ(FormatInt(20), "20");
}

} // namespace
