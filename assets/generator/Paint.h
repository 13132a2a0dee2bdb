#pragma once
// The drawing kit of the product art: the round scene, the logo, titles, glossy buttons and
// phones, all in one look so that the wizard, the installer and the uninstaller match.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <functional>

#include "HouseStyle.h"

namespace art
{

// The dark blue of every scene: the house blue.
inline const QColor DarkBlue{HouseBlue};

// Cantarell at a pixel size; aborts the run when the face is not installed, so that no
// picture is ever made with a fallback face.
QFont Face(qreal pixelSize, QFont::Weight weight = QFont::Bold);

// The scale the pictures are drawn at: 1 for the shipped pictures, 2 for their twins for
// screens of twice the pixel density. Every drawing stays in the picture's own (logical) pixels.
void SetPictureScale(int scale);
int PictureScale();

// A transparent picture of the given logical size at the picture scale, ready to paint on: a
// painter on it draws in logical pixels.
QImage NewPicture(int width, int height);
// A picture's size in logical pixels.
QSize LogicalSize(const QImage& picture);

enum class Ring {
    Blue,    // the wizard: a glossy blue ring
    Colours, // the installer and uninstaller: a glossy ring of colours
};

// The round scene: a glossy ring of `ringWidth` around a flat dark blue disc, filling the
// picture; outside it the picture stays transparent.
void DrawRoundScene(QPainter& p, QSize size, qreal ringWidth, Ring ring);

// The product name as a logo, centred on `centre`, `height` pixels tall.
void DrawLogo(QPainter& p, QPointF centre, qreal height);

// White text with a soft shadow, centred in `box`, broken into lines where it does not fit.
void DrawText(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
              QColor colour = Qt::white, int flags = Qt::AlignCenter | Qt::TextWordWrap);

enum class Tone { Orange, Green, Blue, Red };

// A glossy button filling `rect` exactly; `radius` < 0 makes a pill (half the height).
void DrawButton(QPainter& p, const QRectF& rect, Tone tone, qreal radius = -1);
// A glossy round button filling `rect` exactly (an ellipse).
void DrawRoundButton(QPainter& p, const QRectF& rect, Tone tone);
// The label of a button, dark on light tones and white on dark ones.
void DrawButtonLabel(QPainter& p, const QRectF& rect, const QString& text, const QFont& font,
                     Tone tone);

// A small wallpaper scene for phone screens; `variant` picks its colours.
void DrawMiniWallpaper(QPainter& p, const QRectF& screen, int variant);

enum class PhoneKind {
    Classic,    // a bar phone of the early years: small screen, keypad
    Smartphone, // all screen
    Slider,     // a sliding phone, keypad showing below the screen
};

// A phone standing upright in `body`, its screen showing wallpaper `variant`.
void DrawPhone(QPainter& p, const QRectF& body, PhoneKind kind, int variant);

// Small four-pointed sparkles, for the gloss.
void DrawSparkle(QPainter& p, QPointF centre, qreal radius, qreal opacity = 1.0);

// Runs `paint` with the painter turned by `degrees` around `centre`.
void Rotated(QPainter& p, QPointF centre, qreal degrees, const std::function<void()>& paint);

} // namespace art
