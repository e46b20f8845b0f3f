#pragma once
// The main window: owns the genetic-algorithm settings and the current
// objective function, and opens the other windows from its menu.
#include <QMainWindow>

#include <memory>

#include "optimizer/EA.h"
#include "optimizer/MathematicalFunctions.h"

class QAction;
class QLabel;
class QMenu;

namespace plendor {

class TMainForm : public QMainWindow {
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    void Exit1Click();
    void EAparameters1Click();
    void Objectivefunction1Click();
    void RunEA1Click();
    void BatchRuns1Click();
    void About1Click();
    void FormResize();

    std::unique_ptr<TEAParameters> EAParameters;
    std::unique_ptr<TMathematicalFunction> ObjectiveFunction;

    QLabel* Label1;
    QMenu* File1;
    QMenu* Setup1;
    QMenu* Simulation1;
    QMenu* Help1;
    QAction* Exit1;
    QAction* EAparameters1;
    QAction* Objectivefunction1;
    QAction* RunEA1;
    QAction* BatchRuns1;
    QAction* About1;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace plendor
