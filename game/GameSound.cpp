/*
 * Builds the table of sound files once, as the program's globals are initialised: item sounds come
 * from the item kinds by way of the effects table, the other four are set by name.
 */
#include "GameSound.h"

#include "ItemEffects.h"
#include "ItemKinds.h"

namespace {

std::array<const char*, gameSoundCount> soundFiles()
{
    std::array<const char*, gameSoundCount> files{};
    // Each effect's type needs a kind in ItemKinds, as the result of find is used unchecked.
    for (const ItemEffect& effect : ItemEffects::all())
        files[std::size_t(effect.sound)] = ItemKinds::find(effect.type)->sound;
    files[std::size_t(GameSound::LifeLost)] = "../data/Sounds/life_lost.wav";
    files[std::size_t(GameSound::GameOver)] = "../data/Sounds/game_over.wav";
    files[std::size_t(GameSound::MenuMove)] = "../data/Sounds/menu_move.wav";
    files[std::size_t(GameSound::MenuChoose)] = "../data/Sounds/menu_choose.wav";
    return files;
}

} // namespace

const std::array<const char*, gameSoundCount> gameSoundFiles = soundFiles();
