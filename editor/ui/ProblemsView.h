#pragma once

#include "LevelCheck.h"

#include <QDockWidget>
#include <QTimer>

#include <unordered_set>
#include <vector>

class DocumentSignals;
class CLevelMapDoc;
class CSGNode;
class QTreeWidget;
class QTreeWidgetItem;

// The problems list: what the level check finds in the open level, one row
// per problem (errors and warnings, as `coilrun-level check` reports them),
// refreshed a moment after each edit while the panel is shown. A double-click
// on a row about a wall, an item or the floor selects that object.
class ProblemsView : public QDockWidget {
    Q_OBJECT
public:
    ProblemsView(CLevelMapDoc& doc, DocumentSignals& notifications, QWidget* parent = nullptr);

    // Checks the level now and shows the result.
    void Refresh();
    // The last result shown.
    const LevelCheckReport& report() const { return report_; }
    // The list itself, for tests.
    QTreeWidget* list() const { return list_; }
    // Selects the object of the row, when it is a level object still in the level.
    void SelectRowObject(int row);

signals:
    // The world point the plan view should be centred on (a double-clicked row's object).
    void centreOn(double x, double z);

private:
    void ScheduleRefresh();
    void Forget(const CSGNode* node);

    CLevelMapDoc& doc_;
    QTreeWidget* list_;
    QTimer delay_;
    LevelCheckReport report_;
    // The node of each row (null for the level as a whole, or once destroyed).
    std::vector<const CSGNode*> nodes_;
    // Nodes of rows destroyed since the list was filled; a set, since a step
    // may take out tens of thousands of nodes one notification each.
    std::unordered_set<const CSGNode*> gone_;
    // An edit came while the panel was hidden: check again once it shows.
    bool stale_ = true;
};
