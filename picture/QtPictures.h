#pragma once
// The pictures that go through Qt's readers (bitmaps, GIF, PNG, icons), each read only by the
// reader of its extension and only when its data covers the picture it declares: Qt's readers
// accept a file that stops in the middle of its pixels and show the missing rows as whatever is
// in memory (bitmaps) or blank (GIF), and such a file is damaged.
#include "PictureFormat.h"
#include "PlainFile.h"

#include <QImage>
#include <QSize>
#include <string>

// The picture's size without decoding its pixels. For a GIF it is the canvas the first frame is
// drawn on, which a damaged file can make far larger than the frame. Raises PictureError when
// the file cannot be opened, PictureDamaged when the reader does not take its header.
QSize ReadQtPictureSize(const std::string& winPath, PictureFormat format);

// The whole picture, as Qt's reader gives it, from one read of the file: its size is held to
// the one limit (PictureTooLarge) on the bytes that are then decoded. Raises PictureError when
// the file cannot be opened or read, PictureDamaged when the data is broken or does not cover
// the declared picture.
QImage DecodeQtPicture(const std::string& winPath, PictureFormat format);
// The same on a file already open, read from its current position (its start).
QImage DecodeQtFile(platform::PlainFile& file, PictureFormat format);

// The completeness rules, on a file's bytes: a bitmap's pixel data covers all its rows (either
// row order); a GIF ends in its trailer and its first frame has data enough for its pixels.
bool BitmapDataComplete(const QByteArray& file);
bool GifDataComplete(const QByteArray& file);
