// Plays every level of a campaign with the game's own steering, headless, and
// prints per level how long a life lasts, how fast items go and whether the
// goal is reached: what a designer reads before ordering or tuning levels.
//
//   campaign-playtest [CAMPAIGN] [--skill easy|normal|hard] [--minutes N] [--each]
//
// --each prints a line for every seed's game under its level's.

#include "CampaignPlaytest.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage()
{
    std::fputs("usage: campaign-playtest [CAMPAIGN] [--skill easy|normal|hard] [--minutes N] [--each]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Relative to the working directory, so the default is found only when the tool is started in
    // a directory beside data.
    std::string path = "../data/Campaigns/main.campaign";
    ComputerSkill skill = ComputerSkill::Normal;
    int minutes = 10;
    bool each = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The bound protects the ++i below. A trailing --skill with no value matches no branch,
        // and its dash keeps it from being taken as a path, so it ends in the usage message.
        if (arg == "--skill" && i + 1 < argc) {
            const auto named = computerSkillNamed(argv[++i]);
            if (!named)
                return usage();
            skill = *named;
        } else if (arg == "--minutes" && i + 1 < argc) {
            minutes = std::atoi(argv[++i]);
            // atoi gives 0 for text that does not start with a number, which this range refuses.
            // The upper end keeps the seconds passed to tryLevel at 7200 or less.
            if (minutes < 1 || minutes > 120)
                return usage();
        } else if (arg == "--each") {
            each = true;
        } else if (!arg.empty() && arg[0] != '-') {
            // When several paths are given, the last one counts.
            path = arg;
        } else {
            return usage();
        }
    }
    Campaign campaign;
    std::string error;
    if (!Campaign::read(path, campaign, error)) {
        std::fprintf(stderr, "campaign-playtest: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    const auto seeds = CampaignPlaytest::defaultSeeds();
    std::printf("%s: %zu levels, %zu seeds, at most %d minutes a game\n", campaign.title.c_str(),
                campaign.levels.size(), seeds.size(), minutes);
    std::printf("%-3s %-22s %-10s %13s %10s %8s %12s %9s\n", "#", "level", "goal", "1st life (s)", "items/min",
                "reached", "to goal (s)", "lives out");
    // Serves both the level lines and the seed lines, so that their figures stand under the same
    // headings.
    const auto print = [](const std::string& number, const std::string& name, const CampaignPlaytest::LevelTrial& t) {
        // An items goal is shown in preference to a score when both are above 0.
        const std::string goal = t.goalItems > 0   ? "items=" + std::to_string(t.goalItems)
                                 : t.goalScore > 0 ? "score=" + std::to_string(t.goalScore)
                                                   : "none";
        // The widths repeat those of the heading and have to change with them: %5d/%-2d fills 5 +
        // 1 + 2 = 8 places, as %8s does for "reached".
        std::printf("%-3s %-22s %-10s %13.1f %10.2f %5d/%-2d %12.1f %9d\n", number.c_str(), name.c_str(),
                    goal.c_str(), t.firstLossSeconds, t.itemsPerMinute, t.goalsReached, t.games, t.secondsToGoal,
                    t.livesOut);
    };
    bool failed = false;
    for (std::size_t i = 0; i < campaign.levels.size(); ++i) {
        const auto t = CampaignPlaytest::tryLevel(campaign, i, skill, seeds, minutes * 60);
        if (!t.error.empty()) {
            std::printf("%-3zu %-22s cannot be played: %s\n", i + 1, t.level.c_str(), t.error.c_str());
            // One unplayable level does not end the run: the rest are still tried, and the exit
            // status becomes 1 at the end.
            failed = true;
            continue;
        }
        print(std::to_string(i + 1), t.level, t);
        // Calls tryLevel again with one seed at a time, since the line above covers all the seeds
        // together; --each therefore adds to the running time.
        if (each)
            for (std::uint32_t seed : seeds)
                print("", "  seed " + std::to_string(seed), CampaignPlaytest::tryLevel(campaign, i, skill, {seed}, minutes * 60));
    }
    return failed ? 1 : 0;
}
