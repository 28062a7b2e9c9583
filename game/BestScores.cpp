#include "BestScores.h"

#include "AtomicFile.h"
#include "DataPaths.h"

#include <charconv>
#include <cstdio>
#include <fstream>

namespace {

// A level name that fits on its record line.
bool storableName(const std::string& name)
{
    return !name.empty() && name.find_first_of("\n\r") == std::string::npos;
}

} // namespace

BestScores::BestScores(std::filesystem::path file) : file_(std::move(file))
{
    reload();
}

std::filesystem::path BestScores::defaultFile()
{
    return playerRecordPath("best-scores");
}

void BestScores::reload()
{
    best_.clear();
    if (file_.empty())
        return;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file_, ec))
        return;
    std::uintmax_t size = std::filesystem::file_size(file_, ec);
    if (ec || size > maxFileSize)
        return;
    std::ifstream in(file_, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        int score = -1;
        const char* first = line.data();
        const char* last = line.data() + space;
        auto [end, err] = std::from_chars(first, last, score);
        std::string name = line.substr(space + 1);
        if (err != std::errc() || end != last || score < 0 || !storableName(name))
            continue;
        int& kept = best_.try_emplace(name, score).first->second;
        if (score > kept)
            kept = score;
    }
}

int BestScores::best(const std::string& levelName) const
{
    auto it = best_.find(levelName);
    return it == best_.end() ? -1 : it->second;
}

BestScores::Result BestScores::record(const std::string& levelName, int score)
{
    reload();
    Result result{best(levelName), false, false};
    if (score < 0 || !storableName(levelName))
        return result;
    result.newBest = result.previous < 0 ? score > 0 : score > result.previous;
    if (score > result.previous) {
        best_[levelName] = score;
        result.saved = save(result.saveError);
    }
    return result;
}

bool BestScores::save(std::string& error) const
{
    if (file_.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    std::string text;
    for (const auto& [name, score] : best_)
        text += std::to_string(score) + " " + name + "\n";
    return writeFileAtomically(file_.string(), text, error);
}
