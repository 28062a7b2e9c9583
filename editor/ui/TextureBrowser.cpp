/*
 * Shows images in two icon lists and ends with one path in chosen_. The constructor fills both
 * lists with grey placeholders and queues each item in pending_; a timer then takes one item per
 * tick and either draws its thumbnail or disables it. Picked keeps the two lists down to one
 * choice and sets the OK button, while OK, activating an item and OtherFile are the ways to set
 * chosen_ and accept. pending_ holds plain pointers to items the lists own, so an item has to stay
 * in its list until its turn has passed.
 */
#include "TextureBrowser.h"

#include "DataPaths.h"
#include "ImageThumbnail.h"
#include "UserDialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int pathRole = Qt::UserRole;

// Images are told by their first bytes when they are read; the names only
// keep the listing to files that may be images.
QStringList ImagesUnder(const QString& folder)
{
    QStringList found;
    // The paths found start with the resolved folder, which may lie under the installed data
    // rather than be the one given.
    QDirIterator it(QString::fromStdString(resolveDataPath(folder.toStdString())),
                    {"*.jpg", "*.jpeg", "*.png", "*.tga", "*.JPG", "*.JPEG", "*.PNG", "*.TGA"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    // QDirIterator promises no order; sorting by full path gives the same listing each time.
    std::sort(found.begin(), found.end());
    return found;
}

QIcon Blank(const QColor& colour)
{
    QPixmap blank(TextureBrowser::side, TextureBrowser::side);
    blank.fill(colour);
    return QIcon(blank);
}

QListWidget* MakeList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(TextureBrowser::side, TextureBrowser::side));
    // Each cell is 104 by 96 pixels: the 64-pixel icon and room for the file name.
    list->setGridSize(QSize(TextureBrowser::side + 40, TextureBrowser::side + 32));
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setWordWrap(true);
    list->setUniformItemSizes(true);
    return list;
}

} // namespace

TextureBrowser::TextureBrowser(QWidget* parent, const QString& caption, const QString& folder,
                               const QStringList& levelImages, const QString& filter)
    : QDialog(parent), caption_(caption), folder_(folder), filter_(filter)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("In this level:", this));
    levelList_ = MakeList(this);
    levelList_->setObjectName("levelImages");
    // At most 104 pixels high, about one row of 96-pixel cells; the folder's list has the stretch
    // and takes the remaining height.
    levelList_->setMaximumHeight(side + 40);
    layout->addWidget(levelList_);
    layout->addWidget(new QLabel(QString("In %1:").arg(folder), this));
    folderList_ = MakeList(this);
    folderList_->setObjectName("folderImages");
    layout->addWidget(folderList_, 1);
    pathLabel_ = new QLabel(this);
    pathLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(pathLabel_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton_ = buttons->button(QDialogButtonBox::Ok);
    okButton_->setEnabled(false);
    QPushButton* other = buttons->addButton("Other File...", QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // A list can keep a current item that is no longer selected, so the level list's counts
        // only while selected. Otherwise the folder list's current item is taken; when that is
        // null, AcceptItem does nothing.
        QListWidgetItem* item = levelList_->currentItem() && levelList_->currentItem()->isSelected()
                                    ? levelList_->currentItem()
                                    : folderList_->currentItem();
        AcceptItem(item);
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(other, &QPushButton::clicked, this, &TextureBrowser::OtherFile);

    // Empty and repeated names are dropped in order of first use: a.png, an empty name and a.png
    // again give one entry.
    QStringList own;
    for (const QString& path : levelImages)
        if (!path.isEmpty() && !own.contains(path))
            own << path;
    // The level's images are queued first, so their thumbnails are made first. The signals are
    // connected only after both lists are filled, so filling cannot reach Picked.
    Fill(levelList_, own);
    Fill(folderList_, ImagesUnder(folder));
    for (QListWidget* list : {levelList_, folderList_}) {
        connect(list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) { Picked(item); });
        connect(list, &QListWidget::itemActivated, this, &TextureBrowser::AcceptItem);
    }

    thumbnails_ = new QTimer(this);
    // A zero interval fires once the event loop has handled what was waiting, so input and
    // repainting get their turn between two thumbnails.
    thumbnails_->setInterval(0);
    connect(thumbnails_, &QTimer::timeout, this, &TextureBrowser::MakeNextThumbnail);
    if (!pending_.empty())
        thumbnails_->start();
    resize(560, 480);
}

void TextureBrowser::Fill(QListWidget* list, const QStringList& paths)
{
    const QIcon waiting = Blank(QColor(230, 230, 230));
    for (const QString& path : paths) {
        auto* item = new QListWidgetItem(waiting, QFileInfo(path).fileName(), list);
        item->setData(pathRole, path);
        item->setToolTip(path);
        pending_.push_back(item);
    }
}

void TextureBrowser::MakeNextThumbnail()
{
    if (pending_.empty()) {
        thumbnails_->stop();
        return;
    }
    QListWidgetItem* item = pending_.front();
    pending_.pop_front();
    std::string reason;
    const QImage picture = ImageThumbnail(item->data(pathRole).toString().toStdString(), side, reason);
    if (picture.isNull()) {
        item->setIcon(Blank(QColor(200, 60, 60)));
        item->setToolTip(item->data(pathRole).toString() + ": " + QString::fromStdString(reason));
        // Without these flags AcceptItem turns the item down, even if it was picked and OK enabled
        // before its thumbnail was tried.
        item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    } else {
        QPixmap framed(side, side);
        framed.fill(Qt::transparent);
        QPainter painter(&framed);
        // Centres the picture in the square: one of 64 by 32 goes to x 0, y (64 - 32) / 2 = 16,
        // with transparent bands above and below.
        painter.drawImage((side - picture.width()) / 2, (side - picture.height()) / 2, picture);
        item->setIcon(QIcon(framed));
    }
}

void TextureBrowser::Picked(QListWidgetItem* item)
{
    if (!item) {
        return;
    }
    // One choice across both lists.
    QListWidget* other = item->listWidget() == levelList_ ? folderList_ : levelList_;
    other->clearSelection();
    // This emits currentItemChanged with null for the other list, which calls Picked again; the
    // null check at the top ends that inner call before it can clear the choice just made.
    other->setCurrentItem(nullptr);
    pathLabel_->setText(item->data(pathRole).toString());
    okButton_->setEnabled(item->flags() & Qt::ItemIsEnabled);
}

void TextureBrowser::AcceptItem(QListWidgetItem* item)
{
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    chosen_ = item->data(pathRole).toString();
    accept();
}

void TextureBrowser::OtherFile()
{
    // Going through current() runs the beforeEachQuestion functions and lets installed dialogs
    // answer here too.
    const QString file = UserDialogs::current().openFileName(this, caption_, folder_, filter_);
    if (file.isEmpty())
        return;
    chosen_ = file;
    accept();
}
