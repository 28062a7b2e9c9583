#include "ItemKinds.h"

#include "CSGNode.h"

#include <string>

namespace {

using Stroke = ItemKind::Stroke;

// Food is a dot, an extra life a plus, no growth an equals sign, shortening a
// minus, speeding up a chevron pointing up and slowing down one pointing down.
// A stroke's bar reaches half its width past each end, so that the plus and
// the minus span the sign as they always have and the chevrons' arms meet.
constexpr Stroke dot[] = {{0, 0, 0, 0}};
constexpr Stroke plus[] = {{-0.6f, 0, 0.6f, 0}, {0, -0.6f, 0, 0.6f}};
constexpr Stroke equals[] = {{-0.7f, 0.45f, 0.7f, 0.45f}, {-0.7f, -0.45f, 0.7f, -0.45f}};
constexpr Stroke minus[] = {{-0.6f, 0, 0.6f, 0}};
constexpr Stroke up[] = {{-0.65f, -0.4f, 0, 0.4f}, {0, 0.4f, 0.65f, -0.4f}};
constexpr Stroke down[] = {{-0.65f, 0.4f, 0, -0.4f}, {0, -0.4f, 0.65f, 0.4f}};

// Normal food first, then the special kinds: their codes follow one another,
// which the range in the messages relies on.
constexpr std::array<ItemKind, 6> kinds = {{
    {ITEM_NORMAL, "ITEM_NORMAL", {0.4f, 1.0f, 1.0f, 0.5f}, dot, 1.0f, std::nullopt, false,
     "../data/Sounds/eat.wav"},
    {ITEM_LIFE_EXTRA, "ITEM_LIFE_EXTRA", {1.0f, 0.0f, 0.0f, 0.5f}, plus, 0.8f, std::nullopt, true,
     "../data/Sounds/extra_life.wav"},
    {ITEM_NO_GROWTH, "ITEM_NO_GROWTH", {1.0f, 1.0f, 1.0f, 0.5f}, equals, 0.6f, ValueRange{5, 20}, true,
     "../data/Sounds/no_growth.wav"},
    {ITEM_DECREASE_LENGTH, "ITEM_DECREASE_LENGTH", {0.2f, 0.8f, 0.8f, 0.5f}, minus, 0.8f, ValueRange{0.5f, 2.5f},
     true, "../data/Sounds/shorten.wav"},
    {ITEM_INCREASE_SPEED, "ITEM_INCREASE_SPEED", {1.0f, 1.0f, 0.0f, 0.5f}, up, 0.6f, ValueRange{0.1f, 1.0f}, true,
     "../data/Sounds/speed_up.wav"},
    {ITEM_DECREASE_SPEED, "ITEM_DECREASE_SPEED", {0.8f, 0.8f, 0.0f, 0.5f}, down, 0.6f, ValueRange{0.1f, 1.0f}, true,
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

std::span<const ItemKind::Stroke> ItemKinds::unknownKindGlyph()
{
    return plus;
}
