#pragma once
// Builds the phone's canvas: a white picture of the screen's size with the chosen picture
// shrunk onto its middle.
#include "FitToScreen.h"

#include <QImage>

#include <string>

// Stretches the whole picture into dest on the canvas without smoothing: every canvas pixel
// takes the picture pixel under its centre (pixels are dropped or repeated). The part of dest
// outside the canvas is left alone. Both images are Format_RGB32.
void StretchNearest(const QImage& picture, QImage& canvas, const PixelRect& dest);

// The canvas of canvasWidth x canvasHeight (Format_RGB32) with the picture fitted onto it.
// Raises platform::Error when there is no canvas to make (a size of 0 or less, or too large).
QImage RenderCanvas(const QImage& picture, int canvasWidth, int canvasHeight);

// The canvas for the picture file at a Windows path: JPEG photos are decoded row by row
// straight onto it, other pictures are decoded whole first. Raises platform::Error naming the
// file and the cause when the picture cannot be read.
QImage RenderPictureCanvas(const std::string& winPath, int canvasWidth, int canvasHeight);
