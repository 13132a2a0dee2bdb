#pragma once
// The exported wallpaper files beside the program: their names and the BMP writer.
#include <QDateTime>
#include <QImage>

#include <string>

// The BMP's path: the program's folder, the render time as yyMMddhhmmss (local time, 24-hour
// clock), then the picture's file name with its last extension replaced by ".bmp".
std::string ExportBmpPath(const std::string& programFolder, const std::string& pictureFile,
                          const QDateTime& when);

// Writes the canvas as a 24-bit Windows bitmap at a Windows path. The file appears complete
// or not at all. Raises platform::Error naming the file and the cause when it cannot.
void SaveBmp(const QImage& canvas, const std::string& winPath);
