/*
 * Ties each item type to the function that applies it and to the sound it makes, in one constant
 * table that callers walk with all or search with find. The functions change the player and the
 * player's snake in place; those that change length or velocity use the snake unchecked, so the
 * player must have one.
 */
#include "ItemEffects.h"

#include "GameLevel.h"
#include "Item.h"
#include "Player.h"
#include "ItemKinds.h"
#include "Snake.h"
#include "ValueRanges.h"

#include <algorithm>
#include <array>

namespace {

void growAndScore(GameLevel& game, Player& player, Item& item)
{
    Snake& s = *player.snake();
    // While no-growth time is left only the length stays as it is: the item still scores and
    // counts as eaten.
    if (player.noGrowthTime == 0)
        s.length += 0.5f;
    player.score += 10;
    ++player.eaten;
    game.placeItem(item);
}

void extraLife(GameLevel&, Player& player, Item&)
{
    player.lives += 1;
}

// Replaces what is left of an earlier one rather than adding to it.
void noGrowth(GameLevel&, Player& player, Item& item)
{
    player.noGrowthTime = item.Amount;
}

void shorten(GameLevel&, Player& player, Item& item)
{
    Snake& s = *player.snake();
    // Stops at the player's minimum: with minLength 2, a length of 2.3 less an Amount of 0.5 gives
    // 2, not 1.8.
    s.length = std::max(s.length - item.Amount, player.minLength);
}

void speedUp(GameLevel&, Player& player, Item& item)
{
    Snake& s = *player.snake();
    s.velocity = std::min(s.velocity + item.Amount, ValueRanges::maxVelocity);
}

void slowDown(GameLevel&, Player& player, Item& item)
{
    Snake& s = *player.snake();
    s.velocity = std::max(s.velocity - item.Amount, ValueRanges::minVelocity);
}

// soundFiles fills the item sounds from this table, so an item sound without a row here would
// leave a null entry in gameSoundFiles.
constexpr std::array<ItemEffect, 6> effects = {{
    {ITEM_NORMAL, growAndScore, GameSound::Eat},
    {ITEM_LIFE_EXTRA, extraLife, GameSound::ExtraLife},
    {ITEM_NO_GROWTH, noGrowth, GameSound::NoGrowth},
    {ITEM_DECREASE_LENGTH, shorten, GameSound::Shorten},
    {ITEM_INCREASE_SPEED, speedUp, GameSound::SpeedUp},
    {ITEM_DECREASE_SPEED, slowDown, GameSound::SlowDown},
}};

} // namespace

std::span<const ItemEffect> ItemEffects::all()
{
    return effects;
}

const ItemEffect* ItemEffects::find(int type)
{
    auto found = std::find_if(effects.begin(), effects.end(), [type](const ItemEffect& e) { return e.type == type; });
    // An unknown type gives null. Otherwise the pointer leads into the constant table, so it stays
    // valid and is not the caller's to delete.
    return found == effects.end() ? nullptr : &*found;
}
