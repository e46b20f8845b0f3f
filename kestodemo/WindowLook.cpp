#include "kestodemo/WindowLook.h"

#include <QColor>
#include <QFontDatabase>
#include <QPalette>
#include <QWidget>

namespace kestodemo {

void SetDesignedFont(QWidget& widget)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(DesignedFontPointSize);
    widget.setFont(font);
}

void SetSilver(QWidget& widget)
{
    const QColor silver(192, 192, 192);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, silver);
    palette.setColor(QPalette::Base, silver);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void SetFaceColoured(QWidget& box)
{
    QPalette palette = box.palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    box.setPalette(palette);
}

}  // namespace kestodemo
