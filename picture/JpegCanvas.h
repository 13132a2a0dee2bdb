#pragma once
// A JPEG photo decoded row by row straight onto the phone's canvas: only the rows and columns
// that the nearest-neighbour stretch picks are kept, so a 24-megapixel photo never has to sit
// whole in memory.
#include "FitToScreen.h"

#include <QImage>

#include <filesystem>
#include <optional>

// Decodes `file` at full size, turned upright by its EXIF orientation, and stretches it onto a
// white canvas of canvasWidth x canvasHeight at the place FitPictureToCanvas gives: the same
// pixels as decoding the whole picture and stretching it. Gives nothing for CMYK pictures,
// which go through Qt's reader instead. Raises platform::Error naming the file when the file
// cannot be read or is damaged, and when the canvas size is no picture size.
std::optional<QImage> RenderJpegCanvas(const std::filesystem::path& file,
                                       const std::string& displayName, int canvasWidth,
                                       int canvasHeight);
