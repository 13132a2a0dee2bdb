#pragma once
// A paint area: draws nothing of its own and hands its painting to the owner's paint handler.
// With the keyboard focus it shows the focus mark around the place its owner names.
#include <QRect>
#include <QWidget>
#include <functional>

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QWheelEvent;

class PaintBoxControl : public QWidget
{
    Q_OBJECT
public:
    PaintBoxControl(const QString& name, const QRect& place, QWidget* parent);

    std::function<void(QPainter&)> OnPaint;
    // The owner's handlers of the pointer, the wheel and the keys; true when one took the event.
    std::function<bool(QMouseEvent&)> OnMouse;
    std::function<bool(QWheelEvent&)> OnWheel;
    std::function<bool(QKeyEvent&)> OnKey;
    QRect FocusMarkPlace; // none: no mark

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
