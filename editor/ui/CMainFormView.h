#pragma once

#include "CLevelMapDoc.h"

#include <QWidget>

class DocumentSignals;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The level settings form: floor size and texture, the sky cube map and the
// game settings of the open level. It refills itself from the document on
// every notification that concerns what it shows, keeping text typed and not
// yet confirmed. A field's value is stored when the user confirms it there
// (Enter, or leaving the field; Escape puts the shown value back); "Apply"
// stores every changed field that passes its check. Every change goes
// through a document operation.
class CMainFormView : public QWidget {
    Q_OBJECT
public:
    CMainFormView(CLevelMapDoc& doc, DocumentSignals& docSignals, QWidget* parent = nullptr);

    // Shows the document's values; changes no data. With keepTyped, a field
    // whose text the user changed keeps it.
    void UpdateControls(bool keepTyped = false);
    // Checks and stores the fields the user changed (only that one when
    // given); refused ones get their message, the last of them the focus. The
    // others are still stored.
    void Apply(QLineEdit* only = nullptr);

private:
    void ChooseFloorTexture();
    void OpenFloorTextureProperties();
    void CubeMapClicked(bool checked);
    void ChooseCubeMapImages();

    CLevelMapDoc& doc_;
    DocumentSignals& signals_;
    bool applying_ = false;

    QLineEdit* floorTexture_;
    QLineEdit* width_;
    QLineEdit* height_;
    QCheckBox* useCubeMap_;
    QLineEdit* cubeMapBase_;
    QPushButton* cubeMapButton_;
    QLineEdit* normalItems_;
    QLineEdit* turningAngle_;
    QLineEdit* initialLength_;
    QLineEdit* initialVelocity_;
    QLineEdit* goalItems_;
    QLineEdit* goalScore_;
};
