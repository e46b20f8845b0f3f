/*
 * Runs a dialog in which the user picks the objective function and its variable range, then plots
 * a slice of it through two chosen variables as a 3D height field. InitializeForm takes over the
 * current function, fills the boxes from it and passes it to SetFunction. "Set function" builds a
 * new function through ReadFunction, which checks every input before anything changes, and then
 * also calls SetFunction. SetFunction refills the variable lists and the grid of constants, then
 * clicks Update. Update samples the function to find the plot range and installs the height
 * callback. ComputePlotRange and EvaluateAt share Point_: the first stores the constants in it,
 * and the second overwrites only A and B on each call. The scene objects belong to GLScene1, which
 * the destructor releases only after the viewer and the callbacks let go of it.
 */
#include "plendorapp/ObjectiveFunctionSetupForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <vector>

#include "optimizer/Polynomial.h"
#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/NumberText.h"

namespace plendor {

using namespace scene3d;

namespace {

// Samples per axis, for both the height field's step and the sweep in ComputePlotRange. One update
// evaluates the function 1 + 80 × 80 = 6401 times.
constexpr int kSamples = 80;

// Restores a button's enabled state however the scope is left.
class EnableOnExit {
public:
    explicit EnableOnExit(QPushButton* button) : Button_(button) {}
    // The destructor uses the button without a null check, so the button must outlive the guard.
    ~EnableOnExit() { Button_->setEnabled(true); }
    // Copying is deleted so that exactly one guard re-enables the button.
    EnableOnExit(const EnableOnExit&) = delete;
    EnableOnExit& operator=(const EnableOnExit&) = delete;

private:
    QPushButton* Button_;
};

}  // namespace

TObjectiveFunctionSetupForm::TObjectiveFunctionSetupForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("ObjectiveFunctionSetupForm");
    setWindowTitle("Plendor, v1.1: Objective function setup");
    resize(560, 527);

    auto* outer = new QVBoxLayout(this);
    QAction* close1 = nullptr;
    // close1 receives the menu's Close action, which is connected to Close1Click further down.
    MenuBar = NewFileCloseMenu(this, outer, close1);

    // Function and actions across the top.
    QGroupBox* functionGroup = NewGroup("GroupBox1", "Objective function:", this);
    FunctionSelectionComboBox = Named(new QComboBox(functionGroup), "FunctionSelectionComboBox");
    FunctionSelectionComboBox->addItems({"Psi(x1,x2,...,xn)", "User-defined polynomial"});
    PolynomialLabel = NewLabel("PolynomialLabel", "Enter polynomial:", functionGroup);
    PolynomialBox = NewEdit("PolynomialBox", "", functionGroup);
    // The whole text reaches the parser, which names its limit; a line edit
    // would cut it at 32767 characters without a word.
    PolynomialBox->setMaxLength(std::numeric_limits<int>::max());
    PolynomialLabel->hide();
    PolynomialBox->hide();
    auto* functionLayout = new QHBoxLayout(functionGroup);
    functionLayout->addWidget(FunctionSelectionComboBox);
    functionLayout->addWidget(PolynomialLabel);
    functionLayout->addWidget(PolynomialBox, 1);

    QGroupBox* actions = NewGroup("GroupBox2", "Actions:", this);
    ApplyButton = Named(new QPushButton("Set function", actions), "ApplyButton");
    CloseButton = Named(new QPushButton("Close", actions), "CloseButton");
    // The dialog closes through the File menu; this button stays hidden but its handler is still
    // connected.
    CloseButton->hide();
    auto* actionsLayout = new QHBoxLayout(actions);
    actionsLayout->addWidget(ApplyButton);
    actionsLayout->addWidget(CloseButton);

    auto* top = new QHBoxLayout();
    top->addWidget(functionGroup, 1);
    top->addWidget(actions);
    outer->addLayout(top);

    // Psi parameters and range side by side.
    PsiParametersGroupBox = NewGroup("PsiParametersGroupBox", "Parameters:", this);
    OrderBox = NewEdit("OrderBox", "10", PsiParametersGroupBox);
    AlphaBox = NewEdit("AlphaBox", "0.10", PsiParametersGroupBox);
    BetaBox = NewEdit("BetaBox", "20.0", PsiParametersGroupBox);
    auto* psiLayout = new QFormLayout(PsiParametersGroupBox);
    psiLayout->addRow(NewLabel("Label1", "Order (n):", PsiParametersGroupBox), OrderBox);
    psiLayout->addRow(NewLabel("Label2", "Alpha: ", PsiParametersGroupBox), AlphaBox);
    psiLayout->addRow(NewLabel("Label3", "Beta:", PsiParametersGroupBox), BetaBox);

    QGroupBox* rangeGroup = NewGroup("GroupBox5", "Variable range:", this);
    MinRangeBox = NewEdit("MinRangeBox", "-1.000", rangeGroup);
    MaxRangeBox = NewEdit("MaxRangeBox", "1.000", rangeGroup);
    auto* rangeLayout = new QFormLayout(rangeGroup);
    rangeLayout->addRow(NewLabel("Label4", "Minimum: ", rangeGroup), MinRangeBox);
    rangeLayout->addRow(NewLabel("Label5", "Maximum:", rangeGroup), MaxRangeBox);

    auto* middle = new QHBoxLayout();
    middle->addWidget(PsiParametersGroupBox, 1);
    middle->addWidget(rangeGroup, 1);
    middle->setAlignment(rangeGroup, Qt::AlignTop);
    outer->addLayout(middle);

    QGroupBox* currentGroup = NewGroup("GroupBox7", "Current function", this);
    // However long the function, the window keeps its size: two lines on the
    // window's face, wrapped to their width, scroll through the whole text.
    CurrentFunctionLabel = Named(new QPlainTextEdit("NONE", currentGroup), "CurrentFunctionLabel");
    CurrentFunctionLabel->setReadOnly(true);
    CurrentFunctionLabel->setFrameShape(QFrame::NoFrame);
    CurrentFunctionLabel->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    CurrentFunctionLabel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette currentPalette = CurrentFunctionLabel->palette();
    currentPalette.setColor(QPalette::Base, currentPalette.color(QPalette::Window));
    CurrentFunctionLabel->setPalette(currentPalette);
    // Two whole lines below the document's top margin: no third one peeks in.
    CurrentFunctionLabel->setFixedHeight(2 * CurrentFunctionLabel->fontMetrics().lineSpacing()
                                         + int(CurrentFunctionLabel->document()->documentMargin()));
    // With an Ignored horizontal policy and no minimum width, the layout may give this box any
    // width, so a long caption cannot widen the window.
    CurrentFunctionLabel->setMinimumWidth(0);
    CurrentFunctionLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    (new QVBoxLayout(currentGroup))->addWidget(CurrentFunctionLabel);
    outer->addWidget(currentGroup);

    // The view at the lower left, the plot controls to its right.
    GLSceneViewer1 = Named(new TGLSceneViewer(this), "GLSceneViewer1");
    GLSceneViewer1->setMinimumSize(300, 240);

    QGroupBox* plotGroup = NewGroup("GroupBox4", "Plot variables", this);
    Variable1ComboBox = Named(new QComboBox(plotGroup), "Variable1ComboBox");
    Variable2ComboBox = Named(new QComboBox(plotGroup), "Variable2ComboBox");
    Variable1ComboBox->setPlaceholderText("EMPTY");
    Variable2ComboBox->setPlaceholderText("EMPTY");
    auto* plotLayout = new QFormLayout(plotGroup);
    plotLayout->addRow(NewLabel("Label6", "A :", plotGroup), Variable1ComboBox);
    plotLayout->addRow(NewLabel("Label7", "B :", plotGroup), Variable2ComboBox);

    OtherVariablesGroupBox = NewGroup("OtherVariablesGroupBox", "Remaining variables (constants)", this);
    // The grid has a read-only name column and an editable value column. FillConstantsGrid sets
    // the row count each time it refills the grid.
    VarStringGrid = Named(new QTableWidget(7, 2, OtherVariablesGroupBox), "VarStringGrid");
    VarStringGrid->horizontalHeader()->hide();
    VarStringGrid->verticalHeader()->hide();
    VarStringGrid->verticalHeader()->setDefaultSectionSize(18);
    VarStringGrid->horizontalHeader()->setStretchLastSection(true);
    VarStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    VarStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VarStringGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    VarStringGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    (new QVBoxLayout(OtherVariablesGroupBox))->addWidget(VarStringGrid);

    ShowAxesCheckBox = Named(new QCheckBox("Show axes", this), "ShowAxesCheckBox");
    VisualizeButton = Named(new QPushButton("Update", this), "VisualizeButton");
    // The button stays disabled until FillVariableCombos finds at least two variables.
    VisualizeButton->setEnabled(false);

    InfoGroupBox = NewGroup("GroupBox3", "Information:", this);
    InfoMemo = Named(new QPlainTextEdit(InfoGroupBox), "InfoMemo");
    InfoMemo->setReadOnly(true);
    InfoMemo->setFont(QFont("Courier New"));
    (new QVBoxLayout(InfoGroupBox))->addWidget(InfoMemo);
    // The information group is hidden, but ShowFunctionInfo still fills its memo.
    InfoGroupBox->hide();

    auto* side = new QVBoxLayout();
    side->addWidget(plotGroup);
    side->addWidget(OtherVariablesGroupBox, 1);
    side->addWidget(ShowAxesCheckBox);
    side->addWidget(VisualizeButton);
    auto* bottom = new QHBoxLayout();
    bottom->addWidget(GLSceneViewer1, 3);
    bottom->addLayout(side, 2);
    outer->addLayout(bottom, 1);

    // The scene must exist before InitializeForm and the handlers use HeightField1, the camera or
    // the arrows.
    BuildScene();

    connect(ApplyButton, &QPushButton::clicked, this, platform::Guarded([this] { ApplyButtonClick(); }));
    connect(CloseButton, &QPushButton::clicked, this, platform::Guarded([this] { CloseButtonClick(); }));
    connect(VisualizeButton, &QPushButton::clicked, this, platform::Guarded([this] { VisualizeButtonClick(); }));
    connect(close1, &QAction::triggered, this, platform::Guarded([this] { Close1Click(); }));
    // Only a person's choice runs these, as with the original lists.
    connect(FunctionSelectionComboBox, &QComboBox::activated, this,
            platform::Guarded([this] { FunctionSelectionComboBoxChange(); }));
    connect(Variable1ComboBox, &QComboBox::activated, this, platform::Guarded([this] { Variable1ComboBoxChange(); }));
    // Both lists lead to the same refill, because changing either plot variable changes which
    // variables the constants grid lists.
    connect(Variable2ComboBox, &QComboBox::activated, this, platform::Guarded([this] { Variable1ComboBoxChange(); }));
    connect(ShowAxesCheckBox, &QCheckBox::clicked, this, platform::Guarded([this] { ShowAxesCheckBoxClick(); }));
    // These are plain callbacks that capture this; the destructor clears them first.
    GLSceneViewer1->OnMouseDown = [this](TGLSceneViewer*, TMouseButton button, TShiftState shift, int x, int y) {
        GLSceneViewer1MouseDown(button, shift, x, y);
    };
    GLSceneViewer1->OnMouseMove = [this](TGLSceneViewer*, TShiftState shift, int x, int y) {
        GLSceneViewer1MouseMove(shift, x, y);
    };
}

TObjectiveFunctionSetupForm::~TObjectiveFunctionSetupForm()
{
    // The view lets go of the scene before the scene goes.
    GLSceneViewer1->OnMouseDown = nullptr;
    GLSceneViewer1->OnMouseMove = nullptr;
    GLSceneViewer1->SetCamera(nullptr);
    HeightField1->SetOnGetHeight(nullptr);
    GLCamera1->SetTargetObject(nullptr);
    GLScene1.reset();
}

void TObjectiveFunctionSetupForm::BuildScene()
{
    // AddNewChild hands back pointers into a tree that GLScene1 owns, so every scene pointer of
    // the form is valid only while GLScene1 lives.
    GLScene1 = std::make_unique<TGLScene>();
    TGLSceneRootObject& root = GLScene1->Objects();

    GLLightSource1 = root.AddNewChild<TGLLightSource>("GLLightSource1");
    GLLightSource1->SetLightStyle(lsOmni);
    GLLightSource1->Position.SetPoint(30, 50, 100);
    GLLightSource1->SetConstAttenuation(1);

    GLLightSource2 = root.AddNewChild<TGLLightSource>("GLLightSource2");
    GLLightSource2->SetLightStyle(lsSpot);
    GLLightSource2->SetSpotCutOff(180);
    GLLightSource2->Position.SetPoint(1, 1, 100);
    GLLightSource2->SetConstAttenuation(1);
    GLLightSource2->SetLinearAttenuation(0.02);

    // Every plot object hangs below the surface, so x is A, y is B, z is F.
    HeightField1 = root.AddNewChild<TGLHeightField>("HeightField1");
    HeightField1->SetRollAngle(90);
    HeightField1->SetTwoSided(true);
    HeightField1->SetColorMode(hfcmNone);

    FocalDummyCube = HeightField1->AddNewChild<TGLDummyCube>("FocalDummyCube");
    // InitializeForm moves this target to (1.5, 1.5), the middle of the 0 to 3 field.
    FocalDummyCube->Position.SetPoint(1, 1, 0);

    // The camera is a child of the focal cube, so panning the cube in GLSceneViewer1MouseMove
    // carries the camera along with its target.
    GLCamera1 = FocalDummyCube->AddNewChild<TGLCamera>("GLCamera1");
    GLCamera1->Position.SetPoint(5, -5, 6);
    GLCamera1->Up.SetPoint(0, 0, 1);
    GLCamera1->SetFocalLength(60);
    GLCamera1->SetDepthOfView(100);
    GLCamera1->SetTargetObject(FocalDummyCube);

    auto arrow = [this](const char* name, const TVector3& direction, const TVector3& up) {
        auto* a = HeightField1->AddNewChild<TGLArrowLine>(name);
        a->SetBottomRadius(0.03);
        a->SetTopRadius(0.03);
        a->SetTopArrowHeadHeight(0.15);
        a->SetTopArrowHeadRadius(0.06);
        // Each arrow is drawn as a line plus an arrow head at its top.
        a->SetParts(alLine | alTopArrow);
        a->SetOrientation(direction, up);
        return a;
    };
    XArrow = arrow("XArrow", {1, 0, 0}, {0, 0, -1});
    YArrow = arrow("YArrow", {0, 1, 0}, {0, 0, -1});
    ZArrow = arrow("ZArrow", {0, 0, 1}, {0, 1, 0});

    auto label = [this](const char* name, const char* text, const TColorVector& colour, const TVector3& facing) {
        auto* t = HeightField1->AddNewChild<TGLSpaceText>(name);
        t->SetText(text);
        t->SetFontName("Arial");
        t->SetExtrusion(0.05);
        t->Scale.SetPoint(0.5, 0.5, 1);
        t->SetAlignment(taCenter);
        t->SetOrientation(facing, {0, 0, 1});
        t->Material.FrontProperties.Diffuse.SetColor(colour);
        // The letters stand upright while the lights shine from above: a glow
        // of their own colour keeps them readable from every side.
        t->Material.FrontProperties.Emission.SetColor(0.7 * colour.R, 0.7 * colour.G, 0.7 * colour.B, 1);
        return t;
    };
    XLabel = label("XLabel", "A", {1, 0, 0, 1}, {0, 1, 0});
    YLabel = label("YLabel", "B", {0, 0.5f, 0, 1}, {1, 0, 0});
    ZLabel = label("ZLabel", "F", {1, 0.5f, 0, 1}, {0, -1, 0});

    GLSceneViewer1->Buffer.BackgroundColor.SetColor(0, 0, 0, 1);
    // The viewer renders through GLCamera1 until the destructor detaches it.
    GLSceneViewer1->SetCamera(GLCamera1);
}

void TObjectiveFunctionSetupForm::InitializeForm(std::unique_ptr<TMathematicalFunction> current)
{
    // Held at once: whatever follows, the window hands it back when it closes.
    ObjectiveFunction = std::move(current);
    FunctionSelectionComboBox->setCurrentIndex(0);
    // The field always covers 0 to 3 in its own x and y. Plot's conversions map the variable range
    // onto that square.
    const float step = SamplingStep(kSamples, 0.0f, 3.0f);
    HeightField1->SetXSamplingScale(0, 3, step);
    HeightField1->SetYSamplingScale(0, 3, step);
    FocalDummyCube->Position.SetX(1.5);
    FocalDummyCube->Position.SetY(1.5);
    // AxesFromOrigin makes PlaceAxes shift each arrow along its axis by half its height.
    AxesFromOrigin = true;
    ApplyShowAxes();
    // Without a current function, the default Psi uses the same values as the boxes' initial text
    // (order 10, alpha 0.1, beta 20.0). Its range is read from the range boxes, which read as -1
    // and 1.
    if (ObjectiveFunction) {
        ShowInBoxes(*ObjectiveFunction);
    } else {
        auto psi = std::make_unique<TPsi>();
        psi->SetParameters(10, 0.1, 20.0);
        psi->SetRange(ReadFloat(MinRangeBox, "Minimum"), ReadFloat(MaxRangeBox, "Maximum"));
        ObjectiveFunction = std::move(psi);
    }
    // Setting the index in code does not emit activated, so the Psi or polynomial boxes are shown
    // here by a direct call.
    FunctionSelectionComboBoxChange();
    ShowFunctionInfo();
    // The function moves out of the member and back into it through SetFunction, which also fills
    // the lists and draws the plot.
    SetFunction(std::move(ObjectiveFunction));
}

std::string TObjectiveFunctionSetupForm::Caption(const TMathematicalFunction& function) const
{
    // For Psi, the caption is built from the combo's first item, for example "Psi(x1,x2,...,xn),
    // Order 10, Alpha 0.100, Beta 20.000".
    if (const auto* psi = dynamic_cast<const TPsi*>(&function))
        return S(FunctionSelectionComboBox->itemText(0)) + platform::Format(", Order %d", psi->Order()) + ", Alpha "
            + platform::FormatWhole("%.3f", psi->Alpha()) + ", Beta " + platform::FormatWhole("%.3f", psi->Beta());
    if (const auto* polynomial = dynamic_cast<const TPolynomial*>(&function))
        return polynomial->Text;
    // Any other function type gets the same "NONE" caption the box starts with.
    return "NONE";
}

namespace {

// A box keeps its text while that reads as the value (the designed "-1.000"
// stays); otherwise it gets the shortest text that reads back exactly.
void ShowValue(QLineEdit* box, double value)
{
    // For example, "-1.000" reads as -1 and is kept when the value is -1. Text that does not
    // parse, or that reads as a different number, is replaced.
    double shown = 0.0;
    if (!platform::TryStrToFloat(S(box->text()), shown) || shown != value)
        box->setText(Q(platform::FloatToStrExact(value)));
}

}  // namespace

void TObjectiveFunctionSetupForm::ShowInBoxes(const TMathematicalFunction& function)
{
    if (const auto* psi = dynamic_cast<const TPsi*>(&function)) {
        FunctionSelectionComboBox->setCurrentIndex(0);
        OrderBox->setText(QString::number(psi->Order()));
        ShowValue(AlphaBox, psi->Alpha());
        ShowValue(BetaBox, psi->Beta());
    } else if (const auto* polynomial = dynamic_cast<const TPolynomial*>(&function)) {
        FunctionSelectionComboBox->setCurrentIndex(1);
        PolynomialBox->setText(Q(polynomial->Text));
    }
    // The range boxes are set for either function type.
    ShowValue(MinRangeBox, function.MinRange);
    ShowValue(MaxRangeBox, function.MaxRange);
}

void TObjectiveFunctionSetupForm::ShowFunctionInfo()
{
    // The memo is cleared first, so a polynomial leaves it empty.
    InfoMemo->clear();
    if (FunctionSelectionComboBox->currentIndex() == 0)
        InfoMemo->setPlainText("Psi(x) = (exp(-alpha*|x|^2) * S(x) / n + 1) / 2,\n"
                               "S(x) = sum over i = 1..n of cos(sqrt(i) * beta * x_i * P_i(x)),\n"
                               "P_i(x) = sum over j = 1..i of j * x_j;\n"
                               "the maximum, 1, lies at the origin.");
}

void TObjectiveFunctionSetupForm::FunctionSelectionComboBoxChange()
{
    // Index 1 is the polynomial and index 0 is Psi, in the order the items were added.
    const bool polynomial = FunctionSelectionComboBox->currentIndex() == 1;
    PolynomialLabel->setVisible(polynomial);
    PolynomialBox->setVisible(polynomial);
    PsiParametersGroupBox->setVisible(!polynomial);
}

void TObjectiveFunctionSetupForm::ApplyButtonClick()
{
    // Everything is read and checked before anything changes: a refusal keeps
    // the current function, its caption and its plot.
    std::unique_ptr<TMathematicalFunction> function = ReadFunction();
    if (function)
        SetFunction(std::move(function));
}

namespace {

std::string OutsideMessage(const char* box, double value, const std::string& from, const std::string& to)
{
    return std::string(box) + ": " + platform::FloatToStrExact(value) + " is outside the range from " + from + " to "
        + to + " that keeps Psi finite.";
}

}  // namespace

std::unique_ptr<TMathematicalFunction> TObjectiveFunctionSetupForm::ReadFunction()
{
    const bool psi = FunctionSelectionComboBox->currentIndex() == 0;
    // The magnitude text is built once for every message that quotes it.
    const std::string magnitude = platform::FloatToStr(MaxPsiMagnitude);
    std::unique_ptr<TMathematicalFunction> function;
    std::string refused;
    if (psi) {
        const int order = ReadInt(OrderBox, "Order (n)");
        const double alpha = ReadFloat(AlphaBox, "Alpha");
        const double beta = ReadFloat(BetaBox, "Beta");
        // All bounds are inclusive. The checks run in order, so only the first failing parameter
        // is reported.
        if (order < 1 || order > MaxOrder)
            refused = "Order (n) must be between 1 and " + std::to_string(MaxOrder) + ".";
        else if (alpha < 0.0 || alpha > MaxPsiAlpha)
            refused = OutsideMessage("Alpha", alpha, "0", platform::FloatToStr(MaxPsiAlpha));
        else if (std::abs(beta) > MaxPsiMagnitude)
            refused = OutsideMessage("Beta", beta, "-" + magnitude, magnitude);
        if (refused.empty()) {
            auto p = std::make_unique<TPsi>();
            p->SetParameters(order, alpha, beta);
            function = std::move(p);
        }
    } else {
        auto polynomial = std::make_unique<TPolynomial>();
        polynomial->SetText(S(PolynomialBox->text()));
        try {
            // A parse failure shows the parser's message unchanged, and no function is kept.
            polynomial->Parse();
            function = std::move(polynomial);
        } catch (const platform::EConvertError& e) {
            refused = e.what();
        }
    }
    if (!refused.empty()) {
        platform::ShowMessage(refused);
        return nullptr;
    }
    const double minimum = ReadFloat(MinRangeBox, "Minimum");
    const double maximum = ReadFloat(MaxRangeBox, "Maximum");
    // Decoding spans the width: beyond the largest double it would give infinite variables.
    if (!std::isfinite(maximum - minimum))
        refused = "Minimum and Maximum: the range from " + platform::FloatToStrExact(minimum) + " to "
            + platform::FloatToStrExact(maximum) + " is wider than the largest number.";
    else if (psi && std::abs(minimum) > MaxPsiMagnitude)
        refused = OutsideMessage("Minimum", minimum, "-" + magnitude, magnitude);
    else if (psi && std::abs(maximum) > MaxPsiMagnitude)
        refused = OutsideMessage("Maximum", maximum, "-" + magnitude, magnitude);
    if (!refused.empty()) {
        platform::ShowMessage(refused);
        return nullptr;
    }
    // Here function is non-null: with nothing refused, one of the two branches above has set it.
    function->SetRange(minimum, maximum);
    return function;
}

void TObjectiveFunctionSetupForm::SetFunction(std::unique_ptr<TMathematicalFunction> function)
{
    PLATFORM_ASSERT(function != nullptr);
    // The plot reads the function it replaces until it lets go of it here.
    HeightField1->SetOnGetHeight(nullptr);
    ObjectiveFunction = std::move(function);
    // Order, Alpha and Beta change only for a Psi; a polynomial leaves their previous values.
    if (const auto* psi = dynamic_cast<const TPsi*>(ObjectiveFunction.get())) {
        Order = psi->Order();
        Alpha = psi->Alpha();
        Beta = psi->Beta();
    }
    MinRange = ObjectiveFunction->MinRange;
    MaxRange = ObjectiveFunction->MaxRange;
    CurrentFunctionLabel->setPlainText(Q(Caption(*ObjectiveFunction)));
    FillVariableCombos();
    // A new function starts with every constant at 0.0.
    VarStringGrid->setRowCount(0);
    // With two or more variables, A becomes x1 and B becomes x2. FillVariableCombos has enabled
    // the button, so click() runs VisualizeButtonClick and draws the plot.
    if (ObjectiveFunction->NumberOfVariables >= 2) {
        Variable1ComboBox->setCurrentIndex(0);
        Variable2ComboBox->setCurrentIndex(1);
        FillConstantsGrid();
        VisualizeButton->click();
    } else {
        // With one variable both lists pick x1; with none both are set to -1. No plot is drawn in
        // either case.
        Variable1ComboBox->setCurrentIndex(Variable1ComboBox->count() > 0 ? 0 : -1);
        Variable2ComboBox->setCurrentIndex(Variable2ComboBox->count() > 0 ? 0 : -1);
        FillConstantsGrid();
    }
}

void TObjectiveFunctionSetupForm::FillVariableCombos()
{
    Variable1ComboBox->clear();
    Variable2ComboBox->clear();
    const int n = ObjectiveFunction ? ObjectiveFunction->NumberOfVariables : 0;
    if (ObjectiveFunction) {
        QStringList names;
        for (int i = 1; i <= n; ++i)
            names << Q(platform::Format("x%d", i));
        Variable1ComboBox->addItems(names);
        Variable2ComboBox->addItems(names);
        Variable1ComboBox->setCurrentIndex(n > 0 ? 0 : -1);
        Variable2ComboBox->setCurrentIndex(n > 0 ? 0 : -1);
    }
    // A plot needs two different variables, so Update is enabled only for two or more.
    VisualizeButton->setEnabled(n >= 2);
}

void TObjectiveFunctionSetupForm::FillConstantsGrid()
{
    const int n = ObjectiveFunction ? ObjectiveFunction->NumberOfVariables : 0;
    // What was typed for each variable listed now, by its index.
    std::vector<QString> typed(static_cast<std::size_t>(n) + 1);
    for (int row = 0; row < VarStringGrid->rowCount(); ++row) {
        const QTableWidgetItem* name = VarStringGrid->item(row, 0);
        const QTableWidgetItem* value = VarStringGrid->item(row, 1);
        // A name such as "x12" gives 12. A missing name gives 0 and is skipped.
        const int i = name ? name->text().mid(1).toInt() : 0;
        if (value && i >= 1 && i <= n)
            typed[static_cast<std::size_t>(i)] = value->text();
    }
    // clearContents deletes the items but keeps the rows; the typed values were copied out first.
    VarStringGrid->clearContents();
    if (!ObjectiveFunction)
        return;
    // Indexes plus 1 are variable numbers. An index of -1 gives 0, which matches no variable.
    const int a = Variable1ComboBox->currentIndex() + 1;
    const int b = Variable2ComboBox->currentIndex() + 1;
    // The n - 2 rows list every variable except A and B in ascending order. For example, with n =
    // 4, A = x1 and B = x3, the rows are x2 and x4. If A and B are the same variable, the row < n
    // - 2 bound stops the list at n - 2 rows.
    if (n > 2) {
        OtherVariablesGroupBox->show();
        // The rows are made anew: refilling rows that stay costs a column resize
        // per cell once the grid has been shown (over a second for 1000 variables).
        VarStringGrid->setRowCount(0);
        VarStringGrid->setRowCount(n - 2);
        int row = 0;
        for (int i = 1; i <= n && row < n - 2; ++i) {
            if (i == a || i == b)
                continue;
            auto* name = new QTableWidgetItem(Q(platform::Format("x%d", i)));
            name->setFlags(name->flags() & ~Qt::ItemIsEditable);
            VarStringGrid->setItem(row, 0, name);
            const QString& value = typed[static_cast<std::size_t>(i)];
            VarStringGrid->setItem(row, 1,
                                   new QTableWidgetItem(value.isNull() ? Q(platform::Format("%.1f", 0.0)) : value));
            ++row;
        }
    } else {
        // With two or fewer variables, one empty row remains and the group is hidden.
        VarStringGrid->setRowCount(1);
        OtherVariablesGroupBox->hide();
    }
}

void TObjectiveFunctionSetupForm::Variable1ComboBoxChange() { FillConstantsGrid(); }

// The loop walks the variables in the same order as FillConstantsGrid, so the k-th row belongs to
// the k-th variable that is neither A nor B. A value that does not convert throws, with the
// variable's name in front, such as "x3: ".
void TObjectiveFunctionSetupForm::ReadConstants(TVector& v) const
{
    const int n = ObjectiveFunction ? ObjectiveFunction->NumberOfVariables : 0;
    const int a = Variable1ComboBox->currentIndex() + 1;
    const int b = Variable2ComboBox->currentIndex() + 1;
    int row = 0;
    for (int i = 1; i <= n; ++i) {
        if (i == a || i == b)
            continue;
        const QTableWidgetItem* cell = VarStringGrid->item(row, 1);
        const std::string caption = platform::Format("x%d", i);
        const std::string text = cell ? cell->text().toStdString() : std::string();
        try {
            v.SetVal(i, platform::StrToFloat(text));
        } catch (const platform::EConvertError& e) {
            throw platform::EConvertError(caption + ": " + e.what() + ".");
        }
        ++row;
    }
}

float TObjectiveFunctionSetupForm::EvaluateAt(float a, float b)
{
    if (!ObjectiveFunction)
        return 0.0f;
    // Point_ holds the constants set by ComputePlotRange; each call overwrites only the A and B
    // coordinates.
    Point_.SetVal(Variable1ComboBox->currentIndex() + 1, a);
    Point_.SetVal(Variable2ComboBox->currentIndex() + 1, b);
    // The result is narrowed to float, so a very large value can become infinite, and take() then
    // skips it.
    return float(ObjectiveFunction->Evaluate(Point_));
}

void TObjectiveFunctionSetupForm::ComputePlotRange()
{
    TPlotRanges r;
    // A and B share the one variable range from the boxes.
    r.AMin = r.BMin = float(ReadFloat(MinRangeBox, "Minimum"));
    r.AMax = r.BMax = float(ReadFloat(MaxRangeBox, "Maximum"));
    TVector point(ObjectiveFunction ? ObjectiveFunction->NumberOfVariables : 0);
    // If a constant does not read, the throw leaves Point_ and Plot unchanged.
    ReadConstants(point);
    Point_ = point;
    const float stepA = SamplingStep(kSamples, r.AMin, r.AMax);
    const float stepB = SamplingStep(kSamples, r.BMin, r.BMax);
    // Values the plot cannot place (an overflow to infinity) take no part in the range.
    bool any = false;
    auto take = [&](float f) {
        if (!std::isfinite(f))
            return;
        if (!any) {
            r.FMin = r.FMax = f;
            any = true;
        }
        if (f > r.FMax)
            r.FMax = f;
        if (f < r.FMin)
            r.FMin = f;
    };
    // The corner (AMin, BMin) is sampled first and again at i = j = 0. The sweep reaches AMin + 79
    // × stepA on each axis.
    take(EvaluateAt(r.AMin, r.BMin));
    for (int i = 0; i < kSamples; ++i)
        for (int j = 0; j < kSamples; ++j)
            take(EvaluateAt(r.AMin + float(i) * stepA, r.BMin + float(j) * stepB));
    // Plot changes only after the full sweep, which HeightFieldGetHeight then reads.
    Plot = r;
}

void TObjectiveFunctionSetupForm::PlaceAxes()
{
    // o is where A = 0, B = 0 and F = 0 land in plot coordinates.
    const TVector3 o{Plot.AToPlotX(0.0f), Plot.BToPlotY(0.0f), Plot.FToPlotZ(0.0f)};
    // The arrows reach 30 % beyond the field's extent in x and y, and beyond the plotted height of
    // FMax in z.
    const double hx = 1.3f * HeightField1->XSamplingScale().Max;
    const double hy = 1.3f * HeightField1->YSamplingScale().Max;
    const double hz = 1.3f * Plot.FToPlotZ(Plot.FMax);
    XArrow->SetHeight(hx);
    YArrow->SetHeight(hy);
    ZArrow->SetHeight(hz);
    XArrow->Position.SetPoint(o);
    YArrow->Position.SetPoint(o);
    ZArrow->Position.SetPoint(o);
    if (AxesFromOrigin) {
        XArrow->Position.Translate({hx / 2, 0, 0});
        YArrow->Position.Translate({0, hy / 2, 0});
        ZArrow->Position.Translate({0, 0, hz / 2});
    }
    // The labels sit at the arrow tips; those for A and B are lifted 0.1 above the plane.
    XLabel->Position.SetPoint(o.X + hx, o.Y, o.Z + 0.1);
    YLabel->Position.SetPoint(o.X, o.Y + hy, o.Z + 0.1);
    ZLabel->Position.SetPoint(o.X, o.Y, o.Z + hz);
}

void TObjectiveFunctionSetupForm::ApplyShowAxes()
{
    const bool show = ShowAxesCheckBox->isChecked();
    for (TGLBaseSceneObject* o :
         std::initializer_list<TGLBaseSceneObject*>{XArrow, YArrow, ZArrow, XLabel, YLabel, ZLabel})
        o->SetVisible(show);
}

void TObjectiveFunctionSetupForm::ShowAxesCheckBoxClick() { ApplyShowAxes(); }

void TObjectiveFunctionSetupForm::VisualizeButtonClick()
{
    // A slice through one variable twice cannot be plotted.
    if (Variable1ComboBox->currentIndex() == Variable2ComboBox->currentIndex()) {
        platform::ShowMessage("Please select two different variables (A<>B).");
        return;
    }
    VisualizeButton->setEnabled(false);
    // The guard re-enables the button however the method is left, including a throw from reading
    // the boxes or the grid.
    EnableOnExit enable(VisualizeButton);
    ComputePlotRange();
    PlaceAxes();
    // The callback is installed last, after Plot and Point_ are ready for it.
    HeightField1->SetOnGetHeight(
        [this](float x, float y, float& z, TColorVector& color) { HeightFieldGetHeight(x, y, z, color); });
}

void TObjectiveFunctionSetupForm::HeightFieldGetHeight(float x, float y, float& z, TColorVector& color)
{
    // Plot coordinates x and y map back to A and B, and the value maps to plot height.
    z = Plot.FToPlotZ(EvaluateAt(Plot.PlotXToA(x), Plot.PlotYToB(y)));
    // Blue at -1 to red at +1; shown only where a colour mode is chosen.
    const float t = (z + 1.0f) / 2.0f;
    color = {t, 0.0f, 1.0f - t, 1.0f};
}

void TObjectiveFunctionSetupForm::GLSceneViewer1MouseDown(TMouseButton, TShiftState, int x, int y)
{
    LastMouseX = x;
    LastMouseY = y;
}

void TObjectiveFunctionSetupForm::GLSceneViewer1MouseMove(TShiftState shift, int x, int y)
{
    // The deltas are measured from the last press or move, so each move acts only on its own step.
    const int dx = LastMouseX - x;
    const int dy = LastMouseY - y;
    LastMouseX = x;
    LastMouseY = y;
    if ((shift & ssLeft) && (shift & ssRight)) {
        // Four pixels upward take the camera 10 % farther away.
        GLCamera1->AdjustDistanceToTarget(std::pow(1.1, double(dy) / 4.0));
    } else if (shift == ssRight) {
        // The right button alone orbits the camera around the focal cube.
        GLCamera1->MoveAroundTarget(dy, dx);
    } else if (shift == ssLeft) {
        // The pan scales with distance over focal length, so the view moves at a steady on-screen
        // speed at any zoom. For example, a distance of 10 at focal length 60 gives 0.02 per
        // pixel.
        const double ratio = GLCamera1->DistanceToTarget() * 0.12 / GLCamera1->FocalLength();
        FocalDummyCube->Position.Translate(GLCamera1->ScreenDeltaToVectorXY(-dy, -dx, ratio));
        GLCamera1->TransformationChanged();
    }
    // The spotlight is placed at the camera's position vector after every move.
    GLLightSource2->Position.SetPoint(GLCamera1->Position.AsVector());
}

// The menu's Close and the Close button both end the dialog with accept().
void TObjectiveFunctionSetupForm::Close1Click() { accept(); }

void TObjectiveFunctionSetupForm::CloseButtonClick() { accept(); }

}  // namespace plendor
