#include "CardPicture.h"

#include "JpegDecode.h"

#include <QPainter>

namespace
{

// A bitmap drawn transparently lets the background show through wherever it has the colour of
// its bottom-left pixel.
QImage WithBottomLeftTransparent(const QImage& image)
{
    if (image.isNull())
        return image;
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = out.pixel(0, out.height() - 1) | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return out;
}

} // namespace

TCardPicture::TCardPicture(std::string file, Format format, QSize size, bool sizeAllowed)
    : file_(std::move(file)), format_(format), size_(size), sizeAllowed_(sizeAllowed)
{
}

std::unique_ptr<TCardPicture> TCardPicture::Open(const std::string& winPath)
{
    const PictureHeader header = ReadPictureHeader(winPath);
    return std::unique_ptr<TCardPicture>(new TCardPicture(
        winPath, header.Format, QSize(header.Width, header.Height), PictureSizeAllowed(header)));
}

std::function<TCardPixels()> TCardPicture::DecodeJob(QSize target, bool transparent,
                                                     PictureCancel cancel) const
{
    return [file = file_, format = format_, size = size_, fast = fastJpeg_, target, transparent,
            cancel = std::move(cancel)] {
        TCardPixels pixels;
        try {
            // Quality mode: the smallest reduction that still covers its place.
            const int denom = format == Format::Jpeg && !fast
                                  ? CoveringJpegScaleDenom(size.width(), size.height(),
                                                           target.width(), target.height())
                                  : 8;
            QImage full = DecodePicture(file, format, denom, fast, &cancel);
            pixels.DecodedSize = full.size();
            if (transparent && format == Format::Bmp)
                full = WithBottomLeftTransparent(full);
            // Keep no more pixels than the card shows.
            if (full.width() > target.width() || full.height() > target.height())
                full = full.scaled(target.boundedTo(full.size()), Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation);
            pixels.Kept = std::move(full);
        } catch (const std::exception&) {
            pixels = TCardPixels{};
            pixels.Failed = true;
        }
        return pixels;
    };
}

void TCardPicture::Accept(TCardPixels pixels)
{
    decoded_ = true;
    if (format_ == Format::Jpeg && fastJpeg_)
        size_ = pixels.DecodedSize;
    kept_ = std::move(pixels.Kept);
}

void TCardPicture::Draw(QPainter& painter, const QRect& target) const
{
    if (target.isEmpty() || !decoded_)
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, kept_);
}
