#pragma once
// A JPEG photo decoded row by row straight onto the phone's canvas: only the rows and columns
// that the nearest-neighbour stretch picks are kept, so a 24-megapixel photo never has to sit
// whole in memory.
#include "FitToScreen.h"

#include <QImage>

#include <optional>
#include <string>

// Decodes the plain file at a Windows path at full size, turned upright by its EXIF
// orientation, and stretches it onto a white canvas of canvasWidth x canvasHeight at the place
// FitPictureToCanvas gives: the same pixels as decoding the whole picture and stretching it.
// Gives nothing for CMYK pictures, which go through the whole decode instead. Raises
// PictureDamaged for a damaged or cut file, PictureError when the file cannot be opened or the
// canvas size is no picture size. The caller has checked the picture's size.
std::optional<QImage> RenderJpegCanvas(const std::string& winPath, int canvasWidth,
                                       int canvasHeight);
