/*
 * Saves a copy of the level into a temporary directory, runs the game on it as a separate process
 * and reports how it ended. Play obtains a pidfd, a descriptor that becomes readable when the
 * process exits; its notifier then calls Reap from the event loop, which collects the status and
 * emits ended. games_ maps each watched descriptor to its game, so several can run at once.
 */
#include "LevelPlayer.h"

#include "CLevelMapDoc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

// The end of a game's error output worth showing in a message.
constexpr qint64 errorTailBytes = 1500;

} // namespace

struct LevelPlayer::Game {
    pid_t pid = 0;
    QElapsedTimer clock;
    QString errorFile;
    std::unique_ptr<QSocketNotifier> notifier;
};

namespace {

// Beside the editor in a build, and where a distribution keeps its games
// (/usr/games beside /usr/bin) when installed so.
QString gameProgram()
{
    QString beside = QCoreApplication::applicationDirPath() + "/coilrun";
    QString games = QCoreApplication::applicationDirPath() + "/../games/coilrun";
    if (!QFileInfo(beside).isExecutable() && QFileInfo(games).isExecutable())
        return QFileInfo(games).absoluteFilePath();
    // Also the answer when neither file is executable, so Play's message names this path.
    return beside;
}

} // namespace

LevelPlayer::LevelPlayer(QObject* parent) : QObject(parent), program(gameProgram())
{
}

LevelPlayer::~LevelPlayer()
{
    // Only the watching ends here; no game is stopped. The notifier goes before its descriptor is
    // closed, as it must not watch a closed one.
    for (auto& [pidfd, game] : games_) {
        game->notifier.reset();
        ::close(pidfd);
    }
}

bool LevelPlayer::Play(CLevelMapDoc& doc, QString& error)
{
    if (!QFileInfo(program).isExecutable()) {
        error = QString("The game was not found: %1").arg(program);
        return false;
    }
    if (!dir_ || !dir_->isValid()) {
        dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/coilrun-play-XXXXXX");
        if (!dir_->isValid()) {
            error = QString("No temporary directory for the level: %1").arg(dir_->errorString());
            dir_.reset();
            return false;
        }
    }
    // A new file each time: a game still running keeps reading its own.
    QString name = QFileInfo(QString::fromStdString(doc.title())).completeBaseName();
    // With count_ at 2, the title "maze.xml" gives "maze-3", hence maze-3.xml and maze-3.err. The
    // number is used up even when the save fails.
    QString stem = QString("%1-%2").arg(name.isEmpty() ? "level" : name).arg(++count_);
    QString file = dir_->filePath(stem + ".xml");
    std::string reason;
    if (!doc.SaveCopy(QFile::encodeName(file).toStdString(), reason)) {
        error = QString::fromStdString(reason);
        return false;
    }

    auto game = std::make_unique<Game>();
    game->errorFile = dir_->filePath(stem + ".err");
    // argv points into these arrays, so they must live until posix_spawn has returned.
    QByteArray programName = QFile::encodeName(program);
    QByteArray levelName = QFile::encodeName(file);
    QByteArray directory = QFile::encodeName(QFileInfo(program).absolutePath());
    QByteArray errorName = QFile::encodeName(game->errorFile);
    // The game's running status would flood the editor's own output.
    char quietOption[] = "--quiet";
    char playOption[] = "--play";
    char* argv[] = {programName.data(), quietOption, playOption, levelName.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 2 is standard error; Reap reads this file once the game has ended.
    posix_spawn_file_actions_addopen(&actions, 2, errorName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Takes effect in the child alone, so the editor's working directory stays as it is.
    posix_spawn_file_actions_addchdir_np(&actions, directory.constData());
    // posix_spawn returns the error number itself, which is why strerror gets failed and not
    // errno.
    int failed = posix_spawn(&game->pid, programName.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        error = QString("The game could not be started: %1 (%2)").arg(program, std::strerror(failed));
        return false;
    }
    game->clock.start();
    lastFile_ = file;
    // The system call itself: this C library's header declares it without C linkage.
    int pidfd = int(::syscall(SYS_pidfd_open, game->pid, 0));
    if (pidfd < 0)
        return true; // cannot be watched here; it plays all the same
    game->notifier = std::make_unique<QSocketNotifier>(pidfd, QSocketNotifier::Read);
    connect(game->notifier.get(), &QSocketNotifier::activated, this, [this, pidfd] { Reap(pidfd); });
    games_[pidfd] = std::move(game);
    return true;
}

void LevelPlayer::Reap(int pidfd)
{
    auto found = games_.find(pidfd);
    if (found == games_.end())
        return;
    // The entry is taken out and the descriptor closed before ended is emitted: a slot may call
    // Play again, and the system may hand out the same descriptor number.
    std::unique_ptr<Game> game = std::move(found->second);
    games_.erase(found);
    game->notifier.reset();
    ::close(pidfd);
    int raw = 0;
    pid_t got;
    do
        got = ::waitpid(game->pid, &raw, 0);
    while (got < 0 && errno == EINTR);
    // An exit code of 3 gives 3, and death by signal 11 gives 128 + 11 = 139. A failed wait counts
    // as 0.
    int status = got < 0 ? 0 : WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : 0;
    QString tail;
    QFile errors(game->errorFile);
    if (errors.open(QIODevice::ReadOnly)) {
        // Of a 4000-byte file, reading starts at 2500 and takes the last 1500.
        if (errors.size() > errorTailBytes)
            errors.seek(errors.size() - errorTailBytes);
        tail = QString::fromUtf8(errors.read(errorTailBytes)).trimmed();
    }
    emit ended(status, game->clock.elapsed(), tail);
}
