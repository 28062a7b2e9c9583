#pragma once

#include "CLevelMapDoc.h"

#include <QObject>

// Turns the document's notifications into Qt signals, so that widgets connect
// to them and are disconnected automatically when they are destroyed.
class DocumentSignals : public QObject, public DocumentListener {
    Q_OBJECT
public:
    explicit DocumentSignals(CLevelMapDoc& doc, QObject* parent = nullptr);
    ~DocumentSignals() override;

    void DocumentChanged(DocChange change, CSGNode* node) override { emit changed(change, node); }
    void NodeAboutToBeDestroyed(CSGNode* node) override { emit nodeAboutToBeDestroyed(node); }
    void LevelAboutToBeReplaced() override { emit levelAboutToBeReplaced(); }

signals:
    void changed(DocChange change, CSGNode* node);
    void nodeAboutToBeDestroyed(CSGNode* node);
    void levelAboutToBeReplaced();

private:
    CLevelMapDoc& doc_;
};
