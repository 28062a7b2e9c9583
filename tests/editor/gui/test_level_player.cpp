// Playing the level being edited: written apart from the user's file, handed
// to the game on its command line.
#include "CLevelMapDoc.h"
#include "LevelPlayer.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(LevelPlayer, GameGetsACopyOfTheLevelAndTheUsersFileStays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A stand-in for the game that notes its arguments and directory.
    QString game = dir.filePath("coilrun");
    QString record = dir.filePath("record.txt");
    writeFile(game.toStdString(), "#!/bin/sh\nprintf '%s\\n' \"$@\" \"$(pwd)\" > '" + record.toStdString() + "'\n");
    QFile::setPermissions(game, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    TempFile userFile;
    CLevelMapDoc doc;
    doc.NewLevel();
    std::string error;
    ASSERT_TRUE(doc.SaveLevel(userFile.path(), error));
    std::string saved = readFile(userFile.path());
    doc.SetFloorSize(31, 17);

    LevelPlayer player;
    player.program = game;
    QString why;
    ASSERT_TRUE(player.Play(doc, why)) << why.toStdString();
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(record) && clock.elapsed() < 10000)
        QThread::msleep(20);
    QThread::msleep(50);
    std::string lines = readFile(record.toStdString());
    // Quiet: the game's status lines would flood the editor's output.
    EXPECT_EQ(lines, "--quiet\n--play\n" + player.lastLevelFile().toStdString() + "\n" + dir.path().toStdString() + "\n");
    std::string played = readFile(player.lastLevelFile().toStdString());
    EXPECT_NE(played.find("Width = \"31\" Heigth = \"17\""), std::string::npos) << played;
    EXPECT_EQ(readFile(userFile.path()), saved);
    EXPECT_EQ(doc.path(), userFile.path());
    EXPECT_TRUE(doc.IsModified());

    player.program = dir.filePath("missing");
    EXPECT_FALSE(player.Play(doc, why));
    EXPECT_TRUE(why.contains("not found")) << why.toStdString();
}

} // namespace
