// The pictures that the programs embed, read through their resource files as the programs do:
// sizes and transparency, a button drawn under every click area, and plain room for the live
// controls that lie over the pictures.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdlib>
#include <vector>

namespace
{

const QColor DarkBlue(13, 24, 131);

int Distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

QImage Load(const QString& resource)
{
    return QImage(resource).convertToFormat(QImage::Format_ARGB32);
}

struct Picture {
    const char* resource;
    int width, height;
};

struct Place {
    const char* resource;
    const char* name;
    QRect rect;                 // in the picture's own pixels
    const char* bare = nullptr; // the same scene without this button, where there is one
};

const std::vector<Picture> pictures = {
    {":/wizard/step1.png", 650, 650},         {":/wizard/step2.png", 650, 650},
    {":/wizard/step3.png", 650, 650},         {":/wizard/step4.png", 650, 650},
    {":/wizard/step5.png", 650, 650},         {":/wizard/step6.png", 650, 650},
    {":/wizard/message_brand.png", 240, 240}, {":/wizard/message_model.png", 240, 240},
    {":/wizard/message_image.png", 240, 240}, {":/wizard/message_internet.png", 240, 240},
    {":/install/start.png", 400, 400},        {":/install/installing.png", 400, 400},
    {":/install/done.png", 400, 400},         {":/uninstall/question.png", 400, 400},
    {":/uninstall/farewell.png", 400, 400},
};

} // namespace

TEST(ProductArt, RoundPicturesOfTheirSizeWithClearCorners)
{
    for (const Picture& p : pictures) {
        const QImage image = Load(p.resource);
        ASSERT_FALSE(image.isNull()) << p.resource;
        EXPECT_EQ(image.size(), QSize(p.width, p.height)) << p.resource;
        EXPECT_TRUE(QImage(p.resource).hasAlphaChannel()) << p.resource;
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(p.width - 1, 0), QPoint(0, p.height - 1),
              QPoint(p.width - 1, p.height - 1), QPoint(p.width / 7, p.height / 7)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0)
                << p.resource << " at " << corner.x() << "," << corner.y();
        EXPECT_EQ(qAlpha(image.pixel(p.width / 2, p.height / 2)), 255) << p.resource;
        // The window is cut to the picture's opaque pixels: the disc must reach its edges.
        EXPECT_EQ(qAlpha(image.pixel(p.width / 2, 2)), 255) << p.resource;
        EXPECT_EQ(qAlpha(image.pixel(2, p.height / 2)), 255) << p.resource;
    }
}

TEST(ProductArt, ButtonDrawnUnderEveryClickArea)
{
    // The uninstaller shows its pictures one pixel to the right: its window places move left.
    const std::vector<Place> buttons = {
        {":/wizard/step1.png", "Next", {232, 528, 177, 57}},
        {":/wizard/step2.png", "Next", {232, 528, 177, 57}},
        {":/wizard/step3.png", "Back", {104, 504, 60, 38}, ":/wizard/step2.png"},
        {":/wizard/step3.png", "Next", {232, 528, 177, 57}},
        {":/wizard/step3.png", "Exit", {492, 504, 45, 42}, ":/wizard/step2.png"},
        {":/wizard/step4.png", "Back", {104, 504, 60, 38}, ":/wizard/step2.png"},
        {":/wizard/step4.png", "Next", {232, 528, 177, 57}},
        {":/wizard/step4.png", "Exit", {492, 504, 45, 42}, ":/wizard/step2.png"},
        {":/wizard/step5.png", "Back", {104, 504, 60, 38}, ":/wizard/step2.png"},
        {":/wizard/step5.png", "Send it!", {232, 528, 177, 57}},
        {":/wizard/step5.png", "Exit", {492, 504, 45, 42}, ":/wizard/step2.png"},
        {":/wizard/step6.png", "Do it Again!", {64, 248, 521, 177}},
        {":/wizard/step6.png", "maker's page", {224, 448, 161, 129}},
        {":/wizard/step6.png", "Back", {104, 504, 60, 38}, ":/wizard/step2.png"},
        {":/wizard/step6.png", "Exit", {492, 504, 45, 42}, ":/wizard/step2.png"},
        {":/wizard/message_brand.png", "OK!", {88, 152, 65, 41}},
        {":/wizard/message_model.png", "OK!", {88, 152, 65, 41}},
        {":/wizard/message_image.png", "OK!", {88, 152, 65, 41}},
        {":/wizard/message_internet.png", "OK!", {88, 152, 65, 41}},
        {":/install/start.png", "Change directory", {117, 240, 44, 52}},
        {":/install/start.png", "GO!", {232, 216, 57, 65}},
        {":/install/done.png", "LET'S START!", {96, 168, 225, 65}},
        {":/install/done.png", "Exit", {144, 270, 33, 25}},
        {":/uninstall/question.png", "Uhm..NO!", {103, 200, 105, 73}},
        {":/uninstall/question.png", "Yes", {231, 216, 57, 33}},
        {":/uninstall/farewell.png", "Exit", {135, 260, 49, 33}},
    };
    for (const Place& b : buttons) {
        const QImage image = Load(b.resource);
        // Across the middle of the area, from a quarter in to three quarters, the button shows.
        const int y = b.rect.center().y();
        for (int x = b.rect.left() + b.rect.width() / 4; x <= b.rect.right() - b.rect.width() / 4;
             ++x)
            ASSERT_GT(Distance(image.pixelColor(x, y), DarkBlue), 60)
                << b.resource << " " << b.name << " at " << x;
        // Just outside the area, left and right, the scene shows again: the button is no wider.
        // Where the scene there is the ring, the same scene without the button tells.
        const QImage bare = b.bare ? Load(b.bare) : QImage();
        for (const int x : {b.rect.left() - 3, b.rect.right() + 3}) {
            if (b.bare) {
                EXPECT_EQ(image.pixel(x, y), bare.pixel(x, y))
                    << b.resource << " " << b.name << " beside, at " << x;
            } else {
                EXPECT_LT(Distance(image.pixelColor(x, y), DarkBlue), 60)
                    << b.resource << " " << b.name << " beside, at " << x;
            }
        }
    }
}

TEST(ProductArt, RoomLeftPlainForTheLiveControls)
{
    struct Live {
        const char* resource;
        const char* name;
        QRect rect;
        QColor colour; // invalid: any one colour
    };
    const std::vector<Live> places = {
        // The lists are flat dark blue themselves and must melt into the picture.
        {":/wizard/step2.png", "ListBox1", {232, 244, 185, 217}, DarkBlue},
        {":/wizard/step3.png", "ListBox2", {209, 244, 222, 217}, DarkBlue},
        {":/wizard/step4.png", "Panel1", {105, 206, 440, 289}, {}},
        {":/wizard/step5.png", "preview", {180, 172, 300, 340}, {}},
        {":/install/start.png", "Edit1", {80, 184, 241, 20}, QColor(1, 11, 131)},
    };
    for (const Live& live : places) {
        const QImage image = Load(live.resource);
        const QColor expected =
            live.colour.isValid() ? live.colour : image.pixelColor(live.rect.topLeft());
        int stray = 0;
        for (int y = live.rect.top(); y <= live.rect.bottom(); ++y)
            for (int x = live.rect.left(); x <= live.rect.right(); ++x)
                stray += image.pixelColor(x, y) != expected;
        EXPECT_EQ(stray, 0) << live.resource << " " << live.name;
    }
}

TEST(ProductArt, SoundIconsFitTheirPlace)
{
    for (const char* resource : {":/wizard/sound_on.png", ":/wizard/sound_off.png"}) {
        const QImage image = Load(resource);
        ASSERT_EQ(image.size(), QSize(19, 33)) << resource;
        int drawn = 0;
        for (int y = 0; y < 33; ++y) {
            for (int x = 0; x < 19; ++x) {
                // The icon's place in the window is 17 wide: nothing may lie in the last columns.
                if (x >= 17) {
                    EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << resource << " at " << x << "," << y;
                }
                drawn += qAlpha(image.pixel(x, y)) > 128;
            }
        }
        EXPECT_GT(drawn, 80) << resource;
    }
    // The crossed-out icon differs from the other by its red stroke.
    const QImage on = Load(":/wizard/sound_on.png");
    const QImage off = Load(":/wizard/sound_off.png");
    int red = 0;
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 19; ++x)
            red += off.pixelColor(x, y).red() > 180 && off.pixelColor(x, y).green() < 90 &&
                   on.pixel(x, y) != off.pixel(x, y);
    EXPECT_GT(red, 10);
}

TEST(ProductArt, TheIconAtEverySizeIsARoundBadgeWithThePhoneInItsMiddle)
{
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString resource = QStringLiteral(":/icons/trovik-%1.png").arg(size);
        const QImage icon = Load(resource);
        ASSERT_EQ(icon.size(), QSize(size, size)) << size;
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
            EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << size;
        // The ring at the edge, the dark disc inside it, and the phone's bright screen, which
        // must stay clear of the disc's colour even at 16 pixels.
        EXPECT_GT(qAlpha(icon.pixel(size / 2, 1)), 200) << size;
        EXPECT_LT(Distance(icon.pixel(size / 5, size / 2), DarkBlue), 60) << size;
        EXPECT_GT(Distance(icon.pixel(size / 2, size / 2), DarkBlue), 250) << size;
    }
}
