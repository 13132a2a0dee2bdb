#include "JpegErrors.h"

#include <cstddef>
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
        // Everything after this would be filler: the decode ends here, not after the rest of
        // a picture that can only be damaged.
        if (cinfo->is_decompressor)
            FailJpegDecode(*reinterpret_cast<j_decompress_ptr>(cinfo), cinfo->err->msg_code);
        break;
    default:
        break;
    }
    cinfo->err->num_warnings++;
}

// The blocks that the scan now being read covers.
long long ScanBlocks(const jpeg_decompress_struct& cinfo)
{
    long long blocks = 0;
    for (int i = 0; i < cinfo.comps_in_scan; ++i)
        blocks += static_cast<long long>(cinfo.cur_comp_info[i]->width_in_blocks) *
                  cinfo.cur_comp_info[i]->height_in_blocks;
    return blocks;
}

// True when the source's next bytes are a marker other than a restart marker: fill bytes
// (0xFF) may stand before it, and 0xFF 0x00 is a data byte.
bool NextIsMarker(jpeg_decompress_struct& cinfo)
{
    jpeg_source_mgr* src = cinfo.src;
    if (src->bytes_in_buffer == 0 && !(*src->fill_input_buffer)(&cinfo))
        return false;
    const JOCTET* p = src->next_input_byte;
    const std::size_t n = src->bytes_in_buffer;
    if (n < 2 || p[0] != 0xFF)
        return false;
    std::size_t i = 1;
    while (i < n && p[i] == 0xFF)
        ++i;
    if (i >= n)
        return false; // only fill bytes in the buffer: not worth a look further
    const int code = p[i];
    return code != 0 && !(code >= 0xD0 && code <= 0xD7);
}

void OnProgress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    auto& decoder = *reinterpret_cast<j_decompress_ptr>(cinfo);
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    if (errors->Cancel && errors->Cancel->load(std::memory_order_relaxed)) {
        errors->Cancelled = true;
        FailJpegDecode(decoder, JERR_BAD_STATE);
    }
    if (decoder.input_scan_number > kMaxScans)
        FailJpegDecode(decoder, JERR_BAD_SCAN_SCRIPT);
    // The first look after a scan's header, before any of its data is read.
    if (decoder.input_scan_number > errors->ScanChecked)
        CheckJpegScanData(decoder);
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

bool CountJpegScan(jpeg_decompress_struct& cinfo)
{
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo.err);
    errors->ScanChecked = cinfo.input_scan_number;
    errors->BlockScans += ScanBlocks(cinfo);
    return errors->BlockScans <= kFreeBlockScans + kBlockScansPerByte * errors->FileBytes;
}

bool JpegScanWithoutData(jpeg_decompress_struct& cinfo)
{
    const bool refinesAc = cinfo.Ss > 0 && cinfo.Ah > 0;
    return !refinesAc && ScanBlocks(cinfo) >= 2 && NextIsMarker(cinfo);
}

void CheckJpegScanData(jpeg_decompress_struct& cinfo)
{
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo.err);
    if (!CountJpegScan(cinfo)) {
        errors->Overworked = true;
        FailJpegDecode(cinfo, JERR_BAD_SCAN_SCRIPT);
    }
    if (JpegScanWithoutData(cinfo)) {
        errors->EmptyScan = true;
        FailJpegDecode(cinfo, JWRN_HIT_MARKER);
    }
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
