#pragma once

#include "GameSound.h"

#include <span>

class GameLevel;
class Item;
struct Player;

// What eating an item of each kind does in the game, and the sound it makes:
// one row for each row of ItemKinds.
struct ItemEffect {
    int type;
    // Changes the game for the item the player has just eaten.
    void (*apply)(GameLevel& game, Player& player, Item& item);
    GameSound sound;
};

namespace ItemEffects {

// Every kind's effect, in order of type code.
std::span<const ItemEffect> all();
// The effect of a type code; null for a code no kind has (eating it does nothing).
const ItemEffect* find(int type);

} // namespace ItemEffects
