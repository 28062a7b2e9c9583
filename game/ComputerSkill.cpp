/*
 * Turns skills into words and back through one table, so both directions agree; a value outside it
 * reads as "normal", while an unknown word gives nothing.
 */
#include "ComputerSkill.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<ComputerSkill, const char*>, 3> names = {{
    {ComputerSkill::Easy, "easy"},
    {ComputerSkill::Normal, "normal"},
    {ComputerSkill::Hard, "hard"},
}};

} // namespace

const char* computerSkillName(ComputerSkill skill)
{
    for (const auto& [value, name] : names)
        if (value == skill)
            return name;
    return "normal";
}

std::optional<ComputerSkill> computerSkillNamed(std::string_view name)
{
    for (const auto& [value, word] : names)
        if (word == name)
            return value;
    return std::nullopt;
}
