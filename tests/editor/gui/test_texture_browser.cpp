// The texture browser on a real X display: thumbnails of a level's images and
// of a folder's, made through the image gate, one refused, and a PNG chosen.
#include "PngBytes.h"
#include "TextureBrowser.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The void return is needed, because ASSERT_TRUE returns from the function it stands in. A failed
// open therefore ends this helper but not the calling test. The file is flushed and closed when it
// goes out of scope, so the browser finds the bytes on disk. The folder has to exist beforehand,
// which is why the test makes Stone first.
void Write(const QString& path, const std::string& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
}

// A width x height PNG of one colour, eight-bit RGB.
std::string PlainPng(unsigned width, unsigned height, unsigned char r, unsigned char g, unsigned char b)
{
    std::string raw;
    // A PNG row starts with a filter byte, and 0 means unfiltered. The 32 x 16 picture gives 16
    // rows of 1 + 32 * 3 = 97 bytes, 1552 in all.
    for (unsigned y = 0; y < height; ++y) {
        raw += '\0';
        for (unsigned x = 0; x < width; ++x)
            raw += {char(r), char(g), char(b)};
    }
    return pngWithData(width, height, 8, 2, false, raw);
}

// Finds a row by its text, so the test does not depend on the order of the list; null when no row
// matches.
QListWidgetItem* Named(QListWidget* list, const QString& name)
{
    for (int k = 0; k < list->count(); ++k)
        if (list->item(k)->text() == name)
            return list->item(k);
    return nullptr;
}

QRgb Centre(const QListWidgetItem* item)
{
    // QIcon may hand back a pixmap smaller than the size asked for, so the middle is worked out
    // from the image received.
    const QImage icon = item->icon().pixmap(TextureBrowser::side, TextureBrowser::side).toImage();
    return icon.pixel(icon.width() / 2, icon.height() / 2);
}

TEST(TextureBrowser, ShowsThumbnailsRefusesWhatTheGateRefusesAndChoosesAPng)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("Stone"));
    Write(dir.filePath("Stone/red.png"), PlainPng(32, 16, 220, 10, 10));
    // Named as an image, not one by its bytes.
    Write(dir.filePath("fake.png"), "not an image at all");
    Write(dir.filePath("notes.txt"), "left out");

    TextureBrowser browser(nullptr, "Texture", dir.path(), {"../data/Textures/Special/notex.tga"},
                           "File di immagine (*.jpg *.jpeg *.png *.tga)");
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    // The thumbnails may finish after the window shows. The flags, tooltip and icon read below
    // depend on them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.thumbnailsDone(); }, 5000));

    ASSERT_EQ(browser.levelList()->count(), 1);
    QListWidgetItem* own = browser.levelList()->item(0);
    EXPECT_EQ(own->text(), "notex.tga");
    EXPECT_TRUE(own->flags() & Qt::ItemIsEnabled);
    // Two rows: fake.png from the folder itself and red.png from its subfolder. The text file does
    // not match the filter.
    ASSERT_EQ(browser.folderList()->count(), 2);
    QListWidgetItem* fake = Named(browser.folderList(), "fake.png");
    QListWidgetItem* red = Named(browser.folderList(), "red.png");
    ASSERT_TRUE(fake && red);
    EXPECT_FALSE(fake->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(fake->toolTip().startsWith(dir.filePath("fake.png") + ": ")) << fake->toolTip().toStdString();
    const QRgb shown = Centre(red);
    // Loose bounds around the 220, 10, 10 written above leave room for scaling.
    EXPECT_GT(qRed(shown), 200);
    EXPECT_LT(qGreen(shown), 40);

    QPushButton* ok = nullptr;
    for (QPushButton* button : browser.findChildren<QPushButton*>())
        if (button->text() == "OK")
            ok = button;
    ASSERT_TRUE(ok);
    EXPECT_FALSE(ok->isEnabled());
    browser.folderList()->setCurrentItem(red);
    ASSERT_TRUE(ok->isEnabled());
    // One choice across both lists: picking the level's image leaves the folder's.
    browser.levelList()->setCurrentItem(own);
    EXPECT_EQ(browser.folderList()->currentItem(), nullptr);
    browser.folderList()->setCurrentItem(red);
    EXPECT_EQ(browser.levelList()->currentItem(), nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(browser.result(), QDialog::Accepted);
    // The row shows the bare file name, while the choice is the full path with its subfolder.
    EXPECT_EQ(browser.chosen(), dir.filePath("Stone/red.png"));
}

} // namespace
