/*
 * Saves a copy of the level under a fresh name in a temporary directory and starts the game on it
 * as a detached process. Each failing step fills error and returns at once, and lastFile_ changes
 * only when the game has started.
 */
#include "CLevelPlayer.h"

#include "CLevelMapDoc.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

CLevelPlayer::CLevelPlayer() : program(QCoreApplication::applicationDirPath() + "/coilrun") {}

CLevelPlayer::~CLevelPlayer() = default;

bool CLevelPlayer::Play(CLevelMapDoc& doc, QString& error)
{
    if (!QFileInfo(program).isExecutable()) {
        error = QString("The game was not found: %1").arg(program);
        return false;
    }
    // The directory is made on the first call and reused; QTemporaryDir deletes it with its files
    // when the player goes.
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
    // The third call with the title "maze.v2.xml" writes "maze.v2-3.xml". The count rises even if
    // saving fails.
    QString file = dir_->filePath(QString("%1-%2.xml").arg(name.isEmpty() ? "level" : name).arg(++count_));
    std::string reason;
    if (!doc.SaveCopy(file.toStdString(), reason)) {
        error = QString::fromStdString(reason);
        return false;
    }
    QString directory = QFileInfo(program).absolutePath();
    if (!QProcess::startDetached(program, {file}, directory)) {
        error = QString("The game could not be started: %1").arg(program);
        return false;
    }
    lastFile_ = file;
    return true;
}
