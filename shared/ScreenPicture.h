#pragma once
// The window pictures at the pixel density of the screen: each picture ships at 1x and, beside
// it with "@2x" in its name, at 2x. A window draws the one that suits its screen's device pixel
// ratio and keeps every place (its shape, its click areas) in logical pixels.
#include <QPixmap>
#include <QRegion>
#include <QString>

// The scale of the picture files that suit a device pixel ratio: 1 up to a ratio of 1, else 2;
// a fractional ratio takes the next larger file, scaled down.
int PictureFileScale(qreal devicePixelRatio);

// The name of a picture's file at a scale: ":/wizard/step1.png" at 2 is ":/wizard/step1@2x.png".
QString PictureFileAtScale(const QString& path, int scale);

// The device pixel ratio of the picture that LoadScreenPicture gives for a screen's ratio: 1 up
// to 1, the screen's between 1 and 2, and 2 above (the painter enlarges it).
qreal PictureRatioAt(qreal devicePixelRatio);

// The device pixels of a picture of `logical` size drawn at a device pixel ratio.
QSize DevicePixelsAt(QSize logical, qreal devicePixelRatio);

// Loads the picture named by its 1x file for a device pixel ratio: the file of the suiting
// scale, smoothly scaled to the ratio's pixels when the ratio lies between the files, with its
// device pixel ratio set so that it draws at its logical size. Without a 2x file, the 1x one.
QPixmap LoadScreenPicture(const QString& path, qreal devicePixelRatio);

// The outline of a picture's opaque pixels, in logical pixels whatever its density, moved by
// `offset`.
QRegion PictureOutline(const QPixmap& picture, QPoint offset = {});
