#pragma once

#include <optional>
#include <string_view>

// The most computer snakes a game has.
inline constexpr int maxComputers = 5;

// How well a computer snake plays.
enum class ComputerSkill { Easy, Normal, Hard };

// The word of a skill ("easy", "normal", "hard"), as scripts, replays and settings write it.
const char* computerSkillName(ComputerSkill skill);
// The skill a word names; nothing for any other word.
std::optional<ComputerSkill> computerSkillNamed(std::string_view name);
