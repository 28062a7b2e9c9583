#pragma once

#include "CLevelMapDoc.h"

#include <QWidget>

class DocumentSignals;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The level settings form: floor size and texture, the sky cube map and the
// game settings of the open level. It refills itself from the document on
// every notification that concerns what it shows, and stores, on "Apply" (or
// Return in a field), the fields the user changed that pass their checks.
// Every change goes through a document operation.
class CMainFormView : public QWidget {
    Q_OBJECT
public:
    CMainFormView(CLevelMapDoc& doc, DocumentSignals& docSignals, QWidget* parent = nullptr);

    // Shows the document's values; changes no data.
    void UpdateControls();
    // Checks and stores the fields the user changed; refused ones get their
    // message, the last of them the focus. The others are still stored.
    void Apply();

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
};
