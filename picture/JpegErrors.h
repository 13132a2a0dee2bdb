#pragma once
// libjpeg's error and progress hooks for pictures that may be damaged: a fatal error returns to
// the decoder's setjmp instead of ending the program, a file that ends before its picture does
// is noted, and a progressive file with an absurd number of scans is refused.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

struct JpegErrors {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    bool EndOfFile = false;             // the data ended before the picture did
    char Message[JMSG_LENGTH_MAX] = {}; // the text of the fatal error
};

// Installs the error hooks; call before jpeg_create_decompress.
void UseJpegErrors(jpeg_decompress_struct& cinfo, JpegErrors& errors);

// Installs the scan limit; call after jpeg_create_decompress, which clears cinfo.progress.
// `progress` must live until the decoder is destroyed.
void UseJpegScanLimit(jpeg_decompress_struct& cinfo, jpeg_progress_mgr& progress);

// Ends the decode with a fatal error of the given libjpeg message code.
[[noreturn]] void FailJpegDecode(jpeg_decompress_struct& cinfo, int messageCode);
