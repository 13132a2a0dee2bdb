#pragma once
// JPEG pictures straight through libjpeg: the size from the header alone, and the picture
// decoded at a fraction of its size, upright by its EXIF orientation. A damaged file raises
// PictureDamaged, a file that cannot be opened PictureError; neither ever ends the program.
#include "PictureCancel.h"
#include "PlainFile.h"

#include <QImage>
#include <string>

struct JpegHeaderInfo {
    int Width = 0;             // upright width
    int Height = 0;            // upright height
    int Orientation = 1;       // EXIF orientation, 1 to 8
    long long DecodeBytes = 0; // what a decode at one eighth holds (JpegEighthBytes)
};

// Reads the markers up to the first scan of the plain file at a Windows path; allocates
// nothing for the pixels. A file too short for the coded blocks its header declares (every
// block takes at least a bit or two), or whose first scan has no data, raises PictureDamaged
// here, before any decode.
JpegHeaderInfo ReadJpegHeader(const std::string& winPath);

// Decodes at 1/scaleDenom (1, 2, 4 or 8; sizes rounded up) and turns the result upright.
// `fast` selects the fast integer transform without fancy upsampling or block smoothing. The
// header read in the same pass is held to the size limit at this scale and to the data its
// blocks need (PictureTooLarge, PictureDamaged) before any pixel is made. A file that ends
// before all its picture data, or has a scan without data, counts as damaged; one that lacks
// only its end marker does not. Once `cancel` is set the decode ends with PictureCancelled.
QImage DecodeJpegScaled(const std::string& winPath, int scaleDenom, bool fast,
                        const PictureCancel* cancel = nullptr);
// The same on a file already open, read from its start.
QImage DecodeJpegFile(platform::PlainFile& file, int scaleDenom, bool fast,
                      const PictureCancel* cancel = nullptr);

// The reduction that decodes a JPEG of width x height for a place of placeWidth x placeHeight:
// the largest of 8, 4, 2 and 1 whose decode (sizes rounded up) is still at least as wide and
// as high as the place.
int CoveringJpegScaleDenom(int width, int height, int placeWidth, int placeHeight);
