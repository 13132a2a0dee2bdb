#pragma once
// Borderless picture windows: no frame, no background, shaped by the picture's transparency.
#include <QPixmap>
#include <QRegion>
#include <QWidget>

// The region of a picture's pixels whose alpha is at least `threshold`, moved by `offset`.
QRegion RegionFromAlpha(const QImage& picture, int threshold = 128, QPoint offset = {});

// Removes frame and title bar, turns off background painting, sets the client size and
// centres the window on its screen.
void MakeBorderlessPictureForm(QWidget* form, QSize clientSize);

// Shapes the window to the opaque pixels of the picture shown at `offset`.
void ShapeFormToPicture(QWidget* form, const QPixmap& picture, QPoint offset = {});
