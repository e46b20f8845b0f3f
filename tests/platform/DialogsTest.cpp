#include "platform/Dialogs.h"
#include "platform/Exceptions.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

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
    SetOpenFileDialogHook([&](const OpenFileRequest& r) -> std::optional<std::string> {
        seen = r;
        return r.title == "cancel" ? std::nullopt : std::optional<std::string>("/tmp/arena.txt");
    });
    EXPECT_EQ(OpenFileDialog(nullptr, {"Open arena", "*.txt", ""}), std::optional<std::string>("/tmp/arena.txt"));
    EXPECT_EQ(seen.filter, "*.txt");
    EXPECT_EQ(OpenFileDialog(nullptr, {"cancel", "", ""}), std::nullopt);
    SetOpenFileDialogHook({});
}
