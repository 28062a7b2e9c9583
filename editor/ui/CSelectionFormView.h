#pragma once

#include "CLevelMapDoc.h"

#include <QWidget>

class DocumentSignals;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The selection properties form: the selection's type name, the texture of a
// selected floor or wall, a wall's size and rotation, the start marker's
// heading, and a special item's type, respawn time, TTL and amount. Controls
// are enabled by the selection's C++ type. It refills itself on the document's
// notifications; "Apply" (or Return in a field) stores the fields the user
// changed that pass their checks, and choosing an item type in the combo box
// stores it at once. Every change goes through a document operation.
class CSelectionFormView : public QWidget {
    Q_OBJECT
public:
    CSelectionFormView(CLevelMapDoc& doc, DocumentSignals& docSignals, QWidget* parent = nullptr);

    // Shows the selection; changes no data.
    void UpdateControls();
    // Checks and stores the fields the user changed; refused ones get their
    // message, the last of them the focus. The others are still stored.
    void Apply();

private:
    void ChooseTexture();
    void OpenTextureProperties();
    void ItemTypeChosen(int index);
    // The selected floor or wall as a surface, or null.
    TexturedSurface* SelectedSurface() const;

    CLevelMapDoc& doc_;
    DocumentSignals& signals_;
    bool applying_ = false;

    QLabel* typeName_;
    QLineEdit* texture_;
    QPushButton* textureButton_;
    QPushButton* propertiesButton_;
    QLineEdit* width_;
    QLineEdit* height_;
    QLineEdit* rotation_;
    QComboBox* itemType_;
    QLineEdit* respawnTime_;
    QLineEdit* ttl_;
    QLineEdit* amount_;
    QPushButton* apply_;
};
