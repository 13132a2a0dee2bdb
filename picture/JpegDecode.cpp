#include "JpegDecode.h"

#include "ExifOrientation.h"
#include "JpegErrors.h"
#include "JpegStart.h"
#include "PictureErrors.h"
#include "PictureInput.h"
#include "PictureLimits.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace
{

// What one pass over a file asks for and gives back. The libjpeg work below runs between a
// setjmp and the decoder's error exit, so it keeps no objects with destructors of its own.
struct Job {
    std::FILE* file = nullptr;
    bool decode = false;
    int scaleDenom = 8;
    bool fast = true;
    int storedWidth = 0;
    int storedHeight = 0;
    int orientation = 1;
    long long fileBytes = 0;
    long long coefficientBytes = 0; // kept by the decoder for a multi-scan file
    bool tooShort = false;          // fewer bytes than the declared blocks need
    QImage* out = nullptr;
    bool incomplete = false;
    JSAMPLE* cmykRow = nullptr; // freed on every way out of Run
    char message[JMSG_LENGTH_MAX] = {};
};

// Inverted CMYK as Adobe writes it; libjpeg gives CMYK and YCCK pictures only as CMYK.
void CmykRowToRgb32(const JSAMPLE* in, QRgb* out, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, in += 4) {
        int c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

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

// The fewest bytes of coded data that the declared blocks need: a Huffman-coded block takes at
// least one bit for its DC difference and, in a sequential file, one more for its end of
// block; a progressive file's first DC scan alone takes a bit a block. Arithmetic coding has no
// such floor.
long long LeastDataBytes(const jpeg_decompress_struct& cinfo)
{
    if (cinfo.arith_code)
        return 0;
    long long blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c)
        blocks += static_cast<long long>(cinfo.comp_info[c].width_in_blocks) *
                  cinfo.comp_info[c].height_in_blocks;
    const int bitsPerBlock = cinfo.progressive_mode ? 1 : 2;
    return blocks * bitsPerBlock / 8;
}

bool Run(Job& job)
{
    jpeg_decompress_struct cinfo;
    JpegErrors err;
    UseJpegErrors(cinfo, err);
    jpeg_progress_mgr progress;

    if (setjmp(err.Jump)) {
        std::memcpy(job.message, err.Message, sizeof job.message);
        std::free(job.cmykRow);
        job.cmykRow = nullptr;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    StartJpegDecode(cinfo, progress, job.file);
    job.storedWidth = static_cast<int>(cinfo.image_width);
    job.storedHeight = static_cast<int>(cinfo.image_height);
    job.orientation = JpegOrientation(cinfo);
    if (!job.decode) {
        job.coefficientBytes = jpeg_has_multiple_scans(&cinfo) ? CoefficientBytes(cinfo) : 0;
        job.tooShort = LeastDataBytes(cinfo) > job.fileBytes;
        jpeg_destroy_decompress(&cinfo);
        return true;
    }

    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned int>(job.scaleDenom);
    cinfo.dct_method = job.fast ? JDCT_IFAST : JDCT_ISLOW;
    cinfo.do_fancy_upsampling = job.fast ? FALSE : TRUE;
    cinfo.do_block_smoothing = job.fast ? FALSE : TRUE;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);

    *job.out = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                      QImage::Format_RGB32);
    if (job.out->isNull())
        FailJpegDecode(cinfo, JERR_OUT_OF_MEMORY);
    if (cmyk)
        job.cmykRow = static_cast<JSAMPLE*>(std::malloc(size_t(cinfo.output_width) * 4));
    while (cinfo.output_scanline < cinfo.output_height) {
        uchar* line = job.out->scanLine(static_cast<int>(cinfo.output_scanline));
        if (cmyk) {
            JSAMPROW row = job.cmykRow;
            jpeg_read_scanlines(&cinfo, &row, 1);
            CmykRowToRgb32(job.cmykRow, reinterpret_cast<QRgb*>(line), cinfo.output_width,
                           cinfo.saw_Adobe_marker);
        } else {
            JSAMPROW row = line;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        if (err.MadeUpData)
            break; // the rest would be grey filler
    }
    job.incomplete = !JpegDataComplete(cinfo, err);
    if (!job.incomplete)
        jpeg_finish_decompress(&cinfo);
    std::free(job.cmykRow);
    job.cmykRow = nullptr;
    jpeg_destroy_decompress(&cinfo);
    return true;
}

void RunOnFile(const std::string& winPath, Job& job)
{
    std::optional<platform::PlainFile> file;
    OpenPictureFile(file, winPath);
    job.file = file->Stream();
    job.fileBytes = file->Size();
    const bool ok = Run(job);
    if (!ok)
        throw PictureDamaged(CannotReadPicture(winPath, job.message));
    if (job.incomplete)
        throw PictureDamaged(
            CannotReadPicture(winPath, "the file ends before its picture is complete"));
}

} // namespace

JpegHeaderInfo ReadJpegHeader(const std::string& winPath)
{
    Job job;
    RunOnFile(winPath, job);
    const QSize upright = UprightSize(QSize(job.storedWidth, job.storedHeight), job.orientation);
    const long long bytes =
        JpegEighthBytes(job.storedWidth, job.storedHeight, job.coefficientBytes);
    // A picture above the size limit is too large before it is short.
    if (job.tooShort && DecodeBytesAllowed(bytes))
        throw PictureDamaged(CannotReadPicture(
            winPath, "the file is too short for the picture its header declares"));
    return JpegHeaderInfo{upright.width(), upright.height(), job.orientation, bytes};
}

QImage DecodeJpegScaled(const std::string& winPath, int scaleDenom, bool fast)
{
    QImage image;
    Job job;
    job.decode = true;
    job.scaleDenom = scaleDenom;
    job.fast = fast;
    job.out = &image;
    RunOnFile(winPath, job);
    return ApplyExifOrientation(image, job.orientation);
}

int CoveringJpegScaleDenom(int width, int height, int placeWidth, int placeHeight)
{
    int denom = 8;
    while (denom > 1 &&
           ((width + denom - 1) / denom < placeWidth || (height + denom - 1) / denom < placeHeight))
        denom /= 2;
    return denom;
}
