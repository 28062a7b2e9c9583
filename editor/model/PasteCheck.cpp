/*
 * Decides whether pasted text may become part of a level, giving each refusal as a sentence and
 * acceptance as an empty string. The size checks work on the raw text, before there is a node;
 * PasteRefusal works on the parsed node, running the checks common to all nodes before those of a
 * wall or an item. The first reason found is the one returned.
 */
#include "PasteCheck.h"

#include "ChosenPath.h"
#include "FieldValidation.h"
#include "Item.h"
#include "ItemKinds.h"
#include "LevelNumbers.h"
#include "ShownText.h"
#include "TextureTable.h"
#include "ValueRanges.h"
#include "Wall.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string number(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// "Wall Width 0.5 is outside 1-99", or empty when value is inside range.
std::string outside(const char* element, const char* attribute, float value, const ValueRange& range)
{
    if (range.contains(value))
        return {};
    return std::string(element) + " " + attribute + " " + number(value) + " is outside " + number(range.low) + "-" +
           number(range.high);
}

} // namespace

std::string PositionRangeText()
{
    return number(positionRange.low) + " to " + number(positionRange.high);
}

std::string PasteBytesRefusal(std::size_t bytes)
{
    if (bytes <= maxPasteBytes)
        return {};
    // Rounded up to whole megabytes, so that text one byte over the limit of 4 reads as 5 MB and
    // not as 4, which would contradict the refusal.
    return "The clipboard holds " + std::to_string((bytes + (1u << 20) - 1) >> 20) +
           " MB of text, more than a wall or an item (at most " + std::to_string(maxPasteBytes >> 20) +
           " MB is pasted)";
}

std::string PasteSizeRefusal(const std::string& text)
{
    // The length goes first, so the count below runs over at most maxPasteBytes.
    if (std::string refusal = PasteBytesRefusal(text.size()); !refusal.empty())
        return refusal;
    // An element needs at least one '<' to open it, so this count bounds the number of elements
    // without parsing.
    auto elements = std::size_t(std::count(text.begin(), text.end(), '<'));
    if (elements > maxPasteElements)
        return "The clipboard holds " + std::to_string(elements) + " elements, more than a level can hold (at most " +
               std::to_string(maxPasteElements) + ")";
    return {};
}

std::string PasteRefusal(CSGNode& node, const std::string& texturePath)
{
    std::string reason;
    // The visitor goes on after a hit, so reason.empty() is what keeps the first bad number from
    // being overwritten by a later one.
    ForEachLevelNumber(node, [&reason](const char* element, const char* attribute, float& value) {
        if (reason.empty() && !std::isfinite(value))
            reason = std::string(element) + " " + attribute + " " + number(value) + " is not a finite number";
    });
    if (!reason.empty())
        return reason;
    if (auto* object = dynamic_cast<LevelObject*>(&node)) {
        // The numbers arrive by reference, so comparing addresses picks out this object's own x
        // and z whatever their attributes are called. Other numbers pass through unchecked here.
        ForEachLevelNumber(node, [&](const char* element, const char* attribute, float& value) {
            if (reason.empty() && (&value == &object->x || &value == &object->z) && !positionRange.contains(value))
                reason = std::string(element) + " " + attribute + " " + number(value) + " lies beyond " +
                         PositionRangeText();
        });
        if (!reason.empty())
            return reason;
    }
    if (auto* wall = dynamic_cast<Wall*>(&node)) {
        int id = wall->GetTextureID();
        if (id < 0 || id >= TextureTable::MAX_TEXTURES)
            return "Wall TextureID " + std::to_string(id) + " is outside 0-" +
                   std::to_string(TextureTable::MAX_TEXTURES - 1);
        reason = outside("Wall", "Width", wall->Width, ValueRanges::objectSize);
        if (reason.empty())
            reason = outside("Wall", "Depth", wall->Depth, ValueRanges::objectSize);
        // An empty path means the wall brings no texture, so there is nothing to check. The path
        // is cut to 80 bytes for the message, as pasted text may hold a very long one.
        if (reason.empty() && !texturePath.empty()) {
            std::string why = CheckStorablePath(texturePath);
            if (!why.empty())
                reason = "Wall texture " + ShownText(texturePath, 80) + ": " + why;
        }
        return reason;
    }
    if (auto* item = dynamic_cast<Item*>(&node)) {
        int type = item->ItemTypeID;
        if (!ItemKinds::isSpecial(type))
            return "Item ItemTypeID " + std::to_string(type) + " is not a special item type (" +
                   ItemKinds::typeRange(true, "-") + ")";
        reason = outside("Item", "RespawnTime", item->RespawnTime, ValueRanges::respawnTime);
        if (reason.empty())
            reason = outside("Item", "TTLBeforePicked", item->TTLBeforePicked, ValueRanges::ttlBeforePicked);
        // An extra life has no amount to check: the game does not use it.
        if (auto range = ValueRanges::itemAmount(type); reason.empty() && range)
            reason = outside("Item", "Amount", item->Amount, *range);
        return reason;
    }
    // Reached by a node that is neither type, even when its numbers are all in order.
    return "not a wall or an item";
}
