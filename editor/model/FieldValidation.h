#pragma once

#include "ValueRanges.h"

#include <optional>
#include <string>

// Reading and showing the numbers of the editor's form fields.
//
// A field is read the way the C library's atoi and atof read it, leading
// blanks and then the longest number at the start, so "12abc" reads as 12 and
// "7.9" as the whole number 7. Unlike them the reading never depends on the
// locale, and it refuses what atoi/atof would turn silently into a wrong
// value: text that starts with no number at all (it would read as 0), a value
// that is not finite ("nan", "inf", "1e999") and a whole number too large for
// any range ("4294967301" is refused, never narrowed to 5).

// Whether low <= value <= high. Written so that NaN is never in range.
bool InRange(double value, double low, double high);

// The number at the start of text, or nothing when there is none or it is not
// finite (overflowing the double range included).
std::optional<double> ReadDecimal(const std::string& text);
// The whole number at the start of text (sign and digits only, as atoi reads
// it), or nothing when there is none or it does not fit in a long long.
std::optional<long long> ReadInteger(const std::string& text);

// What a field accepts and what the user is told when a text is refused.
struct FieldRule {
    // Compared with the float the node will hold (see ValueRanges.h).
    ValueRange range;
    // Read as a whole number (atoi) rather than a decimal (atof).
    bool integer;
    std::string message;
};

// The value of text under rule: read as the rule says, then range-checked as
// the float the node will hold. Nothing when the text is refused, also when it
// would not fit in a float.
std::optional<double> ValidateField(const FieldRule& rule, const std::string& text);

// degrees less its whole turns, toward zero, as the rotation fields store an
// angle: the result keeps the sign and lies strictly between -360 and 360.
double WithoutWholeTurns(double degrees);

// "%i" and "%4.<decimals>f" as the forms show values, always with a full stop
// and never "-0.00".
std::string FormatInt(long long value);
std::string FormatFixed(double value, int decimals);

// A wall's, an item's or the start marker's position. Far beyond any floor, and
// near enough that a wall's corners and the views' arithmetic stay finite and
// keep a hundredth of a unit.
inline constexpr ValueRange positionRange{-100000, 100000};

// The rules of the form fields.
namespace FieldRules {
// Level settings.
extern const FieldRule levelWidth;
extern const FieldRule levelHeight;
extern const FieldRule normalItemsNumber;
// A campaign level's goal (0: none).
extern const FieldRule goalItems;
extern const FieldRule goalScore;
extern const FieldRule snakeTurningAngle;
extern const FieldRule snakeInitialLength;
extern const FieldRule snakeInitialVelocity;
// Selection properties.
extern const FieldRule selectionWidth;
extern const FieldRule selectionHeight;
extern const FieldRule rotationAngle;
// A wall's, an item's or the start marker's position, within positionRange.
extern const FieldRule positionX;
extern const FieldRule positionZ;
extern const FieldRule itemRespawnTime;
extern const FieldRule itemTTL;
// The amount an item of type (17..21) accepts; 0 to 0 for any other type.
FieldRule ItemAmount(int type);
// Texture placement (stored as float): any finite number a float holds.
extern const FieldRule textureTranslationX;
extern const FieldRule textureTranslationY;
extern const FieldRule textureScaleX;
extern const FieldRule textureScaleY;
extern const FieldRule textureRotation;
} // namespace FieldRules
