#pragma once
// The objective-function window: chooses Psi or a typed polynomial, sets the
// range all variables share, and shows the function as a 3D surface over two
// chosen variables with the others held at constants from a grid.
#include <QDialog>

#include <memory>

#include "optimizer/MathematicalFunctions.h"
#include "plendorapp/Controls.h"
#include "plendorapp/SurfacePlot.h"
#include "scene3d/GLHeightField.h"
#include "scene3d/GLScene.h"
#include "scene3d/GLSceneViewer.h"
#include "scene3d/GLSpaceText.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace plendor {

class TObjectiveFunctionSetupForm : public QDialog {
public:
    explicit TObjectiveFunctionSetupForm(QWidget* parent = nullptr);
    ~TObjectiveFunctionSetupForm() override;

    // Takes the current function over and shows it (its kind, text or
    // parameters, range) with its first plot; without one, builds the default
    // Psi function. Closing the window without Set function keeps it.
    void InitializeForm(std::unique_ptr<TMathematicalFunction> current = nullptr);
    // Hands the current function over. A refused Set function keeps the one
    // before, so after InitializeForm there always is one.
    std::unique_ptr<TMathematicalFunction> GetObjectiveFunction() { return std::move(ObjectiveFunction); }

    void ApplyButtonClick();
    void VisualizeButtonClick();
    void FunctionSelectionComboBoxChange();
    void Variable1ComboBoxChange();
    void ShowAxesCheckBoxClick();
    void GLSceneViewer1MouseDown(scene3d::TMouseButton button, scene3d::TShiftState shift, int x, int y);
    void GLSceneViewer1MouseMove(scene3d::TShiftState shift, int x, int y);
    void Close1Click();
    void CloseButtonClick();

    void ShowFunctionInfo();
    void FillVariableCombos();
    // Lists the variables other than A and B; each keeps the constant typed for
    // it while it stays a constant, the others start at 0.0.
    void FillConstantsGrid();
    // Element i := the constant of every variable i other than A and B.
    void ReadConstants(TVector& v) const;
    // The function at A = a, B = b and the constants read at the last update.
    float EvaluateAt(float a, float b);
    void ComputePlotRange();
    void PlaceAxes();
    void ApplyShowAxes();
    void HeightFieldGetHeight(float x, float y, float& z, scene3d::TColorVector& color);

    // The largest Psi order: a polynomial's highest variable index as well.
    static constexpr int MaxOrder = 1000;

    std::unique_ptr<TMathematicalFunction> ObjectiveFunction;
    double MinRange = 0.0;
    double MaxRange = 0.0;
    double Alpha = 0.0;
    double Beta = 0.0;
    int Order = 0;
    int LastMouseX = 0;
    int LastMouseY = 0;
    bool AxesFromOrigin = false;
    TPlotRanges Plot;

    QMenuBar* MenuBar;
    QComboBox* FunctionSelectionComboBox;
    QLabel* PolynomialLabel;
    QLineEdit* PolynomialBox;
    QPushButton* ApplyButton;
    QPushButton* CloseButton;
    QGroupBox* PsiParametersGroupBox;
    QLineEdit* OrderBox;
    QLineEdit* AlphaBox;
    QLineEdit* BetaBox;
    QLineEdit* MinRangeBox;
    QLineEdit* MaxRangeBox;
    // Read-only and scrolling, so the whole function can be read however long.
    QPlainTextEdit* CurrentFunctionLabel;
    scene3d::TGLSceneViewer* GLSceneViewer1;
    QComboBox* Variable1ComboBox;
    QComboBox* Variable2ComboBox;
    QGroupBox* OtherVariablesGroupBox;
    QTableWidget* VarStringGrid;
    QCheckBox* ShowAxesCheckBox;
    QPushButton* VisualizeButton;
    QGroupBox* InfoGroupBox;
    QPlainTextEdit* InfoMemo;

    std::unique_ptr<scene3d::TGLScene> GLScene1;
    scene3d::TGLLightSource* GLLightSource1;
    scene3d::TGLLightSource* GLLightSource2;
    scene3d::TGLHeightField* HeightField1;
    scene3d::TGLDummyCube* FocalDummyCube;
    scene3d::TGLCamera* GLCamera1;
    scene3d::TGLArrowLine* XArrow;
    scene3d::TGLArrowLine* YArrow;
    scene3d::TGLArrowLine* ZArrow;
    scene3d::TGLSpaceText* XLabel;
    scene3d::TGLSpaceText* YLabel;
    scene3d::TGLSpaceText* ZLabel;

private:
    void BuildScene();
    // The function the boxes describe, range set; none when a box holds a value
    // refused with a message. A box that holds no number raises EConvertError.
    std::unique_ptr<TMathematicalFunction> ReadFunction();
    // Makes the function the current one: its caption, lists, grid and plot.
    void SetFunction(std::unique_ptr<TMathematicalFunction> function);
    // Fills the boxes from a function, so that reading them back gives it again.
    void ShowInBoxes(const TMathematicalFunction& function);
    std::string Caption(const TMathematicalFunction& function) const;
    // The plot reads the constants once per update: they cannot change during it.
    TVector Point_;
};

}  // namespace plendor
