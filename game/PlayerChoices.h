#pragma once

#include "ComputerSkill.h"

#include <filesystem>

// The choices the game remembers between runs: sound muted, full screen, the
// best run's ghost shown. One small text file of "mute=0|1", "fullscreen=0|1"
// and "ghost=0|1" lines, and who plays when that is more than one person
// alone ("people=1..4", "computers=0..5", "skill=easy|normal|hard"). The file is
// hostile input: only a regular file of at most maxFileSize bytes is read, and
// any other line or value is ignored (the default holds).
struct PlayerChoices {
    bool mute = false;
    bool fullScreen = true;
    bool ghost = true;
    int people = 1;
    int computers = 0;
    ComputerSkill skill = ComputerSkill::Normal;

    static constexpr std::size_t maxFileSize = 4096;

    // $XDG_CONFIG_HOME/coilrun/game.conf, with ~/.config when the variable is
    // unset or not an absolute path; empty when there is no absolute home either.
    static std::filesystem::path defaultFile();
    // The choices in file, the defaults where it says nothing usable.
    static PlayerChoices read(const std::filesystem::path& file);
    // Writes the choices through writeFileAtomically, creating the directory.
    // Returns false (the old file intact, the reason in error) on failure.
    bool write(const std::filesystem::path& file, std::string& error) const;
};
