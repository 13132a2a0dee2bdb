// The product icon: the wizard's glossy blue ring around the dark blue disc, with a smartphone
// showing the sunset wallpaper of the start picture. Small sizes are drawn plainer and on whole
// pixels, so that the phone still reads at 16 pixels.
#include "Paint.h"
#include "Pictures.h"

#include <QPainterPath>
#include <cmath>

using namespace art;

namespace
{

// A phone of whole pixels: dark body, one pixel of bezel, the wallpaper on its screen.
void DrawSmallPhone(QPainter& p, const QRect& body)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(body, QColor(12, 14, 22));
    const int bezel = body.width() >= 10 ? 2 : 1;
    const QRect screen = body.adjusted(bezel, bezel, -bezel, -bezel);
    DrawMiniWallpaper(p, screen, 0);
    p.restore();
    // Round the body's corners a little by clearing them towards the disc.
    if (body.width() >= 10) {
        p.save();
        p.setPen(QPen(DarkBlue, 1));
        for (const QPoint& corner :
             {body.topLeft(), body.topRight(), body.bottomLeft(), body.bottomRight()})
            p.drawPoint(corner);
        p.restore();
    }
}

} // namespace

QImage ProductIconPicture(int size)
{
    QImage image = NewPicture(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const bool small = size <= 32;

    if (size < 32) {
        // The glass ring's rims and gloss turn to grey at this size: a clean blue band instead.
        const QPointF c(s / 2, s / 2);
        QLinearGradient band(QPointF(0, 0), QPointF(0, s));
        band.setColorAt(0.0, QColor(130, 184, 255));
        band.setColorAt(1.0, QColor(40, 80, 210));
        p.setPen(Qt::NoPen);
        p.setBrush(band);
        p.drawEllipse(c, s / 2, s / 2);
        p.setBrush(DarkBlue);
        p.drawEllipse(c, s / 2 - 2, s / 2 - 2);
    } else {
        DrawRoundScene(p, LogicalSize(image), s * 0.11, Ring::Blue);
    }

    if (small) {
        // Centred on whole pixels: 6 x 10 at 16, 12 x 20 at 32.
        const int w = std::lround(s * 0.375);
        const int h = std::lround(s * 0.625);
        DrawSmallPhone(p, QRect((size - w) / 2, (size - h) / 2, w, h));
        return image;
    }

    // The phone leans a little, as the start picture's phones do, with a sparkle beside it.
    const QRectF body(s * 0.335, s * 0.20, s * 0.33, s * 0.60);
    Rotated(p, body.center(), -8, [&] { DrawPhone(p, body, PhoneKind::Smartphone, 0); });
    DrawSparkle(p, QPointF(s * 0.72, s * 0.27), s * 0.075);
    DrawSparkle(p, QPointF(s * 0.28, s * 0.70), s * 0.04, 0.8);
    return image;
}
