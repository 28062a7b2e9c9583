#include "ItemEffects.h"

#include "GameLevel.h"
#include "Item.h"
#include "ItemKinds.h"
#include "Snake.h"
#include "ValueRanges.h"

#include <algorithm>
#include <array>

namespace {

void growAndScore(GameLevel& game, Item& item)
{
    Snake& s = *game.snake();
    if (game.noGrowthTime == 0)
        s.length += 0.5f;
    game.score += 10;
    game.placeItem(item);
}

void extraLife(GameLevel& game, Item&)
{
    game.lives += 1;
}

// Replaces what is left of an earlier one rather than adding to it.
void noGrowth(GameLevel& game, Item& item)
{
    game.noGrowthTime = item.Amount;
}

void shorten(GameLevel& game, Item& item)
{
    Snake& s = *game.snake();
    s.length = std::max(s.length - item.Amount, game.minLength);
}

void speedUp(GameLevel& game, Item& item)
{
    Snake& s = *game.snake();
    s.velocity = std::min(s.velocity + item.Amount, ValueRanges::maxVelocity);
}

void slowDown(GameLevel& game, Item& item)
{
    Snake& s = *game.snake();
    s.velocity = std::max(s.velocity - item.Amount, ValueRanges::minVelocity);
}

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
    return found == effects.end() ? nullptr : &*found;
}
