#pragma once
// Starting a JPEG decode the same way for every decoder: the scan limit on, the EXIF segment
// kept for the orientation, the header read.
#include <cstdio>

#include <jpeglib.h>

// Creates the decoder and reads the header of `file`. Call after UseJpegErrors and under the
// caller's setjmp: a damaged header ends there. `progress` must live until the decoder is
// destroyed.
void StartJpegDecode(jpeg_decompress_struct& cinfo, jpeg_progress_mgr& progress, std::FILE* file);

// The EXIF orientation of a decode started so; 1 (as stored) when the file gives none.
int JpegOrientation(const jpeg_decompress_struct& cinfo);
