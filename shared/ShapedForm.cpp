#include "ShapedForm.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

QRegion RegionFromAlpha(const QImage& picture, int threshold, QPoint offset)
{
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    QRegion region;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        int runStart = -1;
        for (int x = 0; x <= img.width(); ++x) {
            const bool opaque = x < img.width() && qAlpha(line[x]) >= threshold;
            if (opaque && runStart < 0)
                runStart = x;
            if (!opaque && runStart >= 0) {
                region += QRect(runStart + offset.x(), y + offset.y(), x - runStart, 1);
                runStart = -1;
            }
        }
    }
    return region;
}

void MakeBorderlessPictureForm(QWidget* form, QSize clientSize)
{
    form->setWindowFlag(Qt::FramelessWindowHint, true);
    form->setAttribute(Qt::WA_NoSystemBackground);
    form->setAutoFillBackground(false);
    form->setFixedSize(clientSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        form->move(area.center() - QPoint(clientSize.width() / 2, clientSize.height() / 2));
    }
}

void ShapeFormToPicture(QWidget* form, const QPixmap& picture, QPoint offset)
{
    if (picture.isNull())
        return;
    form->setMask(RegionFromAlpha(picture.toImage(), 128, offset));
}
