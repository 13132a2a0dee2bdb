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

PictureFormat PictureFormatForReading(const std::string& winPath)
{
    const auto format = PictureFormatOf(winPath);
    if (!format) {
        std::string cause = "Unknown picture file extension (";
        cause.append(platform::ExtractFileExt(winPath)).append(")");
        throw PictureError(CannotReadPicture(winPath, cause));
    }
    return *format;
}

PictureHeader ReadPictureHeader(const std::string& winPath)
{
    const PictureFormat format = PictureFormatForReading(winPath);
    if (format == PictureFormat::Jpeg) {
        const JpegHeaderInfo info = ReadJpegHeader(winPath);
        return PictureHeader{format, info.Width, info.Height, info.DecodeBytes};
    }
    const QSize size = ReadQtPictureSize(winPath, format);
    return PictureHeader{format, size.width(), size.height(),
                         WholePictureBytes(size.width(), size.height())};
}

QImage DecodePicture(const std::string& winPath, PictureFormat format, int jpegScaleDenom,
                     bool fastJpeg, const PictureCancel* cancel)
{
    StopIfCancelled(cancel);
    if (format == PictureFormat::Jpeg)
        return DecodeJpegScaled(winPath, jpegScaleDenom, fastJpeg, cancel);
    QImage image = DecodeQtPicture(winPath, format);
    StopIfCancelled(cancel);
    return image;
}

QImage LoadPictureFile(platform::PlainFile& file, PictureFormat format, const PictureCancel* cancel)
{
    // Held whole at full size: each decoder checks that on the header of what it decodes.
    const QImage image = format == PictureFormat::Jpeg ? DecodeJpegFile(file, 1, false, cancel)
                                                       : DecodeQtFile(file, format);
    StopIfCancelled(cancel);
    return OnWhite(image);
}

QImage LoadPicture(const std::string& winPath)
{
    const PictureFormat format = PictureFormatForReading(winPath);
    std::optional<platform::PlainFile> file;
    OpenPictureFile(file, winPath);
    return LoadPictureFile(*file, format, nullptr);
}
