#include "PaintBoxControl.h"

#include "FocusMark.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace
{
// A paint area shows a picture to the screen reader.
QAccessibleInterface* PaintBoxFactory(const QString&, QObject* object)
{
    if (auto* box = qobject_cast<PaintBoxControl*>(object))
        return new QAccessibleWidget(box, QAccessible::Graphic);
    return nullptr;
}
} // namespace

PaintBoxControl::PaintBoxControl(const QString& name, const QRect& place, QWidget* parent)
    : QWidget(parent)
{
    QAccessible::installFactory(PaintBoxFactory); // once: Qt keeps no factory twice
    setObjectName(name);
    setGeometry(place);
    // The picture below shows through wherever the handler draws nothing.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::TabFocus);
}

void PaintBoxControl::paintEvent(QPaintEvent*)
{
    if (!OnPaint)
        return;
    QPainter painter(this);
    OnPaint(painter);
    if (!FocusMarkPlace.isNull() && FocusMarkShown(this))
        DrawFocusMark(painter, FocusMarkPlace);
}

void PaintBoxControl::mousePressEvent(QMouseEvent* event)
{
    if (!OnMouse || !OnMouse(*event))
        QWidget::mousePressEvent(event);
}

void PaintBoxControl::mouseMoveEvent(QMouseEvent* event)
{
    if (!OnMouse || !OnMouse(*event))
        QWidget::mouseMoveEvent(event);
}

void PaintBoxControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (!OnMouse || !OnMouse(*event))
        QWidget::mouseReleaseEvent(event);
}

void PaintBoxControl::wheelEvent(QWheelEvent* event)
{
    if (!OnWheel || !OnWheel(*event))
        QWidget::wheelEvent(event);
}

void PaintBoxControl::keyPressEvent(QKeyEvent* event)
{
    if (!OnKey || !OnKey(*event))
        QWidget::keyPressEvent(event);
}
