#pragma once

#include <QStringList>

class QSettings;

// The recent-file list: absolute paths, most recent first, at most
// MaxEntries, each once. Kept in settings under "Recent File List" as File1,
// File2, ... and written back on every change.
class CRecentFileList {
public:
    static constexpr int MaxEntries = 4;

    // Reads the list from settings, which must outlive this object.
    explicit CRecentFileList(QSettings& settings);

    const QStringList& files() const { return files_; }
    // Puts path first (moving it up when it is already listed), dropping the oldest beyond MaxEntries.
    void Add(const QString& path);
    void Remove(const QString& path);

private:
    void Store();

    QSettings& settings_;
    QStringList files_;
};
