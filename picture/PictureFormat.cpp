#include "PictureFormat.h"

#include "WinString.h"

namespace
{

struct Extension {
    const char* Text; // upper case, with its dot
    PictureFormat Format;
};

// The picture loaders of the programs' origin, chosen by extension: JPEG under ".jpg" and
// ".jpeg" only.
constexpr Extension kExtensions[] = {
    {".JPG", PictureFormat::Jpeg}, {".JPEG", PictureFormat::Jpeg}, {".BMP", PictureFormat::Bmp},
    {".GIF", PictureFormat::Gif},  {".PNG", PictureFormat::Png},   {".ICO", PictureFormat::Icon},
};

} // namespace

std::optional<PictureFormat> PictureFormatOf(const std::string& winPath)
{
    const std::string ext = platform::UpperCase(platform::ExtractFileExt(winPath));
    for (const Extension& e : kExtensions)
        if (ext == e.Text)
            return e.Format;
    return std::nullopt;
}

const char* QtReaderName(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Jpeg:
        return "jpeg";
    case PictureFormat::Bmp:
        return "bmp";
    case PictureFormat::Gif:
        return "gif";
    case PictureFormat::Png:
        return "png";
    case PictureFormat::Icon:
        return "ico";
    }
    return "";
}
