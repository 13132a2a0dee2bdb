#pragma once
// The one libjpeg error manager of the programs, for decoders and encoders alike: a fatal error
// returns to the caller's setjmp instead of ending the program, and a decoder notes whether it
// had to make up data (a file cut inside its picture data) or only missed the end marker. A
// progressive file with an absurd number of scans is refused, and so is a scan without data. A
// decode whose owner sets its cancel flag ends at the next row group.
#include <atomic>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

struct JpegErrors {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    bool EndOfFile = false;             // the file ended before its end marker
    bool MadeUpData = false;            // rows were decoded from filler, not from the file
    bool EmptyScan = false;             // a scan over many blocks had no data at all
    const std::atomic<bool>* Cancel = nullptr; // the owner's stop flag, if any
    bool Cancelled = false;                    // the decode ended because it was set
    int ScanChecked = 0;                       // the last scan whose data was looked at
    char Message[JMSG_LENGTH_MAX] = {}; // the text of the fatal error
};

// Installs the error hooks; call before jpeg_create_decompress or jpeg_create_compress.
void UseJpegErrors(j_common_ptr cinfo, JpegErrors& errors);
inline void UseJpegErrors(jpeg_decompress_struct& cinfo, JpegErrors& errors)
{
    UseJpegErrors(reinterpret_cast<j_common_ptr>(&cinfo), errors);
}
inline void UseJpegErrors(jpeg_compress_struct& cinfo, JpegErrors& errors)
{
    UseJpegErrors(reinterpret_cast<j_common_ptr>(&cinfo), errors);
}

// Installs the scan limit, the empty-scan check and the cancel flag; call after
// jpeg_create_decompress, which clears cinfo.progress. `progress` must live until the decoder
// is destroyed.
void UseJpegScanLimit(jpeg_decompress_struct& cinfo, jpeg_progress_mgr& progress);

// Ends the decode, as damaged, when the scan that starts now has no data: its first bytes are a
// marker. Call when the decoder stands at the start of a scan's data (after jpeg_read_header);
// the progress monitor does it for every later scan. A scan over one block, and a refinement
// scan of AC coefficients, may need no byte of arithmetic-coded data, and are let be.
void CheckJpegScanData(jpeg_decompress_struct& cinfo);

// True when the decode ended because the file's data was made up or missing (a cut file, an
// empty scan), not because of a fault libjpeg names.
inline bool JpegDataMissing(const JpegErrors& errors)
{
    return errors.MadeUpData || errors.EmptyScan;
}

// True when every decoded row came from the file's own data. A file that lacks only its end
// marker passes: libjpeg stands in a marker of its own once all the picture data is read. A
// file cut inside its picture data does not: libjpeg fills the rest with made-up values, and a
// progressive file whose first scan never reached a colour component has none of its pixels.
// An arithmetic-coded file that ends early is taken as cut: its decoder makes up data silently.
// Call after all the data wanted has been read.
bool JpegDataComplete(const jpeg_decompress_struct& cinfo, const JpegErrors& errors);

// Ends the decode with a fatal error of the given libjpeg message code.
[[noreturn]] void FailJpegDecode(jpeg_decompress_struct& cinfo, int messageCode);
