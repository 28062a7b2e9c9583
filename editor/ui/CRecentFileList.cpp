/*
 * Reads the list from settings once, at construction, and from then on works on the copy in
 * memory. A change to that copy rewrites the stored group.
 */
#include "CRecentFileList.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const char* const group = "Recent File List";

QString key(int i)
{
    return QString("File%1").arg(i + 1);
}

} // namespace

CRecentFileList::CRecentFileList(QSettings& settings) : settings_(settings)
{
    settings_.beginGroup(group);
    for (int i = 0; i < MaxEntries; ++i) {
        QString path = settings_.value(key(i)).toString();
        if (!path.isEmpty() && !files_.contains(path))
            files_.append(path);
    }
    settings_.endGroup();
}

void CRecentFileList::Add(const QString& path)
{
    QString absolute = QFileInfo(path).absoluteFilePath();
    // Taking the path out before prepending keeps it listed once: with A, B, C stored, adding C
    // gives C, A, B.
    files_.removeAll(absolute);
    files_.prepend(absolute);
    while (files_.size() > MaxEntries)
        files_.removeLast();
    Store();
}

void CRecentFileList::Remove(const QString& path)
{
    if (files_.removeAll(QFileInfo(path).absoluteFilePath()) > 0)
        Store();
}

void CRecentFileList::Store()
{
    settings_.beginGroup(group);
    settings_.remove("");
    for (int i = 0; i < files_.size(); ++i)
        settings_.setValue(key(i), files_[i]);
    settings_.endGroup();
    // Writes to permanent storage now rather than at some later moment.
    settings_.sync();
}
