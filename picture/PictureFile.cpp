#include "PictureFile.h"

#include "JpegDecode.h"
#include "PictureErrors.h"
#include "PictureInput.h"
#include "PictureLimits.h"
#include "QtPictures.h"
#include "WinString.h"

#include <QPainter>

namespace
{

// Pixels with transparency are laid on white, as they would show on the white canvas.
QImage OnWhite(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

} // namespace

void CheckDecodeBytes(const std::string& winPath, int width, int height, long long bytes)
{
    if (DecodeBytesAllowed(bytes))
        return;
    std::string cause = "the picture is too large: ";
    cause.append(std::to_string(width)).append(" x ").append(std::to_string(height));
    cause.append(" pixels, whose decode would take more than ");
    cause.append(std::to_string(kMaxDecodeBytes >> 20)).append(" MiB");
    throw PictureTooLarge(CannotReadPicture(winPath, cause));
}

bool PictureSizeAllowed(const PictureHeader& header)
{
    return DecodeBytesAllowed(header.DecodeBytes);
}

void CheckPictureSize(const std::string& winPath, const PictureHeader& header)
{
    CheckDecodeBytes(winPath, header.Width, header.Height, header.DecodeBytes);
}

PictureHeader ReadPictureHeader(const std::string& winPath)
{
    const auto format = PictureFormatOf(winPath);
    if (!format) {
        std::string cause = "Unknown picture file extension (";
        cause.append(platform::ExtractFileExt(winPath)).append(")");
        throw PictureError(CannotReadPicture(winPath, cause));
    }
    if (*format == PictureFormat::Jpeg) {
        const JpegHeaderInfo info = ReadJpegHeader(winPath);
        return PictureHeader{*format, info.Width, info.Height, info.DecodeBytes};
    }
    const QSize size = ReadQtPictureSize(winPath, *format);
    return PictureHeader{*format, size.width(), size.height(),
                         WholePictureBytes(size.width(), size.height())};
}

QImage DecodePicture(const std::string& winPath, PictureFormat format, int jpegScaleDenom,
                     bool fastJpeg)
{
    if (format == PictureFormat::Jpeg)
        return DecodeJpegScaled(winPath, jpegScaleDenom, fastJpeg);
    return DecodeQtPicture(winPath, format);
}

QImage LoadPicture(const std::string& winPath)
{
    const PictureHeader header = ReadPictureHeader(winPath);
    CheckPictureSize(winPath, header);
    const long long whole = WholePictureBytes(header.Width, header.Height);
    CheckDecodeBytes(winPath, header.Width, header.Height, whole);
    const QImage image = DecodePicture(winPath, header.Format, 1, false);
    // A reader that gives more than its header promised is held to the same limit.
    CheckDecodeBytes(winPath, image.width(), image.height(),
                     WholePictureBytes(image.width(), image.height()));
    return OnWhite(image);
}
