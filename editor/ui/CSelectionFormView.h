#pragma once

#include "CLevelMapDoc.h"

#include <QWidget>

#include <vector>

class DocumentSignals;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The selection properties form: the selection's type name, the texture of a
// selected floor or wall, a wall's size and rotation, the start marker's
// heading, the position (X, Z) of a wall, an item or the marker, and a special
// item's type, respawn time, TTL and amount. Controls are enabled by the
// selection's C++ types: with several objects selected, a field is enabled
// when it applies to every one of them, shows their value when they share it
// and is blank when they differ, and what is stored goes to all of them as one
// undo step. It refills itself on the document's
// notifications; a field's value is stored when the user confirms it there
// (Enter, or leaving the field; Escape puts the shown value back), "Apply"
// stores the fields changed and still unconfirmed, and choosing an item type
// in the combo box stores it at once. Every change goes through a document
// operation.
class CSelectionFormView : public QWidget {
    Q_OBJECT
public:
    CSelectionFormView(CLevelMapDoc& doc, DocumentSignals& docSignals, QWidget* parent = nullptr);

    // Shows the selection; changes no data. With keepTyped, a field whose
    // text the user changed keeps it.
    void UpdateControls(bool keepTyped = false);
    // Checks and stores the fields the user changed (only that one when
    // given); refused ones get their message, the last of them the focus. The
    // others are still stored.
    void Apply(QLineEdit* only = nullptr);

private:
    void ChooseTexture();
    void OpenTextureProperties();
    void ItemTypeChosen(int index);
    // The selected floor or walls as surfaces; empty when anything else is selected.
    std::vector<TexturedSurface*> SelectedSurfaces() const;
    // Runs fn as one undo step when several objects are selected.
    template <typename Fn>
    void AsOneStep(const char* text, Fn&& fn);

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
    QLineEdit* x_;
    QLineEdit* z_;
    QComboBox* itemType_;
    QLineEdit* respawnTime_;
    QLineEdit* ttl_;
    QLineEdit* amount_;
    QPushButton* apply_;
};
