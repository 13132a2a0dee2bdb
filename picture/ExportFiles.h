#pragma once
// The exported wallpaper files beside the program: their names and the BMP and JPEG writers.
#include <QDateTime>
#include <QImage>

#include <string>
#include <string_view>

// The longest export file name, in bytes: the file system's 255 less the seven characters of
// the temporary name (".XXXXXX") that the file is first written under.
constexpr std::size_t kMaxExportNameBytes = 248;

// The BMP's path: the program's folder, the render time as yyMMddhhmmss (local time, 24-hour
// clock), then the picture's file name with its last extension replaced by ".bmp". A name too
// long for the file system is shortened before its extension, on a UTF-8 character boundary,
// so that the name with its time stamp and either extension (".bmp", ".jpg") always fits.
// Control characters (a line break, a tab) become '_', so that every road can send the export;
// every other byte of the name stays.
std::string ExportBmpPath(const std::string& programFolder, const std::string& pictureFile,
                          const QDateTime& when);

// Writes the canvas as a 24-bit Windows bitmap at a Windows path. The file appears complete
// or not at all. Raises PictureError naming the file and the cause when it cannot.
void SaveBmp(const QImage& canvas, const std::string& winPath);

// The canvas (Format_RGB32) as a JPEG with the encoder's defaults: quality 90, baseline, colour.
// Raises PictureError when the encoder fails.
QByteArray EncodeJpeg(const QImage& canvas);

// Writes EncodeJpeg's result at a Windows path, complete or not at all. Raises PictureError
// naming the file and the cause when it cannot.
void SaveJpeg(const QImage& canvas, const std::string& winPath);

// The JPEG of a bitmap file such as SaveBmp writes (24 bits, uncompressed, rows from the bottom
// up), encoded from the rows as they lie in the file's bytes, with no picture made of them: the
// same bytes as EncodeJpeg of the picture they hold. Empty for any other bitmap, and for one
// whose data does not cover its rows. Raises PictureError when the encoder fails.
QByteArray EncodeBmpFileJpeg(std::string_view bmp);

// Writes a JPEG's bytes at a Windows path, complete or not at all. Raises PictureError naming
// the file and the cause when it cannot.
void SaveJpegBytes(const QByteArray& jpeg, const std::string& winPath);

// Step 5's conversion: writes Path with ".jpg" beside the exported bitmap Path, from the canvas
// the bitmap was written from, still in memory: the same bytes as the JPEG of the bitmap file,
// without reading it back. Raises PictureError naming the file when it cannot.
void ConvertBmpToJpeg(const std::string& path, const QImage& canvas);

// The same JPEG made from the bitmap file itself (loads Path with ".bmp", writes Path with
// ".jpg"): the old road, that the tests and the export benchmark hold step 5's road to.
// Raises platform::Error naming the file when it cannot.
void ConvertBmpToJpeg(const std::string& path);
