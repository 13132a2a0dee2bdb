#pragma once
// A JPEG photo decoded row by row straight onto the phone's canvas, at the smallest DCT scale
// that still covers the picture's place: only the rows and columns that the nearest-neighbour
// stretch picks are kept, so a 200-megapixel photo never has to sit whole in memory, and its
// decoder averages each block down instead of decoding every pixel.
#include "FitToScreen.h"
#include "PictureCancel.h"
#include "PlainFile.h"

#include <QImage>

#include <string>

// Decodes the open JPEG file, from its start, at the reduction CoveringJpegScaleDenom gives for
// its place, turned upright by its EXIF orientation, and stretches it onto a white canvas of
// canvasWidth x canvasHeight at the place FitPictureToCanvas gives for its full size: the same
// pixels as decoding the whole picture at that scale (DecodeJpegScaled, not fast) and
// stretching it. CMYK pictures are decoded whole, at that scale, from the same open file. The
// header of this very decode is held to the one size limit (PictureTooLarge) and the data its
// blocks need (PictureDamaged) before anything is decoded. Raises PictureDamaged for a damaged
// or cut file, PictureError when the canvas size is no picture size, PictureCancelled once
// `cancel` is set.
QImage RenderJpegCanvas(platform::PlainFile& file, int canvasWidth, int canvasHeight,
                        const PictureCancel* cancel = nullptr);
