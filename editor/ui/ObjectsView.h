#pragma once

#include <QDockWidget>
#include <QTimer>

class CLevelMapDoc;
class DocumentSignals;
class QLineEdit;
class QTreeWidget;

// The Objects panel: every wall and item of the level and the start marker,
// one row each with its kind, position and texture, sortable by any column,
// narrowed by the filter box above it (see ObjectFilter). Selecting rows selects
// those objects, and the document's selection shows as the selected rows; a
// double-click asks for the plan view to be centred on the object. Refilled a
// moment after each edit while the panel is shown; a node about to go, or a
// level about to be replaced, empties it at once, so no row outlives its node.
class ObjectsView : public QDockWidget {
    Q_OBJECT
public:
    ObjectsView(CLevelMapDoc& doc, DocumentSignals& notifications, QWidget* parent = nullptr);

    // Fills the list from the level now.
    void Refresh();
    // The list itself, for tests.
    QTreeWidget* list() const { return list_; }
    QLineEdit* filter() const { return filter_; }

signals:
    // The world point the plan view should be centred on.
    void centreOn(double x, double z);

private:
    void ScheduleRefresh();
    // Shows the document's selection as the selected rows.
    void ShowSelection();
    // Selects in the document the objects of the selected rows.
    void SelectRows();

    CLevelMapDoc& doc_;
    QTreeWidget* list_;
    QLineEdit* filter_;
    QTimer delay_;
    bool stale_ = true;
    // Set while the rows' selection is changed from the document's.
    bool showing_ = false;
};
