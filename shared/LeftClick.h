#pragma once
// A left click as the old controls count it: a press and a release of the left button, both
// inside the control.
#include <QMouseEvent>
#include <QRect>

class LeftClick
{
public:
    void Press(const QMouseEvent& event) { pressed_ = event.button() == Qt::LeftButton; }

    // True when this release ends a click inside `bounds`; the press is used up either way.
    bool Release(const QMouseEvent& event, const QRect& bounds)
    {
        const bool click = pressed_ && event.button() == Qt::LeftButton &&
                           bounds.contains(event.position().toPoint());
        pressed_ = false;
        return click;
    }

    // The second press of a double click starts no click.
    void Cancel() { pressed_ = false; }

private:
    bool pressed_ = false;
};
