#pragma once
// JPEG pictures straight through libjpeg: the size from the header alone, and the picture
// decoded at a fraction of its size, upright by its EXIF orientation. A damaged file raises
// PictureDamaged, a file that cannot be opened PictureError; neither ever ends the program.
#include <QImage>
#include <string>

struct JpegHeaderInfo {
    int Width = 0;       // upright width
    int Height = 0;      // upright height
    int Orientation = 1; // EXIF orientation, 1 to 8
};

// Reads the markers up to the first scan of the plain file at a Windows path; allocates
// nothing for the pixels.
JpegHeaderInfo ReadJpegHeader(const std::string& winPath);

// Decodes at 1/scaleDenom (1, 2, 4 or 8; sizes rounded up) and turns the result upright.
// `fast` selects the fast integer transform without fancy upsampling or block smoothing. A
// file that ends before all its picture data counts as damaged; one that lacks only its end
// marker does not.
QImage DecodeJpegScaled(const std::string& winPath, int scaleDenom, bool fast);
