#pragma once
// Pictures made on the spot for the tests.
#include <QImage>

#include <filesystem>
#include <vector>

// An APP1 segment body ("Exif\0\0" and a TIFF block) holding only an orientation tag.
std::vector<unsigned char> ExifWithOrientation(int orientation);

// Saves `picture` as a JPEG at a host path; an orientation other than 1 goes in as its EXIF
// orientation, in an APP1 segment right after the start of the file.
void WriteJpeg(const std::filesystem::path& file, const QImage& picture, int orientation = 1,
               int quality = 75);
