#pragma once
// A picture control: draws its picture unscaled at its top-left corner and, like a click area,
// reports a click (press and release inside it).
#include <QPixmap>
#include <functional>

#include "ClickArea.h"

class PictureControl : public ClickArea
{
    Q_OBJECT
public:
    PictureControl(const QString& name, const QRect& place, QWidget* parent);

    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }
    // Where the picture comes from at a device pixel ratio: when the window moves to a screen
    // of another density, the control takes the picture for it before it paints.
    void SetPictureSource(std::function<QPixmap(qreal devicePixelRatio)> source);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    std::function<QPixmap(qreal)> source_;
    qreal sourcedAt_ = 0; // the ratio the source was last asked for, 0 after SetPicture
};
