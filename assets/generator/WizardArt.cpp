#include "Layout.h"
#include "Paint.h"
#include "Pictures.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>

using namespace art;

namespace
{

constexpr int StepSize = 650;
constexpr qreal StepRing = 36;

// Sparkles that dress the empty parts of a step, away from text, buttons and live controls.
void Sparkles(QPainter& p, std::initializer_list<QPointF> places, qreal radius = 7)
{
    int i = 0;
    for (const QPointF& c : places)
        DrawSparkle(p, c, radius * (0.6 + 0.4 * ((i++ * 37) % 10) / 10.0), 0.85);
}

// A thin, rounded frame around a live control, so that it sits in the scene like a well.
void Well(QPainter& p, const QRect& live, int margin)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(live).adjusted(-margin, -margin, margin, margin);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 40, 120), 3));
    p.drawRoundedRect(r.translated(0, 1), 12, 12);
    p.setPen(QPen(QColor(120, 170, 255, 150), 1.4));
    p.drawRoundedRect(r, 12, 12);
    p.restore();
}

void BackButton(QPainter& p)
{
    DrawButton(p, layout::Back, Tone::Blue);
    QRectF label = QRectF(layout::Back).adjusted(13, 0, 0, -1);
    DrawButtonLabel(p, label, QStringLiteral("Back"), Face(15), Tone::Blue);
    // A small arrow before the word.
    QPainterPath arrow;
    const QPointF a(layout::Back.left() + 8, layout::Back.center().y() + 0.5);
    arrow.moveTo(a);
    arrow.lineTo(a + QPointF(6, -5));
    arrow.lineTo(a + QPointF(6, 5));
    arrow.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(arrow.translated(0, 1), QColor(6, 20, 90, 200));
    p.fillPath(arrow, Qt::white);
}

void ExitButton(QPainter& p)
{
    DrawRoundButton(p, layout::Exit, Tone::Red);
    DrawButtonLabel(p, QRectF(layout::Exit).adjusted(0, 0, 0, -1), QStringLiteral("Exit"), Face(14),
                    Tone::Red);
}

void NextButton(QPainter& p, const QString& text, Tone tone = Tone::Orange)
{
    DrawButton(p, layout::Next, tone);
    QRectF label = QRectF(layout::Next).adjusted(0, 0, -18, -2);
    DrawButtonLabel(p, label, text, Face(25, QFont::ExtraBold), tone);
    // A chevron after the word.
    QPainterPath chevron;
    const QPointF c(layout::Next.right() - 30, layout::Next.center().y() - 1);
    chevron.moveTo(c + QPointF(-5, -10));
    chevron.lineTo(c + QPointF(5, 0));
    chevron.lineTo(c + QPointF(-5, 10));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.strokePath(chevron.translated(0, 1.5),
                 QPen(tone == Tone::Green ? QColor(14, 70, 6, 200) : QColor(110, 40, 0, 200), 4.5,
                      Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(chevron, QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.restore();
}

void Title(QPainter& p, const QRectF& box, const QString& text, qreal px = 25)
{
    DrawText(p, box, text, Face(px));
}

// The parts every step shares: the scene and the logo at the top.
QImage StepBase(qreal logoY = 66, qreal logoHeight = 38)
{
    QImage image = NewPicture(StepSize, StepSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawRoundScene(p, LogicalSize(image), StepRing, Ring::Blue);
    if (logoHeight > 0)
        DrawLogo(p, QPointF(StepSize / 2.0 - 6, logoY), logoHeight);
    return image;
}

void StepStart(QPainter& p)
{
    DrawText(p, QRectF(100, 178, 450, 40), QStringLiteral("Wallpapers for your mobile"),
             Face(23, QFont::Bold), QColor(200, 226, 255));
    // A group of phones from three eras, fanned out.
    Rotated(p, QPointF(190, 400), -16,
            [&] { DrawPhone(p, QRectF(140, 300, 92, 196), PhoneKind::Classic, 1); });
    Rotated(p, QPointF(460, 400), 16,
            [&] { DrawPhone(p, QRectF(412, 296, 94, 200), PhoneKind::Slider, 2); });
    DrawPhone(p, QRectF(262, 236, 126, 256), PhoneKind::Smartphone, 0);
    Sparkles(p, {{118, 262}, {540, 250}, {236, 240}, {412, 500}, {520, 440}, {130, 460}}, 8);
    DrawButton(p, layout::Next, Tone::Orange);
    DrawButtonLabel(p, QRectF(layout::Next).adjusted(0, 0, 0, -2), QStringLiteral("Click to begin"),
                    Face(21, QFont::Bold), Tone::Orange);
}

void StepBrand(QPainter& p)
{
    Title(p, QRectF(75, 176, 500, 48), QStringLiteral("Select your mobile device brand:"));
    Well(p, layout::BrandList, 10);
    Rotated(p, QPointF(150, 360), -8,
            [&] { DrawPhone(p, QRectF(112, 286, 74, 158), PhoneKind::Classic, 3); });
    Rotated(p, QPointF(500, 360), 8,
            [&] { DrawPhone(p, QRectF(462, 282, 76, 156), PhoneKind::Smartphone, 2); });
    Sparkles(p, {{150, 250}, {505, 246}, {520, 470}, {140, 480}});
    NextButton(p, QStringLiteral("Next"));
}

void StepModel(QPainter& p)
{
    Title(p, QRectF(75, 176, 500, 48), QStringLiteral("Select your mobile device model:"));
    Well(p, layout::ModelList, 10);
    Rotated(p, QPointF(140, 360), -8,
            [&] { DrawPhone(p, QRectF(106, 294, 66, 140), PhoneKind::Slider, 0); });
    Rotated(p, QPointF(510, 360), 8,
            [&] { DrawPhone(p, QRectF(476, 290, 68, 140), PhoneKind::Smartphone, 1); });
    Sparkles(p, {{140, 262}, {512, 258}, {540, 452}, {112, 462}});
    BackButton(p);
    NextButton(p, QStringLiteral("Next"));
    ExitButton(p);
}

void StepPicture(QPainter& p)
{
    Title(p, QRectF(75, 146, 500, 50), QStringLiteral("Select an image for your wallpaper"));
    Well(p, layout::ExplorePanel, 6);
    Sparkles(p, {{92, 190}, {560, 186}});
    BackButton(p);
    NextButton(p, QStringLiteral("Next"));
    ExitButton(p);
}

void StepPreview(QPainter& p)
{
    Title(p, QRectF(120, 96, 410, 60),
          QStringLiteral("Your wallpaper, ready to be\nsent to your mobile!"), 22);
    // The preview lies on the screen of a phone; the screen itself stays empty.
    const QRectF screen(layout::Preview);
    const QRectF body = screen.adjusted(-10, -12, 10, 12);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shell;
    shell.addRoundedRect(body, 22, 22);
    p.fillPath(shell.translated(6, 5), QColor(0, 0, 30, 90));
    QLinearGradient metal(body.topLeft(), body.topRight());
    metal.setColorAt(0.0, QColor(74, 82, 100));
    metal.setColorAt(0.5, QColor(28, 30, 42));
    metal.setColorAt(1.0, QColor(12, 14, 22));
    p.fillPath(shell, metal);
    p.setPen(QPen(QColor(140, 180, 255, 150), 1.2));
    p.drawPath(shell);
    p.fillRect(screen, QColor(8, 12, 70));
    p.restore();
    Sparkles(p, {{120, 230}, {535, 222}, {548, 420}, {104, 420}}, 8);
    BackButton(p);
    NextButton(p, QStringLiteral("Send it!"), Tone::Green);
    ExitButton(p);
}

void StepDone(QPainter& p)
{
    Title(p, QRectF(75, 150, 500, 70), QStringLiteral("Cheers, you did it!"), 38);
    Sparkles(p, {{110, 180}, {548, 176}, {84, 236}, {570, 232}}, 9);

    // Do it Again!: a big button with a turning arrow.
    const QRectF again(layout::DoItAgain);
    DrawButton(p, again, Tone::Orange, 56);
    DrawButtonLabel(p, again.adjusted(150, 0, -12, -6), QStringLiteral("Do it Again!"),
                    Face(60, QFont::ExtraBold), Tone::Orange);
    // A turning arrow before the words: an open circle run anticlockwise, its head on the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(again.left() + 98, again.center().y() - 2);
    const qreal r = 44;
    const QRectF round(c.x() - r, c.y() - r, 2 * r, 2 * r);
    QPainterPath arc;
    arc.arcMoveTo(round, 75);
    arc.arcTo(round, 75, 255);
    const QPointF tip = arc.pointAtPercent(1.0);
    const qreal end = qDegreesToRadians(330.0);
    const QPointF along(-std::sin(end), -std::cos(end)); // the direction of travel at the end
    const QPointF across(along.y(), -along.x());
    QPainterPath head;
    head.moveTo(tip + along * 20);
    head.lineTo(tip - along * 4 + across * 17);
    head.lineTo(tip - along * 4 - across * 17);
    head.closeSubpath();
    const QColor shade(110, 40, 0, 200);
    p.strokePath(arc.translated(0, 3), QPen(shade, 15, Qt::SolidLine, Qt::FlatCap));
    p.fillPath(head.translated(0, 3), shade);
    p.strokePath(arc, QPen(Qt::white, 15, Qt::SolidLine, Qt::FlatCap));
    p.fillPath(head, Qt::white);
    p.restore();

    // The maker's page: a card with a phone and its call.
    const QRectF card(layout::MakerPage);
    DrawButton(p, card, Tone::Blue, 20);
    DrawPhone(p, QRectF(card.left() + 12, card.top() + 14, 46, 98), PhoneKind::Smartphone, 3);
    DrawButtonLabel(p,
                    QRectF(card.left() + 62, card.top() + 8, card.width() - 68, card.height() - 18),
                    QStringLiteral("Click here to check out more fun software"),
                    Face(15, QFont::Bold), Tone::Blue);

    BackButton(p);
    ExitButton(p);
}

} // namespace

QImage WizardStepPicture(int step)
{
    QImage image = step == 1 ? StepBase(132, 82) : step == 5 ? StepBase(60, 34) : StepBase();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    switch (step) {
    case 1:
        StepStart(p);
        break;
    case 2:
        StepBrand(p);
        break;
    case 3:
        StepModel(p);
        break;
    case 4:
        StepPicture(p);
        break;
    case 5:
        StepPreview(p);
        break;
    case 6:
        StepDone(p);
        break;
    default:
        break;
    }
    return image;
}

QImage MessagePicture(int number)
{
    static const char* const texts[] = {
        "Please select your brand first!",
        "Please select your model first!",
        "Please select an image first!",
        "The internet connection failed. Please connect to internet and try again.",
    };
    QImage image = NewPicture(240, 240);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    DrawRoundScene(p, LogicalSize(image), 14, Ring::Blue);

    // A badge above the text: an exclamation mark, or a broken signal for the upload.
    const QPointF badge(120, 43);
    if (number == 4) {
        p.save();
        for (int i = 0; i < 3; ++i) {
            const qreal r = 7 + i * 7;
            QPainterPath wave;
            wave.arcMoveTo(QRectF(badge.x() - r, badge.y() + 8 - r, 2 * r, 2 * r), 45);
            wave.arcTo(QRectF(badge.x() - r, badge.y() + 8 - r, 2 * r, 2 * r), 45, 90);
            p.strokePath(wave, QPen(QColor(200, 226, 255), 3.2, Qt::SolidLine, Qt::RoundCap));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 226, 255));
        p.drawEllipse(QPointF(badge.x(), badge.y() + 8), 3, 3);
        DrawRoundButton(p, QRectF(badge.x() + 9, badge.y() - 12, 18, 18), Tone::Red);
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(badge.x() + 14, badge.y() - 7), QPointF(badge.x() + 22, badge.y() + 1));
        p.drawLine(QPointF(badge.x() + 22, badge.y() - 7), QPointF(badge.x() + 14, badge.y() + 1));
        p.restore();
        DrawText(p, QRectF(40, 62, 160, 86), QString::fromLatin1(texts[3]), Face(14));
    } else {
        DrawRoundButton(p, QRectF(badge.x() - 15, badge.y() - 15, 30, 30), Tone::Orange);
        DrawButtonLabel(p, QRectF(badge.x() - 15, badge.y() - 15, 30, 30), QStringLiteral("!"),
                        Face(22, QFont::ExtraBold), Tone::Orange);
        DrawText(p, QRectF(40, 66, 160, 80), QString::fromLatin1(texts[number - 1]), Face(19));
    }
    DrawButton(p, layout::MessageOk, Tone::Orange);
    DrawButtonLabel(p, QRectF(layout::MessageOk).adjusted(0, 0, 0, -1), QStringLiteral("OK!"),
                    Face(19, QFont::ExtraBold), Tone::Orange);
    return image;
}

QImage SoundIconPicture(bool on)
{
    // The clef is drawn on a 100 x 300 grid and scaled into the left 17 columns, the width
    // of the icon's place in the window.
    QImage image = NewPicture(19, 33);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(0.2, 0.6);
    p.scale(0.142, 0.106); // a little wider than true, to stay readable this small
    QPainterPath clef;
    clef.moveTo(62, 198); // the heart of the spiral
    clef.cubicTo(78, 190, 76, 170, 58, 170);
    clef.cubicTo(36, 170, 24, 192, 28, 212); // round the belly, left and down
    clef.cubicTo(34, 240, 72, 246, 86, 226);
    clef.cubicTo(100, 206, 94, 176, 72, 158); // up the right side
    clef.cubicTo(52, 140, 38, 118, 40, 88);   // across the stem, to the top
    clef.cubicTo(42, 54, 58, 24, 72, 8);
    clef.cubicTo(84, 26, 78, 54, 60, 76); // the tip, and down into the stem
    clef.cubicTo(55, 82, 54, 92, 55, 104);
    clef.lineTo(60, 262);
    clef.cubicTo(61, 290, 30, 294, 28, 274); // the hook under the staff
    const QColor ink(6, 14, 80, 240);
    p.strokePath(clef, QPen(ink, 30, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(36, 268), 22, 26);
    p.strokePath(clef, QPen(Qt::white, 13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(36, 268), 12, 15);
    if (!on) {
        const QLineF cross(QPointF(94, 36), QPointF(14, 280));
        p.setPen(QPen(QColor(255, 255, 255, 240), 34, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(cross);
        p.setPen(QPen(QColor(225, 30, 20), 19, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(cross);
    }
    return image;
}

QImage FitChoicePicture(int choice, bool chosen)
{
    const QRect place = layout::FitChoices[0];
    QImage image = NewPicture(place.width(), place.height());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(0, 0, place.width(), place.height()).adjusted(1, 1, -1, -2);
    if (chosen) {
        DrawButton(p, pill, Tone::Blue, 12);
    } else {
        p.setPen(QPen(QColor(0, 0, 40, 120), 3));
        p.setBrush(QColor(4, 8, 60, 170));
        p.drawRoundedRect(pill.translated(0, 1), 12, 12);
        p.setPen(QPen(QColor(120, 170, 255, 170), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(pill, 12, 12);
    }
    // A small phone that shows the fit: the picture on white, over the whole screen, or over a
    // soft copy of itself.
    const QRectF body(7, 11, 15, 29);
    const QRectF screen = body.adjusted(2, 3, -2, -3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 22, 34));
    p.drawRoundedRect(body, 3.5, 3.5);
    const QRectF band(screen.left(), screen.center().y() - 4, screen.width(), 8);
    if (choice == 0) {
        p.fillRect(screen, Qt::white);
        DrawMiniWallpaper(p, band, 0);
    } else if (choice == 1) {
        DrawMiniWallpaper(p, screen, 0);
    } else {
        DrawMiniWallpaper(p, screen, 0);
        p.fillRect(screen, QColor(255, 255, 255, 110));
        DrawMiniWallpaper(p, band, 0);
    }
    p.setPen(QPen(chosen ? QColor(255, 255, 255) : QColor(150, 190, 255), 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body, 3.5, 3.5);
    const char* const words[] = {"Fit on\nwhite", "Fill the\nscreen", "Blurred\nbackground"};
    const QRectF label(24, 3, place.width() - 27, place.height() - 7);
    const QString text = QString::fromUtf8(words[choice]);
    // One size for the three choices: the largest at which the longest word fits.
    qreal size = 13;
    while (size > 8 && QFontMetricsF(Face(size)).horizontalAdvance(QStringLiteral("background")) >
                           label.width() - 2)
        size -= 0.5;
    if (chosen)
        DrawButtonLabel(p, label, text, Face(size), Tone::Blue);
    else
        DrawText(p, label, text, Face(size), QColor(200, 226, 255));
    return image;
}
