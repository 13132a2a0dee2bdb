#pragma once
// A paint area: draws nothing of its own and hands its painting to the owner's paint handler.
// With the keyboard focus it shows the focus mark around the place its owner names.
#include <QRect>
#include <QWidget>
#include <functional>

class QPainter;

class PaintBoxControl : public QWidget
{
    Q_OBJECT
public:
    PaintBoxControl(const QString& name, const QRect& place, QWidget* parent);

    std::function<void(QPainter&)> OnPaint;
    QRect FocusMarkPlace; // none: no mark

protected:
    void paintEvent(QPaintEvent* event) override;
};
