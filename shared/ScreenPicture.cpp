#include "ScreenPicture.h"

#include "ShapedForm.h"

#include <QFile>
#include <QImage>
#include <algorithm>
#include <cmath>

int PictureFileScale(qreal devicePixelRatio)
{
    return devicePixelRatio > 1.0 ? 2 : 1;
}

QString PictureFileAtScale(const QString& path, int scale)
{
    if (scale <= 1)
        return path;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString suffix = QStringLiteral("@%1x").arg(scale);
    if (dot <= slash + 1) // no extension, or a file whose name starts with the dot
        return path + suffix;
    return path.left(dot) + suffix + path.mid(dot);
}

qreal PictureRatioAt(qreal devicePixelRatio)
{
    return std::clamp<qreal>(devicePixelRatio, 1.0, 2.0);
}

QSize DevicePixelsAt(QSize logical, qreal devicePixelRatio)
{
    return {static_cast<int>(std::lround(logical.width() * devicePixelRatio)),
            static_cast<int>(std::lround(logical.height() * devicePixelRatio))};
}

QPixmap LoadScreenPicture(const QString& path, qreal devicePixelRatio)
{
    const int scale = PictureFileScale(devicePixelRatio);
    const QString dense = PictureFileAtScale(path, scale);
    QImage image;
    if (scale == 1 || !QFile::exists(dense) || !image.load(dense))
        return QPixmap(path);
    image.setDevicePixelRatio(scale);
    if (PictureRatioAt(devicePixelRatio) < scale) {
        const QSize logical(image.width() / scale, image.height() / scale);
        image = image.scaled(DevicePixelsAt(logical, devicePixelRatio), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
        image.setDevicePixelRatio(devicePixelRatio);
    }
    return QPixmap::fromImage(std::move(image));
}

QRegion PictureOutline(const QPixmap& picture, QPoint offset)
{
    constexpr int kOpaque = 128; // at least half covered
    if (picture.devicePixelRatio() == 1.0)
        return RegionFromAlpha(picture.toImage(), kOpaque, offset);
    // A denser picture is averaged down to its logical pixels, where the window's shape lives.
    const QSize logical = picture.deviceIndependentSize().toSize();
    const QImage coverage =
        picture.toImage().scaled(logical, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return RegionFromAlpha(coverage, kOpaque, offset);
}
