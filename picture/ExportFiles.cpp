#include "ExportFiles.h"

#include "PictureErrors.h"
#include "PlainFile.h"
#include "WinString.h"

#include <QBuffer>
#include <QImageWriter>

namespace
{

constexpr std::size_t kStampBytes = 12;          // yyMMddHHmmss
constexpr std::size_t kExportExtensionBytes = 4; // ".bmp" or ".jpg"

// The first `limit` bytes of a UTF-8 text or fewer, never ending inside a character.
std::string Utf8Prefix(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // text[cut] continues a character that began before it
    return text.substr(0, cut);
}

[[noreturn]] void FailWrite(const std::string& winPath, const std::string& cause)
{
    std::string message = "Cannot write the picture \"";
    message.append(winPath).append("\": ").append(cause);
    throw PictureError(message);
}

void WriteWhole(const std::string& winPath, const QByteArray& bytes)
{
    try {
        platform::WritePlainFile(winPath, std::string_view(bytes.constData(), bytes.size()));
    } catch (const platform::Error& e) {
        throw PictureError(e.what());
    }
}

} // namespace

std::string ExportBmpPath(const std::string& programFolder, const std::string& pictureFile,
                          const QDateTime& when)
{
    const std::string stamp = when.toString(QStringLiteral("yyMMddHHmmss")).toStdString();
    std::string stem =
        platform::ChangeFileExt(platform::ExtractFileName(pictureFile), std::string());
    // A line break or other control character in a picture's name cannot go into an FTP
    // command, nor through every other road: in the export's name it becomes '_'.
    for (char& c : stem)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '_';
    const std::string shortStem =
        Utf8Prefix(stem, kMaxExportNameBytes - kStampBytes - kExportExtensionBytes);
    std::string path = platform::IncludeTrailingBackslash(programFolder);
    path.append(stamp).append(shortStem).append(".bmp");
    return path;
}

void SaveBmp(const QImage& canvas, const std::string& winPath)
{
    // Qt writes a 32-bit picture without alpha as a 24-bit bitmap with the 54-byte header.
    QByteArray bytes;
    // Room for the whole file at once: the headers and three bytes a pixel, rows padded to four.
    bytes.reserve(54 + qsizetype(canvas.width() * 3 + 3) / 4 * 4 * canvas.height());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(canvas.convertToFormat(QImage::Format_RGB32)))
        FailWrite(winPath, writer.errorString().toStdString());
    WriteWhole(winPath, bytes);
}

void SaveJpegBytes(const QByteArray& jpeg, const std::string& winPath)
{
    WriteWhole(winPath, jpeg);
}

void SaveJpeg(const QImage& canvas, const std::string& winPath)
{
    QByteArray bytes;
    try {
        bytes = EncodeJpeg(canvas);
    } catch (const PictureError& e) {
        FailWrite(winPath, e.what());
    }
    WriteWhole(winPath, bytes);
}
