// The JPEG encoder of the exported wallpaper.
#include "ExportFiles.h"
#include "JpegErrors.h"
#include "PictureErrors.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace
{

// Encodes 32-bit pixels (QImage::Format_RGB32) into a buffer from libjpeg, released with
// free(). Returns false with the library's message when it fails. Nothing with a destructor
// lives between setjmp and the error exit.
bool Encode(const QImage* image, unsigned char** buffer, unsigned long* size, char* message)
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

QByteArray EncodeJpeg(const QImage& canvas)
{
    const QImage image = canvas.format() == QImage::Format_RGB32
                             ? canvas
                             : canvas.convertToFormat(QImage::Format_RGB32);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const bool encoded = Encode(&image, &buffer, &size, message);
    QByteArray bytes;
    if (encoded)
        bytes = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    if (!encoded)
        throw PictureError(message);
    return bytes;
}
