#pragma once
// The EXIF orientation of a photo: which way up the camera held it, and turning the stored
// pixels upright.
#include <QImage>
#include <QSize>
#include <cstddef>

// The orientation tag (1 to 8) of an APP1 segment that starts with "Exif\0\0"; 1 when the
// segment holds no EXIF data, no orientation or a value outside 1 to 8.
int ExifOrientationFromApp1(const unsigned char* data, std::size_t size);

// True for the orientations 5 to 8, whose upright picture has width and height swapped.
bool OrientationSwapsSides(int orientation);

// The upright size of a picture stored with the given size and orientation.
QSize UprightSize(QSize stored, int orientation);

// The stored pixels turned upright; orientation 1 and unknown values give the image unchanged.
QImage ApplyExifOrientation(const QImage& image, int orientation);
