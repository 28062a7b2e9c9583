/*
 * Gives a special item kind's Amount range, none for unknown or plain types.
 */
#include "ValueRanges.h"

#include "ItemKinds.h"

std::optional<ValueRange> ValueRanges::itemAmount(int itemType)
{
    const ItemKind* kind = ItemKinds::find(itemType);
    return kind && kind->special ? kind->amount : std::nullopt;
}
