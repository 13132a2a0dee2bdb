#include "QtPictures.h"

#include "PictureErrors.h"
#include "PictureInput.h"
#include "PictureLimits.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace
{

std::uint32_t Le32(const QByteArray& b, qsizetype at)
{
    return std::uint32_t(uchar(b[at])) | std::uint32_t(uchar(b[at + 1])) << 8 |
           std::uint32_t(uchar(b[at + 2])) << 16 | std::uint32_t(uchar(b[at + 3])) << 24;
}

unsigned Le16(const QByteArray& b, qsizetype at)
{
    return unsigned(uchar(b[at])) | unsigned(uchar(b[at + 1])) << 8;
}

// The fields of a bitmap's headers that say how much pixel data it must hold.
struct BitmapHeader {
    std::int64_t Width = 0;
    std::int64_t Height = 0; // negative: the rows are stored top-down
    std::int64_t Bits = 0;
    std::int64_t Compression = 0;
    std::int64_t PixelOffset = 0;
};

// Nothing for a header kind that Qt judges by itself, or one too short to read.
std::optional<BitmapHeader> ReadBitmapHeader(const QByteArray& head)
{
    if (head.size() < 26 || !head.startsWith("BM"))
        return std::nullopt;
    BitmapHeader h;
    h.PixelOffset = Le32(head, 10);
    const std::uint32_t dibSize = Le32(head, 14);
    if (dibSize == 12) {
        h.Width = Le16(head, 18);
        h.Height = Le16(head, 20);
        h.Bits = Le16(head, 24);
    } else if (dibSize >= 40 && head.size() >= 34) {
        h.Width = std::int32_t(Le32(head, 18));
        h.Height = std::int32_t(Le32(head, 22));
        h.Bits = Le16(head, 28);
        h.Compression = Le32(head, 30);
    } else {
        return std::nullopt;
    }
    return h;
}

// Walks a GIF's blocks to its first frame: the frame's pixel count, its LZW code size and the
// number of bytes of its compressed data. Nothing when the blocks end first.
struct GifFrame {
    std::int64_t Pixels = 0;
    int CodeSize = 0;
    std::int64_t DataBytes = 0;
};

std::optional<GifFrame> FirstGifFrame(const QByteArray& f)
{
    const qsizetype n = f.size();
    if (n < 13)
        return std::nullopt;
    qsizetype at = 13;
    if (uchar(f[10]) & 0x80)
        at += 3 * (qsizetype(2) << (uchar(f[10]) & 7)); // global colour table
    const auto skipSubBlocks = [&](std::int64_t* total) {
        while (at < n) {
            const int size = uchar(f[at++]);
            if (size == 0)
                return true;
            at += size;
            if (total)
                *total += size;
        }
        return false;
    };
    while (at < n) {
        const uchar kind = uchar(f[at++]);
        if (kind == 0x21) { // extension: label, then sub-blocks
            ++at;
            if (!skipSubBlocks(nullptr))
                return std::nullopt;
        } else if (kind == 0x2C) { // image descriptor
            if (at + 10 > n)
                return std::nullopt;
            GifFrame frame;
            frame.Pixels = std::int64_t(Le16(f, at + 4)) * Le16(f, at + 6);
            const uchar flags = uchar(f[at + 8]);
            at += 9;
            if (flags & 0x80)
                at += 3 * (qsizetype(2) << (flags & 7)); // local colour table
            if (at >= n)
                return std::nullopt;
            frame.CodeSize = uchar(f[at++]);
            if (!skipSubBlocks(&frame.DataBytes))
                return std::nullopt;
            return frame;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The most pixels that `codes` LZW codes can give: each code adds at most one pixel to the
// longest string made so far, and no string is longer than the 4096-entry table.
std::int64_t MaxLzwPixels(std::int64_t codes)
{
    constexpr std::int64_t kLongest = 4096;
    if (codes <= kLongest)
        return codes * (codes + 1) / 2;
    return kLongest * (kLongest + 1) / 2 + (codes - kLongest) * kLongest;
}

// A reader for the extension's format only: the content never chooses another decoder.
void OnlyByExtension(QImageReader& reader)
{
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
}

} // namespace

bool BitmapDataComplete(const QByteArray& file)
{
    // A header shorter than the smallest kind, or a file that ends inside the header its size
    // field announces, is no picture: the reader would take whatever lies beyond for the
    // missing fields.
    if (file.startsWith("BM")) {
        if (file.size() < 18)
            return false;
        const std::uint32_t dibSize = Le32(file, 14);
        if (dibSize < 12)
            return false;
        const qsizetype needed = dibSize == 12 ? 26 : dibSize >= 40 ? 54 : 0;
        if (file.size() < needed)
            return false;
    }
    const auto h = ReadBitmapHeader(file.left(54));
    if (!h)
        return file.size() >= 26; // a header kind Qt judges by itself
    if (h->Compression != 0 && h->Compression != 3 && h->Compression != 6)
        return true; // run-length data has no fixed size
    const std::int64_t rowBytes = (std::abs(h->Width) * h->Bits + 31) / 32 * 4;
    // Compared by division: a damaged header's row size times its height can exceed 64 bits.
    const std::int64_t pixelBytes = std::int64_t(file.size()) - h->PixelOffset;
    return pixelBytes >= 0 && (rowBytes == 0 || std::abs(h->Height) <= pixelBytes / rowBytes);
}

bool GifDataComplete(const QByteArray& file)
{
    // The picture data ends with the trailer ';'; some writers pad the file with zeros.
    qsizetype at = file.size() - 1;
    while (at >= 0 && file[at] == 0)
        --at;
    if (at < 0 || file[at] != ';')
        return false;
    const auto frame = FirstGifFrame(file);
    if (!frame)
        return true; // blocks Qt judges by itself
    // Every code takes at least CodeSize + 1 bits: too few bytes cannot hold the frame.
    const int bitsPerCode = std::clamp(frame->CodeSize + 1, 2, 12);
    return MaxLzwPixels(frame->DataBytes * 8 / bitsPerCode) >= frame->Pixels;
}

namespace
{

// The picture's size as the reader of its extension gives it from the header on `device`.
QSize QtPictureSize(QIODevice& device, PictureFormat format, const std::string& winPath)
{
    const QByteArray head = device.peek(54);
    QImageReader reader(&device, QtReaderName(format));
    OnlyByExtension(reader);
    QSize size = reader.size();
    if (format == PictureFormat::Bmp) {
        // Qt gives a top-down bitmap a negative height; it is a valid picture all the same.
        if (const auto h = ReadBitmapHeader(head); h && !size.isValid())
            size = QSize(int(std::abs(h->Width)), int(std::abs(h->Height)));
    }
    if (!size.isValid() || !reader.canRead())
        throw PictureDamaged(CannotReadPicture(winPath, reader.errorString().toStdString()));
    if (format == PictureFormat::Gif && head.size() >= 10) {
        // Qt paints every frame onto the logical screen, so that is the picture's real size.
        size = size.expandedTo(QSize(int(Le16(head, 6)), int(Le16(head, 8))));
    }
    return size;
}

} // namespace

QSize ReadQtPictureSize(const std::string& winPath, PictureFormat format)
{
    std::optional<platform::PlainFile> file;
    OpenPictureFile(file, winPath);
    QFile device;
    if (!device.open(file->Descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        throw PictureError(CannotReadPicture(winPath, device.errorString().toStdString()));
    return QtPictureSize(device, format, winPath);
}

QImage DecodeQtFile(platform::PlainFile& file, PictureFormat format)
{
    const std::string& winPath = file.WinPath();
    QByteArray bytes;
    try {
        bytes = QByteArray::fromStdString(file.ReadAll());
    } catch (const platform::Error& e) {
        throw PictureError(e.what());
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The size limit on the very bytes that are decoded.
    const QSize size = QtPictureSize(buffer, format, winPath);
    CheckDecodeBytes(winPath, size.width(), size.height(),
                     WholePictureBytes(size.width(), size.height()));
    const bool complete = format == PictureFormat::Bmp   ? BitmapDataComplete(bytes)
                          : format == PictureFormat::Gif ? GifDataComplete(bytes)
                                                         : true;
    if (!complete)
        throw PictureDamaged(
            CannotReadPicture(winPath, "the file ends before its picture is complete"));
    buffer.seek(0);
    QImageReader reader(&buffer, QtReaderName(format));
    OnlyByExtension(reader);
    QImage image = reader.read();
    if (image.isNull())
        throw PictureDamaged(CannotReadPicture(winPath, reader.errorString().toStdString()));
    // A reader that gives more than its header promised is held to the same limit.
    CheckDecodeBytes(winPath, image.width(), image.height(),
                     WholePictureBytes(image.width(), image.height()));
    return image;
}

QImage DecodeQtPicture(const std::string& winPath, PictureFormat format)
{
    std::optional<platform::PlainFile> file;
    OpenPictureFile(file, winPath);
    return DecodeQtFile(*file, format);
}
