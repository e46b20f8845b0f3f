/*
 * Builds the fixed-size About dialog in code: a grey window, a bold title, a wrapped description
 * and a Close button.
 */
#include "taviroapp/About.h"

#include <QLabel>
#include <QPushButton>

#include "platform/Dialogs.h"
#include "taviroapp/FormSupport.h"

namespace taviro {

TAboutForm::TAboutForm(QWidget* owner) : QDialog(owner)
{
    setObjectName("AboutForm");
    setWindowTitle("Taviro, v1.0");
    setFont(FormFont());
    setFixedSize(532, 188);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Without autofill the Window colour set below would not be painted behind the labels.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(palette);

    QLabel* title = MakeLabel(this, "Taviro, v1.0", 16, 12, "TitleLabel");
    QFont big = title->font();
    big.setPixelSize(24);
    big.setBold(true);
    title->setFont(big);
    // Called after the font change, so the label grows to fit the 24-pixel bold title.
    title->adjustSize();
    auto* text =
        new QLabel("Taviro implements a basic evolutionary robotics simulation: a two-wheeled robot with three IR "
                   "sensors learns obstacle avoidance, with a continuous-time recurrent neural network as its brain "
                   "evolved by an evolutionary algorithm.\n\n"
                   "This program is provided as it is. No responsibility is taken for results obtained with it.",
                   this);
    text->setObjectName("InfoLabel");
    text->setWordWrap(true);
    text->setGeometry(16, 52, 500, 90);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    CloseButton = new QPushButton("Close", this);
    CloseButton->setObjectName("CloseButton");
    // The button is placed from the 532 x 188 dialog size: 532 - 83 + 75 = 524 and 188 - 33 + 25 =
    // 180 leave 8 px to the right and bottom edges.
    CloseButton->setGeometry(532 - 83, 188 - 33, 75, 25);
    CloseButton->setDefault(true);
    // reject ends the dialog with QDialog::Rejected, the same result that the title bar's close
    // button gives; the handler is passed through platform::Guarded.
    connect(CloseButton, &QPushButton::clicked, this, platform::Guarded([this] { reject(); }));
}

}  // namespace taviro
