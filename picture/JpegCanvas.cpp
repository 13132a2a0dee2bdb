#include "JpegCanvas.h"

#include "CanvasRender.h"
#include "ExifOrientation.h"
#include "JpegDecode.h"
#include "JpegErrors.h"
#include "JpegStart.h"
#include "PictureErrors.h"
#include "PictureInput.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace
{

// Which upright picture pixel each canvas pixel of the destination rectangle shows: the one
// under its centre.
std::vector<int> CentreSamples(int count, int source)
{
    std::vector<int> index(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        index[std::size_t(i)] = int((2 * std::int64_t(i) + 1) * source / (2 * std::int64_t(count)));
    return index;
}

// Everything the row-by-row decode needs, made before it starts so that nothing with a
// destructor lives between setjmp and longjmp.
struct Job {
    std::FILE* File = nullptr;
    const CanvasPlanner* Planner = nullptr;
    long long FileBytes = 0;
    const PictureCancel* Cancel = nullptr;
    JpegFacts Facts;
    bool Refused = false; // the header does not allow the decode
    QImage* Canvas = nullptr;
    int CanvasWidth = 0, CanvasHeight = 0;
    bool Cmyk = false;
    bool Incomplete = false;
    bool NoFit = false;
    std::vector<std::uint32_t>* Row = nullptr; // one decoded row
    std::vector<int>* Across = nullptr;        // per canvas column or row: stored column
    std::vector<int>* Along = nullptr;         // per canvas row or column: stored row
    JpegErrors Errors;
};

// For orientations 1 to 4 a stored row is an upright row; for 5 to 8 it is an upright column.
// Turns the upright picture's samples (the upright column of each destination column, the
// upright row of each destination row) into Across (stored column of each destination pixel
// along a stored row) and Along (stored row of each destination line).
void PlanSamples(int orientation, int storedW, int storedH, const std::vector<int>& columns,
                 const std::vector<int>& rows, std::vector<int>& across, std::vector<int>& along)
{
    const bool quarter = OrientationSwapsSides(orientation);
    const bool flipX = orientation == 2 || orientation == 3 || orientation == 7 || orientation == 8;
    const bool flipY = orientation == 3 || orientation == 4 || orientation == 6 || orientation == 7;
    // Stored x comes from u (1-4) or v (5-8); stored y from v (1-4) or u (5-8).
    const auto& fromX = quarter ? rows : columns;
    const auto& fromY = quarter ? columns : rows;
    across.resize(fromX.size());
    for (std::size_t i = 0; i < fromX.size(); ++i)
        across[i] = flipX ? storedW - 1 - fromX[i] : fromX[i];
    along.resize(fromY.size());
    for (std::size_t i = 0; i < fromY.size(); ++i)
        along[i] = flipY ? storedH - 1 - fromY[i] : fromY[i];
}

// "Fit on white": the place FitPictureToCanvas gives, the smallest DCT scale that covers it,
// and the pixel under each destination pixel's centre.
class WhitePlanner : public CanvasPlanner
{
public:
    bool Place(int canvasWidth, int canvasHeight, int uprightW, int uprightH, PixelRect& rect,
               int& denom) const override
    {
        const auto fit = FitPictureToCanvas(canvasWidth, canvasHeight, uprightW, uprightH);
        if (!fit)
            return false;
        rect = fit->Rect;
        denom = CoveringJpegScaleDenom(uprightW, uprightH, rect.Width, rect.Height);
        return true;
    }
    void Sample(const PixelRect& rect, int decodedW, int decodedH, std::vector<int>& columns,
                std::vector<int>& rows) const override
    {
        columns = CentreSamples(rect.Width, decodedW);
        rows = CentreSamples(rect.Height, decodedH);
    }
};

// Decodes the file and draws the sampled pixels. Returns false, with Errors telling why, when
// the decode ended through the error manager.
bool Decode(Job& job)
{
    jpeg_decompress_struct cinfo;
    JpegErrors& errors = job.Errors;
    UseJpegErrors(cinfo, errors);
    jpeg_progress_mgr progress;
    if (setjmp(errors.Jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    StartJpegDecode(cinfo, progress, job.File, job.FileBytes, job.Cancel);
    // The limit of the card, checked on the header of the bytes decoded here: this decode keeps
    // a row and, for a multi-scan file, the coefficients, as the card's decode at one eighth.
    job.Facts = ReadJpegFacts(cinfo, job.FileBytes);
    if (!JpegDecodeAllowed(job.Facts, 8)) {
        job.Refused = true;
        jpeg_destroy_decompress(&cinfo);
        return true;
    }

    const int orientation = job.Facts.Orientation;
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        job.Cmyk = true;
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    const int storedW = int(cinfo.image_width), storedH = int(cinfo.image_height);
    const bool quarter = OrientationSwapsSides(orientation);
    PixelRect r;
    int denom = 1;
    if (!job.Planner->Place(job.CanvasWidth, job.CanvasHeight, quarter ? storedH : storedW,
                            quarter ? storedW : storedH, r, denom)) {
        job.NoFit = true;
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(denom);
    cinfo.out_color_space = JCS_EXT_BGRX; // the byte order of QImage::Format_RGB32
    jpeg_calc_output_dimensions(&cinfo);
    {
        const int outW = int(cinfo.output_width), outH = int(cinfo.output_height);
        std::vector<int> columns, rows;
        job.Planner->Sample(r, quarter ? outH : outW, quarter ? outW : outH, columns, rows);
        PlanSamples(orientation, outW, outH, columns, rows, *job.Across, *job.Along);
    }
    jpeg_start_decompress(&cinfo);
    // Only the stored columns that some destination pixel takes are decoded, where the planner
    // asks for it; libjpeg widens the span to whole blocks and says where it starts.
    JDIMENSION firstColumn = 0;
    if (job.Planner->CropsColumns() && !job.Across->empty()) {
        const auto [lo, hi] = std::minmax_element(job.Across->begin(), job.Across->end());
        JDIMENSION width = JDIMENSION(*hi - *lo + 1);
        firstColumn = JDIMENSION(*lo);
        if (width < cinfo.output_width)
            jpeg_crop_scanline(&cinfo, &firstColumn, &width);
        else
            firstColumn = 0;
    }
    job.Row->resize(std::size_t(cinfo.output_width));
    const std::vector<int>& across = *job.Across;
    const std::vector<int>& along = *job.Along;
    // Destination lines (canvas rows, or canvas columns when quarter-turned) in the order of
    // the stored rows they take; `along` never decreases or never increases.
    const bool backwards = along.size() > 1 && along.front() > along.back();
    std::size_t next = 0;
    while (cinfo.output_scanline < cinfo.output_height && next < along.size()) {
        // Rows that no canvas pixel takes are skipped: whole row groups go undecoded.
        const int wanted = along[backwards ? along.size() - 1 - next : next];
        if (wanted > int(cinfo.output_scanline))
            jpeg_skip_scanlines(&cinfo, JDIMENSION(wanted) - cinfo.output_scanline);
        if (cinfo.output_scanline >= cinfo.output_height)
            break;
        const int y = int(cinfo.output_scanline);
        JSAMPROW row = reinterpret_cast<JSAMPROW>(job.Row->data());
        jpeg_read_scanlines(&cinfo, &row, 1);
        const std::uint32_t* in = job.Row->data() - firstColumn;
        for (; next < along.size(); ++next) {
            const std::size_t line = backwards ? along.size() - 1 - next : next;
            if (along[line] != y)
                break;
            if (!quarter) { // one canvas row
                auto* out =
                    reinterpret_cast<std::uint32_t*>(job.Canvas->scanLine(r.Top + int(line)));
                for (std::size_t x = 0; x < across.size(); ++x)
                    out[std::size_t(r.Left) + x] = in[across[x]];
            } else { // one canvas column
                const int column = r.Left + int(line);
                for (std::size_t v = 0; v < across.size(); ++v)
                    reinterpret_cast<std::uint32_t*>(job.Canvas->scanLine(r.Top + int(v)))[column] =
                        in[across[v]];
            }
        }
    }
    // The rows below the last one drawn are not wanted, but their data is read all the same, so
    // that a file cut there is damaged here as it is on its card. Skipped rows are still read
    // from the file; only their pixels are never made.
    if (cinfo.output_scanline + 1 < cinfo.output_height)
        jpeg_skip_scanlines(&cinfo, cinfo.output_height - 1 - cinfo.output_scanline);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(job.Row->data());
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    job.Incomplete = !JpegDataComplete(cinfo, errors);
    jpeg_abort_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

std::optional<QImage> RenderJpegCanvasWith(platform::PlainFile& file, int canvasWidth,
                                           int canvasHeight, const CanvasPlanner& planner,
                                           const PictureCancel* cancel, QSize* upright)
{
    QImage canvas(std::max(canvasWidth, 1), std::max(canvasHeight, 1), QImage::Format_RGB32);
    if (canvasWidth > 0 && canvasHeight > 0 && canvas.isNull())
        throw PictureError(CanvasTooLargeText(canvasWidth, canvasHeight));
    canvas.fill(Qt::white);

    std::vector<std::uint32_t> row;
    std::vector<int> across, along;
    Job job;
    job.File = file.Stream();
    std::rewind(job.File);
    job.FileBytes = file.Size();
    job.Cancel = cancel;
    job.Planner = &planner;
    job.Canvas = &canvas;
    job.CanvasWidth = canvasWidth;
    job.CanvasHeight = canvasHeight;
    job.Row = &row;
    job.Across = &across;
    job.Along = &along;
    const std::string& winPath = file.WinPath();
    if (!Decode(job))
        RaiseJpegEnd(winPath, job.Errors, job.Errors.Message);
    if (job.Refused)
        RefuseJpeg(winPath, job.Facts, 8);
    if (upright)
        *upright = UprightSize(QSize(job.Facts.StoredWidth, job.Facts.StoredHeight),
                               job.Facts.Orientation);
    if (job.NoFit)
        throw PictureError(NoScreenSizeText(canvasWidth, canvasHeight));
    if (job.Incomplete)
        throw PictureDamaged(JpegCutText(winPath));
    if (job.Cmyk)
        return std::nullopt;
    return canvas;
}

QImage RenderJpegCanvas(platform::PlainFile& file, int canvasWidth, int canvasHeight,
                        const PictureCancel* cancel)
{
    QSize upright;
    if (auto canvas =
            RenderJpegCanvasWith(file, canvasWidth, canvasHeight, WhitePlanner(), cancel, &upright))
        return *canvas;
    // A CMYK photo is decoded whole from the same open file, at the same reduction.
    const auto fit =
        FitPictureToCanvas(canvasWidth, canvasHeight, upright.width(), upright.height());
    if (!fit)
        throw PictureError(NoScreenSizeText(canvasWidth, canvasHeight));
    const int denom = CoveringJpegScaleDenom(upright.width(), upright.height(), fit->Rect.Width,
                                             fit->Rect.Height);
    QImage canvas(canvasWidth, canvasHeight, QImage::Format_RGB32);
    if (canvas.isNull())
        throw PictureError(CanvasTooLargeText(canvasWidth, canvasHeight));
    canvas.fill(Qt::white);
    StretchNearest(DecodeJpegFile(file, denom, false, cancel), canvas, fit->Rect);
    return canvas;
}
