#pragma once
// Reads the picture chosen for a wallpaper at full size: JPEG files through libjpeg-turbo,
// turned upright by their EXIF orientation; BMP, GIF and other files through Qt's readers.
#include <QImage>

#include <string>

// Decodes the picture at a Windows path into Format_RGB32, choosing the decoder by the file's
// extension; transparent pixels come out white, as on the white canvas. Raises platform::Error
// naming the file and the cause when it cannot.
QImage LoadPicture(const std::string& winPath);

// True for the extensions that the JPEG decoder takes (".jpg", ".jpeg", ".jpe", ".jfif").
bool IsJpegFileName(const std::string& winPath);
