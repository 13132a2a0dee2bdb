#include "PictureDecoder.h"

#include "Errors.h"
#include "JpegThumbnail.h"
#include "WinPath.h"
#include "WinString.h"

#include <QImageReader>
#include <QPainter>

#include <filesystem>

namespace
{

// The largest picture decoded, in bytes of 32-bit pixels: far above any camera's, low enough
// that a damaged header cannot claim more memory than the machine has.
constexpr qint64 kMaxPixelBytes = qint64(1) << 30;

[[noreturn]] void Fail(const std::string& winPath, const std::string& cause)
{
    throw platform::Error("Cannot read the picture \"" + winPath + "\": " + cause);
}

std::filesystem::path HostFile(const std::string& winPath)
{
    const auto host = platform::HostPath(winPath);
    if (!host)
        Fail(winPath, "the drive does not exist");
    return *host;
}

QImage LoadJpeg(const std::string& winPath)
{
    const std::filesystem::path file = HostFile(winPath);
    try {
        const JpegHeaderInfo header = ReadJpegHeader(file);
        if (qint64(header.Width) * header.Height * 4 > kMaxPixelBytes)
            Fail(winPath, "the picture is too large (" + std::to_string(header.Width) + " x " +
                              std::to_string(header.Height) + " pixels)");
        return DecodeJpegScaled(file, 1, false);
    } catch (const JpegError& e) {
        // The decoder names the host file first; the user knows the picture by its own name.
        std::string cause = e.what();
        const std::string prefix = file.string() + ": ";
        if (cause.rfind(prefix, 0) == 0)
            cause.erase(0, prefix.size());
        Fail(winPath, cause);
    }
}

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

QImage LoadWithQt(const std::string& winPath)
{
    QImageReader reader(QString::fromStdString(HostFile(winPath).string()));
    const QImage image = reader.read();
    if (image.isNull())
        Fail(winPath, reader.errorString().toStdString());
    return OnWhite(image);
}

} // namespace

bool IsJpegFileName(const std::string& winPath)
{
    const std::string ext = platform::UpperCase(platform::ExtractFileExt(winPath));
    return ext == ".JPG" || ext == ".JPEG" || ext == ".JPE" || ext == ".JFIF";
}

QImage LoadPicture(const std::string& winPath)
{
    return IsJpegFileName(winPath) ? LoadJpeg(winPath) : LoadWithQt(winPath);
}
