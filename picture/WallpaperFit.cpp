#include "WallpaperFit.h"

#include <QString>

std::string_view WallpaperFitName(WallpaperFit fit)
{
    switch (fit) {
    case WallpaperFit::FillScreen:
        return "Fill the screen";
    case WallpaperFit::BlurredBackground:
        return "Blurred background";
    case WallpaperFit::OnWhite:
        break;
    }
    return "Fit on white";
}

std::string_view WallpaperFitKey(WallpaperFit fit)
{
    switch (fit) {
    case WallpaperFit::FillScreen:
        return "fill";
    case WallpaperFit::BlurredBackground:
        return "blur";
    case WallpaperFit::OnWhite:
        break;
    }
    return "white";
}

std::optional<WallpaperFit> WallpaperFitFromKey(std::string_view key)
{
    const QString text = QString::fromUtf8(key.data(), qsizetype(key.size())).trimmed();
    for (WallpaperFit fit : kAllWallpaperFits) {
        const std::string_view known = WallpaperFitKey(fit);
        if (text.compare(QString::fromLatin1(known.data(), qsizetype(known.size())),
                         Qt::CaseInsensitive) == 0)
            return fit;
    }
    return std::nullopt;
}
