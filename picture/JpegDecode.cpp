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
    long long fileBytes = 0;
    bool decode = false;
    int scaleDenom = 8;
    bool fast = true;
    const PictureCancel* cancel = nullptr;
    JpegFacts facts;
    bool refused = false; // the header does not allow the decode
    QImage* out = nullptr;
    bool incomplete = false;
    JSAMPLE* cmykRow = nullptr; // freed on every way out of Run
    JpegErrors errors;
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

bool Run(Job& job)
{
    jpeg_decompress_struct cinfo;
    JpegErrors& err = job.errors;
    UseJpegErrors(cinfo, err);
    jpeg_progress_mgr progress;

    if (setjmp(err.Jump)) {
        std::free(job.cmykRow);
        job.cmykRow = nullptr;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    StartJpegDecode(cinfo, progress, job.file, job.fileBytes, job.cancel);
    job.facts = ReadJpegFacts(cinfo, job.fileBytes);
    if (!job.decode || !JpegDecodeAllowed(job.facts, job.scaleDenom)) {
        job.refused = job.decode;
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
    }
    job.incomplete = !JpegDataComplete(cinfo, err);
    if (!job.incomplete)
        jpeg_finish_decompress(&cinfo);
    std::free(job.cmykRow);
    job.cmykRow = nullptr;
    jpeg_destroy_decompress(&cinfo);
    return true;
}

void RunOnFile(platform::PlainFile& file, Job& job)
{
    job.file = file.Stream();
    std::rewind(job.file);
    job.fileBytes = file.Size();
    if (!Run(job))
        RaiseJpegEnd(file.WinPath(), job.errors, job.errors.Message);
    if (job.refused)
        RefuseJpeg(file.WinPath(), job.facts, job.scaleDenom);
    if (job.incomplete)
        throw PictureDamaged(JpegCutText(file.WinPath()));
}

} // namespace

JpegHeaderInfo ReadJpegHeader(const std::string& winPath)
{
    std::optional<platform::PlainFile> file;
    OpenPictureFile(file, winPath);
    Job job;
    RunOnFile(*file, job);
    const JpegFacts& f = job.facts;
    const QSize upright = UprightSize(QSize(f.StoredWidth, f.StoredHeight), f.Orientation);
    const long long bytes = JpegDecodeBytes(f, 8);
    // A picture above the size limit is too large before it is short.
    if (f.TooShort && DecodeBytesAllowed(bytes))
        RefuseJpeg(winPath, f, 8);
    return JpegHeaderInfo{upright.width(), upright.height(), f.Orientation, bytes};
}

QImage DecodeJpegFile(platform::PlainFile& file, int scaleDenom, bool fast,
                      const PictureCancel* cancel)
{
    QImage image;
    Job job;
    job.decode = true;
    job.scaleDenom = scaleDenom;
    job.fast = fast;
    job.cancel = cancel;
    job.out = &image;
    RunOnFile(file, job);
    return ApplyExifOrientation(image, job.facts.Orientation);
}

QImage DecodeJpegScaled(const std::string& winPath, int scaleDenom, bool fast,
                        const PictureCancel* cancel)
{
    std::optional<platform::PlainFile> file;
    OpenPictureFile(file, winPath);
    return DecodeJpegFile(*file, scaleDenom, fast, cancel);
}

int CoveringJpegScaleDenom(int width, int height, int placeWidth, int placeHeight)
{
    int denom = 8;
    while (denom > 1 &&
           ((width + denom - 1) / denom < placeWidth || (height + denom - 1) / denom < placeHeight))
        denom /= 2;
    return denom;
}
