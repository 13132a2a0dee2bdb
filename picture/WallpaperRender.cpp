#include "WallpaperRender.h"

#include <QPainter>
#include <QRegion>

#include "CanvasRender.h"
#include "JpegCanvas.h"
#include "JpegDecode.h"
#include "PictureErrors.h"
#include "PictureFile.h"
#include "PictureInput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace
{

// "Fill the screen" for the row-by-row decode: the whole canvas, the reduction that still
// covers the canvas with the part shown, and only the columns of that part decoded.
class FillPlanner : public CanvasPlanner
{
public:
    explicit FillPlanner(const FillView& view) : view_(view) {}

    bool Place(int canvasWidth, int canvasHeight, int uprightW, int uprightH, PixelRect& rect,
               int& denom) const override
    {
        if (canvasWidth <= 0 || canvasHeight <= 0 || uprightW <= 0 || uprightH <= 0)
            return false;
        crop_ = FillCrop(view_, canvasWidth, canvasHeight, uprightW, uprightH);
        pictureW_ = uprightW;
        pictureH_ = uprightH;
        rect = {0, 0, canvasWidth, canvasHeight};
        // The picture scaled whole to the zoom shown: the reduction that still covers that.
        const double scale = canvasWidth / crop_.Width;
        denom = CoveringJpegScaleDenom(uprightW, uprightH, int(std::ceil(uprightW * scale)),
                                       int(std::ceil(uprightH * scale)));
        return true;
    }
    void Sample(const PixelRect& rect, int decodedW, int decodedH, std::vector<int>& columns,
                std::vector<int>& rows) const override
    {
        columns = SpanSamples(rect.Width, crop_.Left, crop_.Width, pictureW_, decodedW);
        rows = SpanSamples(rect.Height, crop_.Top, crop_.Height, pictureH_, decodedH);
    }
    bool CropsColumns() const override { return true; }

private:
    FillView view_;
    mutable SourceRect crop_;
    mutable int pictureW_ = 0, pictureH_ = 0;
};

QImage NewCanvas(int canvasWidth, int canvasHeight)
{
    if (canvasWidth <= 0 || canvasHeight <= 0)
        throw PictureError(NoScreenSizeText(canvasWidth, canvasHeight));
    QImage canvas(canvasWidth, canvasHeight, QImage::Format_RGB32);
    if (canvas.isNull())
        throw PictureError(CanvasTooLargeText(canvasWidth, canvasHeight));
    return canvas;
}

// One pass of a box blur along rows (or along columns, with `vertical`), the edge pixels
// repeated beyond the edge so that the picture never darkens or lightens toward its border.
void BoxBlurPass(QImage& image, int radius, bool vertical)
{
    const int w = image.width(), h = image.height();
    const int lines = vertical ? w : h, length = vertical ? h : w;
    const int window = 2 * radius + 1;
    std::vector<std::uint32_t> line(static_cast<std::size_t>(length));
    const auto at = [&](int l, int i) -> std::uint32_t& {
        return reinterpret_cast<std::uint32_t*>(image.scanLine(vertical ? i : l))[vertical ? l : i];
    };
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < length; ++i)
            line[std::size_t(i)] = at(l, i);
        const auto px = [&](int i) { return line[std::size_t(std::clamp(i, 0, length - 1))]; };
        int sum[3] = {0, 0, 0};
        for (int i = -radius; i <= radius; ++i)
            for (int c = 0; c < 3; ++c)
                sum[c] += int(px(i) >> (8 * c) & 0xff);
        for (int i = 0; i < length; ++i) {
            std::uint32_t out = 0xff000000u;
            for (int c = 0; c < 3; ++c)
                out |= std::uint32_t((sum[c] + window / 2) / window) << (8 * c);
            at(l, i) = out;
            for (int c = 0; c < 3; ++c)
                sum[c] += int(px(i + radius + 1) >> (8 * c) & 0xff) -
                          int(px(i - radius) >> (8 * c) & 0xff);
        }
    }
}

} // namespace

QImage RenderFillCanvas(const QImage& picture, int pictureWidth, int pictureHeight, int canvasWidth,
                        int canvasHeight, const FillView& view)
{
    QImage canvas = NewCanvas(canvasWidth, canvasHeight);
    if (picture.isNull() || pictureWidth <= 0 || pictureHeight <= 0)
        throw PictureError(NoScreenSizeText(canvasWidth, canvasHeight));
    const QImage source = picture.format() == QImage::Format_RGB32
                              ? picture
                              : picture.convertToFormat(QImage::Format_RGB32);
    const SourceRect crop = FillCrop(view, canvasWidth, canvasHeight, pictureWidth, pictureHeight);
    const auto columns =
        SpanSamples(canvasWidth, crop.Left, crop.Width, pictureWidth, source.width());
    const auto rows =
        SpanSamples(canvasHeight, crop.Top, crop.Height, pictureHeight, source.height());
    for (int y = 0; y < canvasHeight; ++y) {
        const auto* in =
            reinterpret_cast<const std::uint32_t*>(source.constScanLine(rows[std::size_t(y)]));
        auto* out = reinterpret_cast<std::uint32_t*>(canvas.scanLine(y));
        for (int x = 0; x < canvasWidth; ++x)
            out[x] = in[columns[std::size_t(x)]];
    }
    return canvas;
}

QImage BlurBehind(QImage whiteCanvas, const BlurredPlacement& place)
{
    const int w = whiteCanvas.width(), h = whiteCanvas.height();
    const PixelRect& p = place.Picture;
    // The copy is made at a sixteenth of the canvas, blurred there and enlarged smoothly: the
    // blur reaches about a twentieth of the canvas's width, which no detail survives. The
    // picture, on its own so that the painter's sampling repeats its edge rather than reach into
    // the white around it, is drawn onto the small copy's place; what the sampling misses at
    // that size, the blur evens out.
    const QImage picture = whiteCanvas.copy(p.Left, p.Top, p.Width, p.Height);
    constexpr int kShrink = 16;
    const int smallW = std::max(4, (w + kShrink / 2) / kShrink);
    const int smallH = std::max(4, (h + kShrink / 2) / kShrink);
    const double toSmallX = double(smallW) / w, toSmallY = double(smallH) / h;
    QImage small(smallW, smallH, QImage::Format_RGB32);
    small.fill(Qt::white);
    {
        QPainter painter(&small);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const PixelRect& b = place.Backdrop;
        painter.drawImage(
            QRectF(b.Left * toSmallX, b.Top * toSmallY, b.Width * toSmallX, b.Height * toSmallY),
            picture, QRectF(picture.rect()));
    }
    const int radius = std::max(1, std::min(smallW, smallH) / 10);
    for (int pass = 0; pass < 3; ++pass) { // three box passes come close to a Gaussian
        BoxBlurPass(small, radius, false);
        BoxBlurPass(small, radius, true);
    }
    // Enlarged by the painter's bilinear transform, which is several times faster than a smooth
    // scale of the image and repeats the edge pixels at the canvas's edge, straight onto the
    // canvas around the sharp picture, which stays exactly as on white.
    QImage canvas = std::move(whiteCanvas);
    {
        QPainter painter(&canvas);
        painter.setClipRegion(QRegion(0, 0, w, h) - QRegion(p.Left, p.Top, p.Width, p.Height));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, w, h), small, QRectF(small.rect()));
    }
    return canvas;
}

QImage RenderWallpaper(const std::string& winPath, int canvasWidth, int canvasHeight,
                       WallpaperFit fit, const FillView& view, const PictureCancel* cancel)
{
    if (fit == WallpaperFit::OnWhite)
        return RenderPictureCanvas(winPath, canvasWidth, canvasHeight, cancel);
    if (fit == WallpaperFit::BlurredBackground) {
        QImage white = RenderPictureCanvas(winPath, canvasWidth, canvasHeight, cancel);
        const PictureHeader header = ReadPictureHeader(winPath);
        const auto place = PlaceBlurred(canvasWidth, canvasHeight, header.Width, header.Height);
        if (!place)
            throw PictureError(NoScreenSizeText(canvasWidth, canvasHeight));
        return BlurBehind(std::move(white), *place);
    }
    NewCanvas(canvasWidth, canvasHeight); // the size refused before any decode
    // One open of the file, whose header is checked in the same pass that decodes it.
    const PictureFormat format = PictureFormatForReading(winPath);
    std::optional<platform::PlainFile> file;
    OpenPictureFile(file, winPath);
    if (format != PictureFormat::Jpeg) {
        const QImage picture = LoadPictureFile(*file, format, cancel);
        return RenderFillCanvas(picture, picture.width(), picture.height(), canvasWidth,
                                canvasHeight, view);
    }
    QSize upright;
    if (auto canvas = RenderJpegCanvasWith(*file, canvasWidth, canvasHeight, FillPlanner(view),
                                           cancel, &upright))
        return *canvas;
    // A CMYK photo is decoded whole, at the reduction that still covers the part shown.
    const SourceRect crop =
        FillCrop(view, canvasWidth, canvasHeight, upright.width(), upright.height());
    const double scale = canvasWidth / crop.Width;
    const int denom = CoveringJpegScaleDenom(upright.width(), upright.height(),
                                             int(std::ceil(upright.width() * scale)),
                                             int(std::ceil(upright.height() * scale)));
    return RenderFillCanvas(DecodeJpegFile(*file, denom, false, cancel), upright.width(),
                            upright.height(), canvasWidth, canvasHeight, view);
}

QImage DecodePreviewPicture(const std::string& winPath, int needWidth, int needHeight,
                            const PictureCancel* cancel)
{
    const PictureHeader header = ReadPictureHeader(winPath);
    CheckPictureSize(winPath, header);
    if (header.Format == PictureFormat::Jpeg) {
        const int denom =
            CoveringJpegScaleDenom(header.Width, header.Height, needWidth, needHeight);
        return DecodeJpegScaled(winPath, denom, true, cancel).convertToFormat(QImage::Format_RGB32);
    }
    QImage picture = LoadPicture(winPath);
    if (picture.width() > 2 * needWidth && picture.height() > 2 * needHeight)
        picture = picture.scaled(
            picture.size().scaled(QSize(needWidth, needHeight), Qt::KeepAspectRatioByExpanding),
            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture.convertToFormat(QImage::Format_RGB32);
}
