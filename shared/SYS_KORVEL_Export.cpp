#include "SYS_KORVEL.h"

#include "ExportFiles.h"
#include "PictureFile.h"
#include "WinString.h"

void ConvertBmpToJpeg(const std::string& path)
{
    const std::string bmpPath = platform::ChangeFileExt(path, ".bmp");
    // Our own export, read back whole by the bitmap reader: no size limit of a picture to edit.
    const QImage canvas = DecodePicture(bmpPath, PictureFormat::Bmp, 1, false);
    SaveJpeg(canvas, platform::ChangeFileExt(path, ".jpg"));
}
