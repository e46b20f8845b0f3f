#pragma once
// kestodemo's main window: a title strip with the menu that opens the
// evolution window and the about box.
#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;

namespace kestodemo {

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int DesignedWidth = 630;
    static constexpr int DesignedHeight = 101;
    static constexpr int MinimumWidth = 600;

    explicit TMainForm(QWidget* parent = nullptr);

    QLabel* NameLabel = nullptr;
    QMenu* File1 = nullptr;
    QMenu* Runs1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Evolution1 = nullptr;
    QAction* About1 = nullptr;

    void Exit1Click();
    void Evolution1Click();
    void About1Click();
    void FormResize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // An open evolution window closes first, through its own close; while it
    // stays open (a run pausing, a summary it could not write) so does this one.
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace kestodemo
