// The JPEG encoder of the exported wallpaper.
#include "ExportFiles.h"
#include "JpegErrors.h"
#include "PictureErrors.h"

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace
{

// Rows of pixels as the encoder takes them: the first row to encode, the step in bytes to the
// next (negative for a bitmap stored from the bottom up), and how a pixel is laid out.
struct Rows {
    int Width = 0;
    int Height = 0;
    const unsigned char* First = nullptr;
    std::ptrdiff_t Step = 0;
    int Components = 4;
    J_COLOR_SPACE Space = JCS_EXT_BGRX;
};

// Encodes the rows into a buffer from libjpeg, released with free(). Returns false with the
// library's message when it fails. Nothing with a destructor lives between setjmp and the error
// exit.
bool Encode(const Rows* rows, unsigned char** buffer, unsigned long* size, char* message)
{
    jpeg_compress_struct cinfo;
    JpegErrors errors;
    UseJpegErrors(cinfo, errors);
    if (setjmp(errors.Jump)) {
        std::memcpy(message, errors.Message, JMSG_LENGTH_MAX);
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = static_cast<JDIMENSION>(rows->Width);
    cinfo.image_height = static_cast<JDIMENSION>(rows->Height);
    cinfo.input_components = rows->Components;
    cinfo.in_color_space = rows->Space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rows->First + rows->Step * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

QByteArray EncodeRows(const Rows& rows)
{
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const bool encoded = Encode(&rows, &buffer, &size, message);
    QByteArray bytes;
    if (encoded)
        bytes = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    if (!encoded)
        throw PictureError(message);
    return bytes;
}

std::uint32_t Le32(std::string_view b, std::size_t at)
{
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

} // namespace

QByteArray EncodeJpeg(const QImage& canvas)
{
    const QImage image = canvas.format() == QImage::Format_RGB32
                             ? canvas
                             : canvas.convertToFormat(QImage::Format_RGB32);
    // QImage::Format_RGB32 lies in memory as blue, green, red and a spare byte.
    return EncodeRows(Rows{image.width(), image.height(), image.constBits(), image.bytesPerLine(),
                           4, JCS_EXT_BGRX});
}

QByteArray EncodeBmpFileJpeg(std::string_view bmp)
{
    // The file header (14 bytes) and an information header of at least 40 bytes.
    if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M' || Le32(bmp, 14) < 40)
        return {};
    const std::uint32_t pixels = Le32(bmp, 10);
    const auto width = std::int32_t(Le32(bmp, 18));
    const auto height = std::int32_t(Le32(bmp, 22));
    const unsigned bits = std::uint8_t(bmp[28]) | std::uint8_t(bmp[29]) << 8;
    const std::uint32_t compression = Le32(bmp, 30);
    // Three bytes a pixel (blue, green, red), rows padded to four bytes, the bottom row first.
    if (bits != 24 || compression != 0 || width <= 0 || height <= 0)
        return {};
    const std::uint64_t stride = (std::uint64_t(width) * 3 + 3) / 4 * 4;
    if (pixels > bmp.size() || (bmp.size() - pixels) / stride < std::uint64_t(height))
        return {};
    const auto* bottom = reinterpret_cast<const unsigned char*>(bmp.data()) + pixels +
                         stride * std::uint64_t(height - 1);
    return EncodeRows(Rows{width, height, bottom, -std::ptrdiff_t(stride), 3, JCS_EXT_BGR});
}
