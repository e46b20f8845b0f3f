#include "platform/NumberBoxes.h"
#include "platform/Exceptions.h"
#include "platform/NumberText.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

struct DotSeparator {
    char saved = DecimalSeparator();
    DotSeparator() { SetDecimalSeparator('.'); }
    ~DotSeparator() { SetDecimalSeparator(saved); }
};

}  // namespace

// A box shows the designed format where it is true, else the number whole
// where that fits; either way it gives the number back exactly until edited.
TEST(NumberBoxes, ShownNumbersComeBackExactlyUntilEdited)
{
    DotSeparator dot;
    struct Case {
        double value;
        int width;
        const char* shown;
    };
    QLineEdit probe;
    const int roomy = WidthFor(probe, "0.3333333333333333");
    const int narrow = WidthFor(probe, "0.000");
    const Case cases[] = {
        {0.8, roomy, "0.800"},     {0.0004, roomy, "0.0004"},  {1.0 / 3, roomy, "0.3333333333333333"},
        {0.0004, narrow, "0.000"}, {1.0 / 3, narrow, "0.333"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        QLineEdit box;
        box.resize(c.width, 21);
        ShowFloat(box, c.value, "%5.3f");
        EXPECT_EQ(box.text().toStdString(), c.shown);
        EXPECT_EQ(BoxFloat(box), c.value);
        ASSERT_TRUE(UnchangedValue(box).has_value());
        box.setFocus();
        box.selectAll();
        QTest::keyClicks(&box, "0.25");
        EXPECT_FALSE(UnchangedValue(box).has_value());
        EXPECT_EQ(BoxFloat(box), 0.25);
        // The text shown, typed again, stands for the stored number again.
        box.setText(c.shown);
        EXPECT_EQ(BoxFloat(box), c.value);
    }
}

TEST(NumberBoxes, PlainBoxesAreReadAsTyped)
{
    DotSeparator dot;
    QLineEdit box("0.125");
    EXPECT_FALSE(UnchangedValue(box).has_value());
    EXPECT_EQ(BoxFloat(box), 0.125);
    RememberValue(box, 0.1);
    EXPECT_EQ(BoxFloat(box), 0.1);
    box.setText("x");
    EXPECT_THROW(BoxFloat(box), EConvertError);
}
