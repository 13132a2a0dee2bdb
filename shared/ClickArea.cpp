#include "ClickArea.h"

#include <QMouseEvent>

ClickArea::ClickArea(const QString& name, const QRect& place, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setGeometry(place);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ClickArea::mousePressEvent(QMouseEvent* event)
{
    click_.Press(*event);
}

void ClickArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (click_.Release(*event, rect()))
        emit clicked();
}

void ClickArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
