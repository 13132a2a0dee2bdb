#include "JpegErrors.h"

#include <cstdlib>

#include <jerror.h>

namespace
{

// A damaged progressive file can hold thousands of tiny scans that take minutes to decode; no
// real picture comes near this many.
constexpr int kMaxScans = 500;

[[noreturn]] void OnFatal(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->Message);
    std::longjmp(errors->Jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return; // trace messages
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF: // the source ran dry and stood in an end marker
        errors->EndOfFile = true;
        break;
    case JWRN_HIT_MARKER: // the decoder needed bits past the data and used zeros
    case JWRN_MUST_RESYNC:
        errors->MadeUpData = true;
        break;
    default:
        break;
    }
    cinfo->err->num_warnings++;
}

void OnProgress(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
        FailJpegDecode(*reinterpret_cast<j_decompress_ptr>(cinfo), JERR_BAD_SCAN_SCRIPT);
}

} // namespace

void UseJpegErrors(j_common_ptr cinfo, JpegErrors& errors)
{
    cinfo->err = jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = OnFatal;
    errors.Manager.emit_message = OnMessage;
}

void UseJpegScanLimit(jpeg_decompress_struct& cinfo, jpeg_progress_mgr& progress)
{
    progress.progress_monitor = OnProgress;
    cinfo.progress = &progress;
}

bool JpegDataComplete(const jpeg_decompress_struct& cinfo, const JpegErrors& errors)
{
    if (errors.MadeUpData)
        return false;
    // The arithmetic decoder fills in zeros past the end without a word, so for it a file that
    // ends early can only be taken as cut.
    if (cinfo.arith_code && errors.EndOfFile)
        return false;
    if (cinfo.progressive_mode && cinfo.coef_bits) {
        // -1: no scan has given this component's DC coefficient, so it is all filler.
        for (int c = 0; c < cinfo.num_components; ++c)
            if (cinfo.coef_bits[c][0] < 0)
                return false;
    }
    return true;
}

void FailJpegDecode(jpeg_decompress_struct& cinfo, int messageCode)
{
    cinfo.err->msg_code = messageCode;
    (*cinfo.err->error_exit)(reinterpret_cast<j_common_ptr>(&cinfo));
    std::abort(); // error_exit never returns
}
