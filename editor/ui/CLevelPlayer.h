#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class CLevelMapDoc;

// Starts the game on the level being edited, as it is now: the level is
// written to a file of its own in a temporary directory (never over the
// user's file, whose path and modified flag stay), and `coilrun FILE` runs
// from the editor's own directory, so the game finds ../data as the editor does.
class CLevelPlayer {
public:
    CLevelPlayer();
    ~CLevelPlayer();

    // The game program; `coilrun` beside the editor's executable unless set.
    QString program;

    // Writes the level and starts the game. Returns false with error (naming
    // what failed) when the level cannot be written or the game not started.
    bool Play(CLevelMapDoc& doc, QString& error);
    // The file the last Play wrote, or empty.
    QString lastLevelFile() const { return lastFile_; }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString lastFile_;
    int count_ = 0;
};
