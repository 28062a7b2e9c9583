#include "CEditorApp.h"

#include "CAboutBox.h"
#include "CMainFrame.h"
#include "SignalQuit.h"

#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

void PrintHelp()
{
    std::printf("usage: coilrun-editor [Qt options] [LEVEL]\n"
                "Coilrun Editor, the level editor of Coilrun. Opens LEVEL (a level file), or a new level.\n"
                "Run it from a directory whose parent holds data/ and Levels/ (scripts/edit does).\n"
                "\n"
                "  --help     this text\n"
                "  --version  the version\n");
}

} // namespace

int CEditorApp::AnswerWithoutWindow(int argc, char** argv)
{
    // The scan ends at "--", so a level file named --help can still be opened by writing it after
    // that mark.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintHelp();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("coilrun-editor %s\n", EditorVersion);
            return 0;
        }
    }
    return -1;
}

CEditorApp::CEditorApp(int& argc, char** argv)
    : QApplication(argc, argv), settings_("Local AppWizard-Generated Applications", "Coilrun Editor")
{
    setOrganizationName("Local AppWizard-Generated Applications");
    setApplicationName("Coilrun Editor");
    setApplicationVersion(EditorVersion);
    // Wayland's application id, and the name desktops match to the installed entry.
    setDesktopFileName("org.coilrun.CoilrunEditor");
}

CEditorApp::~CEditorApp()
{
    // The window and its panes go before the document they show.
    frame_.reset();
}

int CEditorApp::InitInstance()
{
    QStringList levels;
    bool optionsEnd = false;
    const QStringList args = arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (!optionsEnd && args[i] == "--")
            optionsEnd = true;
        else if (!optionsEnd && args[i].startsWith('-') && args[i] != "-") {
            std::fprintf(stderr, "coilrun-editor: unknown option %s (see --help)\n", qPrintable(args[i]));
            return 2;
        } else
            levels.append(args[i]);
    }
    if (levels.size() > 1) {
        std::fputs("coilrun-editor: one level at a time (see --help)\n", stderr);
        return 2;
    }

    doc_.NewLevel();
    frame_ = std::make_unique<CMainFrame>(doc_, settings_);
    frame_->SetStandardPanes();
    if (!frame_->RestoreLayout()) {
        QSize size(1024, 768);
        if (QScreen* screen = primaryScreen())
            size = size.boundedTo(screen->availableGeometry().size() * 0.9);
        frame_->resize(size);
    }
    frame_->show();
    // A logout, a kill or Ctrl+C keeps the unsaved level as a recovery copy.
    auto* signalQuit = new SignalQuit(this);
    connect(signalQuit, &SignalQuit::received, frame_.get(), &CMainFrame::EndOnSignal);
    // From inside the event loop, so that a signal while a start-up dialog
    // is shown ends that dialog's loop and the editor's with it.
    QTimer::singleShot(0, frame_.get(), [this, levels] {
        if (!levels.isEmpty())
            frame_->OpenLevelFile(levels.front());
        if (!frame_->document().IsModified())
            frame_->OfferRecovery();
    });
    return -1;
}
