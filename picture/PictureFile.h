#pragma once
// A picture file by its Windows path, read the one way that card and render share: the
// extension chooses the decoder (PictureFormatOf), only plain files are opened, every format
// has the same size limit and the same rule that its data must cover its picture.
#include "PictureCancel.h"
#include "PictureFormat.h"
#include "PlainFile.h"

#include <QImage>

#include <string>

struct PictureHeader {
    PictureFormat Format = PictureFormat::Jpeg;
    int Width = 0;  // upright width (a GIF: the canvas its frame is drawn on)
    int Height = 0; // upright height
    // What its decode holds: for a JPEG at one eighth (JpegEighthBytes), else the whole picture.
    long long DecodeBytes = 0;
};

// True when the picture is within the one size limit (PictureLimits.h): the card shows it and
// the render makes its wallpaper. Above it the card shows "Too large" and the render refuses.
bool PictureSizeAllowed(const PictureHeader& header);

// Raises PictureTooLarge, naming the picture and its size, when it is above the limit.
void CheckPictureSize(const std::string& winPath, const PictureHeader& header);

// The format that reads the file, chosen by its extension alone; PictureError when none does.
PictureFormat PictureFormatForReading(const std::string& winPath);

// The format and size from the file's header; no pixels are decoded and the size is not
// checked. Raises PictureError for an extension without a decoder or a file that cannot be
// opened, PictureDamaged for a header that its decoder does not take.
PictureHeader ReadPictureHeader(const std::string& winPath);

// The pixels of a picture whose header was read: a JPEG at 1/jpegScaleDenom (1, 2, 4 or 8)
// with the fast settings when `fastJpeg`, any other format whole. The file is opened once and
// its header held again to the size limit (PictureTooLarge) and the data rule, so that a file
// replaced since the header was read is never decoded unchecked. Raises PictureDamaged for
// data that is broken or stops short, PictureError when the file cannot be opened,
// PictureCancelled once `cancel` is set (a JPEG's decode ends at its next row group).
QImage DecodePicture(const std::string& winPath, PictureFormat format, int jpegScaleDenom,
                     bool fastJpeg, const PictureCancel* cancel = nullptr);

// The whole picture at full size in Format_RGB32, transparent pixels laid on white as on the
// white canvas. Raises PictureTooLarge, before decoding anything, for a picture that is above
// the limit held whole, and otherwise as ReadPictureHeader and DecodePicture do.
QImage LoadPicture(const std::string& winPath);
// The same on a file already open, of the given format.
QImage LoadPictureFile(platform::PlainFile& file, PictureFormat format,
                       const PictureCancel* cancel);
