#include "CardPicture.h"

#include "JpegThumbnail.h"
#include "WinPath.h"
#include "WinString.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <cstdint>
#include <cstdlib>

namespace
{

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

QString QtPath(const std::filesystem::path& p)
{
    return QFile::decodeName(p.c_str());
}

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

// Qt's readers accept a file that stops in the middle of its pixels and give the rows that
// were never read as they happen to be in memory (bitmaps) or blank (GIF). Such a file is
// damaged, and the card says so.
std::uint32_t Le32(const QByteArray& b, int at)
{
    return std::uint32_t(uchar(b[at])) | std::uint32_t(uchar(b[at + 1])) << 8 |
           std::uint32_t(uchar(b[at + 2])) << 16 | std::uint32_t(uchar(b[at + 3])) << 24;
}
unsigned Le16(const QByteArray& b, int at)
{
    return uchar(b[at]) | uchar(b[at + 1]) << 8;
}

// Qt's GIF reader reports the first frame's size but paints every frame onto the logical
// screen, which a damaged file can make far larger. A GIF is judged by the canvas it decodes to,
// so that the card's size limit holds before any pixel is made. Qt reads GIF content whatever
// the extension says.
QSize DecodedGifSize(const std::filesystem::path& path, TCardPicture::Format format, QSize reported)
{
    QFile file(QtPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return reported;
    const QByteArray head = file.read(10);
    if (head.size() < 10 || (format != TCardPicture::Format::Gif && !head.startsWith("GIF8")))
        return reported;
    return reported.expandedTo(QSize(int(Le16(head, 6)), int(Le16(head, 8))));
}

bool BitmapComplete(QFile& file)
{
    const QByteArray head = file.read(54);
    if (head.size() < 26)
        return false;
    const std::uint32_t offBits = Le32(head, 10);
    const std::uint32_t dibSize = Le32(head, 14);
    std::int64_t width = 0, height = 0, bits = 0, compression = 0;
    if (dibSize == 12) {
        width = Le16(head, 18);
        height = Le16(head, 20);
        bits = Le16(head, 24);
    } else if (dibSize >= 40 && head.size() >= 34) {
        width = std::int32_t(Le32(head, 18));
        height = std::int32_t(Le32(head, 22));
        bits = Le16(head, 28);
        compression = Le32(head, 30);
    } else {
        return true; // a header kind Qt judges by itself
    }
    if (compression != 0 && compression != 3 && compression != 6)
        return true; // run-length data has no fixed size
    const std::int64_t rowBytes = (std::abs(width) * bits + 31) / 32 * 4;
    // Compared by division: a damaged header's row size times its height can exceed 64 bits.
    const std::int64_t pixelBytes = file.size() - std::int64_t(offBits);
    return pixelBytes >= 0 && (rowBytes == 0 || std::abs(height) <= pixelBytes / rowBytes);
}

bool GifComplete(QFile& file)
{
    // The picture data ends with the trailer ';'; some writers pad the file with zeros.
    qint64 at = file.size() - 1;
    char c = 0;
    while (at >= 0 && file.seek(at) && file.getChar(&c) && c == 0)
        --at;
    return at >= 0 && c == ';';
}

void CheckComplete(TCardPicture::Format format, const std::filesystem::path& path)
{
    QFile file(QtPath(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open " + path.string());
    const bool complete = format == TCardPicture::Format::Bmp   ? BitmapComplete(file)
                          : format == TCardPicture::Format::Gif ? GifComplete(file)
                                                                : true;
    if (!complete)
        throw std::runtime_error(path.string() + " ends before its picture is complete");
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
    return std::unique_ptr<TCardPicture>(
        new TCardPicture(*host, decoder->format, DecodedGifSize(*host, decoder->format, size)));
}

std::function<TCardPixels()> TCardPicture::DecodeJob(QSize target, bool transparent) const
{
    return [file = file_, format = format_, size = size_, fast = fastJpeg_, target, transparent] {
        TCardPixels pixels;
        try {
            QImage full;
            if (format == Format::Jpeg) {
                int denom = 8;
                if (!fast) {
                    // Quality mode: the smallest reduction that still covers its place.
                    while (denom > 1 && ((size.width() + denom - 1) / denom < target.width() ||
                                         (size.height() + denom - 1) / denom < target.height()))
                        denom /= 2;
                }
                full = DecodeJpegScaled(file, denom, fast);
            } else {
                CheckComplete(format, file);
                QImageReader reader(QtPath(file), QtFormat(format));
                reader.setAutoTransform(false);
                full = reader.read();
                if (full.isNull())
                    throw std::runtime_error(reader.errorString().toStdString());
            }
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
