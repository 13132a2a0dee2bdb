#include "PictureControl.h"

#include <QPainter>

PictureControl::PictureControl(const QString& name, const QRect& place, QWidget* parent)
    : ClickArea(name, place, parent)
{
}

void PictureControl::SetPicture(const QPixmap& picture)
{
    picture_ = picture;
    update();
}

void PictureControl::paintEvent(QPaintEvent*)
{
    if (!picture_.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, picture_);
    }
    PaintFocusMark();
}
