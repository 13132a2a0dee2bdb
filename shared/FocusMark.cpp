#include "FocusMark.h"

#include "HouseStyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace
{

// Watches every input of the application and repaints the focused control when the mark
// appears or goes.
class KeyboardUseWatch : public QObject
{
public:
    bool inUse = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress)
            Set(true);
        else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            Set(false);
        return QObject::eventFilter(watched, event);
    }

private:
    void Set(bool value)
    {
        if (inUse == value)
            return;
        inUse = value;
        if (QWidget* focus = QApplication::focusWidget()) {
            focus->update();
            // A list or another scrolled control paints its mark on its viewport.
            if (auto* scrolled = qobject_cast<QAbstractScrollArea*>(focus))
                scrolled->viewport()->update();
        }
    }
};

KeyboardUseWatch* Watch()
{
    static KeyboardUseWatch* watch = [] {
        auto* w = new KeyboardUseWatch;
        if (qApp) {
            w->setParent(qApp);
            qApp->installEventFilter(w);
        }
        return w;
    }();
    return watch;
}

} // namespace

bool KeyboardInUse()
{
    return Watch()->inUse;
}

bool FocusMarkShown(const QWidget* control)
{
    return control && control->hasFocus() && KeyboardInUse();
}

void DrawFocusMark(QPainter& painter, const QRect& place, bool round)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const auto draw = [&](const QRectF& r, qreal radius) {
        if (round)
            painter.drawEllipse(r);
        else
            painter.drawRoundedRect(r, radius, radius);
    };
    const QRectF outer = QRectF(place).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor(HouseBlue), 1));
    draw(outer, 5);
    painter.setPen(QPen(QColor(HouseFocus), 2));
    draw(outer.adjusted(1.5, 1.5, -1.5, -1.5), 4);
    painter.restore();
}

void PaintViewportFocusMark(QAbstractScrollArea* control)
{
    if (!FocusMarkShown(control))
        return;
    QPainter painter(control->viewport());
    DrawFocusMark(painter, control->viewport()->rect());
}
