#include "JpegStart.h"

#include "ExifOrientation.h"
#include "JpegErrors.h"
#include "PictureErrors.h"
#include "PictureInput.h"
#include "PictureLimits.h"

namespace
{

// The coefficients of the whole picture, which libjpeg keeps for a progressive or multi-scan
// file: one 128-byte block per 8 x 8 pixels of each component, padded to its sampling factors.
long long CoefficientBytes(const jpeg_decompress_struct& cinfo)
{
    long long bytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& comp = cinfo.comp_info[c];
        const long long across = (comp.width_in_blocks + comp.h_samp_factor - 1) /
                                 comp.h_samp_factor * comp.h_samp_factor;
        const long long down = (comp.height_in_blocks + comp.v_samp_factor - 1) /
                               comp.v_samp_factor * comp.v_samp_factor;
        bytes += across * down * static_cast<long long>(sizeof(JBLOCK));
    }
    return bytes;
}

// The fewest bytes of coded data that the declared blocks need. A Huffman-coded block takes at
// least one bit for its DC difference and, in a sequential file, one more for its end of
// block; a progressive file's first DC scan alone takes a bit a block. Arithmetic coding has no
// such floor: a flat picture of 4000 x 3000 pixels takes 127 bytes. What its scans may ask for
// is held to the file's size instead, as every file's is (CheckJpegScanData).
long long LeastDataBytes(const jpeg_decompress_struct& cinfo)
{
    long long blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c)
        blocks += static_cast<long long>(cinfo.comp_info[c].width_in_blocks) *
                  cinfo.comp_info[c].height_in_blocks;
    if (cinfo.arith_code)
        return 0;
    const int bitsPerBlock = cinfo.progressive_mode ? 1 : 2;
    return blocks * bitsPerBlock / 8;
}

} // namespace

void StartJpegDecode(jpeg_decompress_struct& cinfo, jpeg_progress_mgr& progress, std::FILE* file,
                     long long fileBytes, const PictureCancel* cancel)
{
    jpeg_create_decompress(&cinfo);
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo.err);
    errors->Cancel = cancel ? cancel->Flag() : nullptr;
    errors->FileBytes = fileBytes;
    UseJpegScanLimit(cinfo, progress);
    jpeg_stdio_src(&cinfo, file);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    // Judged with the header (ReadJpegFacts), so that a picture above the size limit is too
    // large before it is damaged.
    const bool withinWork = CountJpegScan(cinfo);
    errors->FirstScanRefused = !withinWork || JpegScanWithoutData(cinfo);
}

int JpegOrientation(const jpeg_decompress_struct& cinfo)
{
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1) {
            const int o = ExifOrientationFromApp1(m->data, m->data_length);
            // An APP1 segment can hold other data, such as XMP, so 1 keeps the search going.
            if (o != 1)
                return o;
        }
    }
    return 1;
}

JpegFacts ReadJpegFacts(const jpeg_decompress_struct& cinfo, long long fileBytes)
{
    JpegFacts facts;
    facts.StoredWidth = static_cast<int>(cinfo.image_width);
    facts.StoredHeight = static_cast<int>(cinfo.image_height);
    facts.Orientation = JpegOrientation(cinfo);
    facts.CoefficientBytes =
        jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&cinfo)) ? CoefficientBytes(cinfo) : 0;
    facts.TooShort = LeastDataBytes(cinfo) > fileBytes ||
                     reinterpret_cast<const JpegErrors*>(cinfo.err)->FirstScanRefused;
    return facts;
}

long long JpegDecodeBytes(const JpegFacts& facts, int scaleDenom)
{
    const long long d = scaleDenom;
    return WholePictureBytes((facts.StoredWidth + d - 1) / d, (facts.StoredHeight + d - 1) / d) +
           facts.CoefficientBytes;
}

bool JpegDecodeAllowed(const JpegFacts& facts, int scaleDenom)
{
    return !facts.TooShort && DecodeBytesAllowed(JpegDecodeBytes(facts, 8)) &&
           DecodeBytesAllowed(JpegDecodeBytes(facts, scaleDenom));
}

void RefuseJpeg(const std::string& winPath, const JpegFacts& facts, int scaleDenom)
{
    // A picture above the size limit is too large before it is short.
    CheckDecodeBytes(winPath, facts.StoredWidth, facts.StoredHeight, JpegDecodeBytes(facts, 8));
    CheckDecodeBytes(winPath, facts.StoredWidth, facts.StoredHeight,
                     JpegDecodeBytes(facts, scaleDenom));
    throw PictureDamaged(
        CannotReadPicture(winPath, "the file is too short for the picture its header declares"));
}

void RaiseJpegEnd(const std::string& winPath, const JpegErrors& errors, const char* message)
{
    if (errors.Cancelled)
        throw PictureCancelled(CannotReadPicture(winPath, "the decode was stopped"));
    if (errors.Overworked)
        throw PictureDamaged(CannotReadPicture(
            winPath, "its scans ask for far more decoding than the file's data can hold"));
    if (errors.EmptyScan)
        throw PictureDamaged(CannotReadPicture(winPath, "a scan of the file holds no data"));
    if (JpegDataMissing(errors))
        throw PictureDamaged(JpegCutText(winPath));
    throw PictureDamaged(CannotReadPicture(winPath, message));
}

std::string JpegCutText(const std::string& winPath)
{
    return CannotReadPicture(winPath, "the file ends before its picture is complete");
}
