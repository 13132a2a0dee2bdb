#include "ExportFiles.h"

#include "Errors.h"
#include "WinPath.h"
#include "WinString.h"

#include <QImageWriter>
#include <QSaveFile>

std::string ExportBmpPath(const std::string& programFolder, const std::string& pictureFile,
                          const QDateTime& when)
{
    const std::string stamp = when.toString(QStringLiteral("yyMMddHHmmss")).toStdString();
    return platform::IncludeTrailingBackslash(programFolder) + stamp +
           platform::ChangeFileExt(platform::ExtractFileName(pictureFile), ".bmp");
}

void SaveBmp(const QImage& canvas, const std::string& winPath)
{
    const auto fail = [&](const QString& cause) {
        throw platform::Error("Cannot write the picture \"" + winPath +
                              "\": " + cause.toStdString());
    };
    const auto host = platform::HostPath(winPath);
    if (!host)
        fail(QStringLiteral("the drive does not exist"));

    QSaveFile file(QString::fromStdString(host->string()));
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    // Qt writes a 32-bit picture without alpha as a 24-bit bitmap with the 54-byte header.
    QImageWriter writer(&file, "bmp");
    if (!writer.write(canvas.convertToFormat(QImage::Format_RGB32))) {
        file.cancelWriting();
        fail(writer.errorString());
    }
    if (!file.commit())
        fail(file.errorString());
}
