#pragma once

#include <QDialog>
#include <QStringList>

#include <deque>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QTimer;

// Thumbnails to choose an image from: the images the level already uses
// first, then every JPEG, PNG and TGA file under a folder. The thumbnails are
// made one at a time while the dialog waits for the user, so that a large
// folder does not hold up the window; an image the gate refuses shows its
// reason and cannot be chosen. "Other File..." asks for any file instead.
class TextureBrowser : public QDialog {
    Q_OBJECT
public:
    // Thumbnail side in pixels.
    static constexpr int side = 64;

    TextureBrowser(QWidget* parent, const QString& caption, const QString& folder, const QStringList& levelImages,
                   const QString& filter);

    // The file chosen once the dialog is accepted, as listed or as picked
    // through "Other File..."; empty before.
    QString chosen() const { return chosen_; }
    // The list of the level's images and of the folder's (tests pick from them).
    QListWidget* levelList() const { return levelList_; }
    QListWidget* folderList() const { return folderList_; }
    // Whether every thumbnail is made.
    bool thumbnailsDone() const { return pending_.empty(); }

private:
    void Fill(QListWidget* list, const QStringList& paths);
    void MakeNextThumbnail();
    void Picked(QListWidgetItem* item);
    void AcceptItem(QListWidgetItem* item);
    void OtherFile();

    QString caption_, folder_, filter_, chosen_;
    QListWidget* levelList_ = nullptr;
    QListWidget* folderList_ = nullptr;
    QLabel* pathLabel_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QTimer* thumbnails_ = nullptr;
    std::deque<QListWidgetItem*> pending_;
};
