#pragma once
// Builds the phone's canvas: a white picture of the screen's size with the chosen picture
// shrunk onto its middle.
#include "FitToScreen.h"
#include "PictureCancel.h"

#include <QImage>

#include <string>

// Stretches the whole picture into dest on the canvas without smoothing: every canvas pixel
// takes the picture pixel under its centre (pixels are dropped or repeated). The part of dest
// outside the canvas is left alone. Both images are Format_RGB32.
void StretchNearest(const QImage& picture, QImage& canvas, const PixelRect& dest);

// The canvas of canvasWidth x canvasHeight (Format_RGB32) with the picture fitted onto it.
// Raises PictureError when there is no canvas to make (a size of 0 or less, or too large).
QImage RenderCanvas(const QImage& picture, int canvasWidth, int canvasHeight);

// The canvas for the picture file at a Windows path, read as its card reads it (PictureFile.h):
// JPEG photos are decoded row by row straight onto it at the smallest DCT scale that covers
// their place, other pictures are decoded whole first. Nothing is made of a picture that cannot
// be used whole: PictureTooLarge above the one size limit, the card's (checked before any
// pixel memory is taken), PictureDamaged for broken or
// short data, PictureError for an extension without a decoder, a file that cannot be opened
// (a pipe or device included) or a canvas that cannot be made. Each names the file. The file is
// opened once: the header that is checked is the header of the bytes decoded. Once `cancel` is
// set, a JPEG's decode ends at its next row group with PictureCancelled.
QImage RenderPictureCanvas(const std::string& winPath, int canvasWidth, int canvasHeight,
                           const PictureCancel* cancel = nullptr);
