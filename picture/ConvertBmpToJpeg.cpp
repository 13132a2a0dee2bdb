#include "ExportFiles.h"

#include "PictureFile.h"
#include "PlainFile.h"
#include "WinString.h"

void ConvertBmpToJpeg(const std::string& path, const QImage& canvas)
{
    // The bitmap was written from this canvas: its JPEG is the canvas's own, with no read back.
    SaveJpeg(canvas, platform::ChangeFileExt(path, ".jpg"));
}

void ConvertBmpToJpeg(const std::string& path)
{
    const std::string bmpPath = platform::ChangeFileExt(path, ".bmp");
    const std::string jpgPath = platform::ChangeFileExt(path, ".jpg");
    // The export's own bitmap goes to the encoder from its rows as they lie in the file, with
    // no picture made of it again. Any other bitmap is read back whole by the bitmap reader (no
    // size limit of a picture to edit). Both give the same JPEG.
    const QByteArray jpeg = EncodeBmpFileJpeg(platform::ReadPlainFile(bmpPath));
    if (!jpeg.isEmpty()) {
        SaveJpegBytes(jpeg, jpgPath);
        return;
    }
    SaveJpeg(DecodePicture(bmpPath, PictureFormat::Bmp, 1, false), jpgPath);
}
