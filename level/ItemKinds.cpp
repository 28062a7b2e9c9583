#include "ItemKinds.h"

#include "CSGNode.h"

#include <string>

namespace {

using Sign = ItemKind::Sign;

// Normal food first, then the special kinds: their codes follow one another,
// which the range in the messages relies on.
constexpr std::array<ItemKind, 6> kinds = {{
    {ITEM_NORMAL, "ITEM_NORMAL", {0.4f, 1.0f, 1.0f, 0.5f}, Sign::Plus, std::nullopt, false,
     "../data/Sounds/eat.wav"},
    {ITEM_LIFE_EXTRA, "ITEM_LIFE_EXTRA", {1.0f, 0.0f, 0.0f, 0.5f}, Sign::Plus, std::nullopt, true,
     "../data/Sounds/extra_life.wav"},
    {ITEM_NO_GROWTH, "ITEM_NO_GROWTH", {1.0f, 1.0f, 1.0f, 0.5f}, Sign::Plus, ValueRange{5, 20}, true,
     "../data/Sounds/no_growth.wav"},
    {ITEM_DECREASE_LENGTH, "ITEM_DECREASE_LENGTH", {0.2f, 0.8f, 0.8f, 0.5f}, Sign::Minus, ValueRange{0.5f, 2.5f},
     true, "../data/Sounds/shorten.wav"},
    {ITEM_INCREASE_SPEED, "ITEM_INCREASE_SPEED", {1.0f, 1.0f, 0.0f, 0.5f}, Sign::Plus, ValueRange{0.1f, 1.0f}, true,
     "../data/Sounds/speed_up.wav"},
    {ITEM_DECREASE_SPEED, "ITEM_DECREASE_SPEED", {0.8f, 0.8f, 0.0f, 0.5f}, Sign::Minus, ValueRange{0.1f, 1.0f}, true,
     "../data/Sounds/slow_down.wav"},
}};

constexpr bool sortedAndSpecialLast()
{
    bool seenSpecial = false;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (i > 0 && kinds[i].type != kinds[i - 1].type + 1)
            return false;
        if (seenSpecial && !kinds[i].special)
            return false;
        seenSpecial = seenSpecial || kinds[i].special;
    }
    return true;
}
static_assert(sortedAndSpecialLast(), "item kinds: codes one after another, the special ones last");

constexpr std::size_t firstSpecial()
{
    std::size_t i = 0;
    while (i < kinds.size() && !kinds[i].special)
        ++i;
    return i;
}

} // namespace

std::span<const ItemKind> ItemKinds::all()
{
    return kinds;
}

std::span<const ItemKind> ItemKinds::special()
{
    return std::span<const ItemKind>(kinds).subspan(firstSpecial());
}

const ItemKind* ItemKinds::find(int type)
{
    if (type < kinds.front().type || type > kinds.back().type)
        return nullptr;
    return &kinds[std::size_t(type - kinds.front().type)];
}

bool ItemKinds::isItem(int type)
{
    return find(type) != nullptr;
}

bool ItemKinds::isSpecial(int type)
{
    const ItemKind* kind = find(type);
    return kind && kind->special;
}

std::string ItemKinds::typeRange(bool specialOnly, const char* between)
{
    std::span<const ItemKind> range = specialOnly ? special() : all();
    return std::to_string(range.front().type) + between + std::to_string(range.back().type);
}
