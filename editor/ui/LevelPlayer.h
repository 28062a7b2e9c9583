#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>

class CLevelMapDoc;
class QSocketNotifier;

// Starts the game on the level being edited, as it is now: the level is
// written to a file of its own in a temporary directory (never over the
// user's file, whose path and modified flag stay), and `coilrun --play FILE`
// runs from the game's own directory, so that it finds ../data as the editor
// does and goes straight into that level's game. The game's standard error
// goes to a file beside the level, and the player watches the process, so
// that a game that fails at start is reported rather than taken for playing.
class LevelPlayer : public QObject {
    Q_OBJECT
public:
    // A game that ends sooner than this with a non-zero status did not get to play.
    static constexpr qint64 earlyEndMs = 5000;

    explicit LevelPlayer(QObject* parent = nullptr);
    // Stops watching; games still running go on.
    ~LevelPlayer() override;

    // The game program; `coilrun` beside the editor's executable (or in ../games
    // beside it, where only that one exists) unless set.
    QString program;

    // Writes the level and starts the game. Returns false with error (naming
    // what failed) when the level cannot be written or the game not started.
    bool Play(CLevelMapDoc& doc, QString& error);
    // The file the last Play wrote, or empty.
    QString lastLevelFile() const { return lastFile_; }
    // How many of the games started are still running.
    int running() const { return int(games_.size()); }

signals:
    // A game started by Play ended after ms milliseconds with status (its
    // exit code, or 128 + the signal that ended it); errorTail is the end of
    // what it wrote to standard error.
    void ended(int status, qint64 ms, const QString& errorTail);

private:
    struct Game;
    void Reap(int pidfd);

    std::unique_ptr<QTemporaryDir> dir_;
    QString lastFile_;
    int count_ = 0;
    std::map<int, std::unique_ptr<Game>> games_;
};
