#pragma once
// An invisible click area with a hand cursor, laid over a button drawn in a picture.
#include <QWidget>

#include "LeftClick.h"

class ClickArea : public QWidget
{
    Q_OBJECT
public:
    ClickArea(const QString& name, const QRect& place, QWidget* parent);

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    LeftClick click_;
};
