// Recovery copies of modified levels.
#include "CLevelMapDoc.h"
#include "LevelFloor.h"
#include "Recovery.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class RecoveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        state_ = ::testing::TempDir() + "recovery_state_" + std::to_string(::getpid());
        fs::remove_all(state_);
        ::setenv("XDG_STATE_HOME", state_.c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("XDG_STATE_HOME");
        fs::remove_all(state_);
    }
    std::string state_;
};

TEST_F(RecoveryTest, ACopyNewerThanItsLevelIsOfferedAndRestores)
{
    TempFile level;
    CLevelMapDoc doc;
    doc.NewLevel();
    std::string error;
    ASSERT_TRUE(doc.SaveLevel(level.path(), error)) << error;
    EXPECT_TRUE(Recovery::Pending().empty());

    doc.SetFloorSize(33, 44);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(Recovery::Write(doc, error)) << error;
    EXPECT_EQ(doc.path(), level.path()) << "the copy changes neither path nor flag";
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Recovery::FileFor(level.path()).rfind(state_ + "/coilrun/recovery/", 0), 0u);

    auto pending = Recovery::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].levelPath, fs::absolute(level.path()).lexically_normal().string());

    CLevelMapDoc restored;
    ASSERT_TRUE(restored.OpenLevel(pending[0].recoveryPath, error)) << error;
    restored.RestoredFrom(pending[0].levelPath);
    EXPECT_EQ(restored.loader()->levelFloor->Width, 33);
    EXPECT_TRUE(restored.IsModified());
    EXPECT_EQ(restored.title(), fs::path(level.path()).filename().string());

    // Saving the level makes the copy stale; a clean exit removes it.
    ASSERT_TRUE(restored.SaveLevel(restored.path(), error));
    EXPECT_TRUE(Recovery::Pending().empty());
    Recovery::Remove(level.path());
    EXPECT_FALSE(fs::exists(pending[0].recoveryPath));
}

TEST_F(RecoveryTest, UntitledLevelsAndMissingLevelsAreOffered)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    doc.InsertItem(1, 1);
    std::string error;
    ASSERT_TRUE(Recovery::Write(doc, error)) << error;
    auto pending = Recovery::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].levelPath, "");
    EXPECT_NE(pending[0].recoveryPath.find("untitled-"), std::string::npos);
}

} // namespace
