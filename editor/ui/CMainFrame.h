#pragma once

#include "CLevelMapDoc.h"
#include "LevelPlayer.h"
#include "EditSettings.h"
#include "Recovery.h"
#include "RecoverySchedule.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DocumentSignals;
class ProblemsView;
class ObjectsView;
class CRecentFileList;
class QAction;
class QLabel;
class QMenu;
class QSettings;
class QSplitter;
class QToolBar;
class QToolButton;

// The editor's main window: menus, toolbar, status bar and the four panes of
// the one document in a 2 x 2 split (plan view | 3D preview over level
// settings | selection properties). It carries out the file commands with the
// save prompt, keeps the title and the recent-file list, owns the plan view's
// edit settings, and drives the repaint clock. Every question to the user goes
// through UserDialogs::current().
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // The panes' places in the split.
    enum Pane { EditPane, PreviewPane, SettingsPane, SelectionPane };

    // recentFiles keeps the recent-file list (the editor's settings; a test's
    // own file in tests). doc and recentFiles must outlive the window. The
    // panes start as labelled placeholders.
    CMainFrame(CLevelMapDoc& doc, QSettings& recentFiles, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CLevelMapDoc& document() const { return doc_; }
    // The document's notifications as Qt signals, for the panes.
    DocumentSignals& documentSignals() const { return *signals_; }
    // Mode, grid size and snapping, read by the plan view; the Insert, Grid
    // and Options commands change them.
    EditSettings& editSettings() { return editSettings_; }

    // Puts pane in place of the one at (row, column) of the 2 x 2 split, which
    // is destroyed; the window takes ownership. Keeps the pane pointers below.
    void SetPane(int row, int column, QWidget* pane);
    // The editor's own four panes: the plan view and the preview (their
    // status texts shown in the status bar), the settings and the selection
    // forms, each form in a scroll area.
    void SetStandardPanes();
    // The four panes (placeholders until SetPane replaces them).
    QWidget* editView = nullptr;
    QWidget* previewView = nullptr;
    QWidget* settingsForm = nullptr;
    QWidget* selectionForm = nullptr;
    // The problems list, docked below the panes (hidden at first; View > Problems).
    ProblemsView* problemsView = nullptr;
    // Every wall and item, docked like the problems (hidden at first; View > Objects).
    ObjectsView* objectsView = nullptr;
    // The pane that holds the focus, or the last one that did (the plan view at first).
    Pane activePane() const { return activePane_; }
    // Gives the focus to pane (or to its first child that takes it).
    void FocusPane(Pane pane);

    // Puts the window's size, place and panel layout back as the last run
    // left them; false when none was kept (the caller sizes the window).
    bool RestoreLayout();
    // Keeps the window's size, place and panel layout for the next run.
    void SaveLayout();

    // Shows text in the status bar's text pane until the next call.
    void SetStatusText(const QString& text);

    // File commands, as the menu runs them; each returns whether it went
    // through (false: cancelled by the user, or failed with a message shown).
    bool NewLevel();
    // Asks for a file, then opens it.
    bool Open();
    // Opens path after the save prompt; on failure shows the message and keeps
    // the current level.
    bool OpenLevelFile(const QString& path);
    bool Save();
    bool SaveAs();
    // The recent-file list, most recent first (at most 4).
    QStringList recentFiles() const;

    // The game on the level as it is now (F5).
    bool PlayLevel();
    // Writes this editor's recovery copy when the level is modified; the
    // recovery timer calls it a few seconds after the last change (see
    // RecoverySchedule).
    void WriteRecovery();
    // This editor's recovery copy.
    const Recovery::Copy& recoveryCopy() const { return recovery_; }
    // Offers the copies of editors no longer running (of the level at
    // forLevel only, when given) in one list, newest first and a screenful at
    // most, each named with its level, its time and its place: Restore one
    // (it replaces the level, which must be unmodified, and ends the offer),
    // Discard some (they are deleted and the rest offered again) or Keep All
    // for Later. Nothing more is asked once the editor ends on a signal.
    void OfferRecovery(const QString& forLevel = {});
    // The end the editor takes on SIGTERM, SIGHUP or SIGINT: writes the
    // recovery copy when the level is modified, then ends the event loop
    // without a question; the copy stays for the next start.
    void EndOnSignal();
    // Looks at the level's file now, as a change on disk does: tells the
    // user of a change or a deletion not told yet (see CheckDisk).
    void CheckDisk();
    // The game program PlayLevel starts; `coilrun` beside the editor unless set.
    LevelPlayer& player() { return player_; }

    // Brings the enabled and checked states of the commands up to date with the
    // document, the edit settings, the bars and the active pane.
    void UpdateActions();

    // The commands, for the panes' context menus and for tests.
    QAction* newAction = nullptr;
    QAction* openAction = nullptr;
    QAction* saveAction = nullptr;
    QAction* saveAsAction = nullptr;
    QAction* exitAction = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    QAction* cutAction = nullptr;
    QAction* copyAction = nullptr;
    QAction* pasteAction = nullptr;
    QAction* deleteAction = nullptr;
    QAction* duplicateAction = nullptr;
    QAction* turnLeftAction = nullptr;
    QAction* turnRightAction = nullptr;
    QAction* selectAllAction = nullptr;
    QAction* fitLevelAction = nullptr;
    QAction* resetPreviewAction = nullptr;
    QAction* playAction = nullptr;
    QAction* toolbarAction = nullptr;
    QAction* statusBarAction = nullptr;
    QAction* problemsAction = nullptr;
    QAction* objectsAction = nullptr;
    QAction* specialItemAction = nullptr;
    // The item palette, one checkable entry a special kind, in ItemKinds order.
    std::vector<QAction*> paletteActions;
    // Grid steps 1, 2, 5, 10, 0.25 and 0.5 units.
    std::array<QAction*, 6> gridSizeActions{};
    QAction* snapAction = nullptr;
    QAction* snapWallsAction = nullptr;
    // View > Hide Walls, Hide Items, Lock Walls, Lock Items.
    QAction* hideWallsAction = nullptr;
    QAction* hideItemsAction = nullptr;
    QAction* lockWallsAction = nullptr;
    QAction* lockItemsAction = nullptr;
    QAction* selectAction = nullptr;
    QAction* createWallAction = nullptr;
    QAction* measureAction = nullptr;
    QAction* lineWallAction = nullptr;
    QAction* snakePathAction = nullptr;
    QAction* aboutAction = nullptr;
    QAction* nextPaneAction = nullptr;
    QAction* previousPaneAction = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreatePanes();
    void RebuildRecentFileMenu();
    void UpdateTitle();
    void OnFocusChanged(QWidget* now);
    // The preview's animation clock: runs while the document animates.
    void FollowAnimation();
    void Tick();
    // Seconds since the window was made.
    float Now() const;
    void ShowAbout();
    void Warn(const std::string& text);
    // Turns the selection about its common centre by degrees (anticlockwise on the plan), one undo step.
    void TurnSelectionBy(double degrees);
    // Clipboard commands.
    void CopySelection();
    void PasteClipboard();
    void DuplicateSelection();
    // The undo name of verb done to the selection: "Cut", or "Cut Objects" for several.
    std::string StepName(const std::string& verb) const;
    // Pastes scene-file text one grid step away; the status says what came of it.
    void Paste(const std::string& text);
    // Drops the recovery copy once the level is saved or the window closes cleanly.
    void RemoveRecovery();
    // Restarts the recovery timer for the schedule's next copy.
    void ScheduleRecovery();
    // Watches the level's file and its directory (a file replaced by rename
    // drops out of a watch).
    void WatchLevelFile();
    // The game started by PlayLevel ended.
    void GameEnded(int status, qint64 ms, const QString& errorTail);
    // Asks whether to save a modified level; false when the user cancels or the save fails.
    bool SaveModified();
    bool SaveTo(const QString& path);
    // Where the file dialogs start.
    QString LevelDirectory() const;
    // The frame's client size as the split divides it: the whole window less the menu bar.
    QSize ClientSize() const;
    QWidget*& PanePointer(Pane pane);
    // The height the two forms need to show whole.
    int FormsHeight() const;

    CLevelMapDoc& doc_;
    DocumentSignals* signals_;
    std::unique_ptr<CRecentFileList> recent_;
    EditSettings editSettings_;
    Pane activePane_ = EditPane;
    QSplitter* rows_ = nullptr;
    std::array<QSplitter*, 2> columns_{};
    QToolBar* toolBar_ = nullptr;
    QToolBar* paletteBar_ = nullptr;
    QToolButton* gridButton_ = nullptr;
    QLabel* statusText_ = nullptr;
    // The world point under the mouse in the plan view.
    QLabel* cursorText_ = nullptr;
    QSettings& settings_;
    QMenu* fileMenu_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    QList<QAction*> recentActions_;
    QTimer clock_;
    QElapsedTimer elapsed_;
    QTimer recoveryTimer_;
    RecoverySchedule recoverySchedule_;
    Recovery::Copy recovery_;
    QFileSystemWatcher watcher_;
    // Gathers the bursts of notifications one save by another program makes.
    QTimer diskDelay_;
    // A question about the file on disk is open.
    bool askingAboutDisk_ = false;
    // Ending on a signal: no question on close.
    bool ending_ = false;
    QMetaObject::Connection focusConnection_;
    LevelPlayer player_;
};
