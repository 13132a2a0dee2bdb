#pragma once
// A picture control: draws its picture unscaled at its top-left corner and, like a click area,
// reports a click (press and release inside it).
#include <QPixmap>

#include "ClickArea.h"

class PictureControl : public ClickArea
{
    Q_OBJECT
public:
    PictureControl(const QString& name, const QRect& place, QWidget* parent);

    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};
