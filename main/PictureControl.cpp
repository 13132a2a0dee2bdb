#include "PictureControl.h"

#include "ScreenPicture.h"

#include <QPainter>

PictureControl::PictureControl(const QString& name, const QRect& place, QWidget* parent)
    : ClickArea(name, place, parent)
{
}

void PictureControl::SetPicture(const QPixmap& picture)
{
    picture_ = picture;
    sourcedAt_ = 0;
    update();
}

void PictureControl::SetPictureSource(std::function<QPixmap(qreal)> source)
{
    source_ = std::move(source);
}

void PictureControl::paintEvent(QPaintEvent*)
{
    // Asked once a ratio: a picture without a denser file stays as it is.
    const qreal ratio = devicePixelRatioF();
    if (source_ && !picture_.isNull() && picture_.devicePixelRatio() != PictureRatioAt(ratio) &&
        sourcedAt_ != ratio) {
        picture_ = source_(ratio);
        sourcedAt_ = ratio;
    }
    if (!picture_.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, picture_);
    }
    PaintFocusMark();
}
