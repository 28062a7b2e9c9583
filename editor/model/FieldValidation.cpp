/*
 * Turns the text of a form field into a checked number, and numbers back into text. ValidateField
 * picks ReadInteger or ReadDecimal by the rule's integer flag, then tests the result against the
 * rule's range; an empty optional means refused, and the rule's message is there for the caller to
 * show. Both readers first mark out the number by hand and pass only that stretch to
 * std::from_chars, which ignores the locale. The rules are constants built at program start,
 * except the item amount's, which is built on each call because it depends on the type.
 */
#include "FieldValidation.h"


#include <cfloat>
#include <charconv>
#include <cmath>

namespace {

// Spelled out instead of calling isspace, which follows the current locale and is undefined for
// negative char values.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips the blanks and the sign atoi/atof accept; returns whether the sign was a minus.
bool skipBlanksAndSign(const std::string& text, std::size_t& i)
{
    // Takes one sign at most and leaves i behind it. For "+-5" i stops at the minus, so the caller
    // finds no digit there and refuses the text.
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return negative;
}

// Returns the index after the run of digits. A result equal to the i passed in means there was no
// digit, which is how the readers detect a missing number.
std::size_t skipDigits(const std::string& text, std::size_t i)
{
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}

std::string fixed(double value, int decimals)
{
    if (value == 0)
        value = 0; // no "-0.00"
    // The largest double has 309 digits before the point, so with sign and point there is room for
    // 89 decimals. Asking for more can make to_chars fail, which gives "0".
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return "0";
    // to_chars writes no final nul, so the end has to come from result.ptr.
    return std::string(buffer, result.ptr);
}

} // namespace

bool InRange(double value, double low, double high)
{
    return value >= low && value <= high;
}

// Finds the end of the number in steps, whole part, fraction, exponent, and converts once. For "
// -2.5e1x" start is 2 and end moves from 3 to 5 to 7, so "2.5e1" is read as 25 and returned as
// -25.
std::optional<double> ReadDecimal(const std::string& text)
{
    std::size_t i = 0;
    bool negative = skipBlanksAndSign(text, i);
    std::size_t start = i;
    std::size_t end = skipDigits(text, i);
    bool digits = end > start;
    if (end < text.size() && text[end] == '.') {
        std::size_t fractionEnd = skipDigits(text, end + 1);
        // One digit on either side of the point is enough: ".5" and "5." pass, "." alone does not.
        digits = digits || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!digits)
        return std::nullopt;
    // An exponent counts only when digits follow it, as for strtod ("2e" is 2).
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t j = end + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        std::size_t exponentEnd = skipDigits(text, j);
        if (exponentEnd > j)
            end = exponentEnd;
    }
    double value = 0;
    // Starts after the sign because from_chars accepts neither leading blanks nor a plus; the
    // minus is put back on return.
    auto result = std::from_chars(text.data() + start, text.data() + end, value, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<long long> ReadInteger(const std::string& text)
{
    std::size_t i = 0;
    bool negative = skipBlanksAndSign(text, i);
    std::size_t end = skipDigits(text, i);
    if (end == i)
        return std::nullopt;
    // Read with the sign so that the most negative long long fits.
    std::string digits = (negative ? "-" : "") + text.substr(i, end - i);
    long long value = 0;
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec != std::errc())
        return std::nullopt;
    return value;
}

// An empty value is tested first, since the later tests dereference it. The range is checked on
// the rounded float, but the unrounded double is returned: "99.000001" is compared as exactly 99,
// and the caller still gets 99.000001.
std::optional<double> ValidateField(const FieldRule& rule, const std::string& text)
{
    std::optional<double> value;
    if (rule.integer) {
        std::optional<long long> whole = ReadInteger(text);
        if (whole)
            value = double(*whole);
    } else {
        value = ReadDecimal(text);
    }
    // A double past the float range has no float to compare; refused before narrowing.
    if (!value || !InRange(*value, -FLT_MAX, FLT_MAX) || !rule.range.contains(float(*value)))
        return std::nullopt;
    return value;
}

double WithoutWholeTurns(double degrees)
{
    // fmod keeps the sign of its first argument: 725 gives 5, -450 gives -90 and not 270, and 360
    // gives 0.
    return std::fmod(degrees, 360.0);
}

std::string FormatInt(long long value)
{
    return std::to_string(value);
}

std::string FormatFixed(double value, int decimals)
{
    std::string text = fixed(value, decimals);
    // The test also guards the subtraction, which is unsigned and would wrap for longer text. 2.5
    // with one decimal becomes " 2.5", while "12.25" stays as it is.
    if (text.size() < 4)
        text.insert(0, 4 - text.size(), ' ');
    return text;
}

namespace FieldRules {

using namespace ValueRanges;

// The limits in these messages are typed by hand, so a change to a range in ValueRanges has to be
// repeated in the text here.
const FieldRule levelWidth{floorSize, true, "Not a valid value for level width! (valid range: 5-99 units)"};
const FieldRule levelHeight{floorSize, true, "Not a valid value for level heigth! (valid range: 5-99 units)"};
// The qualifier is needed: the rule has the same name as its range, and inside its own initializer
// the bare name would mean the rule itself.
const FieldRule normalItemsNumber{ValueRanges::normalItemsNumber, true,
                                  "Not a valid value for normal items number! (valid range: 1-10)"};
const FieldRule goalItems{ValueRanges::goalItems, true,
                          "Not a valid value for goal items! (valid range: 0-1000 items, 0 for none)"};
const FieldRule goalScore{ValueRanges::goalScore, true,
                          "Not a valid value for goal score! (valid range: 0-100000 points, 0 for none)"};
const FieldRule snakeTurningAngle{ValueRanges::snakeTurningAngle, false,
                                  "Not a valid value for snake turning angle! (valid range: 20-90 degrees)"};
const FieldRule snakeInitialLength{ValueRanges::snakeInitialLength, false,
                                   "Not a valid value for snake initial length! (valid range: 8-20 units)"};
const FieldRule snakeInitialVelocity{ValueRanges::snakeInitialVelocity, false,
                                     "Not a valid value for snake initial velocity! (valid range: 2-5 units/sec)"};

const FieldRule selectionWidth{objectSize, false, "Not a valid value for selection width! (valid range: 1-99 units)"};
const FieldRule selectionHeight{objectSize, false,
                                "Not a valid value for selection heigth! (valid range: 1-99 units)"};
// The lower bound is -FLT_MAX because FLT_MIN is the smallest positive normal float, not the most
// negative one.
const FieldRule rotationAngle{{-FLT_MAX, FLT_MAX}, false,
                              "Not a valid value for rotation angle! (valid range: any finite number of degrees)"};
const FieldRule itemRespawnTime{respawnTime, false,
                                "Not a valid value for item respawn time! (valid range: 20-120 seconds)"};
const FieldRule itemTTL{ttlBeforePicked, false,
                        "Not a valid value for item TTL before picked! (valid range: 2-20 seconds)"};

FieldRule ItemAmount(int type)
{
    // A type without an amount falls back to 0 to 0, so only zero passes. The message is made from
    // the same range and cannot drift from it.
    ValueRange range = itemAmount(type).value_or(ValueRange{0, 0});
    return {range, false,
            "Not a valid value for amount value! (valid values range: " + fixed(range.low, 2) + "-" +
                fixed(range.high, 2) + ")"};
}

namespace {

FieldRule anyFloat(const char* name)
{
    std::string message = "Not a valid value for ";
    message += name;
    message += "! (valid range: any finite number)";
    return {{-FLT_MAX, FLT_MAX}, false, message};
}

} // namespace

const FieldRule textureTranslationX = anyFloat("horizontal translation");
const FieldRule textureTranslationY = anyFloat("vertical translation");
const FieldRule textureScaleX = anyFloat("horizontal scaling");
const FieldRule textureScaleY = anyFloat("vertical scaling");
const FieldRule positionX{positionRange, false, "Not a valid value for X! (valid range: -100000 to 100000 units)"};
const FieldRule positionZ{positionRange, false, "Not a valid value for Z! (valid range: -100000 to 100000 units)"};
const FieldRule textureRotation{{-FLT_MAX, FLT_MAX}, false,
                                "Not a valid value for rotation angle! (valid range: any finite number of degrees)"};

} // namespace FieldRules
