/*
 * Turns the result of doc_.Check() into rows of a list and leads from a row back to its object.
 * Document notifications mark the report stale and start a delay timer, whose timeout runs
 * Refresh; showing the panel with a stale report runs it at once. Refresh fills the list and
 * nodes_ in step, so a row's index is also the index of its node. Between refreshes those pointers
 * may outlive their nodes, so destroyed nodes are gathered in gone_, and SelectRowObject consults
 * it before it looks for the node in the tree.
 */
#include "ProblemsView.h"

#include "DocumentSignals.h"
#include "CLevelMapDoc.h"
#include "LevelFloor.h"
#include "LevelObject.h"
#include "SceneWalk.h"
#include "ShownText.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Long enough that a drag or a run of spin clicks is checked once, at its end.
constexpr int refreshDelayMs = 300;

QString Count(int n, const char* noun)
{
    // Count(1, "error") gives "1 error", Count(0, "error") gives "0 errors".
    return QString("%1 %2%3").arg(n).arg(noun).arg(n == 1 ? "" : "s");
}

// Where the problem is: the position of its object, else its line in the file.
QString Where(const LevelProblem& problem)
{
    // A null node casts to null and falls through to the line number. A node that isn't null must
    // still be alive here, so this is called while the report is fresh.
    auto* object = dynamic_cast<const LevelObject*>(problem.node);
    if (object && !dynamic_cast<const LevelFloor*>(object))
        return QString("(%1, %2)").arg(double(object->x), 0, 'g', 6).arg(double(object->z), 0, 'g', 6);
    if (problem.line > 0)
        return QString("line %1").arg(problem.line);
    return QString();
}

} // namespace

ProblemsView::ProblemsView(CLevelMapDoc& doc, DocumentSignals& notifications, QWidget* parent)
    : QDockWidget("Problems", parent), doc_(doc), list_(new QTreeWidget(this))
{
    setObjectName("problems");
    list_->setColumnCount(3);
    list_->setHeaderLabels({"Severity", "Where", "Problem"});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list_->header()->setStretchLastSection(true);
    setWidget(list_);

    delay_.setSingleShot(true);
    delay_.setInterval(refreshDelayMs);
    connect(&delay_, &QTimer::timeout, this, &ProblemsView::Refresh);
    connect(&notifications, &DocumentSignals::changed, this, [this](DocChange change, CSGNode*) {
        // Neither changes what Save writes.
        if (change != DocChange::Selection && change != DocChange::Title)
            ScheduleRefresh();
    });
    connect(&notifications, &DocumentSignals::nodeAboutToBeDestroyed, this, [this](CSGNode* node) { Forget(node); });
    // The entries become null but stay in place, so the old rows keep their indices and a
    // double-click on one does nothing until the next refresh.
    connect(&notifications, &DocumentSignals::levelAboutToBeReplaced, this, [this] {
        std::fill(nodes_.begin(), nodes_.end(), nullptr);
    });
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible && stale_)
            Refresh();
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { SelectRowObject(list_->indexOfTopLevelItem(item)); });
}

void ProblemsView::ScheduleRefresh()
{
    // Set even when hidden, since no timer runs then and visibilityChanged relies on it. Starting
    // a running timer restarts it: edits at 0 and 200 ms give one check at 500 ms.
    stale_ = true;
    if (!isHidden())
        delay_.start();
}

void ProblemsView::Forget(const CSGNode* node)
{
    // Compared by address only. If a new node reuses the address before the next refresh, the old
    // row selects nothing rather than a stranger.
    gone_.insert(node);
}

void ProblemsView::Refresh()
{
    // A direct call also covers a pending delayed one, which would only repeat the check.
    delay_.stop();
    stale_ = false;
    report_ = doc_.Check();
    list_->clear();
    nodes_.clear();
    gone_.clear();
    QStyle* style = QApplication::style();
    QIcon errorIcon = style->standardIcon(QStyle::SP_MessageBoxCritical);
    QIcon warningIcon = style->standardIcon(QStyle::SP_MessageBoxWarning);
    // Errors first; within a severity, in the order the check found them.
    std::stable_sort(report_.problems.begin(), report_.problems.end(),
                     [](const LevelProblem& a, const LevelProblem& b) { return a.error && !b.error; });
    list_->setUpdatesEnabled(false);
    for (const LevelProblem& problem : report_.problems) {
        // A message quotes the level's own texts, which may be megabytes long.
        auto* row = new QTreeWidgetItem(list_, {problem.error ? "Error" : "Warning", Where(problem),
                                                QString::fromStdString(ShownText(problem.message))});
        row->setIcon(0, problem.error ? errorIcon : warningIcon);
        row->setToolTip(2, QString::fromStdString(ShownText(problem.message, toolTipTextLength)));
        nodes_.push_back(problem.node);
    }
    list_->setUpdatesEnabled(true);
    if (report_.problems.empty()) {
        auto* row = new QTreeWidgetItem(list_, {QString(), QString(), "No problems found."});
        row->setFlags(Qt::NoItemFlags);
        // Keeps nodes_ as long as the list, here with a row that has no object.
        nodes_.push_back(nullptr);
    }
    setWindowTitle(report_.problems.empty() ? QString("Problems")
                                            : QString("Problems (%1, %2)")
                                                  .arg(Count(report_.errors, "error"))
                                                  .arg(Count(report_.warnings, "warning")));
}

void ProblemsView::SelectRowObject(int row)
{
    if (row < 0 || std::size_t(row) >= nodes_.size() || !nodes_[std::size_t(row)] || !doc_.loader() ||
        gone_.count(nodes_[std::size_t(row)]))
        return;
    const CSGNode* wanted = nodes_[std::size_t(row)];
    // Only a node still in the level is selected: the list may be a moment
    // behind the document.
    LevelObject* found = nullptr;
    // The wanted pointer is compared, never dereferenced, so a node that has left the tree simply
    // isn't found.
    walkScene(doc_.loader()->root, [&](CSGNode& node) {
        if (&node != wanted)
            return WalkNext::Continue;
        found = dynamic_cast<LevelObject*>(&node);
        return WalkNext::Stop;
    });
    if (found) {
        doc_.Select(found);
        if (!dynamic_cast<LevelFloor*>(found))
            emit centreOn(found->x, found->z);
    }
}
