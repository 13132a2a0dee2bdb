#include "PaintBoxControl.h"

#include <QPainter>

PaintBoxControl::PaintBoxControl(const QString& name, const QRect& place, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    setGeometry(place);
    // The picture below shows through wherever the handler draws nothing.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void PaintBoxControl::paintEvent(QPaintEvent*)
{
    if (!OnPaint)
        return;
    QPainter painter(this);
    OnPaint(painter);
}
