#pragma once
// The genetic-algorithm settings window: edits the program's one TEAParameters
// in place, on Apply (every box checked first) and on Reset.
#include <QDialog>

#include "optimizer/EA.h"
#include "plendorapp/Controls.h"

class QCheckBox;
class QGroupBox;
class QMenuBar;
class QPushButton;

namespace plendor {

class TEASetupForm : public QDialog {
public:
    explicit TEASetupForm(QWidget* parent = nullptr);

    // Stores the settings (not owned) and shows them.
    void SetEAParameters(TEAParameters* parameters);
    void LoadControls();

    void ApplyButtonClick();
    void ResetButtonClick();
    void CloseButtonClick();
    void Close1Click();
    void SelectionSchemeRadioGroupClick();
    void EncodingRadioGroupClick();
    void PFullRangeBoxChange();

    // Settings a run could not hold in memory are refused.
    static constexpr int MaxPopulationSize = 100000;
    static constexpr int MaxGenesPerVariable = 1000;
    // Each selection draws and keeps this many candidates.
    static constexpr int MaxTournamentSize = 100000;

    TEAParameters* EAParameters = nullptr;

    QMenuBar* MenuBar;
    QLineEdit* PopSizeBox;
    TRadioGroup* EncodingRadioGroup;
    QLineEdit* GenesPerVariableBox;
    TRadioGroup* SelectionSchemeRadioGroup;
    QGroupBox* TournamentSelectionGroupBox;
    QLineEdit* TournamentSizeBox;
    QLineEdit* PTourBox;
    TRadioGroup* RouletteWheelSelectionRadioGroup;
    QCheckBox* ElitismCheckBox;
    TRadioGroup* ReplacementSchemeRadioGroup;
    QGroupBox* SubpopulationsGroupBox;
    QLineEdit* NSubPopBox;
    QLineEdit* PTunnelBox;
    QLineEdit* PCrossBox;
    TRadioGroup* CrossoverSchemeRadioGroup;
    QLineEdit* PMutBox;
    QLineEdit* PFullRangeBox;
    QLineEdit* PCreepBox;
    TRadioGroup* CreepMethodRadioGroup;
    QLineEdit* CreepRateBox;
    QPushButton* ApplyButton;
    QPushButton* CloseButton;
    QPushButton* ResetButton;
};

}  // namespace plendor
