/*
 * Keeps a sortable table of level objects in step with the document, in both directions. Document
 * signals either start a single-shot timer that ends in Refresh, which rebuilds the rows from a
 * walk of the scene, or go straight to ShowSelection, which marks rows from the nodes' selected
 * flags. Rows the user selects go back through SelectRows to the document. Two flags hold this
 * together: stale_ says that the rows may no longer match the level, and showing_ keeps changes
 * the panel makes itself from being sent on as the user's.
 */
#include "ObjectsView.h"

#include "CLevelMapDoc.h"
#include "DocumentSignals.h"
#include "Item.h"
#include "LevelGroupNode.h"
#include "ObjectFilter.h"
#include "SceneWalk.h"
#include "ShownText.h"
#include "SnakeStartMarker.h"
#include "Wall.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Each edit restarts the timer, so a burst of edits costs one refill, 200 ms after the last of
// them.
constexpr int refreshDelayMs = 200;
enum Column { KindColumn, XColumn, ZColumn, TextureColumn };

// The node's address is kept as an integer in the Kind cell's user data. A row without that data
// gives null, and the pointer holds only as long as the node lives.
LevelObject* NodeOf(const QTreeWidgetItem* row)
{
    return reinterpret_cast<LevelObject*>(row->data(KindColumn, Qt::UserRole).value<quintptr>());
}

} // namespace

ObjectsView::ObjectsView(CLevelMapDoc& doc, DocumentSignals& notifications, QWidget* parent)
    : QDockWidget("Objects", parent), doc_(doc), list_(new QTreeWidget(this)), filter_(new QLineEdit(this))
{
    setObjectName("objects");
    list_->setColumnCount(4);
    list_->setHeaderLabels({"Kind", "X", "Z", "Texture"});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSortingEnabled(true);
    list_->sortByColumn(KindColumn, Qt::AscendingOrder);
    list_->header()->setStretchLastSection(true);
    filter_->setObjectName("objectsFilter");
    filter_->setPlaceholderText("Filter: kind or texture words, x<3, z>=-2 ...");
    filter_->setClearButtonEnabled(true);
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(filter_);
    layout->addWidget(list_);
    setWidget(box);
    connect(filter_, &QLineEdit::textChanged, this, &ObjectsView::Refresh);

    delay_.setSingleShot(true);
    delay_.setInterval(refreshDelayMs);
    connect(&delay_, &QTimer::timeout, this, &ObjectsView::Refresh);
    // No column shows the title, the animation or the level settings, so those changes cost no
    // refill.
    connect(&notifications, &DocumentSignals::changed, this, [this](DocChange change, CSGNode*) {
        if (change == DocChange::Selection)
            ShowSelection();
        else if (change != DocChange::Title && change != DocChange::Animation && change != DocChange::LevelSettings)
            ScheduleRefresh();
    });
    // A row must never name a node that is gone.
    auto forget = [this] {
        // Clearing drops any selected rows, which signals a selection change; without the flag
        // SelectRows would empty the document's selection.
        showing_ = true;
        list_->clear();
        showing_ = false;
        ScheduleRefresh();
    };
    connect(&notifications, &DocumentSignals::nodeAboutToBeDestroyed, this, forget);
    connect(&notifications, &DocumentSignals::levelAboutToBeReplaced, this, forget);
    // While the panel is hidden ScheduleRefresh starts no timer, so the refill it left owing is
    // done here.
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible && stale_)
            Refresh();
    });
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &ObjectsView::SelectRows);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) {
        if (LevelObject* node = NodeOf(row))
            emit centreOn(node->x, node->z);
    });
}

void ObjectsView::ScheduleRefresh()
{
    stale_ = true;
    if (!isHidden())
        delay_.start();
}

void ObjectsView::Refresh()
{
    // A direct call, as when the filter text changes, also covers the edits the timer was waiting
    // for.
    delay_.stop();
    stale_ = false;
    showing_ = true;
    // With sorting off, the rows go in as they come and are sorted once at the end.
    list_->setSortingEnabled(false);
    list_->setUpdatesEnabled(false);
    list_->clear();
    if (LevelLoader* loader = doc_.loader()) {
        QList<QTreeWidgetItem*> rows;
        const ObjectFilter filter(filter_->text().toStdString());
        walkScene(*loader->levelGroup, [&](CSGNode& node) {
            auto* wall = dynamic_cast<Wall*>(&node);
            auto* item = dynamic_cast<Item*>(&node);
            auto* marker = dynamic_cast<SnakeStartMarker*>(&node);
            if (!wall && !item && !marker)
                return WalkNext::Continue;
            LevelObject* object = wall ? static_cast<LevelObject*>(wall) : item ? static_cast<LevelObject*>(item) : marker;
            // The conditional makes a string value whichever side is taken, and the reference
            // keeps it alive to the end of the lambda.
            const std::string& texture = wall ? doc_.textures().FileName(wall->GetTextureID()) : std::string();
            if (!filter.Matches(object->TypeName(), texture, object->x, object->z))
                return WalkNext::Continue;
            auto* row = new QTreeWidgetItem;
            row->setText(KindColumn, object->TypeName());
            row->setData(KindColumn, Qt::UserRole, QVariant::fromValue(quintptr(object)));
            // Numbers as numbers, so that the columns sort by value.
            row->setData(XColumn, Qt::DisplayRole, double(object->x));
            row->setData(ZColumn, Qt::DisplayRole, double(object->z));
            if (wall)
                row->setText(TextureColumn, QString::fromStdString(ShownText(texture)));
            rows.append(row);
            return WalkNext::Continue;
        });
        list_->addTopLevelItems(rows);
    }
    // Switching sorting on sorts at once. It has to come before ShowSelection, which builds its
    // ranges from the final row numbers.
    list_->setSortingEnabled(true);
    list_->setUpdatesEnabled(true);
    showing_ = false;
    ShowSelection();
}

void ObjectsView::ShowSelection()
{
    if (stale_ && !isHidden())
        return; // the refill shows it
    showing_ = true;
    QItemSelection selection;
    QAbstractItemModel* model = list_->model();
    // Runs of rows as one range each: the selection model's cost grows with
    // the number of ranges, and a range per row froze Select All.
    const int rows = list_->topLevelItemCount();
    const int lastColumn = model->columnCount() - 1;
    // Each range runs from i to end - 1: with rows 1, 2, 3 and 5 selected, the ranges are 1 to 3
    // and 5 to 5.
    for (int i = 0; i < rows;) {
        LevelObject* node = NodeOf(list_->topLevelItem(i));
        if (!node || !node->selected) {
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < rows && (node = NodeOf(list_->topLevelItem(end))) && node->selected)
            ++end;
        selection.append(QItemSelectionRange(model->index(i, 0), model->index(end - 1, lastColumn)));
        i = end;
    }
    // Replaces the old row selection in one step; with no ranges it just clears it.
    list_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    showing_ = false;
}

void ObjectsView::SelectRows()
{
    // Refresh and ShowSelection set off the same signal as a user's click, and passing it on would
    // overwrite the selection being shown.
    if (showing_)
        return;
    std::vector<LevelObject*> nodes;
    for (QTreeWidgetItem* row : list_->selectedItems())
        if (LevelObject* node = NodeOf(row))
            nodes.push_back(node);
    doc_.SelectObjects(nodes);
}
