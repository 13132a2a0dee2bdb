#include "Layout.h"
#include "Paint.h"
#include "Pictures.h"

#include <QPainterPath>

using namespace art;

namespace
{

constexpr int SetupSize = 400;
constexpr qreal SetupRing = 26;

void SetupBase(QPainter& p, QImage& image)
{
    image = NewPicture(SetupSize, SetupSize);
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    DrawRoundScene(p, LogicalSize(image), SetupRing, Ring::Colours);
    DrawLogo(p, QPointF(SetupSize / 2.0 - 4, 58), 30);
}

void Heading(QPainter& p, qreal top, const QString& text)
{
    QFont font = Face(25, QFont::ExtraBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    DrawText(p, QRectF(60, top, 280, 32), text, font, QColor(255, 214, 102));
}

// Three small phones side by side, the newest in front.
void PhoneGroup(QPainter& p, QPointF bottomCentre, qreal height)
{
    const qreal w = height * 0.48;
    const qreal x = bottomCentre.x();
    const qreal y = bottomCentre.y() - height;
    Rotated(p, QPointF(x - w * 0.9, y + height / 2), -12, [&] {
        DrawPhone(p, QRectF(x - w * 1.45, y + height * 0.08, w, height * 0.92), PhoneKind::Classic,
                  1);
    });
    Rotated(p, QPointF(x + w * 0.9, y + height / 2), 12, [&] {
        DrawPhone(p, QRectF(x + w * 0.45, y + height * 0.08, w, height * 0.92), PhoneKind::Slider,
                  2);
    });
    DrawPhone(p, QRectF(x - w * 0.55, y, w * 1.1, height), PhoneKind::Smartphone, 0);
}

void ButtonWithLabel(QPainter& p, const QRect& place, Tone tone, const QString& text,
                     const QFont& font, qreal radius = -1)
{
    DrawButton(p, place, tone, radius);
    DrawButtonLabel(p, QRectF(place).adjusted(1, 0, -1, -1), text, font, tone);
}

QFont Condensed(qreal px, int stretch = 88)
{
    QFont font = Face(px);
    font.setStretch(stretch);
    return font;
}

void InstallStart(QPainter& p)
{
    Heading(p, 86, QStringLiteral("INSTALL"));
    DrawText(p, QRectF(60, 150, 280, 28), QStringLiteral("The installation directory is:"),
             Face(16));
    // The place of the folder field: a bevel around it, the field's own colour inside.
    const QRectF field(layout::InstallFolderField);
    p.save();
    p.setPen(QPen(QColor(0, 0, 30, 150), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(field.adjusted(-3, -3, 3, 3), 5, 5);
    p.setPen(QPen(QColor(150, 190, 255, 190), 1.2));
    p.drawRoundedRect(field.adjusted(-4, -4, 4, 4), 6, 6);
    p.restore();
    p.fillRect(field, QColor(1, 11, 131));

    // Change directory: a folder on a blue button.
    const QRectF change(layout::ChangeDirectory);
    DrawButton(p, change, Tone::Blue, 9);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF folder(change.left() + 10, change.top() + 6, 24, 17);
    QPainterPath tab;
    tab.addRoundedRect(QRectF(folder.left(), folder.top() - 3, 10, 6), 2, 2);
    p.fillPath(tab, QColor(255, 196, 60));
    QLinearGradient folderFill(folder.topLeft(), folder.bottomLeft());
    folderFill.setColorAt(0, QColor(255, 226, 120));
    folderFill.setColorAt(1, QColor(240, 160, 30));
    p.setPen(QPen(QColor(120, 70, 0), 1));
    p.setBrush(folderFill);
    p.drawRoundedRect(folder, 2.5, 2.5);
    p.restore();
    DrawButtonLabel(p, QRectF(change.left(), change.top() + 24, change.width(), 26),
                    QStringLiteral("Change\ndirectory"), Condensed(10, 82), Tone::Blue);

    DrawRoundButton(p, layout::Go, Tone::Green);
    DrawButtonLabel(p, QRectF(layout::Go).adjusted(0, 0, 0, -2), QStringLiteral("GO!"),
                    Face(21, QFont::ExtraBold), Tone::Green);

    PhoneGroup(p, QPointF(200, 356), 62);
    DrawSparkle(p, QPointF(96, 250), 6, 0.8);
    DrawSparkle(p, QPointF(312, 254), 7, 0.8);
}

void Installing(QPainter& p)
{
    Heading(p, 86, QStringLiteral("INSTALL"));
    DrawText(p, QRectF(50, 126, 300, 34), QStringLiteral("Installation in progress..."), Face(21));
    // A phone whose screen fills up, as the files arrive.
    const QRectF body(166, 176, 68, 138);
    DrawPhone(p, body, PhoneKind::Smartphone, 2);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(body.left() + 10, body.center().y() + 14, body.width() - 20, 9);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.2));
    p.setBrush(QColor(0, 0, 40, 140));
    p.drawRoundedRect(bar, 4.5, 4.5);
    QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
    fill.setColorAt(0, QColor(200, 255, 140));
    fill.setColorAt(1, QColor(60, 180, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(bar.adjusted(1.5, 1.5, -bar.width() * 0.38, -1.5), 3, 3);
    p.restore();
    for (int i = 0; i < 5; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 214, 102, 90 + i * 38));
        p.drawEllipse(QPointF(164 + i * 18, 336), 4.5, 4.5);
    }
    DrawSparkle(p, QPointF(120, 210), 7, 0.8);
    DrawSparkle(p, QPointF(284, 250), 8, 0.8);
}

void InstallDone(QPainter& p)
{
    DrawText(p, QRectF(60, 90, 280, 64), QStringLiteral("The installation was\nsuccessful!"),
             Face(20));
    ButtonWithLabel(p, layout::LetsStart, Tone::Orange, QStringLiteral("LET'S START!"),
                    Face(29, QFont::ExtraBold));
    ButtonWithLabel(p, layout::InstallExit, Tone::Red, QStringLiteral("Exit"), Face(11));
    Rotated(p, QPointF(262, 300), 10,
            [&] { DrawPhone(p, QRectF(232, 252, 44, 92), PhoneKind::Smartphone, 0); });
    Rotated(p, QPointF(214, 306), -6,
            [&] { DrawPhone(p, QRectF(194, 266, 36, 78), PhoneKind::Classic, 3); });
    DrawSparkle(p, QPointF(80, 150), 7, 0.8);
    DrawSparkle(p, QPointF(330, 150), 7, 0.8);
    DrawSparkle(p, QPointF(300, 256), 6, 0.8);
}

void UninstallQuestion(QPainter& p)
{
    Heading(p, 82, QStringLiteral("UNINSTALL"));
    DrawText(p, QRectF(66, 118, 268, 72),
             QStringLiteral("You are about to uninstall this beautiful program. Are you sure?"),
             Face(16));
    ButtonWithLabel(p, layout::Refuse, Tone::Blue,
                    QStringLiteral("Uhm..NO!,\nI've changed\nmy mind!"), Face(15), 16);
    ButtonWithLabel(p, layout::Yes, Tone::Green, QStringLiteral("Yes"), Face(17, QFont::ExtraBold));
    Rotated(p, QPointF(262, 312), 8,
            [&] { DrawPhone(p, QRectF(240, 268, 40, 84), PhoneKind::Smartphone, 2); });
    DrawSparkle(p, QPointF(318, 270), 6, 0.8);
    DrawSparkle(p, QPointF(82, 214), 6, 0.8);
}

void UninstallFarewell(QPainter& p)
{
    DrawText(p, QRectF(50, 92, 300, 64), QStringLiteral("Trovik has been\nuninstalled..."),
             Face(22));
    QFont shame = Face(24, QFont::ExtraBold);
    shame.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    DrawText(p, QRectF(50, 166, 300, 40), QStringLiteral("WHAT A SHAME..."), shame,
             QColor(255, 190, 80));
    ButtonWithLabel(p, layout::UninstallExit, Tone::Red, QStringLiteral("Exit"), Face(16));
    Rotated(p, QPointF(250, 282), -14,
            [&] { DrawPhone(p, QRectF(226, 236, 46, 96), PhoneKind::Classic, 2); });
    DrawSparkle(p, QPointF(300, 236), 6, 0.7);
}

} // namespace

QImage InstallPicture(InstallState state)
{
    QImage image;
    QPainter p;
    SetupBase(p, image);
    switch (state) {
    case InstallState::Start:
        InstallStart(p);
        break;
    case InstallState::Installing:
        Installing(p);
        break;
    case InstallState::Done:
        InstallDone(p);
        break;
    }
    p.end();
    return image;
}

QImage UninstallPicture(bool farewell)
{
    QImage image;
    QPainter p;
    SetupBase(p, image);
    if (farewell)
        UninstallFarewell(p);
    else
        UninstallQuestion(p);
    p.end();
    return image;
}
