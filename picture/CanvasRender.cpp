#include "CanvasRender.h"

#include "JpegCanvas.h"
#include "JpegDecode.h"
#include "PictureErrors.h"
#include "PictureFile.h"
#include "PictureInput.h"
#include "PictureLimits.h"

#include <QColor>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

// The source index under the centre of each of `count` destination pixels spread over
// `source` pixels.
std::vector<int> CentreSamples(int count, int source)
{
    std::vector<int> index(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        index[static_cast<std::size_t>(i)] =
            static_cast<int>((2 * std::int64_t(i) + 1) * source / (2 * std::int64_t(count)));
    return index;
}

} // namespace

void StretchNearest(const QImage& picture, QImage& canvas, const PixelRect& dest)
{
    if (picture.isNull() || dest.Width <= 0 || dest.Height <= 0)
        return;
    const int x0 = std::max(dest.Left, 0), y0 = std::max(dest.Top, 0);
    const int x1 = std::min(dest.Left + dest.Width, canvas.width());
    const int y1 = std::min(dest.Top + dest.Height, canvas.height());
    if (x0 >= x1 || y0 >= y1)
        return;

    const auto columns = CentreSamples(dest.Width, picture.width());
    const auto rows = CentreSamples(dest.Height, picture.height());
    for (int y = y0; y < y1; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(
            picture.constScanLine(rows[static_cast<std::size_t>(y - dest.Top)]));
        auto* out = reinterpret_cast<std::uint32_t*>(canvas.scanLine(y));
        for (int x = x0; x < x1; ++x)
            out[x] = in[columns[static_cast<std::size_t>(x - dest.Left)]];
    }
}

namespace
{

// The white canvas with the picture stretched into `rect`.
QImage CanvasWith(const QImage& picture, int canvasWidth, int canvasHeight, const PixelRect& rect)
{
    QImage canvas(canvasWidth, canvasHeight, QImage::Format_RGB32);
    if (canvas.isNull())
        throw PictureError(CanvasTooLargeText(canvasWidth, canvasHeight));
    canvas.fill(Qt::white);
    const QImage source = picture.format() == QImage::Format_RGB32
                              ? picture
                              : picture.convertToFormat(QImage::Format_RGB32);
    StretchNearest(source, canvas, rect);
    return canvas;
}

} // namespace

QImage RenderCanvas(const QImage& picture, int canvasWidth, int canvasHeight)
{
    const auto fit =
        FitPictureToCanvas(canvasWidth, canvasHeight, picture.width(), picture.height());
    if (!fit)
        throw PictureError(NoScreenSizeText(canvasWidth, canvasHeight));
    return CanvasWith(picture, canvasWidth, canvasHeight, fit->Rect);
}

QImage RenderPictureCanvas(const std::string& winPath, int canvasWidth, int canvasHeight,
                           const PictureCancel* cancel)
{
    // The decoder by the extension; then one open of the file, whose header is checked in the
    // same pass that decodes it, before any pixel memory is taken.
    const PictureFormat format = PictureFormatForReading(winPath);
    std::optional<platform::PlainFile> file;
    OpenPictureFile(file, winPath);
    if (format == PictureFormat::Jpeg)
        return RenderJpegCanvas(*file, canvasWidth, canvasHeight, cancel);
    return RenderCanvas(LoadPictureFile(*file, format, cancel), canvasWidth, canvasHeight);
}
