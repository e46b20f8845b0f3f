/*
 * Tests message boxes and dialogs through hooks. A capture object routes every shown box into a
 * list for its lifetime, so Guard, Guarded handlers and ShowMessage can be checked without a
 * window appearing. The file-dialog hook records the request and returns a path or nothing. The
 * last test installs real Qt boxes and polls for the modal box to measure its layout.
 */
#include "platform/Dialogs.h"
#include "platform/Exceptions.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

// Sets the box hook on construction and clears it on destruction, so boxes from one test never
// reach another test's list.
struct CapturedBoxes {
    std::vector<ShownBox> boxes;
    CapturedBoxes()
    {
        SetMessageBoxHook([this](const ShownBox& b) { boxes.push_back(b); });
    }
    ~CapturedBoxes() { SetMessageBoxHook({}); }
};

}  // namespace

TEST(Dialogs, GuardShowsTheErrorAndStopsIt)
{
    CapturedBoxes captured;
    bool after = false;
    // Guard catches the exception, shows its message as an error box and returns normally, so the
    // next line still runs.
    Guard([] { throw EConvertError("'x' is not a valid integer value"); });
    after = true;
    ASSERT_EQ(captured.boxes.size(), 1u);
    EXPECT_EQ(captured.boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(captured.boxes[0].text, "'x' is not a valid integer value");
    EXPECT_TRUE(after);
}

TEST(Dialogs, GuardedHandlerOnARealButton)
{
    CapturedBoxes captured;
    QPushButton button("Go");
    int committed = 0;
    // Guarded wraps the handler for a Qt connection. A std::bad_alloc thrown inside it is shown as
    // "Out of memory".
    QObject::connect(&button, &QPushButton::clicked, &button, Guarded([&] {
        committed = 1;  // written before the failure: stays written
        throw std::bad_alloc();
    }));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(committed, 1);
    ASSERT_EQ(captured.boxes.size(), 1u);
    EXPECT_EQ(captured.boxes[0].text, "Out of memory");
}

TEST(Dialogs, PlainMessage)
{
    CapturedBoxes captured;
    ShowMessage("Hello");
    ASSERT_EQ(captured.boxes.size(), 1u);
    EXPECT_EQ(captured.boxes[0].kind, BoxKind::Message);
    EXPECT_EQ(captured.boxes[0].text, "Hello");
}

TEST(Dialogs, FileDialogSeam)
{
    OpenFileRequest seen;
    // The hook answers "cancel" with no path, which is how a cancelled dialog reaches
    // OpenFileDialog.
    SetOpenFileDialogHook([&](const OpenFileRequest& r) -> std::optional<std::string> {
        seen = r;
        return r.title == "cancel" ? std::nullopt : std::optional<std::string>("/tmp/arena.txt");
    });
    EXPECT_EQ(OpenFileDialog(nullptr, {"Open arena", "*.txt", ""}), std::optional<std::string>("/tmp/arena.txt"));
    EXPECT_EQ(seen.filter, "*.txt");
    EXPECT_EQ(OpenFileDialog(nullptr, {"cancel", "", ""}), std::nullopt);
    SetOpenFileDialogHook({});
}

// A box fits its text: every line shown and the whole OK button inside it,
// for texts of one line to several, wrapped or broken by line ends.
TEST(Dialogs, MessageBoxesFitTheirText)
{
    InstallMessageBoxes("Boxes");
    const std::string sentence = "Robot file \"/home/someone/experiments/robots/OffTheFloor.txt\", line 15: the start "
                                 "position (-0.6, -1.6) (\"start_pose\") lies outside the arena's floor, which spans x "
                                 "from -1 to 1 and y from 1 to 3.";
    const std::string texts[] = {"Short.",
                                 sentence.substr(0, 90),
                                 sentence,
                                 sentence + " " + sentence,
                                 "One line\nTwo lines\nThree lines",
                                 sentence + "\n" + sentence};
    for (const bool error : {false, true}) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(text.substr(0, 40));
            bool seen = false;
            QTimer poll;
            // ShowMessage and ShowErrorBox block in the box's modal loop, so the checks run from a
            // 1 ms timer that fires inside that loop until a visible modal box appears.
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !box->isVisible())
                    return;
                poll.stop();
                seen = true;
                // Lets pending layout events run before any sizes are measured.
                QTest::qWait(20);
                const QPushButton* ok = box->findChild<QPushButton*>();
                // Qt gives the message box's text label this object name.
                const QLabel* label = box->findChild<QLabel*>("qt_msgbox_label");
                ASSERT_TRUE(ok && label);
                const QRect button(ok->mapTo(box, QPoint(0, 0)), ok->size());
                EXPECT_TRUE(box->rect().contains(button)) << button.bottom() << " in " << box->height();
                // The label must be at least as tall as its width needs, so no wrapped line is
                // clipped.
                EXPECT_GE(label->height(), label->heightForWidth(label->width()));
                EXPECT_TRUE(box->rect().contains(QRect(label->mapTo(box, QPoint(0, 0)), label->size())));
                // Accepting the box ends its modal loop, so ShowMessage or ShowErrorBox returns
                // and the next text can run.
                box->accept();
            });
            poll.start(1);
            if (error)
                ShowErrorBox(text);
            else
                ShowMessage(text);
            // Stays false if no visible modal box ever appeared while the call ran.
            EXPECT_TRUE(seen);
        }
    }
    // Resets the message presenter with an empty function after the real boxes have been checked.
    SetMessagePresenter({});
}
