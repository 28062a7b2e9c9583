/*
 * Runs the editor's main window: it builds the commands, menus, toolbars, docks and the four
 * panes, and connects them to one level document. Commands change the document or the shared edit
 * settings; the document's change notifications then come back to update the title, the command
 * states, the animation clock, the recovery copy and the file watch. Opening, closing and starting
 * a new level pass through SaveModified, so unsaved work is asked about first. Dialogs run their
 * own event loops, therefore flags such as ending_ and askingAboutDisk_ are looked at when control
 * returns or enters again.
 */
#include "CMainFrame.h"

#include "CAboutBox.h"
#include "ItemKinds.h"
#include "LevelFloor.h"
#include "ProblemsView.h"
#include "ObjectsView.h"
#include "DocumentSignals.h"
#include "C3DGLView.h"
#include "CEditGLView.h"
#include "FormControls.h"
#include "CSelectionFormView.h"
#include "CMainFormView.h"
#include "CRecentFileList.h"
#include "UserDialogs.h"
#include "EditorResources.h"
#include "PaneSplit.h"
#include "Item.h"
#include "PasteCheck.h"
#include "ShownText.h"
#include "Wall.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QMimeData>
#include <QSettings>
#include <QStyle>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPixmap>
#include <QPainter>
#include <QScrollArea>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <functional>

namespace {

// The clipboard's own format: scene-file text, offered beside plain text.
const char* const sceneMimeType = "application/x-coilrun-scene";
// Used by both the open and the save dialog, so the two list the same files.
const char* const levelFilter = "Level Map Files (*.xml)";
// The grid steps, the whole ones first (the order the commands were added
// in); the menu lists them by size.
constexpr double gridSizes[6] = {1, 2, 5, 10, 0.25, 0.5};

// A splitter of two panes that, on every resize, gives the first pane its
// three fifths of the length the frame reports and the second pane the rest.
// Dragging the bar moves it until the next resize, as in any splitter.
// Sizes the user kept from a last run are theirs: once restored, the
// splitter shares a resize as any splitter does.
class ThreeFifthsSplitter : public QSplitter {
public:
    // secondNeeds, when given, is the second pane's natural size: it gets that
    // much while the first keeps at least half.
    ThreeFifthsSplitter(Qt::Orientation orientation, std::function<int()> length, QWidget* parent = nullptr,
                        std::function<int()> secondNeeds = {})
        : QSplitter(orientation, parent), length_(std::move(length)), secondNeeds_(std::move(secondNeeds))
    {
        // Dragging the bar stops at a pane's minimum size and does not fold the pane away to
        // nothing.
        setChildrenCollapsible(false);
    }

    // Puts kept sizes back; false (and the share kept) when they are unreadable.
    bool RestoreSizes(const QByteArray& state)
    {
        // restored_ is set only when Qt accepted the bytes. After a refusal resizeEvent keeps
        // sharing out the length as if nothing had been stored.
        if (!restoreState(state))
            return false;
        restored_ = true;
        return true;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // The base class lays out the panes first; the sizes set below then replace its result.
        // Once sizes were restored, the base result stands.
        QSplitter::resizeEvent(event);
        if (restored_)
            return;
        // The share is taken from the length the frame reports, not from the splitter's own, which
        // has already lost the toolbar, the status bar and its handle.
        int first = FirstPaneSize(length_());
        int available = (orientation() == Qt::Horizontal ? width() : height()) - handleWidth();
        // The first pane gives way until the second has its natural size, but not below half. With
        // 700 available, a need of 300 caps the first pane at max(400, 350) = 400; a need of 500
        // caps it at max(200, 350) = 350.
        if (secondNeeds_)
            first = std::min(first, std::max(available - secondNeeds_(), available / 2));
        // The second pane gets what is left, held at zero when the first share is larger than a
        // very small window has room for.
        setSizes({first, std::max(available - first, 0)});
    }

private:
    std::function<int()> length_;
    std::function<int()> secondNeeds_;
    bool restored_ = false;
};

// Stands in a splitter slot until SetPane puts a real pane there. It accepts the focus so that
// switching panes works on it too, and its ignored size policy leaves the sizing to the splitter.
// It has no parent yet: addWidget adopts it.
QWidget* Placeholder(const QString& name)
{
    auto* label = new QLabel(name);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFocusPolicy(Qt::StrongFocus);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    label->setStyleSheet("QLabel { background: palette(base); border: 1px solid palette(mid); }"
                         "QLabel:focus { border: 2px solid palette(highlight); }");
    return label;
}

// A recent file as a menu entry shows it: separators of the platform, '&'
// doubled so that it is not taken for a mnemonic, the middle elided when long.
QString MenuText(int index, const QString& path, const QFontMetrics& metrics)
{
    // The text is elided before the ampersands are doubled, so the width is measured on what is
    // seen and no doubled pair is cut in two. A tab would start the shortcut column of a menu,
    // hence the space. Index 0 with "/tmp/a&b.xml" becomes "&1 /tmp/a&&b.xml".
    QString shown = metrics.elidedText(QDir::toNativeSeparators(path), Qt::ElideMiddle, 400);
    shown.replace('&', "&&").replace('\t', ' ');
    return QString("&%1 %2").arg(index + 1).arg(shown);
}

// The document keeps paths as bytes in the file system's encoding. This is the way in;
// QFile::decodeName is the way back wherever a path or title is shown.
std::string Encoded(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

// The order matters: the docks supply actions that the menus list, the recent-file entries need
// the File menu, and UpdateActions needs the actions and the toolbar. The panes are placeholders
// until SetStandardPanes is called.
CMainFrame::CMainFrame(CLevelMapDoc& doc, QSettings& recentFiles, QWidget* parent)
    : QMainWindow(parent), doc_(doc), signals_(new DocumentSignals(doc, this)),
      recent_(std::make_unique<CRecentFileList>(recentFiles)), settings_(recentFiles)
{
    // Comes before the first ":/icons/" lookup, which would otherwise find nothing.
    InitEditorResources();
    setWindowIcon(QIcon(":/icons/coilrun-editor.png"));
    CreateActions();
    problemsView = new ProblemsView(doc_, *signals_, this);
    addDockWidget(Qt::BottomDockWidgetArea, problemsView);
    // A few rows: the panes stay the editor's main work surface.
    resizeDocks({problemsView}, {140}, Qt::Vertical);
    problemsView->hide();
    problemsAction = problemsView->toggleViewAction();
    problemsAction->setText("&Problems");
    problemsAction->setStatusTip("Show or hide the list of problems the game would have with the level");
    objectsView = new ObjectsView(doc_, *signals_, this);
    addDockWidget(Qt::BottomDockWidgetArea, objectsView);
    objectsView->hide();
    objectsAction = objectsView->toggleViewAction();
    objectsAction->setText("&Objects");
    objectsAction->setStatusTip("Show or hide the list of every wall and item");
    // Both lists send a position here when an entry should be shown. The cast fails while the plan
    // view is still a placeholder, and the request is then ignored.
    auto centre = [this](double x, double z) {
        if (auto* plan = qobject_cast<CEditGLView*>(editView))
            plan->CentreOn(x, z);
    };
    connect(objectsView, &ObjectsView::centreOn, this, centre);
    connect(problemsView, &ProblemsView::centreOn, this, centre);
    CreateMenus();
    CreateToolBar();
    statusText_ = new QLabel("Ready");
    statusBar()->addWidget(statusText_, 1);
    cursorText_ = new QLabel;
    cursorText_->setObjectName("cursorPosition");
    statusBar()->addPermanentWidget(cursorText_);
    CreatePanes();
    RebuildRecentFileMenu();

    // One handler keeps the window in step with the document, whoever made the change. The command
    // states are refreshed on any change, as undo, selection and the modified flag may all have
    // moved.
    connect(signals_, &DocumentSignals::changed, this, [this](DocChange change, CSGNode*) {
        if (change == DocChange::Title || change == DocChange::Level)
            UpdateTitle();
        if (change == DocChange::Animation)
            FollowAnimation();
        UpdateActions();
    });
    // Paste depends on what the clipboard holds, which other programs can change at any time.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::UpdateActions);
    connect(toolBar_, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateActions);
    // Application-wide: the window's destructor must end it before QWidget's
    // own destructor moves the focus out of a half-destroyed frame.
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
    UpdateTitle();
    UpdateActions();

    // Has to run before FollowAnimation, because Now() reads this timer. The recovery schedule
    // uses the same time base.
    elapsed_.start();
    connect(&clock_, &QTimer::timeout, this, &CMainFrame::Tick);
    FollowAnimation();
    recoveryTimer_.setSingleShot(true);
    connect(&recoveryTimer_, &QTimer::timeout, this, &CMainFrame::WriteRecovery);
    // A title change on an unmodified document means that the level matches its file or is new, so
    // the recovery copy has served its purpose. Any other change, except of the selection, to a
    // modified level moves the schedule on.
    connect(signals_, &DocumentSignals::changed, this, [this](DocChange change, CSGNode*) {
        if (change == DocChange::Title && !doc_.IsModified()) {
            RemoveRecovery();
            return;
        }
        if (change != DocChange::Selection && doc_.IsModified()) {
            recoverySchedule_.Changed(elapsed_.elapsed());
            ScheduleRecovery();
        }
    });

    // One save can raise several file and directory notifications. Each restarts this timer, so
    // CheckDisk runs once, 200 ms after the last of them, and does not look at a file that is
    // still being replaced.
    diskDelay_.setSingleShot(true);
    diskDelay_.setInterval(200);
    connect(&diskDelay_, &QTimer::timeout, this, &CMainFrame::CheckDisk);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &diskDelay_, qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &diskDelay_, qOverload<>(&QTimer::start));
    // Title and level changes are the moments when the document's path may be another one, so the
    // watch is set up again on them.
    connect(signals_, &DocumentSignals::changed, this, [this](DocChange change, CSGNode*) {
        if (change == DocChange::Title || change == DocChange::Level)
            WatchLevelFile();
    });
    WatchLevelFile();
    connect(&player_, &LevelPlayer::ended, this, &CMainFrame::GameEnded);
}

// Cuts the connections whose handlers use members of this class before the base class destructor
// starts hiding and destroying widgets.
CMainFrame::~CMainFrame()
{
    // The application and the clipboard outlive the window and may speak
    // while QWidget's own destructor runs (hiding the window moves the focus),
    // when this is no longer a CMainFrame; so may the toolbar as it is hidden.
    disconnect(focusConnection_);
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    disconnect(toolBar_, nullptr, this, nullptr);
}

// --- Commands ------------------------------------------------------------------

void CMainFrame::CreateActions()
{
    // status tip, then tool tip
    auto make = [this](const QString& text, const QString& prompt, const QString& tip, const QString& icon = {}) {
        // The window is the parent of each action, so menus and toolbars merely refer to them and
        // one action keeps the same state wherever it appears.
        auto* action = new QAction(text, this);
        action->setStatusTip(prompt);
        action->setToolTip(tip);
        if (!icon.isEmpty())
            action->setIcon(QIcon(":/icons/" + icon + ".png"));
        return action;
    };
    newAction = make("&New", "Create a new document", "New", "new");
    newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(newAction, &QAction::triggered, this, &CMainFrame::NewLevel);
    openAction = make("&Open...", "Open an existing document", "Open", "open");
    openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(openAction, &QAction::triggered, this, &CMainFrame::Open);
    saveAction = make("&Save", "Save the active document", "Save", "save");
    saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(saveAction, &QAction::triggered, this, &CMainFrame::Save);
    saveAsAction = make("Save &As...", "Save the active document with a new name", "Save As");
    connect(saveAsAction, &QAction::triggered, this, &CMainFrame::SaveAs);
    exitAction = make("E&xit", "Quit the application; prompts to save documents", "Exit");
    // Goes through closeEvent, so the menu command and the window's close button ask the same
    // question about unsaved changes.
    connect(exitAction, &QAction::triggered, this, &QWidget::close);

    undoAction = make("&Undo", "Undo the last action", "Undo");
    undoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    connect(undoAction, &QAction::triggered, this, [this] { doc_.Undo(); });
    redoAction = make("&Redo", "Redo the previously undone action", "Redo");
    redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redoAction, &QAction::triggered, this, [this] { doc_.Redo(); });
    cutAction = make("Cu&t", "Cut the selection and put it on the Clipboard", "Cut", "cut");
    cutAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    copyAction = make("&Copy", "Copy the selection and put it on the Clipboard", "Copy", "copy");
    copyAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    pasteAction = make("&Paste", "Insert Clipboard contents", "Paste", "paste");
    pasteAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    // The copy is taken while the objects still exist, and StepName counts the selection before
    // the deletion empties it. BeginEdit and EndEdit enclose the deletion so that it carries the
    // name given here.
    connect(cutAction, &QAction::triggered, this, [this] {
        CopySelection();
        doc_.BeginEdit(StepName("Cut"));
        doc_.DeleteSelection();
        doc_.EndEdit();
    });
    connect(copyAction, &QAction::triggered, this, &CMainFrame::CopySelection);
    connect(pasteAction, &QAction::triggered, this, &CMainFrame::PasteClipboard);
    duplicateAction = make("D&uplicate", "Duplicate the selection one grid step away", "Duplicate");
    duplicateAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(duplicateAction, &QAction::triggered, this, &CMainFrame::DuplicateSelection);
    // Several objects turn together about their common centre (a wall alone by its corner handles too).
    turnLeftAction = make("Turn &Left 15\u00b0", "Turn the selection 15 degrees anticlockwise about its centre",
                          "Turn Left");
    turnLeftAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
    connect(turnLeftAction, &QAction::triggered, this, [this] { TurnSelectionBy(15); });
    turnRightAction = make("Turn &Right 15\u00b0", "Turn the selection 15 degrees clockwise about its centre",
                           "Turn Right");
    turnRightAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketRight));
    connect(turnRightAction, &QAction::triggered, this, [this] { TurnSelectionBy(-15); });
    selectAllAction = make("Select &All", "Select every wall, item and the start marker", "Select All");
    selectAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(selectAllAction, &QAction::triggered, this, [this] { doc_.SelectAll(); });
    resetPreviewAction = make("&Reset 3D View", "Turn the 3D preview back to its first view", "Reset 3D View");
    connect(resetPreviewAction, &QAction::triggered, this, [this] {
        if (auto* preview = qobject_cast<C3DGLView*>(previewView))
            preview->ResetView();
    });
    fitLevelAction = make("&Fit Level", "Show the whole level in the plan view (Home in the plan view)", "Fit Level");
    connect(fitLevelAction, &QAction::triggered, this, [this] {
        if (auto* plan = qobject_cast<CEditGLView*>(editView))
            plan->FitLevel();
    });
    playAction = make("&Play This Level", "Start the game on the level as it is now", "Play this level");
    playAction->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    playAction->setShortcut(QKeySequence(Qt::Key_F5));
    connect(playAction, &QAction::triggered, this, &CMainFrame::PlayLevel);
    deleteAction = make("&Delete", "Delete current selection", "Delete");
    deleteAction->setShortcut(QKeySequence(Qt::Key_Delete));
    // On the plan view's selection wherever the focus is: a text field that
    // has it takes the Delete key for its own text before the shortcut.
    connect(deleteAction, &QAction::triggered, this, [this] { doc_.DeleteSelection(); });

    toolbarAction = make("&Toolbar", "Show or hide the toolbar", "Toggle ToolBar");
    toolbarAction->setCheckable(true);
    connect(toolbarAction, &QAction::triggered, this, [this](bool on) { toolBar_->setVisible(on); });
    statusBarAction = make("&Status Bar", "Show or hide the status bar", "Toggle StatusBar");
    statusBarAction->setCheckable(true);
    connect(statusBarAction, &QAction::triggered, this, [this](bool on) { statusBar()->setVisible(on); });

    // Changes the mode and whatever shows it in one place. The commands below capture this lambda
    // by value, since it is local to CreateActions while their connections live as long as the
    // window.
    auto setMode = [this](EditMode mode) {
        editSettings_.mode = mode;
        editView->update(); // the plan view takes up the mode's cursor when it paints
        if (auto* plan = qobject_cast<CEditGLView*>(editView))
            SetStatusText(plan->ModeHint());
        UpdateActions();
    };
    specialItemAction = make("Special item", "Insert special item", " Click to insert a new special item", "item");
    connect(specialItemAction, &QAction::triggered, this, [this, setMode] {
        // The plain command inserts one item of this kind. With keepInserting false it differs
        // from the palette's commands, which set it and stay in the mode.
        editSettings_.itemType = ITEM_LIFE_EXTRA;
        editSettings_.keepInserting = false;
        setMode(MODE_INSERT_ITEM);
    });
    // The item palette: each special kind with its glyph, its colour and its
    // name; the one chosen is placed at every click until Escape.
    for (const ItemKind& kind : ItemKinds::special()) {
        QPixmap sign(16, 16);
        sign.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is copied into an icon; a pixmap
            // should not be copied while it is being painted on.
            QPainter painter(&sign);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor::fromRgbF(kind.colour[0], kind.colour[1], kind.colour[2]));
            painter.setPen(Qt::darkGray);
            painter.drawEllipse(1, 1, 14, 14);
            // The kind's own glyph, as the game draws it on the sign.
            constexpr double half = 5;
            painter.setPen(QPen(Qt::black, kind.strokeWidth * half, Qt::SolidLine, Qt::SquareCap));
            for (const ItemKind::Stroke& stroke : kind.glyph) {
                // Glyph coordinates have their origin in the middle and y pointing up, while the
                // pixmap counts down from its top left. With a half size of 5 around the centre 8,
                // the glyph point (1, 1) lands on pixel position (13, 3).
                QPointF from(8 + stroke.x0 * half, 8 - stroke.y0 * half), to(8 + stroke.x1 * half, 8 - stroke.y1 * half);
                if (from == to)
                    painter.drawPoint(from);
                else
                    painter.drawLine(from, to);
            }
        }
        QAction* action = new QAction(QIcon(sign), kind.name, this);
        action->setObjectName(QString("palette_") + kind.name);
        action->setCheckable(true);
        action->setStatusTip(QString("Place %1 items, one a click, until Esc").arg(kind.name));
        // Copied out of the loop's element so that the handler holds its own number and does not
        // depend on the list of kinds.
        const int type = kind.type;
        connect(action, &QAction::triggered, this, [this, setMode, type] {
            editSettings_.itemType = type;
            editSettings_.keepInserting = true;
            setMode(MODE_INSERT_ITEM);
        });
        paletteActions.push_back(action);
    }
    selectAction = make("Select", "Enable selection mode", "Check to enable selection mode", "select");
    selectAction->setCheckable(true);
    connect(selectAction, &QAction::triggered, this, [setMode] { setMode(MODE_SELECT); });
    createWallAction =
        make("Create Wall", "Enable wall creation mode", "Check to enable wall creation mode", "wall");
    createWallAction->setCheckable(true);
    connect(createWallAction, &QAction::triggered, this, [setMode] { setMode(MODE_CREATE_WALL); });
    lineWallAction = make("Wall Along a Line", "Drag along a wall's middle to draw it as thick as the last one",
                          "Check to draw walls along a line");
    lineWallAction->setCheckable(true);
    connect(lineWallAction, &QAction::triggered, this, [setMode] { setMode(MODE_DRAW_WALL_LINE); });
    measureAction = make("Measure", "Drag in the plan view to read a distance and an angle",
                         "Check to measure in the plan view");
    measureAction->setCheckable(true);
    connect(measureAction, &QAction::triggered, this, [setMode] { setMode(MODE_MEASURE); });

    for (std::size_t i = 0; i < gridSizeActions.size(); ++i) {
        // Captured by value below, so each command keeps its own step after the loop has moved on.
        double size = gridSizes[i];
        gridSizeActions[i] = make(size == 1 ? "1 unit" : QString("%1 units").arg(size), {}, {});
        gridSizeActions[i]->setCheckable(true);
        connect(gridSizeActions[i], &QAction::triggered, this, [this, size] {
            editSettings_.gridSize = size;
            editView->update();
            UpdateActions();
        });
    }
    // Kinds hidden or locked in the plan view.
    struct KindToggle {
        // Each row ties a member that receives the new action to the setting it switches. The
        // table exists only during this call, so the loop copies the member pointer before
        // capturing it.
        QAction** action;
        const char* text;
        const char* tip;
        bool EditSettings::*flag;
    } toggles[] = {
        {&hideWallsAction, "Hide Walls", "Leave the walls out of the plan view", &EditSettings::hideWalls},
        {&hideItemsAction, "Hide Items", "Leave the items out of the plan view", &EditSettings::hideItems},
        {&lockWallsAction, "Lock Walls", "Draw the walls but never pick them", &EditSettings::lockWalls},
        {&lockItemsAction, "Lock Items", "Draw the items but never pick them", &EditSettings::lockItems},
        {&snakePathAction, "Snake's Path",
         "Show the snake's start, its straight run until the first wall, where its body has grown and its turns",
         &EditSettings::showSnakePath},
    };
    for (const KindToggle& toggle : toggles) {
        QAction* action = make(toggle.text, toggle.tip, toggle.tip);
        action->setCheckable(true);
        auto flag = toggle.flag;
        // Connected to toggled, not triggered, so that the setting also follows when the check
        // mark is set from code and not by a click.
        connect(action, &QAction::toggled, this, [this, flag](bool on) {
            editSettings_.*flag = on;
            editView->update();
        });
        *toggle.action = action;
    }
    snakePathAction->setObjectName("snakePathAction");
    // A second handler on the same signal. Qt calls handlers in the order of their connection, so
    // showSnakePath already has its new value when the plan view is asked for the text.
    connect(snakePathAction, &QAction::toggled, this, [this](bool on) {
        if (auto* plan = qobject_cast<CEditGLView*>(editView))
            SetStatusText(on ? plan->SnakePathText() : plan->ModeHint());
    });
    snapAction = make("Snap to grid", "Toggle snap to grid", " Check to enable/disable snap to grid");
    snapAction->setCheckable(true);
    // The setting is what counts, not the check mark: the handler flips the setting and
    // UpdateActions then copies it to the mark. Setting a mark from code does not emit triggered,
    // so this does not loop.
    connect(snapAction, &QAction::triggered, this, [this] {
        editSettings_.snapToGrid = !editSettings_.snapToGrid;
        UpdateActions();
    });
    snapWallsAction = make("Snap to walls",
                           "Put drawn corners and dragged objects onto the ends and sides of walls near them",
                           "Check to snap onto other walls");
    snapWallsAction->setCheckable(true);
    connect(snapWallsAction, &QAction::triggered, this, [this] {
        editSettings_.snapToWalls = !editSettings_.snapToWalls;
        UpdateActions();
    });

    aboutAction = make("&About Coilrun Editor...", "Display program information, version number and copyright",
                       "About", "about");
    connect(aboutAction, &QAction::triggered, this, &CMainFrame::ShowAbout);

    nextPaneAction = make("Next Pane", "Switch to the next window pane", "Next Pane");
    nextPaneAction->setShortcut(QKeySequence(Qt::Key_F6));
    // Steps through the four panes in a circle, from pane 3 on to pane 0.
    connect(nextPaneAction, &QAction::triggered, this, [this] { FocusPane(Pane((activePane_ + 1) % 4)); });
    previousPaneAction = make("Previous Pane", "Switch back to the previous window pane", "Previous Pane");
    previousPaneAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    // Adding 3 is one step back modulo 4 without a negative operand: from pane 0 it gives 3, where
    // (0 - 1) % 4 would give -1 in C++.
    connect(previousPaneAction, &QAction::triggered, this, [this] { FocusPane(Pane((activePane_ + 3) % 4)); });
    // These two commands are in no menu or toolbar, and a shortcut works only for an action that
    // belongs to a widget. Adding them to the window makes F6 and Shift+F6 work.
    addAction(nextPaneAction);
    addAction(previousPaneAction);
}

void CMainFrame::CreateMenus()
{
    fileMenu_ = menuBar()->addMenu("&File");
    fileMenu_->addActions({newAction, openAction, saveAction, saveAsAction});
    fileMenu_->addSeparator();
    fileMenu_->addAction(playAction);
    fileMenu_->addSeparator();
    // The recent files are inserted before this separator, between it and the one above.
    // RebuildRecentFileMenu relies on it to find the place.
    recentSeparator_ = fileMenu_->addSeparator();
    fileMenu_->addAction(exitAction);

    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->addActions({undoAction, redoAction});
    edit->addSeparator();
    edit->addActions({cutAction, copyAction, pasteAction, duplicateAction, deleteAction});
    edit->addSeparator();
    edit->addActions({turnLeftAction, turnRightAction});
    edit->addSeparator();
    edit->addAction(selectAllAction);

    QMenu* view = menuBar()->addMenu("&View");
    view->addActions({toolbarAction, statusBarAction, problemsAction, objectsAction});
    view->addSeparator();
    view->addActions({fitLevelAction, resetPreviewAction});
    view->addSeparator();
    view->addActions({hideWallsAction, hideItemsAction, lockWallsAction, lockItemsAction});
    view->addSeparator();
    view->addAction(snakePathAction);

    menuBar()->addMenu("Insert")->addAction(specialItemAction);

    QMenu* grid = menuBar()->addMenu("Grid");
    QMenu* size = grid->addMenu("Size");
    // The indexes put the steps in order of size: 0.25, 0.5, 1, 2, 5, 10. The toolbar's grid menu
    // uses the same sequence.
    for (std::size_t i : {4u, 5u, 0u, 1u, 2u, 3u})
        size->addAction(gridSizeActions[i]);
    grid->addActions({snapAction, snapWallsAction});

    QMenu* options = menuBar()->addMenu("Options");
    options->addActions({selectAction, createWallAction, lineWallAction, measureAction});

    menuBar()->addMenu("&Help")->addAction(aboutAction);
}

void CMainFrame::CreateToolBar()
{
    toolBar_ = addToolBar("Standard");
    // saveState identifies toolbars by their object names, so renaming one would lose its place in
    // layouts that were stored earlier.
    toolBar_->setObjectName("toolBar");
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->addActions({newAction, openAction, saveAction});
    toolBar_->addSeparator();
    toolBar_->addActions({cutAction, copyAction, pasteAction});
    toolBar_->addSeparator();
    toolBar_->addActions({selectAction, createWallAction});
    toolBar_->addSeparator();
    toolBar_->addAction(specialItemAction);
    toolBar_->addSeparator();
    toolBar_->addAction(aboutAction);
    toolBar_->addSeparator();
    toolBar_->addAction(playAction);
    // The grid step and snapping in view beside the modes they serve.
    toolBar_->addSeparator();
    gridButton_ = new QToolButton(toolBar_);
    gridButton_->setObjectName("gridSizeButton");
    gridButton_->setPopupMode(QToolButton::InstantPopup);
    gridButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* sizes = new QMenu(gridButton_);
    for (std::size_t i : {4u, 5u, 0u, 1u, 2u, 3u})
        sizes->addAction(gridSizeActions[i]);
    gridButton_->setMenu(sizes);
    gridButton_->setToolTip("Grid step");
    toolBar_->addWidget(gridButton_);
    toolBar_->addActions({snapAction, snapWallsAction});
    toolBar_->addSeparator();
    toolBar_->addAction(snakePathAction);
    // Puts the item palette on a toolbar row of its own below the standard one.
    addToolBarBreak();
    paletteBar_ = addToolBar("Items");
    paletteBar_->setObjectName("itemPalette");
    paletteBar_->setIconSize(QSize(16, 16));
    paletteBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (QAction* action : paletteActions)
        paletteBar_->addAction(action);
}

// Derives the state of the commands from the settings, the document and the clipboard, and holds
// no state itself. It can therefore be called after any change, and code that alters one of these
// sources without a notification has to call it.
void CMainFrame::UpdateActions()
{
    // Grid, snap and Delete act on the plan view whichever pane has the focus.
    for (int i = 0; i < 4; ++i)
        gridSizeActions[i]->setChecked(editSettings_.gridSize == gridSizes[i]);
    if (gridButton_)
        gridButton_->setText(QString("Grid %1").arg(editSettings_.gridSize));
    snapAction->setChecked(editSettings_.snapToGrid);
    snapWallsAction->setChecked(editSettings_.snapToWalls);
    // The modes exclude each other. The command of the current mode is checked and, for selecting
    // and creating walls, disabled, so a second click cannot uncheck it and leave no mode marked.
    selectAction->setEnabled(editSettings_.mode != MODE_SELECT);
    selectAction->setChecked(editSettings_.mode == MODE_SELECT);
    createWallAction->setEnabled(editSettings_.mode != MODE_CREATE_WALL);
    createWallAction->setChecked(editSettings_.mode == MODE_CREATE_WALL);
    measureAction->setChecked(editSettings_.mode == MODE_MEASURE);
    lineWallAction->setChecked(editSettings_.mode == MODE_DRAW_WALL_LINE);
    // Stays available while a palette kind is being placed, so the user can go from repeated
    // placing to a single insertion. It is disabled only while such a single insertion is waiting
    // for its click.
    specialItemAction->setEnabled(editSettings_.mode != MODE_INSERT_ITEM || editSettings_.keepInserting);
    // Palette action k belongs to special kind k because CreateActions made them by walking the
    // same list. Changing the order or filtering one side would check the wrong button.
    for (std::size_t k = 0; k < paletteActions.size(); ++k)
        paletteActions[k]->setChecked(editSettings_.mode == MODE_INSERT_ITEM && editSettings_.keepInserting &&
                                      editSettings_.itemType == ItemKinds::special()[k].type);
    // isHidden, not the opposite of isVisible: before the window is shown its children are not
    // visible, although nobody has hidden them.
    toolbarAction->setChecked(!toolBar_->isHidden());
    statusBarAction->setChecked(!statusBar()->isHidden());
    // Undo and Redo can reach the saved state without a title notification.
    setWindowModified(doc_.IsModified());
    undoAction->setEnabled(doc_.CanUndo());
    undoAction->setText(doc_.CanUndo() ? "&Undo " + QString::fromStdString(doc_.UndoText()) : "&Undo");
    redoAction->setEnabled(doc_.CanRedo());
    redoAction->setText(doc_.CanRedo() ? "&Redo " + QString::fromStdString(doc_.RedoText()) : "&Redo");
    const auto& selected = doc_.selectedObjects();
    // One copyable object in the selection is enough to enable these commands. An empty selection
    // gives false and disables them.
    bool copyable = std::any_of(selected.begin(), selected.end(), [](LevelObject* o) { return o->IsCopyable(); });
    cutAction->setEnabled(copyable);
    deleteAction->setEnabled(copyable);
    copyAction->setEnabled(copyable);
    duplicateAction->setEnabled(copyable);
    // Turning asks a different question than copying: anything but the floor counts, so an object
    // that cannot be copied can still be turned.
    const bool turnable =
        std::any_of(selected.begin(), selected.end(), [](LevelObject* o) { return !dynamic_cast<LevelFloor*>(o); });
    turnLeftAction->setEnabled(turnable);
    turnRightAction->setEnabled(turnable);
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    // Plain text enables Paste without being parsed here. Text that holds no level objects is
    // turned down later, when it is pasted.
    pasteAction->setEnabled(clipboard && (clipboard->hasFormat(sceneMimeType) || clipboard->hasText()));
}

void CMainFrame::ShowAbout()
{
    CAboutBox box(this);
    box.exec();
}

// --- Panes ----------------------------------------------------------------------------

void CMainFrame::CreatePanes()
{
    // The forms' row gets its forms' height where the window has room, so
    // that no field and no Apply button needs scrolling to.
    rows_ = new ThreeFifthsSplitter(Qt::Vertical, [this] { return ClientSize().height(); }, nullptr,
                                    [this] { return FormsHeight(); });
    // Despite its name, columns_ holds one horizontal splitter for each of the two rows; its
    // entries divide their row into columns.
    for (QSplitter*& row : columns_) {
        row = new ThreeFifthsSplitter(Qt::Horizontal, [this] { return ClientSize().width(); }, rows_);
        rows_->addWidget(row);
    }
    // The two rows share their columns, as one grid.
    for (int i = 0; i < 2; ++i) {
        QSplitter* moved = columns_[i];
        QSplitter* other = columns_[1 - i];
        // Dragging the bar of one row copies its sizes to the other. setSizes does not emit
        // splitterMoved, so the two connections do not set each other off.
        connect(moved, &QSplitter::splitterMoved, other, [moved, other] { other->setSizes(moved->sizes()); });
    }
    editView = Placeholder("Plan view");
    previewView = Placeholder("3D preview");
    settingsForm = Placeholder("Level settings");
    selectionForm = Placeholder("Selection properties");
    columns_[0]->addWidget(editView);
    columns_[0]->addWidget(previewView);
    columns_[1]->addWidget(settingsForm);
    columns_[1]->addWidget(selectionForm);
    // A splitter that does not collapse its children needs a minimum size to stop at. SetPane
    // gives the same minimum to a pane that brings none.
    for (QWidget* pane : {editView, previewView, settingsForm, selectionForm})
        pane->setMinimumSize(MinPaneSize, MinPaneSize);
    setCentralWidget(rows_);
    editView->setFocus();
}

// The area that the three fifths are taken from. The pane splitters call this on every resize, so
// it reads current sizes and keeps nothing.
QSize CMainFrame::ClientSize() const
{
    // The menu bar lies outside the client area on the platform the editor
    // comes from; the toolbar and the status bar lie inside it.
    int menu = menuWidget() && !menuWidget()->isHidden() ? menuWidget()->height() : 0;
    QSize size(width(), height() - menu);
    // A docked panel takes its side's share before the panes divide the rest.
    if (problemsView && !problemsView->isHidden() && !problemsView->isFloating()) {
        // A panel at the top or bottom costs height and one at the side costs width. With 700 left
        // below the menu and a 140 high panel at the bottom, 560 remain. A hidden or floating
        // panel takes nothing.
        Qt::DockWidgetArea area = dockWidgetArea(problemsView);
        if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea)
            size.rheight() -= problemsView->height();
        else
            size.rwidth() -= problemsView->width();
    }
    return size;
}

// The height at which both forms fit without scrolling: the larger of the two needs, since they
// stand side by side in one row. Needs of 210 and 260 give 260.
int CMainFrame::FormsHeight() const
{
    int height = 0;
    for (QWidget* pane : {settingsForm, selectionForm}) {
        auto* area = qobject_cast<QScrollArea*>(pane);
        // A scroll area's own size hint says little about its contents, so the form inside is
        // measured. A pane that is no scroll area, such as a placeholder, is measured itself.
        QWidget* form = area && area->widget() ? area->widget() : pane;
        // A narrow pane wraps the forms' rows, which makes them taller.
        int needed = form->hasHeightForWidth() ? form->heightForWidth(pane->width()) : -1;
        height = std::max(height, needed > 0 ? needed : form->sizeHint().height());
    }
    return height;
}

// Returns a reference to the member, not a copy of the pointer, so that SetPane can replace the
// pane through it.
QWidget*& CMainFrame::PanePointer(Pane pane)
{
    switch (pane) {
    case EditPane:
        return editView;
    case PreviewPane:
        return previewView;
    case SettingsPane:
        return settingsForm;
    default:
        return selectionForm;
    }
}

// Called after construction and before RestoreLayout. The views report their texts through
// statusText, so they need to know nothing of the window.
void CMainFrame::SetStandardPanes()
{
    auto* plan = new CEditGLView(doc_, editSettings());
    auto* preview = new C3DGLView(doc_);
    for (CGLView* view : {static_cast<CGLView*>(plan), static_cast<CGLView*>(preview)})
        connect(view, &CGLView::statusText, this, &CMainFrame::SetStatusText);
    SetPane(0, 0, plan);
    SetPane(0, 1, preview);
    SetPane(1, 0, ScrolledForm(new CMainFormView(doc_, documentSignals())));
    SetPane(1, 1, ScrolledForm(new CSelectionFormView(doc_, documentSignals())));
}

void CMainFrame::SetPane(int row, int column, QWidget* pane)
{
    // Refuses a place outside the two by two grid or a null pane before anything is touched; the
    // pane in place then stays.
    if (row < 0 || row > 1 || column < 0 || column > 1 || !pane)
        return;
    // Panes are numbered row by row: row 1, column 0 gives 2, the level settings.
    QWidget*& slot = PanePointer(Pane(row * 2 + column));
    // The plan view goes back to selecting by itself after an insertion.
    if (auto* plan = qobject_cast<CEditGLView*>(pane)) {
        connect(plan, &CEditGLView::settingsChanged, this, &CMainFrame::UpdateActions);
        connect(plan, &CEditGLView::cursorWorld, this, [this](double x, double z) {
            cursorText_->setText(QString("X: %1  Z: %2").arg(x, 0, 'f', 2).arg(z, 0, 'f', 2));
        });
        SetStatusText(plan->ModeHint());
    }
    // The splitter adopts the new pane and hands back the one it replaced, which is deleted at the
    // end of this method.
    QWidget* old = columns_[row]->replaceWidget(column, pane);
    if (pane->minimumSize().isNull())
        pane->setMinimumSize(MinPaneSize, MinPaneSize);
    // The member points to the new pane before the old one is destroyed. A focus change caused by
    // the deletion runs OnFocusChanged, which goes through these pointers and must not meet the
    // dead widget.
    slot = pane;
    delete old;
}

void CMainFrame::FocusPane(Pane pane)
{
    // A view or placeholder takes the focus itself. For a pane that takes none, the first enabled,
    // unhidden child that accepts the Tab key stands in; if there is none, the pane itself remains
    // the target.
    QWidget* target = PanePointer(pane);
    if (target->focusPolicy() == Qt::NoFocus) {
        // A form: its first control that takes the focus from the keyboard.
        for (QWidget* child : target->findChildren<QWidget*>())
            if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && !child->isHidden()) {
                target = child;
                break;
            }
    }
    target->setFocus(Qt::ShortcutFocusReason);
    // Recorded here and not left to the focus notification, so that the next F6 moves on even when
    // the pane could not take the focus.
    activePane_ = pane;
    UpdateActions();
}

// Keeps activePane_ right when the user clicks or tabs into a pane. Null means that the focus left
// the application; the last pane is then remembered. A widget outside the panes, such as a toolbar
// button, changes nothing either.
void CMainFrame::OnFocusChanged(QWidget* now)
{
    if (!now)
        return;
    // An editable field explains itself in the status bar when it gets the focus, not just when
    // the mouse is over it.
    if (auto* field = qobject_cast<QLineEdit*>(now); field && !field->isReadOnly() && !field->statusTip().isEmpty())
        SetStatusText(field->statusTip());
    for (Pane pane : {EditPane, PreviewPane, SettingsPane, SelectionPane}) {
        QWidget* widget = PanePointer(pane);
        if (widget == now || widget->isAncestorOf(now)) {
            activePane_ = pane;
            UpdateActions();
            return;
        }
    }
}

// Called once at start and then on each animation notification, so calling it again in either
// state has to be harmless.
void CMainFrame::FollowAnimation()
{
    // Only the preview's animation changes a picture by itself; everything
    // else repaints the views it changes (the document's notifications, the
    // mouse, the settings). A frame of a big level is dear on Mesa's software
    // renderer, and so is one that shows nothing new: the clock runs only
    // while there is something to animate.
    if (!doc_.IsAnimating()) {
        clock_.stop();
        return;
    }
    // A clock that already runs is left alone: synchronising it again would skip the time since
    // its last tick.
    if (!clock_.isActive()) {
        doc_.SyncClock(Now()); // the time it stood still is not animated
        // A 16 ms interval gives roughly 60 ticks a second.
        clock_.start(16);
    }
}

float CMainFrame::Now() const
{
    // Milliseconds to seconds, so 2500 becomes 2.5. The document's clock is given times from this
    // source alone, both here for SyncClock and for AdvanceClock.
    return float(elapsed_.elapsed()) * 0.001f;
}

void CMainFrame::Tick()
{
    // The document moves on before the repaint is requested, so the preview draws the new time.
    // update only schedules the painting, so a slow frame does not pile up paints.
    doc_.AdvanceClock(Now());
    previewView->update();
}

void CMainFrame::SetStatusText(const QString& text)
{
    // A temporary message, such as the status tip of a menu entry, covers the label, so it is
    // cleared first or the new text would stay unseen.
    statusBar()->clearMessage();
    statusText_->setText(text);
}

// --- Files -------------------------------------------------------------------------------

void CMainFrame::UpdateTitle()
{
    // Qt replaces "[*]" by its mark for unsaved changes according to setWindowModified, so the
    // title text itself does not depend on the flag.
    setWindowTitle(QFile::decodeName(doc_.title().c_str()) + "[*] - Coilrun Editor");
    setWindowModified(doc_.IsModified());
}

void CMainFrame::Warn(const std::string& text)
{
    // A message may quote a level's texts (paths, element names): each line cut.
    std::string shown;
    std::size_t start = 0;
    for (int lines = 0; start <= text.size() && lines < 40; ++lines) {
        // find gives npos when no line break is left, and min turns that into the end of the text.
        // For "a\nb" the passes cover 0 to 1 and 2 to 3; start then becomes 4, past the size of 3,
        // and the loop ends. At most 40 lines are shown.
        std::size_t end = std::min(text.find('\n', start), text.size());
        shown += (shown.empty() ? "" : "\n") + ShownText(text.substr(start, std::min(end - start, shownTextLength + 8)));
        start = end + 1;
    }
    UserDialogs::current().warning(this, QString::fromStdString(shown));
}

// Relative to the working directory, from which the data is also found. Without a Levels directory
// beside it, dialogs start in the working directory itself.
QString CMainFrame::LevelDirectory() const
{
    QDir levels("../Levels");
    return levels.exists() ? levels.absolutePath() : QDir::currentPath();
}

// True means that the caller may replace or close the level: it was unmodified, was saved, or its
// changes were given up. A cancelled or failed save gives false, so the caller stops and the
// changes stay open.
bool CMainFrame::SaveModified()
{
    if (!doc_.IsModified())
        return true;
    switch (UserDialogs::current().askSaveChanges(this, QFile::decodeName(doc_.title().c_str()))) {
    case UserDialogs::SaveAnswer::Save:
        return Save();
    case UserDialogs::SaveAnswer::Discard:
        return true;
    default:
        return false;
    }
}

bool CMainFrame::NewLevel()
{
    if (!SaveModified())
        return false;
    doc_.NewLevel();
    return true;
}

bool CMainFrame::Open()
{
    QString path = UserDialogs::current().openFileName(this, "Open", LevelDirectory(), levelFilter);
    return !path.isEmpty() && OpenLevelFile(path);
}

bool CMainFrame::OpenLevelFile(const QString& path)
{
    // Asked before the file is read, so a refusal leaves the open level and the recent list
    // untouched.
    if (!SaveModified())
        return false;
    std::string error;
    if (!doc_.OpenLevel(Encoded(path), error)) {
        // The failed path leaves the recent list only when the file no longer exists.
        Warn(error);
        // A file that is gone has no place in the list; one that failed to read stays, to be tried again once mended.
        if (!QFileInfo::exists(path)) {
            recent_->Remove(path);
            RebuildRecentFileMenu();
        }
        return false;
    }
    recent_->Add(path);
    RebuildRecentFileMenu();
    // Warnings do not make the opening fail: the level is open by now, and they are joined into
    // one message, one to a line.
    if (!doc_.openWarnings().empty()) {
        std::string text;
        for (const std::string& warning : doc_.openWarnings())
            text += (text.empty() ? "" : "\n") + warning;
        Warn(text);
    }
    // A copy an editor kept of this very level may hold work the file lacks.
    OfferRecovery(path);
    return true;
}

bool CMainFrame::Save()
{
    // A level that was never saved has no path, so Save becomes Save As. Both end in SaveTo, where
    // the checks are made.
    if (doc_.path().empty())
        return SaveAs();
    return SaveTo(QFile::decodeName(doc_.path().c_str()));
}

bool CMainFrame::SaveAs()
{
    QString start = doc_.path().empty() ? LevelDirectory()
                                        : QFileInfo(QFile::decodeName(doc_.path().c_str())).absolutePath();
    QString path = UserDialogs::current().saveFileName(this, "Save As", start, levelFilter);
    return !path.isEmpty() && SaveTo(path);
}

bool CMainFrame::SaveTo(const QString& path)
{
    // The question about overwriting concerns only the document's own file. The paths are compared
    // as files, so another spelling of the same path is still recognised. For a different target
    // the file dialog has already dealt with the choice.
    if (!doc_.path().empty() && QFileInfo(path) == QFileInfo(QFile::decodeName(doc_.path().c_str())) &&
        doc_.ChangeOnDisk() == CLevelMapDoc::DiskChange::Changed) {
        switch (UserDialogs::current().askOverwriteChanged(this, QFile::decodeName(doc_.title().c_str()))) {
        case UserDialogs::OverwriteAnswer::Overwrite:
            break;
        case UserDialogs::OverwriteAnswer::SaveAs:
            // Starts over with a new path, and SaveTo runs again for it. Choosing the same file
            // once more brings the same question.
            return SaveAs();
        default:
            return false;
        }
    }
    // Errors do not forbid saving, as unfinished work must be storable. If the user declines, the
    // Problems panel is opened and refreshed to show what was found.
    LevelCheckReport check = doc_.Check();
    if (check.errors > 0) {
        QString text = QString("%1 has %2 that the game will not handle as intended (see View > Problems).\n"
                               "Save it anyway?")
                           .arg(QFile::decodeName(doc_.title().c_str()))
                           .arg(check.errors == 1 ? QString("1 error") : QString("%1 errors").arg(check.errors));
        if (!UserDialogs::current().question(this, text)) {
            problemsView->show();
            problemsView->Refresh();
            return false;
        }
    }
    std::string error;
    // The recent list is changed only after the write succeeded, so a failed Save As adds no entry
    // for a file that may not exist.
    if (!doc_.SaveLevel(Encoded(path), error)) {
        Warn(error);
        return false;
    }
    recent_->Add(path);
    RebuildRecentFileMenu();
    return true;
}

QStringList CMainFrame::recentFiles() const
{
    return recent_->files();
}

// Throws away the old entries and builds new ones from the list, so the numbering and order follow
// it without any bookkeeping.
void CMainFrame::RebuildRecentFileMenu()
{
    // An entry may be the one whose command is running: let it go once that returns.
    for (QAction* action : recentActions_) {
        fileMenu_->removeAction(action);
        action->deleteLater();
    }
    recentActions_.clear();
    const QStringList& files = recent_->files();
    // With no files a disabled entry fills the place, so the menu keeps its shape.
    if (files.isEmpty()) {
        auto* none = new QAction("Recent File", this);
        none->setEnabled(false);
        recentActions_.append(none);
    }
    for (int i = 0; i < files.size(); ++i) {
        // The handler holds its own copy of the path: opening the file changes the list this one
        // was read from.
        QString path = files[i];
        auto* action = new QAction(MenuText(i, path, fontMetrics()), this);
        action->setStatusTip("Open this document");
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] { OpenLevelFile(path); });
        recentActions_.append(action);
    }
    fileMenu_->insertActions(recentSeparator_, recentActions_);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // When the editor is ending on a signal the recovery copy has been written, and neither a
    // question nor the clean-up below may run: RemoveRecovery would delete that very copy.
    if (ending_) {
        event->accept();
        return;
    }
    // Nothing is stored or stopped until the user has agreed. After a cancelled question the
    // window goes on with its clock and its recovery copy intact.
    if (SaveModified()) {
        SaveLayout();
        clock_.stop();
        recoveryTimer_.stop();
        RemoveRecovery();
        event->accept();
    } else {
        event->ignore();
    }
}

namespace {
const char* const geometryKey = "Window/geometry";
const char* const stateKey = "Window/state";
const char* const splitKey = "Window/split";
} // namespace

// The splitters are stored as a list in a fixed order: the rows, then the upper and the lower
// row's columns. RestoreLayout reads them by position, so the two must change together.
void CMainFrame::SaveLayout()
{
    settings_.setValue(geometryKey, saveGeometry());
    settings_.setValue(stateKey, saveState());
    QList<QVariant> split;
    for (QSplitter* splitter : {rows_, columns_[0], columns_[1]})
        split.append(splitter->saveState());
    settings_.setValue(splitKey, split);
}

bool CMainFrame::RestoreLayout()
{
    // Settings are hostile input: what Qt cannot read it refuses, leaving the defaults.
    QByteArray geometry = settings_.value(geometryKey).toByteArray();
    // The geometry decides the result: without it the method returns false, and the caller gives
    // the window a default size. The parts after it are optional, and a bad one leaves its default
    // in place.
    if (geometry.isEmpty() || geometry.size() > 4096 || !restoreGeometry(geometry))
        return false;
    QByteArray state = settings_.value(stateKey).toByteArray();
    if (!state.isEmpty() && state.size() < 65536)
        restoreState(state);
    QList<QVariant> split = settings_.value(splitKey).toList();
    QSplitter* splitters[] = {rows_, columns_[0], columns_[1]};
    // The cast is valid because CreatePanes makes all three splitters as ThreeFifthsSplitter.
    // RestoreSizes, not restoreState, has to be called, since it also stops the automatic sharing.
    if (split.size() == 3)
        for (int k = 0; k < 3; ++k)
            if (QByteArray bytes = split[k].toByteArray(); bytes.size() < 4096)
                static_cast<ThreeFifthsSplitter*>(splitters[k])->RestoreSizes(bytes);
    return true;
}

// --- Clipboard, playing, recovery ----------------------------------------------------------

void CMainFrame::CopySelection()
{
    // Empty text means there was nothing to copy; returning here leaves the clipboard's present
    // contents alone.
    std::string text = doc_.SelectionText();
    if (text.empty())
        return;
    // The same bytes are offered twice: under the editor's own format, which Paste prefers, and as
    // plain text for other programs. The clipboard takes ownership of the object.
    auto* data = new QMimeData;
    QByteArray bytes = QByteArray::fromStdString(text);
    data->setData(sceneMimeType, bytes);
    data->setText(QString::fromUtf8(bytes));
    QGuiApplication::clipboard()->setMimeData(data);
}

void CMainFrame::PasteClipboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    // Sizes are looked at before any copy of a clipboard that may hold megabytes.
    QByteArray bytes;
    // The editor's own format wins over plain text when both are there.
    if (data->hasFormat(sceneMimeType)) {
        bytes = data->data(sceneMimeType);
    } else {
        QString text = data->text();
        // A character takes at least one byte in UTF-8.
        if (std::size_t(text.size()) > maxPasteBytes) {
            SetStatusText(QString::fromStdString(PasteBytesRefusal(std::size_t(text.size()))));
            return;
        }
        bytes = text.toUtf8();
    }
    // The first check above only bounds the text from below, as characters may take several bytes.
    // This one measures the real bytes and covers both formats; an empty refusal means that the
    // size is accepted.
    if (std::string refusal = PasteBytesRefusal(std::size_t(bytes.size())); !refusal.empty()) {
        SetStatusText(QString::fromStdString(refusal));
        return;
    }
    Paste(bytes.toStdString());
}

// The name shown after Undo and Redo. One copyable object gives "Cut", three give "Cut Objects";
// objects that cannot be copied are not counted.
std::string CMainFrame::StepName(const std::string& verb) const
{
    const auto& selected = doc_.selectedObjects();
    auto copied = std::count_if(selected.begin(), selected.end(), [](LevelObject* o) { return o->IsCopyable(); });
    return copied > 1 ? verb + " Objects" : verb;
}

void CMainFrame::TurnSelectionBy(double degrees)
{
    // One press, one undo step: the turn does not merge with the next one.
    doc_.EndGesture();
    doc_.TurnSelection(degrees);
    doc_.EndGesture();
}

void CMainFrame::DuplicateSelection()
{
    // Pastes the selection's text directly, so the clipboard keeps what the user had put there.
    // The edit around it gives the step its own name.
    doc_.BeginEdit(StepName("Duplicate"));
    Paste(doc_.SelectionText());
    doc_.EndEdit();
}

void CMainFrame::Paste(const std::string& text)
{
    // The copy is moved by one grid step along both axes, so it does not lie exactly on its
    // source. A step of 0.5 puts the copy of an object at (3, 4) at (3.5, 4.5).
    float step = float(editSettings_.gridSize);
    std::string error;
    LevelObject* pasted = doc_.PasteText(text, step, step, error);
    if (!pasted) {
        SetStatusText(QString::fromStdString(ShownText(error)));
        return;
    }
    // The count is taken from the selection as it stands after the paste. A single object is
    // reported with its position instead.
    if (std::size_t count = doc_.selectedObjects().size(); count > 1) {
        SetStatusText(QString("Pasted %1 objects").arg(count));
        return;
    }
    SetStatusText(QString("Pasted %1 at (%2, %3)")
                      .arg(dynamic_cast<Wall*>(pasted) ? "wall" : "item")
                      .arg(double(pasted->x), 0, 'g', 6)
                      .arg(double(pasted->z), 0, 'g', 6));
}

bool CMainFrame::PlayLevel()
{
    QString error;
    // The document is handed over as it is, with no save and no question. The status bar names the
    // file that was written for the game.
    if (!player_.Play(doc_, error)) {
        Warn(error.toStdString());
        return false;
    }
    SetStatusText("Playing " + player_.lastLevelFile());
    return true;
}

void CMainFrame::GameEnded(int status, qint64 ms, const QString& errorTail)
{
    // An error status soon after the start suggests that the game never got going, so it gets a
    // message box with the end of its error output. A later failure is noted in the status bar
    // alone.
    if (status != 0 && ms < LevelPlayer::earlyEndMs) {
        SetStatusText(QString("The game ended at once (status %1)").arg(status));
        QString text = QString("The game ended at once with status %1.").arg(status);
        if (!errorTail.isEmpty())
            text += "\n\nThe end of its error output:\n" + errorTail;
        Warn(text.toStdString());
    } else if (player_.running() == 0) {
        // Reached for the last running game only. While another one still runs, the "Playing" text
        // stays.
        SetStatusText(status == 0 ? QString("The game ended") : QString("The game ended with status %1").arg(status));
    }
}

void CMainFrame::ScheduleRecovery()
{
    // No due time means that nothing is waiting to be written. Restarting the single-shot timer
    // replaces its earlier deadline, so at most one write is pending.
    std::optional<std::int64_t> due = recoverySchedule_.DueAt();
    if (!due) {
        recoveryTimer_.stop();
        return;
    }
    // The schedule speaks in points of time and the timer in delays: due at 12000 with 9000
    // elapsed waits 3000 ms. A time already past gives 0, which fires as soon as the event loop
    // runs.
    recoveryTimer_.start(int(std::max<std::int64_t>(0, *due - elapsed_.elapsed())));
}

void CMainFrame::WriteRecovery()
{
    // The schedule is reset first, even if nothing is written, so it does not stay due. After a
    // failure the next change to the level schedules a new attempt.
    recoverySchedule_.Written();
    if (!doc_.IsModified())
        return;
    std::string error;
    if (!recovery_.Write(doc_, error))
        SetStatusText(QString::fromStdString(ShownText("Recovery copy not written: " + error)));
}

// Removes the copy together with its schedule and timer; a timer left running could write the copy
// again after it was removed.
void CMainFrame::RemoveRecovery()
{
    recovery_.Remove();
    recoverySchedule_.Written();
    recoveryTimer_.stop();
}

// Has to end the editor without any dialog. ending_ is set first: it makes a second signal
// harmless, lets closeEvent pass, and stops OfferRecovery and CheckDisk when a dialog of theirs
// returns.
void CMainFrame::EndOnSignal()
{
    if (ending_)
        return;
    ending_ = true;
    if (doc_.IsModified())
        WriteRecovery();
    clock_.stop();
    recoveryTimer_.stop();
    // exit, not quit: quit asks every window to close, and a question now
    // would keep a session that is logging out waiting.
    QCoreApplication::exit(0);
}

namespace {

// The most copies one offer lists: a flooded folder is offered a screenful at a time.
constexpr std::size_t maxOfferedCopies = 50;

// One line of the offer: the level, when its copy was last changed, and where the copy is.
QString OfferLine(const Recovery::Entry& entry)
{
    // Paths come from recovery data, so they go through ShownText before they reach the dialog.
    QString level = entry.levelPath.empty() ? QString("An untitled level")
                                            : QDir::toNativeSeparators(QString::fromStdString(ShownText(entry.levelPath)));
    QString when = QDateTime::fromSecsSinceEpoch(entry.changedAt).toString("yyyy-MM-dd HH:mm:ss");
    return QString("%1, last changed %2 (%3)")
        .arg(level, when, QDir::toNativeSeparators(QString::fromStdString(ShownText(entry.recoveryPath))));
}

// Compares resolved paths, so links and ".." do not hide a match. If either path cannot be
// resolved the files count as different, and the copy is then not offered for this level.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec1, ec2;
    auto first = std::filesystem::weakly_canonical(a, ec1), second = std::filesystem::weakly_canonical(b, ec2);
    return !ec1 && !ec2 && first == second;
}

} // namespace

// Called in two ways: without a level at start-up, to offer all pending copies, and with the level
// just opened, to offer only copies of that one. Only the start-up call prints the warnings about
// entries.
void CMainFrame::OfferRecovery(const QString& forLevel)
{
    std::vector<std::string> warnings;
    std::vector<Recovery::Entry> pending = Recovery::Pending(warnings);
    if (forLevel.isEmpty()) {
        for (const std::string& warning : warnings)
            std::fprintf(stderr, "coilrun-editor: recovery: %s\n", ShownText(warning).c_str());
    } else {
        const std::string level = Encoded(forLevel);
        std::erase_if(pending, [&](const Recovery::Entry& entry) { return !SameFile(entry.levelPath, level); });
    }
    std::reverse(pending.begin(), pending.end()); // newest first
    // Goes round again after a discard or a copy that failed to open, with a shorter list. It ends
    // as soon as the level has unsaved changes, since restoring would replace them.
    while (!pending.empty() && !ending_ && !doc_.IsModified()) {
        const std::size_t listed = std::min(pending.size(), maxOfferedCopies);
        QStringList lines;
        for (std::size_t i = 0; i < listed; ++i)
            lines << OfferLine(pending[i]);
        // The dialog gets the listed lines and the number of copies beyond them: with 63 pending
        // it shows 50 and is told of 13 more.
        UserDialogs::RestoreChoice choice =
            UserDialogs::current().askRestore(this, lines, int(pending.size() - listed));
        if (ending_)
            return;
        if (choice.answer == UserDialogs::RestoreAnswer::Keep)
            return;
        if (choice.answer == UserDialogs::RestoreAnswer::Discard) {
            std::vector<int> gone = choice.copies;
            // Descending order without duplicates, so that erasing one entry does not shift those
            // still to be erased. For copies 0 and 2, entry 2 goes first and index 0 still means
            // the same copy.
            std::sort(gone.rbegin(), gone.rend());
            gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
            if (gone.empty())
                return;
            for (int index : gone) {
                // Indexes outside the listed part are skipped, so a copy the user was not shown is
                // not deleted.
                if (index < 0 || std::size_t(index) >= listed)
                    continue;
                Recovery::Discard(pending[std::size_t(index)]);
                pending.erase(pending.begin() + index);
            }
            continue;
        }
        if (choice.copy < 0 || std::size_t(choice.copy) >= listed)
            return;
        // Copied out of the list, because it is still needed after the document has been replaced.
        const Recovery::Entry entry = pending[std::size_t(choice.copy)];
        std::string error;
        if (!doc_.OpenLevel(entry.recoveryPath, error)) {
            Warn(error);
            pending.erase(pending.begin() + choice.copy);
            continue;
        }
        // The level was read from the recovery file, but it belongs to the path recorded with the
        // copy, so the document is told where it came from.
        doc_.RestoredFrom(entry.levelPath);
        // This editor's own copy takes over before the old one goes.
        WriteRecovery();
        // The old copy is deleted only once this editor has a recovery file of its own. If that
        // could not be written, the old one remains and can be offered again.
        if (!recovery_.file().empty())
            Recovery::Discard(entry);
        return;
    }
}

void CMainFrame::WatchLevelFile()
{
    // Starts from an empty watch each time, so files of earlier levels do not keep triggering
    // checks. An untitled level has nothing to watch.
    QStringList watched = watcher_.files() + watcher_.directories();
    if (!watched.isEmpty())
        watcher_.removePaths(watched);
    if (doc_.path().empty())
        return;
    QString path = QFile::decodeName(doc_.path().c_str());
    if (QFileInfo::exists(path))
        watcher_.addPath(path);
    // The directory is watched as well: a file that is deleted or replaced by a rename drops out
    // of the file watch, and its return would go unnoticed without this.
    watcher_.addPath(QFileInfo(path).absolutePath());
}

void CMainFrame::CheckDisk()
{
    // The questions below run an event loop in which the delay timer can fire again; the flag
    // keeps a second question from opening on top of the first.
    if (askingAboutDisk_ || ending_)
        return;
    // A file replaced by rename (how editors and this one save) leaves the watch.
    QString path = QFile::decodeName(doc_.path().c_str());
    if (!doc_.path().empty() && !watcher_.files().contains(path) && QFileInfo::exists(path))
        watcher_.addPath(path);
    CLevelMapDoc::DiskChange change = doc_.NewChangeOnDisk();
    if (change == CLevelMapDoc::DiskChange::None)
        return;
    // Set for the length of the dialogs and cleared on the last line. The branches between have no
    // return, so the flag cannot stay set; a return added there would have to clear it.
    askingAboutDisk_ = true;
    QString title = QFile::decodeName(doc_.title().c_str());
    if (change == CLevelMapDoc::DiskChange::Deleted) {
        // Keeps the level from being closed without a word now that it exists nowhere else.
        doc_.SetModifiedFlag(true);
        Warn(QString("%1 was deleted on disk. The level stays open here; Save writes it again.")
                 .arg(title)
                 .toStdString());
    } else if (!doc_.IsModified()) {
        // An unmodified level loses nothing by a reload, so this question is short. The branch
        // below asks in stronger words, because there a yes gives up the user's changes.
        if (UserDialogs::current().question(
                this, QString("%1 was changed on disk since it was opened. Reload it?").arg(title))) {
            std::string error;
            if (!doc_.OpenLevel(doc_.path(), error))
                Warn(error);
        }
    } else if (UserDialogs::current().question(
                   this, QString("%1 was changed on disk since it was opened, and the level has changes "
                                 "not saved.\nReload it, losing the changes made here? (No keeps them; Save "
                                 "will ask before overwriting the file.)")
                             .arg(title))) {
        std::string error;
        if (!doc_.OpenLevel(doc_.path(), error))
            Warn(error);
    }
    askingAboutDisk_ = false;
}
