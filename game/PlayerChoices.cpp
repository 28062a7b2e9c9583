/*
 * Keeps the game's choices in a small text file of name=value lines. read starts from the defaults
 * and overwrites a choice only where a line matches exactly, so a missing or damaged file still
 * yields a full set. write produces lines in the form read accepts. When no absolute folder is
 * known defaultFile gives an empty path, with which read returns the defaults and write fails.
 */
#include "PlayerChoices.h"

#include "AtomicFile.h"
#include "RegularFile.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>

std::filesystem::path PlayerChoices::defaultFile()
{
    std::filesystem::path directory;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        directory = config;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        directory = std::filesystem::path(home) / ".config";
    else
        return {};
    return directory / "coilrun" / "game.conf";
}

PlayerChoices PlayerChoices::read(const std::filesystem::path& file)
{
    PlayerChoices choices;
    std::string bytes, error;
    if (file.empty() || !readRegularFile(file.string(), maxFileSize, bytes, error))
        return choices;
    std::istringstream lines(bytes);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A line must match whole: "people=3" has 8 characters and '3' - '0' gives 3, while
        // "people=10" has 9 and is skipped. Of repeated lines the last usable one wins.
        if (line == "mute=0" || line == "mute=1")
            choices.mute = line.back() == '1';
        else if (line == "fullscreen=0" || line == "fullscreen=1")
            choices.fullScreen = line.back() == '1';
        else if (line == "ghost=0" || line == "ghost=1")
            choices.ghost = line.back() == '1';
        else if (line.size() == 8 && line.rfind("people=", 0) == 0 && line[7] >= '1' && line[7] <= '4')
            choices.people = line[7] - '0';
        else if (line.size() == 11 && line.rfind("computers=", 0) == 0 && line[10] >= '0' && line[10] <= '5')
            choices.computers = line[10] - '0';
        else if (line.rfind("skill=", 0) == 0 && computerSkillNamed(std::string_view(line).substr(6)))
            choices.skill = *computerSkillNamed(std::string_view(line).substr(6));
    }
    return choices;
}

bool PlayerChoices::write(const std::filesystem::path& file, std::string& error) const
{
    if (file.empty()) {
        error = "no folder for the settings";
        return false;
    }
    std::error_code ec;
    // ec keeps this from throwing; a folder that could not be made shows as the failure of the
    // write below.
    std::filesystem::create_directories(file.parent_path(), ec);
    char text[160];
    int length = std::snprintf(text, sizeof text, "mute=%d\nfullscreen=%d\nghost=%d\n", mute ? 1 : 0,
                               fullScreen ? 1 : 0, ghost ? 1 : 0);
    // A one-person game leaves the file as it has always been.
    if (people != 1 || computers != 0)
        std::snprintf(text + length, sizeof text - std::size_t(length), "people=%d\ncomputers=%d\nskill=%s\n", people,
                      computers, computerSkillName(skill));
    return writeFileAtomically(file.string(), text, error);
}
