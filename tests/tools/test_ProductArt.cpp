// The pictures that the programs embed, read through their resource files as the programs do:
// sizes and transparency, a button drawn under every click area of the wizard's windows (their
// places read from the real windows), and plain room for the live controls over the pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

#include "ClickArea.h"
#include "PictureControl.h"
#include "ProductArt.h"
#include "ProductIcon.h"
#include "UDialog.h"
#include "UMain.h"
#include "WizardListBox.h"
#include "WizardTestSupport.h"

using art::DarkBlue;
using art::Distance;
using art::Load;

namespace
{

struct Picture {
    const char* resource;
    int width, height;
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

TEST(ProductArt, ButtonDrawnUnderEveryClickAreaOfTheWizard)
{
    WizardApp();
    TForm1 wizard;
    TForm4 message;
    const auto place = [&](const char* name) {
        return art::PlaceOnPicture(wizard.findChild<ClickArea*>(name), wizard.Image5);
    };
    const struct {
        const char* resource;
        const char* area;
        const char* button;
        const char* bare; // the same scene without this button, where there is one
    } buttons[] = {
        {":/wizard/step1.png", "S2Next", "Next", nullptr},
        {":/wizard/step2.png", "S2Next", "Next", nullptr},
        {":/wizard/step3.png", "Back", "Back", ":/wizard/step2.png"},
        {":/wizard/step3.png", "S2Next", "Next", nullptr},
        {":/wizard/step3.png", "pbExit", "Exit", ":/wizard/step2.png"},
        {":/wizard/step4.png", "Back", "Back", ":/wizard/step2.png"},
        {":/wizard/step4.png", "S2Next", "Next", nullptr},
        {":/wizard/step4.png", "pbExit", "Exit", ":/wizard/step2.png"},
        {":/wizard/step5.png", "Back", "Back", ":/wizard/step2.png"},
        {":/wizard/step5.png", "S2Next", "Send it!", nullptr},
        {":/wizard/step5.png", "pbExit", "Exit", ":/wizard/step2.png"},
        {":/wizard/step6.png", "DoItAgain", "Do it Again!", nullptr},
        {":/wizard/step6.png", "PaintBox2", "maker's page", nullptr},
        {":/wizard/step6.png", "Back", "Back", ":/wizard/step2.png"},
        {":/wizard/step6.png", "pbExit", "Exit", ":/wizard/step2.png"},
    };
    for (const auto& b : buttons)
        art::ExpectButtonUnder(b.resource, b.button, place(b.area), b.bare);

    const QRect ok = art::PlaceOnPicture(message.PaintBox1, message.Image1);
    for (const char* resource : {":/wizard/message_brand.png", ":/wizard/message_model.png",
                                 ":/wizard/message_image.png", ":/wizard/message_internet.png"})
        art::ExpectButtonUnder(resource, "OK!", ok);
}

TEST(ProductArt, RoomLeftPlainForTheLiveControls)
{
    struct Live {
        const char* resource;
        const char* name;
        QRect rect;
        QColor colour; // invalid: any one colour
    };
    WizardApp();
    TForm1 wizard;
    const auto place = [&](const QWidget* control) {
        return art::PlaceOnPicture(control, wizard.Image5);
    };
    const std::vector<Live> places = {
        // The lists are flat dark blue themselves and must melt into the picture.
        {":/wizard/step2.png", "ListBox1", place(wizard.ListBox1), DarkBlue},
        {":/wizard/step3.png", "ListBox2", place(wizard.ListBox2), DarkBlue},
        {":/wizard/step4.png", "Panel1", place(wizard.Panel1), {}},
        // Where the preview is drawn over the step picture, at the largest phone screens.
        {":/wizard/step5.png", "preview", {180, 172, 300, 340}, {}},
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
    WizardApp();
    ProductIcon(); // registers the icon pictures, which live in the shared library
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
