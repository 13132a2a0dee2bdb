#pragma once
// Starting a JPEG decode the same way for every decoder: the scan limit and the cancel flag on,
// the EXIF segment kept for the orientation, the header read, and what the header tells about
// the decode judged in the same pass, so that the bytes checked are the bytes decoded.
#include "PictureCancel.h"

#include <cstdio>
#include <string>

#include <jpeglib.h>

struct JpegErrors;

// Creates the decoder and reads the header of `file`. Call after UseJpegErrors and under the
// caller's setjmp: a damaged header ends there; a first scan without data or with more blocks
// than the file's `fileBytes` can hold is noted for ReadJpegFacts. `progress` must live until the
// decoder is destroyed; `cancel`, when given, stops the decode once it is set.
void StartJpegDecode(jpeg_decompress_struct& cinfo, jpeg_progress_mgr& progress, std::FILE* file,
                     long long fileBytes, const PictureCancel* cancel = nullptr);

// The EXIF orientation of a decode started so; 1 (as stored) when the file gives none.
int JpegOrientation(const jpeg_decompress_struct& cinfo);

// What a started decode's header says about the picture and what decoding it takes.
struct JpegFacts {
    int StoredWidth = 0;
    int StoredHeight = 0;
    int Orientation = 1;
    long long CoefficientBytes = 0; // kept by the decoder for a multi-scan file
    // Fewer bytes than the declared blocks need, a first scan without data, or one that asks
    // for more decoding than the file's bytes can hold (CountJpegScan).
    bool TooShort = false;
};
JpegFacts ReadJpegFacts(const jpeg_decompress_struct& cinfo, long long fileBytes);

// What a decode at 1/scaleDenom holds: the bitmap at that scale and the coefficients.
long long JpegDecodeBytes(const JpegFacts& facts, int scaleDenom);

// True when a decode at 1/scaleDenom may go on: within the size limit, and data enough for
// the declared blocks. Otherwise RefuseJpeg raises the error that says why.
bool JpegDecodeAllowed(const JpegFacts& facts, int scaleDenom);
[[noreturn]] void RefuseJpeg(const std::string& winPath, const JpegFacts& facts, int scaleDenom);

// Raises what a decode that ended early through its error manager means: PictureCancelled
// when it was told to stop, PictureDamaged for missing data or libjpeg's `message`.
[[noreturn]] void RaiseJpegEnd(const std::string& winPath, const JpegErrors& errors,
                               const char* message);

// The text of a file whose data stops before its picture is complete.
std::string JpegCutText(const std::string& winPath);
