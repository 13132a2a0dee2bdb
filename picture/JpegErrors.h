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
    bool EndOfFile = false;        // the file ended before its end marker
    bool MadeUpData = false;       // rows were decoded from filler, not from the file
    bool EmptyScan = false;        // a scan over many blocks had no data at all
    bool Overworked = false;       // the scans ask far more decoding than the data holds
    long long FileBytes = 0;       // the size of the file decoded
    long long BlockScans = 0;      // blocks of every scan so far, added up
    bool FirstScanRefused = false; // the first scan is empty or asks too much
    const std::atomic<bool>* Cancel = nullptr; // the owner's stop flag, if any
    bool Cancelled = false;                    // the decode ended because it was set
    int ScanChecked = 0;                       // the last scan whose data was looked at
    char Message[JMSG_LENGTH_MAX] = {};        // the text of the fatal error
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

// The checks of the scan whose data starts now; call when the decoder stands at the start of a
// scan's data (after jpeg_read_header), as the progress monitor does for every later scan.
// Every scan costs time for each block it covers, and a flat picture's scan takes next to no
// bytes (arithmetic coding fills a whole scan from one byte, Huffman end-of-band runs cover
// 32,767 blocks with a few bits), so a file of a few kilobytes could otherwise claim minutes of
// work: CountJpegScan adds the scan's blocks to the decoding asked for so far and gives false
// once that is more than the file's data can hold. JpegScanWithoutData is true when the scan's
// first bytes are a marker; a scan over one block, and a refinement scan of AC coefficients,
// may need no byte of arithmetic-coded data and are never taken for empty.
bool CountJpegScan(jpeg_decompress_struct& cinfo);
bool JpegScanWithoutData(jpeg_decompress_struct& cinfo);
// Both, ending the decode as damaged when either fails.
void CheckJpegScanData(jpeg_decompress_struct& cinfo);

// True when the decode ended because the file's data was made up or missing (a cut file, an
// empty scan), not because of a fault libjpeg names.
inline bool JpegDataMissing(const JpegErrors& errors)
{
    return errors.MadeUpData || errors.EmptyScan || errors.Overworked;
}

// The decoding every file may ask for, and how much more each byte of it allows: blocks
// covered by scans, added up. A 43-megapixel progressive photo with the usual ten scans asks
// for about ten million, and photos ask for a few blocks a byte; a flat 20,000 x 20,000
// picture asks for a third of the free part in any coding. What remains costs a decode about
// a third of a microsecond a byte at most.
constexpr long long kFreeBlockScans = 1LL << 24;
constexpr long long kBlockScansPerByte = 64;

// True when every decoded row came from the file's own data. A file that lacks only its end
// marker passes: libjpeg stands in a marker of its own once all the picture data is read. A
// file cut inside its picture data does not: libjpeg fills the rest with made-up values, and a
// progressive file whose first scan never reached a colour component has none of its pixels.
// An arithmetic-coded file that ends early is taken as cut: its decoder makes up data silently.
// Call after all the data wanted has been read.
bool JpegDataComplete(const jpeg_decompress_struct& cinfo, const JpegErrors& errors);

// Ends the decode with a fatal error of the given libjpeg message code.
[[noreturn]] void FailJpegDecode(jpeg_decompress_struct& cinfo, int messageCode);
