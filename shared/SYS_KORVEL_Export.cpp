#include "SYS_KORVEL.h"

#include "Errors.h"
#include "WinPath.h"
#include "WinString.h"

#include <QImage>
#include <QImageReader>
#include <QSaveFile>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace
{

[[noreturn]] void Fail(const std::string& action, const std::string& winPath,
                       const std::string& cause)
{
    throw platform::Error("Cannot " + action + " \"" + winPath + "\": " + cause);
}

QString HostName(const std::string& action, const std::string& winPath)
{
    const auto host = platform::HostPath(winPath);
    if (!host)
        Fail(action, winPath, "the drive does not exist");
    return QString::fromStdString(host->string());
}

struct JpegErrors {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->Message);
    std::longjmp(errors->Jump, 1);
}

// Encodes 32-bit pixels (QImage::Format_RGB32) into a JPEG in memory with the encoder's
// defaults: quality 90, baseline, three colour components. The buffer comes from libjpeg and
// is released with free(). Returns false with the library's message when it fails.
bool EncodeJpeg(const QImage* image, unsigned char** buffer, unsigned long* size, char* message)
{
    jpeg_compress_struct cinfo;
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = OnJpegError;
    if (setjmp(errors.Jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.Message);
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = static_cast<JDIMENSION>(image->width());
    cinfo.image_height = static_cast<JDIMENSION>(image->height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX; // the byte order of QImage::Format_RGB32
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image->constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

void ConvertBmpToJpeg(const std::string& path)
{
    const std::string bmpPath = platform::ChangeFileExt(path, ".bmp");
    const std::string jpgPath = platform::ChangeFileExt(path, ".jpg");

    QImageReader reader(HostName("read the picture", bmpPath), "bmp");
    QImage image = reader.read();
    if (image.isNull())
        Fail("read the picture", bmpPath, reader.errorString().toStdString());
    image.convertTo(QImage::Format_RGB32);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const bool encoded = EncodeJpeg(&image, &buffer, &size, message);
    const QByteArray bytes =
        encoded ? QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size))
                : QByteArray();
    std::free(buffer);
    if (!encoded)
        Fail("write the picture", jpgPath, message);

    QSaveFile file(HostName("write the picture", jpgPath));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Fail("write the picture", jpgPath, file.errorString().toStdString());
}
