// Inputs that once broke the reader or the scene build under the fuzzer, run
// again through the same path as fuzz/fuzz_read.cpp in the ordinary build; and
// the game target's inputs, played again as fuzz/fuzz_game.cpp plays them;
// and the editor target's, edited again as fuzz/fuzz_editor.cpp edits them;
// and the recovery target's folders, laid out and read again.
#include "EditorRun.h"
#include "GameRun.h"
#include "LevelLoader.h"
#include "RecoveryRun.h"
#include "TestFiles.h"
#include "XmlDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

void readScene(const std::string& bytes)
{
    static std::FILE* sink = std::fopen("/dev/null", "w");
    XmlDocument doc;
    doc.skippedOutput = nullptr;
    doc.diagnostics = nullptr;
    if (!doc.parse(bytes))
        return;
    LevelLoader loader;
    loader.diagnostics = nullptr;
    loader.root.Read(*doc.root, loader);
    loader.root.Write(sink);
}

std::vector<std::filesystem::path> regressionFiles(const char* directory)
{
    std::vector<std::filesystem::path> files;
    std::filesystem::path dir = std::filesystem::path(COILRUN_TEST_DATA) / directory;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzRegressions, EveryKeptInputReadsWithoutHarm)
{
    std::vector<std::filesystem::path> files = regressionFiles("fuzz-regressions");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        readScene(readFile(file.string()));
    }
}

TEST(GameFuzzRegressions, EveryKeptInputPlaysSoundly)
{
    std::vector<std::filesystem::path> files = regressionFiles("game-fuzz-regressions");
    ASSERT_FALSE(files.empty());
    TempFile scratch;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        testing::internal::CaptureStderr();
        std::string broken = playFuzzInput(readFile(file.string()), scratch.path());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(broken, "");
    }
}

// A crash input found late in a fuzzing run must reproduce when run alone:
// nothing one input plays may change how the next one plays.
TEST(GameFuzzRegressions, AnInputPlaysTheSameWhateverRanBefore)
{
    std::vector<std::filesystem::path> files = regressionFiles("game-fuzz-regressions");
    ASSERT_GE(files.size(), 2u);
    TempFile scratch;
    std::vector<std::string> first, again;
    for (std::vector<std::string>* pass : {&first, &again})
        for (const auto& file : files) {
            testing::internal::CaptureStderr();
            pass->emplace_back();
            playFuzzInput(readFile(file.string()), scratch.path(), 300, &pass->back());
            testing::internal::GetCapturedStderr();
        }
    // The second pass runs each input after all the others.
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(again[i], first[i]) << files[i].filename().string();
    // Something was drawn from the generator: normal items were placed.
    EXPECT_TRUE(std::any_of(first.begin(), first.end(),
                            [](const std::string& state) { return state.find("item type=16") != std::string::npos; }));
}

TEST(EditorFuzzRegressions, EveryKeptInputSurvivesPasteUndoSaveAndReopen)
{
    std::vector<std::filesystem::path> files = regressionFiles("editor-fuzz-regressions");
    ASSERT_FALSE(files.empty());
    TempFile scratch;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(editFuzzInput(readFile(file.string()), scratch.path()), "");
    }
}

TEST(RecoveryFuzzRegressions, EveryKeptFolderReadsWithoutChangeOrBadOffer)
{
    std::vector<std::filesystem::path> files = regressionFiles("recovery-fuzz-regressions");
    ASSERT_FALSE(files.empty());
    TempFile scratch;
    const std::string folder = scratch.path() + ".folder";
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(recoveryFuzzInput(readFile(file.string()), folder), "");
    }
    std::filesystem::remove_all(folder);
}

} // namespace
