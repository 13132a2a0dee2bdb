#include "Paint.h"

#include <QConicalGradient>
#include <QFontInfo>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace art
{

QFont Face(qreal pixelSize, QFont::Weight weight)
{
    QFont font(QStringLiteral("Cantarell"));
    font.setPixelSize(qRound(pixelSize));
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    if (QFontInfo(font).family() != QStringLiteral("Cantarell")) {
        std::fprintf(stderr,
                     "trovik_assetgen: the Cantarell face is not installed (fonts-cantarell)\n");
        std::exit(1);
    }
    return font;
}

namespace
{
int pictureScale = 1;
} // namespace

void SetPictureScale(int scale)
{
    pictureScale = scale;
}

int PictureScale()
{
    return pictureScale;
}

QImage NewPicture(int width, int height)
{
    QImage image(width * pictureScale, height * pictureScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pictureScale);
    image.fill(Qt::transparent);
    return image;
}

QSize LogicalSize(const QImage& picture)
{
    return picture.deviceIndependentSize().toSize();
}

namespace
{

QPainterPath Circle(QPointF c, qreal r)
{
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

QColor WithAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

struct ToneColours {
    QColor top, middle, bottom, edge, shadow;
};

ToneColours ColoursOf(Tone tone)
{
    switch (tone) {
    case Tone::Orange:
        return {{255, 214, 102}, {255, 152, 28}, {226, 96, 8}, {150, 58, 0}, {110, 40, 0}};
    case Tone::Green:
        return {{190, 244, 120}, {82, 196, 34}, {40, 140, 18}, {22, 92, 10}, {14, 70, 6}};
    case Tone::Blue:
        return {{150, 200, 255}, {64, 126, 236}, {30, 74, 184}, {12, 34, 120}, {6, 20, 90}};
    case Tone::Red:
        return {{255, 166, 146}, {232, 68, 44}, {176, 30, 18}, {110, 12, 6}, {90, 8, 4}};
    }
    return {};
}

void FillGlossy(QPainter& p, const QPainterPath& shape, const QRectF& rect, Tone tone)
{
    const ToneColours c = ColoursOf(tone);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient base(rect.topLeft(), rect.bottomLeft());
    base.setColorAt(0.0, c.top);
    base.setColorAt(0.5, c.middle);
    base.setColorAt(1.0, c.bottom);
    p.fillPath(shape, base);

    p.setClipPath(shape);
    // A warm glow rising from the bottom edge, as light passing through coloured glass.
    QRadialGradient glow(QPointF(rect.center().x(), rect.bottom()), rect.width() * 0.55);
    glow.setColorAt(0.0, WithAlpha(c.top, 150));
    glow.setColorAt(1.0, WithAlpha(c.top, 0));
    p.fillRect(rect, glow);

    // The glass reflection over the top half.
    const qreal inset = std::max<qreal>(1.5, rect.height() * 0.06);
    QRectF shine(rect.left() + inset, rect.top() + inset * 0.7, rect.width() - 2 * inset,
                 rect.height() * 0.46);
    QLinearGradient shineFill(shine.topLeft(), shine.bottomLeft());
    shineFill.setColorAt(0.0, QColor(255, 255, 255, 215));
    shineFill.setColorAt(1.0, QColor(255, 255, 255, 30));
    const qreal sr = std::min(shine.height(), shine.width()) / 2;
    QPainterPath shinePath;
    shinePath.addRoundedRect(shine, sr, sr);
    p.fillPath(shinePath, shineFill);
    p.setClipping(false);

    // The rim, kept inside the rectangle.
    p.setPen(QPen(c.edge, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.restore();
}

} // namespace

void DrawRoundScene(QPainter& p, QSize size, qreal ringWidth, Ring ring)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const qreal R = std::min(size.width(), size.height()) / 2.0 - 0.5;
    const qreal Rin = R - ringWidth;
    QPainterPath ringPath = Circle(c, R).subtracted(Circle(c, Rin));

    // The ring as a glass tube: dark at both edges, bright along its middle.
    if (ring == Ring::Blue) {
        QRadialGradient tube(c, R);
        tube.setColorAt(Rin / R, QColor(28, 48, 176));
        tube.setColorAt((Rin + ringWidth * 0.45) / R, QColor(92, 156, 255));
        tube.setColorAt((Rin + ringWidth * 0.62) / R, QColor(70, 132, 246));
        tube.setColorAt(1.0, QColor(9, 22, 118));
        p.fillPath(ringPath, tube);
    } else {
        QConicalGradient hues(c, 90);
        const QColor stops[] = {{255, 92, 150}, {255, 168, 40}, {255, 232, 70}, {90, 214, 90},
                                {40, 200, 230}, {70, 110, 255}, {170, 80, 240}, {255, 92, 150}};
        for (int i = 0; i < 8; ++i)
            hues.setColorAt(i / 7.0, stops[i]);
        p.fillPath(ringPath, hues);
        QRadialGradient shade(c, R);
        shade.setColorAt(Rin / R, QColor(0, 0, 60, 150));
        shade.setColorAt((Rin + ringWidth * 0.45) / R, QColor(255, 255, 255, 40));
        shade.setColorAt((Rin + ringWidth * 0.6) / R, QColor(0, 0, 0, 0));
        shade.setColorAt(1.0, QColor(0, 0, 50, 170));
        p.fillPath(ringPath, shade);
    }

    // Gloss: light falling from above on the upper half of the ring.
    p.save();
    p.setClipPath(ringPath);
    QLinearGradient gloss(QPointF(c.x(), c.y() - R), QPointF(c.x(), c.y() + R * 0.1));
    gloss.setColorAt(0.0, QColor(255, 255, 255, 150));
    gloss.setColorAt(0.45, QColor(255, 255, 255, 40));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(0, 0, size.width(), size.height()), gloss);
    // A specular streak in the upper left, where the light source is.
    const qreal mid = Rin + ringWidth * 0.58;
    QPainterPath streak;
    streak.arcMoveTo(QRectF(c.x() - mid, c.y() - mid, 2 * mid, 2 * mid), 150);
    streak.arcTo(QRectF(c.x() - mid, c.y() - mid, 2 * mid, 2 * mid), 150, -55);
    QPen streakPen(QColor(255, 255, 255, 190), ringWidth * 0.22, Qt::SolidLine, Qt::RoundCap);
    p.strokePath(streak, streakPen);
    QPainterPath low;
    low.arcMoveTo(QRectF(c.x() - mid, c.y() - mid, 2 * mid, 2 * mid), -25);
    low.arcTo(QRectF(c.x() - mid, c.y() - mid, 2 * mid, 2 * mid), -25, -30);
    p.strokePath(low,
                 QPen(QColor(255, 255, 255, 70), ringWidth * 0.14, Qt::SolidLine, Qt::RoundCap));
    p.restore();

    // Crisp rims on both edges of the ring.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(6, 14, 80, 230), 1.4));
    p.drawEllipse(c, R - 0.7, R - 0.7);
    p.setPen(QPen(QColor(190, 220, 255, 200), 1.2));
    p.drawEllipse(c, Rin + 0.6, Rin + 0.6);

    // The disc: flat dark blue, so the live lists (in the same colour) blend into it.
    p.setPen(Qt::NoPen);
    p.setBrush(DarkBlue);
    p.drawEllipse(c, Rin, Rin);
    // A soft shadow under the ring's inner edge.
    QRadialGradient inner(c, Rin);
    inner.setColorAt(std::max<qreal>(0.0, 1.0 - 9.0 / Rin), QColor(0, 0, 0, 0));
    inner.setColorAt(1.0, QColor(0, 0, 30, 120));
    p.setBrush(inner);
    p.drawEllipse(c, Rin, Rin);
    // A faint sheen across the top of the disc, above everything the programs place there.
    p.save();
    p.setClipPath(Circle(c, Rin - 1));
    QRadialGradient sheen(QPointF(c.x(), c.y() - Rin * 0.95), Rin * 0.62);
    sheen.setColorAt(0.0, QColor(120, 170, 255, 70));
    sheen.setColorAt(1.0, QColor(120, 170, 255, 0));
    p.fillRect(QRectF(0, 0, size.width(), c.y() - Rin * 0.46), sheen);
    p.restore();
    p.restore();
}

void DrawLogo(QPainter& p, QPointF centre, qreal height)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath text;
    text.addText(0, 0, Face(100, QFont::ExtraBold), QStringLiteral("Trovik"));
    // Lean the letters forward a little, for movement.
    QTransform lean;
    lean.shear(-0.14, 0);
    text = lean.map(text);
    const QRectF b = text.boundingRect();
    const qreal scale = height / b.height();
    QTransform place;
    place.translate(centre.x(), centre.y());
    place.scale(scale, scale);
    place.translate(-b.center().x(), -b.center().y());
    text = place.map(text);
    const QRectF box = text.boundingRect();

    // Swoosh under the name: the orange of the buttons.
    QPainterPath swoosh;
    swoosh.moveTo(box.left() - height * 0.10, box.bottom() + height * 0.02);
    swoosh.quadTo(box.center().x(), box.bottom() + height * 0.42, box.right() + height * 0.25,
                  box.bottom() - height * 0.28);
    swoosh.quadTo(box.center().x(), box.bottom() + height * 0.22, box.left() - height * 0.10,
                  box.bottom() + height * 0.02);
    QLinearGradient swooshFill(box.bottomLeft(), box.bottomRight());
    swooshFill.setColorAt(0.0, QColor(255, 150, 20, 0));
    swooshFill.setColorAt(0.35, QColor(255, 170, 40, 230));
    swooshFill.setColorAt(1.0, QColor(255, 220, 90, 255));
    p.fillPath(swoosh, swooshFill);

    // Glow, outline, then the fill.
    p.strokePath(text, QPen(QColor(90, 170, 255, 70), height * 0.22, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
    p.strokePath(
        text, QPen(QColor(4, 10, 70), height * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0.0, QColor(255, 255, 255));
    fill.setColorAt(0.5, QColor(214, 236, 255));
    fill.setColorAt(0.51, QColor(160, 208, 255));
    fill.setColorAt(1.0, QColor(120, 186, 255));
    p.fillPath(text, fill);
    DrawSparkle(p, QPointF(box.right() + height * 0.05, box.top() + height * 0.05), height * 0.28);
    p.restore();
}

void DrawText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, QColor colour,
              int flags)
{
    p.save();
    p.setFont(font);
    const qreal d = std::max<qreal>(1.0, font.pixelSize() / 14.0);
    p.setPen(QColor(0, 0, 40, 110));
    p.drawText(box.translated(d, d * 1.5), flags, text);
    p.setPen(QColor(0, 0, 40, 60));
    p.drawText(box.translated(d * 0.5, d * 2.5), flags, text);
    p.setPen(colour);
    p.drawText(box, flags, text);
    p.restore();
}

void DrawButton(QPainter& p, const QRectF& rect, Tone tone, qreal radius)
{
    const qreal r = radius < 0 ? rect.height() / 2 : radius;
    QPainterPath shape;
    const QRectF inside = rect.adjusted(0.6, 0.6, -0.6, -0.6);
    shape.addRoundedRect(inside, std::min(r, inside.height() / 2),
                         std::min(r, inside.height() / 2));
    FillGlossy(p, shape, inside, tone);
}

void DrawRoundButton(QPainter& p, const QRectF& rect, Tone tone)
{
    QPainterPath shape;
    const QRectF inside = rect.adjusted(0.6, 0.6, -0.6, -0.6);
    shape.addEllipse(inside);
    FillGlossy(p, shape, inside, tone);
}

void DrawButtonLabel(QPainter& p, const QRectF& rect, const QString& text, const QFont& font,
                     Tone tone)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    const qreal d = std::max<qreal>(1.0, font.pixelSize() / 16.0);
    QColor shadow = ColoursOf(tone).shadow;
    shadow.setAlpha(200);
    p.setPen(shadow);
    p.drawText(rect.translated(0, d), Qt::AlignCenter | Qt::TextWordWrap, text);
    p.setPen(Qt::white);
    p.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, text);
    p.restore();
}

void DrawMiniWallpaper(QPainter& p, const QRectF& s, int variant)
{
    struct Palette {
        QColor skyTop, skyLow, sun, far, near;
    };
    const Palette palettes[] = {
        {{255, 120, 60}, {255, 210, 120}, {255, 250, 210}, {170, 60, 110}, {90, 30, 90}}, // sunset
        {{40, 150, 240}, {170, 225, 255}, {255, 255, 230}, {60, 170, 90}, {20, 110, 60}}, // summer
        {{30, 20, 90}, {140, 60, 170}, {250, 240, 255}, {60, 40, 140}, {20, 14, 70}},     // dusk
        {{0, 170, 200}, {140, 240, 230}, {255, 255, 200}, {240, 210, 140}, {220, 170, 90}}, // beach
    };
    const Palette& c = palettes[((variant % 4) + 4) % 4];
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(s.topLeft(), s.bottomLeft());
    sky.setColorAt(0.0, c.skyTop);
    sky.setColorAt(0.65, c.skyLow);
    p.fillRect(s, sky);
    QRadialGradient sun(QPointF(s.left() + s.width() * 0.68, s.top() + s.height() * 0.42),
                        s.width() * 0.32);
    sun.setColorAt(0.0, c.sun);
    sun.setColorAt(0.35, c.sun);
    sun.setColorAt(0.36, WithAlpha(c.sun, 120));
    sun.setColorAt(1.0, WithAlpha(c.sun, 0));
    p.fillRect(s, sun);
    auto hill = [&](qreal base, qreal amp, qreal phase, const QColor& colour) {
        QPainterPath h;
        h.moveTo(s.left(), s.bottom());
        for (int i = 0; i <= 24; ++i) {
            const qreal x = s.left() + s.width() * i / 24.0;
            const qreal t = i / 24.0 * 6.2831 + phase;
            h.lineTo(x, s.top() + s.height() * (base - amp * (0.6 * std::sin(t) +
                                                              0.4 * std::sin(2.3 * t + 1))));
        }
        h.lineTo(s.right(), s.bottom());
        h.closeSubpath();
        p.fillPath(h, colour);
    };
    hill(0.68, 0.06, variant * 1.3, c.far);
    hill(0.80, 0.05, variant * 2.1 + 2, c.near);
    p.restore();
}

void DrawPhone(QPainter& p, const QRectF& body, PhoneKind kind, int variant)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = body.width();
    const qreal h = body.height();

    // A soft shadow on the scene behind the phone.
    QPainterPath shadowPath;
    shadowPath.addRoundedRect(body.translated(w * 0.05, h * 0.03), w * 0.2, w * 0.2);
    p.fillPath(shadowPath, QColor(0, 0, 30, 90));

    const qreal radius = kind == PhoneKind::Smartphone ? w * 0.15 : w * 0.24;
    QPainterPath shell;
    shell.addRoundedRect(body, radius, radius);
    QLinearGradient metal(body.topLeft(), body.topRight());
    if (kind == PhoneKind::Smartphone) {
        metal.setColorAt(0.0, QColor(70, 76, 92));
        metal.setColorAt(0.5, QColor(26, 28, 38));
        metal.setColorAt(1.0, QColor(10, 12, 18));
    } else if (kind == PhoneKind::Classic) {
        metal.setColorAt(0.0, QColor(236, 240, 246));
        metal.setColorAt(0.45, QColor(190, 198, 210));
        metal.setColorAt(1.0, QColor(120, 128, 144));
    } else {
        metal.setColorAt(0.0, QColor(220, 60, 80));
        metal.setColorAt(0.5, QColor(160, 20, 46));
        metal.setColorAt(1.0, QColor(100, 10, 30));
    }
    p.fillPath(shell, metal);
    p.setPen(QPen(QColor(0, 0, 20, 200), std::max<qreal>(1.0, w * 0.012)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shell);

    QRectF screen;
    if (kind == PhoneKind::Smartphone) {
        screen = QRectF(body.left() + w * 0.06, body.top() + w * 0.06, w * 0.88, h - w * 0.12);
    } else if (kind == PhoneKind::Classic) {
        screen = QRectF(body.left() + w * 0.16, body.top() + h * 0.13, w * 0.68, h * 0.33);
    } else {
        screen = QRectF(body.left() + w * 0.12, body.top() + h * 0.12, w * 0.76, h * 0.46);
    }
    // The screen behind glass, in a thin dark bezel.
    const qreal sr = kind == PhoneKind::Smartphone ? w * 0.11 : w * 0.04;
    QPainterPath glass;
    glass.addRoundedRect(screen.adjusted(-w * 0.02, -w * 0.02, w * 0.02, w * 0.02), sr, sr);
    p.fillPath(glass, QColor(6, 8, 16));
    QPainterPath screenPath;
    screenPath.addRoundedRect(screen, sr * 0.8, sr * 0.8);
    p.save();
    p.setClipPath(screenPath);
    DrawMiniWallpaper(p, screen, variant);
    p.restore();

    if (kind == PhoneKind::Smartphone) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(8, 8, 12));
        p.drawEllipse(QPointF(screen.center().x(), screen.top() + w * 0.07), w * 0.035, w * 0.035);
    } else {
        // Earpiece slot above the screen.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 44, 56));
        p.drawRoundedRect(
            QRectF(body.center().x() - w * 0.13, body.top() + h * 0.055, w * 0.26, h * 0.022), 2,
            2);
        // The keypad: a navigation key, then three columns of keys.
        const qreal padTop =
            kind == PhoneKind::Classic ? body.top() + h * 0.50 : body.top() + h * 0.64;
        const QColor keyTop =
            kind == PhoneKind::Classic ? QColor(250, 252, 255) : QColor(255, 210, 216);
        const QColor keyLow =
            kind == PhoneKind::Classic ? QColor(170, 178, 192) : QColor(200, 120, 132);
        if (kind == PhoneKind::Slider) {
            p.setPen(QPen(QColor(60, 0, 16, 160), std::max<qreal>(1.0, w * 0.01)));
            p.drawLine(QPointF(body.left() + w * 0.03, padTop - h * 0.025),
                       QPointF(body.right() - w * 0.03, padTop - h * 0.025));
            p.setPen(Qt::NoPen);
        }
        const QPointF nav(body.center().x(), padTop + h * 0.05);
        QRadialGradient navFill(nav - QPointF(w * 0.04, w * 0.04), w * 0.2);
        navFill.setColorAt(0.0, keyTop);
        navFill.setColorAt(1.0, keyLow);
        p.setBrush(navFill);
        p.drawEllipse(nav, w * 0.14, h * 0.038);
        const int rows = kind == PhoneKind::Classic ? 4 : 3;
        const qreal gridTop = padTop + h * 0.11;
        const qreal rowH = (body.bottom() - h * 0.05 - gridTop) / rows;
        for (int r = 0; r < rows; ++r) {
            for (int k = 0; k < 3; ++k) {
                QRectF key(body.left() + w * (0.15 + k * 0.245), gridTop + r * rowH, w * 0.21,
                           rowH * 0.72);
                QLinearGradient keyFill(key.topLeft(), key.bottomLeft());
                keyFill.setColorAt(0.0, keyTop);
                keyFill.setColorAt(1.0, keyLow);
                p.setBrush(keyFill);
                p.drawRoundedRect(key, key.height() * 0.4, key.height() * 0.4);
            }
        }
    }

    // Glass gloss over the whole phone, from the upper left.
    p.save();
    p.setClipPath(shell);
    QPainterPath sheen;
    sheen.moveTo(body.topLeft());
    sheen.lineTo(body.left() + w * 0.75, body.top());
    sheen.lineTo(body.left(), body.top() + h * 0.42);
    sheen.closeSubpath();
    QLinearGradient sheenFill(body.topLeft(),
                              QPointF(body.left() + w * 0.4, body.top() + h * 0.22));
    sheenFill.setColorAt(0.0, QColor(255, 255, 255, 110));
    sheenFill.setColorAt(1.0, QColor(255, 255, 255, 10));
    p.fillPath(sheen, sheenFill);
    p.restore();
    p.restore();
}

void DrawSparkle(QPainter& p, QPointF c, qreal r, qreal opacity)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(p.opacity() * opacity);
    QPainterPath star;
    const qreal t = r * 0.16;
    star.moveTo(c.x(), c.y() - r);
    star.quadTo(c.x() + t, c.y() - t, c.x() + r, c.y());
    star.quadTo(c.x() + t, c.y() + t, c.x(), c.y() + r);
    star.quadTo(c.x() - t, c.y() + t, c.x() - r, c.y());
    star.quadTo(c.x() - t, c.y() - t, c.x(), c.y() - r);
    QRadialGradient glow(c, r);
    glow.setColorAt(0.0, QColor(255, 255, 255, 255));
    glow.setColorAt(0.5, QColor(220, 240, 255, 220));
    glow.setColorAt(1.0, QColor(160, 210, 255, 60));
    p.fillPath(star, glow);
    QRadialGradient halo(c, r * 0.6);
    halo.setColorAt(0.0, QColor(255, 255, 255, 160));
    halo.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, r * 0.6, r * 0.6);
    p.restore();
}

void Rotated(QPainter& p, QPointF centre, qreal degrees, const std::function<void()>& paint)
{
    p.save();
    p.translate(centre);
    p.rotate(degrees);
    p.translate(-centre);
    paint();
    p.restore();
}

} // namespace art
