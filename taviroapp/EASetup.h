#pragma once
// The evolutionary-algorithm dialog: edits the settings in place on OK.
#include "taviroapp/FormSupport.h"

#include "engine/EA.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace taviro {

class TEASetupForm : public TSetupDialog {
    Q_OBJECT
public:
    explicit TEASetupForm(QWidget* owner = nullptr);

    void SetEAParameters(TEAParameters& parameters);
    void LoadControls();
    // Reads and checks every field, then writes them all; a size below 1 or
    // above its bound, or a value outside its range (TypedValues.h), is
    // refused. A box whose text was not changed keeps its stored value.
    void OKButtonClick();

    TEAParameters* EAParameters = nullptr;

    QLineEdit* PopSizeBox = nullptr;
    QCheckBox* ElitismCheckBox = nullptr;
    QLineEdit* TournamentSizeBox = nullptr;
    QLineEdit* PTourBox = nullptr;
    QLineEdit* PMutBox = nullptr;
    QLineEdit* PCreepBox = nullptr;
    QGroupBox* CreepMethodRadioGroup = nullptr;
    QRadioButton* GeometricItem = nullptr;
    QLineEdit* CreepRateBox = nullptr;
};

}  // namespace taviro
