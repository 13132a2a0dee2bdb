#include "CardPicture.h"

#include "JpegThumbnail.h"
#include "WinPath.h"
#include "WinString.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace {

struct Decoder {
    const char* extension;
    TCardPicture::Format format;
    const char* qtFormat;
};

const Decoder kDecoders[] = {
    {".JPG", TCardPicture::Format::Jpeg, "jpeg"}, {".JPEG", TCardPicture::Format::Jpeg, "jpeg"},
    {".BMP", TCardPicture::Format::Bmp, "bmp"},   {".GIF", TCardPicture::Format::Gif, "gif"},
    {".PNG", TCardPicture::Format::Png, "png"},   {".ICO", TCardPicture::Format::Icon, "ico"},
};

const Decoder* DecoderFor(const std::string& winPath)
{
    const std::string ext = platform::UpperCase(platform::ExtractFileExt(winPath));
    for (const Decoder& d : kDecoders)
        if (ext == d.extension)
            return &d;
    return nullptr;
}

const char* QtFormat(TCardPicture::Format format)
{
    for (const Decoder& d : kDecoders)
        if (d.format == format)
            return d.qtFormat;
    return "";
}

QString QtPath(const std::filesystem::path& p) { return QFile::decodeName(p.c_str()); }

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

TCardPicture::TCardPicture(std::filesystem::path file, Format format, QSize size)
    : file_(std::move(file)), format_(format), size_(size)
{
}

std::unique_ptr<TCardPicture> TCardPicture::Open(const std::string& winPath)
{
    const Decoder* decoder = DecoderFor(winPath);
    if (!decoder)
        throw std::runtime_error("Unknown picture file extension (" +
                                 platform::ExtractFileExt(winPath) + ")");
    const auto host = platform::HostPath(winPath);
    std::error_code ec;
    if (!host || !std::filesystem::is_regular_file(*host, ec))
        throw std::runtime_error(winPath + " is not a readable file");

    if (decoder->format == Format::Jpeg) {
        try {
            const JpegHeaderInfo info = ReadJpegHeader(*host);
            return std::unique_ptr<TCardPicture>(
                new TCardPicture(*host, decoder->format, QSize(info.Width, info.Height)));
        } catch (const JpegError& e) {
            throw std::runtime_error(e.what());
        }
    }
    QImageReader reader(QtPath(*host), decoder->qtFormat);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || !reader.canRead())
        throw std::runtime_error(winPath + ": " + reader.errorString().toStdString());
    return std::unique_ptr<TCardPicture>(new TCardPicture(*host, decoder->format, size));
}

QImage TCardPicture::Decode(QSize target) const
{
    if (format_ == Format::Jpeg) {
        int denom = 8;
        if (!fastJpeg_) {
            // Quality mode: the smallest reduction that still covers the place it is drawn in.
            while (denom > 1 && ((size_.width() + denom - 1) / denom < target.width() ||
                                 (size_.height() + denom - 1) / denom < target.height()))
                denom /= 2;
        }
        try {
            return DecodeJpegScaled(file_, denom, fastJpeg_);
        } catch (const JpegError& e) {
            throw std::runtime_error(e.what());
        }
    }
    QImageReader reader(QtPath(file_), QtFormat(format_));
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error(file_.string() + ": " + reader.errorString().toStdString());
    return image;
}

void TCardPicture::Draw(QPainter& painter, const QRect& target, bool transparent)
{
    if (target.isEmpty())
        return;
    if (!decoded_) {
        QImage full = Decode(target.size());
        decoded_ = true;
        if (format_ == Format::Jpeg && fastJpeg_)
            size_ = full.size();
        if (transparent && format_ == Format::Bmp)
            full = WithBottomLeftTransparent(full);
        // Keep no more pixels than the card shows.
        if (full.width() > target.width() || full.height() > target.height())
            full = full.scaled(target.size().boundedTo(full.size()), Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
        kept_ = std::move(full);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, kept_);
}
