// The demo shell: main window, its menu, the about box, the resize rule, and
// that every opening of the evolution window is a new window.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include "kestodemo/About.h"
#include "kestodemo/Main.h"
#include "tests/kestodemo/KestoDemoTestSupport.h"

using namespace kestodemo;
using namespace kestotest;

namespace {

// Runs f on the modal window once it is up, from inside its exec.
template <class F>
void WhenModal(F f)
{
    // A zero-delay single shot only runs once control is back in an event loop. Arming it just
    // before exec or trigger makes it fire inside the modal's nested loop. That loop blocks until
    // the window closes, so locals captured by reference by the callers stay alive for f.
    QTimer::singleShot(0, [f] {
        QWidget* modal = QApplication::activeModalWidget();
        // A failed ASSERT in this void lambda returns from the lambda only, not from the test, so
        // f is skipped.
        ASSERT_NE(modal, nullptr);
        f(modal);
    });
}

}  // namespace

TEST(Shell, TitleLabelAndMenus)
{
    TMainForm form;
    EXPECT_EQ(form.windowTitle(), "kestodemo");
    EXPECT_EQ(form.NameLabel->text(), "Kesto Library, v1.0.1 demonstration");
    EXPECT_TRUE(form.NameLabel->font().bold());
    EXPECT_EQ(form.NameLabel->font().pixelSize(), 24);
    EXPECT_EQ(form.NameLabel->y(), 10);
    // The form's exact start size; the resize test below uses 101 as the height limit.
    EXPECT_EQ(form.size(), QSize(630, 101));

    const QList<QAction*> menus = form.menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    // Pairs each top-level menu, in menu bar order, with its single item's caption and the form
    // member that must be that item.
    const struct {
        const char* menu;
        const char* item;
        QAction* action;
    } table[] = {{"File", "Exit", form.Exit1},
                 {"Runs", "Evolution of behavioral organizer", form.Evolution1},
                 {"Help", "About...", form.About1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(menus[i]->text(), table[i].menu);
        ASSERT_NE(menus[i]->menu(), nullptr);
        ASSERT_EQ(menus[i]->menu()->actions().size(), 1);
        // Compares the action objects themselves, so triggering form.Exit1, form.Evolution1 or
        // form.About1 fires the very item the menu shows.
        EXPECT_EQ(menus[i]->menu()->actions()[0], table[i].action);
        EXPECT_EQ(table[i].action->text(), table[i].item);
    }
    // The object names equal the member names; the later tests find widgets of other windows by
    // such names.
    EXPECT_EQ(form.findChild<QAction*>("Evolution1"), form.Evolution1);
    EXPECT_EQ(form.findChild<QLabel*>("NameLabel"), form.NameLabel);
}

TEST(Shell, ResizeKeepsTheTitleCentredWithinTheLimits)
{
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Widths from 600 up are taken as given, and the label sits at (width - label width) / 2 with
    // integer division. For example, at 777 with a label 300 wide, x is 238.
    for (int width : {600, 630, 777, 1000}) {
        form.resize(width, 101);
        // Resize events are delivered asynchronously, so geometry is read only after pending
        // events are processed.
        QApplication::processEvents();
        EXPECT_EQ(form.width(), width);
        EXPECT_EQ(form.NameLabel->x(), (width - form.NameLabel->width()) / 2) << width;
    }
    // Asking for less width than allowed clamps to 600, and the height never grows past 101. The
    // label is centred on the clamped width, not the requested one.
    form.resize(500, 300);
    QApplication::processEvents();
    EXPECT_EQ(form.width(), 600);
    EXPECT_LE(form.height(), 101);
    EXPECT_EQ(form.NameLabel->x(), (600 - form.NameLabel->width()) / 2);
}

TEST(Shell, AboutBox)
{
    TAboutForm about;
    EXPECT_EQ(about.windowTitle(), "KestoLibrary");
    EXPECT_EQ(about.size(), QSize(348, 215));
    // Equal minimum and maximum sizes mean the box cannot be resized.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_EQ(about.Memo1->size(), QSize(329, 169));
    EXPECT_TRUE(about.Memo1->isReadOnly());
    EXPECT_NE(about.Memo1->toPlainText().indexOf("KestoLibrary"), -1);
    EXPECT_NE(about.Memo1->toPlainText().indexOf("responsibility"), -1);
    EXPECT_EQ(about.CloseButton->text(), "Close");
    EXPECT_GT(about.CloseButton->y(), about.Memo1->geometry().bottom());
    // The click comes from inside exec, and Close ends the dialog with Rejected rather than
    // Accepted.
    WhenModal([](QWidget* w) { w->findChild<QPushButton*>("CloseButton")->click(); });
    EXPECT_EQ(about.exec(), QDialog::Rejected);
}

TEST(Shell, AboutFromTheMenu)
{
    TMainForm form;
    QString caption;
    WhenModal([&](QWidget* w) {
        caption = w->windowTitle();
        w->findChild<QPushButton*>("CloseButton")->click();
    });
    // trigger returns only after the modal closes, so caption is already filled when it is
    // checked.
    form.About1->trigger();
    EXPECT_EQ(caption, "KestoLibrary");
}

// The fixture supplies the program folder and WriteText used below.
class ShellWindows : public KestoDemoTest {};

TEST_F(ShellWindows, EveryOpeningIsANewWindowThatReadsSetupAfresh)
{
    TMainForm form;
    // setup.txt lists two arena names, and a new window shows the first one.
    WriteText(program + "/setup.txt", "first.txt\nsecond.txt\n");
    std::vector<QWidget*> seen;
    std::string arena;
    // The first window is closed with its Close button, after its arena and population boxes have
    // been edited.
    WhenModal([&](QWidget* w) {
        seen.push_back(w);
        auto* box = w->findChild<QLineEdit*>("ArenaFileNameBox");
        arena = box->text().toStdString();
        box->setText("changed.txt");
        w->findChild<QLineEdit*>("PopulationSizeBox")->setText("7");
        w->findChild<QPushButton*>("CloseButton")->click();
    });
    form.Evolution1->trigger();
    EXPECT_EQ(arena, "first.txt");
    // Deferred deletion runs only in the event loop. After this pass, no evolution window remains
    // as a child of the main form.
    QApplication::processEvents();
    EXPECT_EQ(form.findChildren<TOstraEvolutionForm*>().size(), 0);  // released

    std::string population;
    // The second opening is closed with close() instead of the button, and it only reads the
    // boxes.
    WhenModal([&](QWidget* w) {
        arena = w->findChild<QLineEdit*>("ArenaFileNameBox")->text().toStdString();
        population = w->findChild<QLineEdit*>("PopulationSizeBox")->text().toStdString();
        w->close();
    });
    form.Evolution1->trigger();
    EXPECT_EQ(arena, "changed.txt");  // what the first window wrote to disk
    EXPECT_EQ(population, "50");      // nothing else survives
}

TEST(Shell, ExitEndsTheProgram)
{
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Exit hides the main window instead of calling exit, so the test process keeps running.
    form.Exit1->trigger();
    EXPECT_FALSE(form.isVisible());
}
