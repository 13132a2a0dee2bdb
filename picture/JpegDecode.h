#pragma once
// JPEG pictures for thumbnails, straight through libjpeg: the size from the header alone, and
// the picture decoded at a fraction of its size with the decoder's fastest settings, upright by
// its EXIF orientation. A damaged file raises JpegError; it never ends the program.
#include <QImage>
#include <filesystem>
#include <stdexcept>

class JpegError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct JpegHeaderInfo {
    int Width = 0;       // upright width
    int Height = 0;      // upright height
    int Orientation = 1; // EXIF orientation, 1 to 8
};

// Reads the markers up to the first scan; allocates nothing for the pixels.
JpegHeaderInfo ReadJpegHeader(const std::filesystem::path& file);

// Decodes at 1/scaleDenom (1, 2, 4 or 8; sizes rounded up) and turns the result upright.
// `fast` selects the fast integer transform without fancy upsampling or block smoothing.
// A file that ends before its picture is complete counts as damaged.
QImage DecodeJpegScaled(const std::filesystem::path& file, int scaleDenom, bool fast);
