#pragma once
// A JPEG photo decoded row by row straight onto the phone's canvas, at the smallest DCT scale
// that still covers the picture's place: only the rows and columns that the nearest-neighbour
// stretch picks are kept, so a 200-megapixel photo never has to sit whole in memory, and its
// decoder averages each block down instead of decoding every pixel.
#include "FitToScreen.h"

#include <QImage>

#include <optional>
#include <string>

// Decodes the plain file at a Windows path at the reduction CoveringJpegScaleDenom gives for its
// place, turned upright by its
// EXIF orientation, and stretches it onto a white canvas of canvasWidth x canvasHeight at the
// place FitPictureToCanvas gives for its full size: the same pixels as decoding the whole
// picture at that scale (DecodeJpegScaled, not fast) and stretching it.
// Gives nothing for CMYK pictures, which go through the whole decode instead. Raises
// PictureDamaged for a damaged or cut file, PictureError when the file cannot be opened or the
// canvas size is no picture size. The caller has checked the picture's size.
std::optional<QImage> RenderJpegCanvas(const std::string& winPath, int canvasWidth,
                                       int canvasHeight);
