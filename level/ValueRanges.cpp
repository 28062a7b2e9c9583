/*
 * Gives the Amount range for an item type; both speed types share one, and unlisted types get
 * none.
 */
#include "ValueRanges.h"

#include "Item.h"

std::optional<ValueRange> ValueRanges::itemAmount(int itemType)
{
    switch (itemType) {
    case ITEM_NO_GROWTH: return ValueRange{5, 20};
    case ITEM_DECREASE_LENGTH: return ValueRange{0.5f, 2.5f};
    case ITEM_INCREASE_SPEED:
    case ITEM_DECREASE_SPEED: return ValueRange{0.1f, 1.0f};
    default: return std::nullopt;
    }
}
