#pragma once
// Pictures made on the spot for the tests.
#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

// An APP1 segment body ("Exif\0\0" and a TIFF block) holding only an orientation tag.
std::vector<unsigned char> ExifWithOrientation(int orientation);

// Saves `picture` as a JPEG at a host path; an orientation other than 1 goes in as its EXIF
// orientation, in an APP1 segment right after the start of the file.
void WriteJpeg(const std::filesystem::path& file, const QImage& picture, int orientation = 1,
               int quality = 75);

// A picture of four coloured quarters (red, green / blue, yellow), easy to find on a canvas.
QImage QuarterPicture(int width, int height);

// Saves a picture at a Windows path in the format of its extension; an orientation other than
// 1 makes a JPEG that carries it as its EXIF orientation.
void SavePicture(const QImage& picture, const std::string& winPath, int orientation = 1);

// What ImageMagick's identify prints for a file with the given format string.
std::string Identify(const std::string& format, const std::filesystem::path& file);

// One scan of a hand-made JPEG: its spectral band, its successive approximation bits, and how
// many bytes of coded data follow its header (zeros, which the arithmetic decoder takes as a
// flat picture's data).
struct HandScan {
    int Ss = 0, Se = 0, Ah = 0, Al = 0;
    int DataBytes = 0;
};

// The bytes of a grey arithmetic-coded JPEG of width x height, progressive or sequential, with
// the given scans: the shape of files that claim a huge picture in a few bytes.
std::string ArithmeticJpeg(int width, int height, bool progressive,
                           const std::vector<HandScan>& scans);
