// The wizard on a screen of twice the pixel density (this test runs with QT_SCALE_FACTOR=2):
// the step, sound and message pictures come at 2x and draw at their logical places, the window
// keeps the shape and the places of its controls, and a picture of another density is taken
// afresh before it is painted, as when the window moves to another screen.
#include "WizardFixture.h"

#include "PictureControl.h"
#include "ScreenPicture.h"
#include "ShapedForm.h"

class WizardDensity : public WizardFixture
{
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        WriteCatalogueAndPictureFolder();
        OpenForms();
    }

    PictureControl* Picture(const char* name) const
    {
        return form->findChild<PictureControl*>(QString::fromLatin1(name));
    }
};

TEST_F(WizardDensity, EveryPictureIsTheDenseOneAtItsLogicalPlace)
{
    ASSERT_EQ(form->devicePixelRatioF(), 2.0) << "the test runs at a scale of 2";
    const struct {
        const char* control;
        QSize logical;
    } pictures[] = {{"Image5", {650, 650}}, {"imgSoundOn", {19, 33}}, {"imgSoundOff", {19, 33}}};
    for (const auto& p : pictures) {
        const QPixmap& picture = Picture(p.control)->Picture();
        EXPECT_EQ(picture.devicePixelRatio(), 2.0) << p.control;
        EXPECT_EQ(picture.size(), p.logical * 2) << p.control;
        EXPECT_EQ(picture.deviceIndependentSize().toSize(), p.logical) << p.control;
    }
    // The window and its click areas keep their logical places; the shape is the 1x outline's
    // but for single pixels of the rim.
    EXPECT_EQ(form->size(), QSize(660, 685));
    EXPECT_EQ(Control("S2Next")->geometry(), QRect(232, 528, 177, 57));
    EXPECT_EQ(Control("ListBox1")->geometry(), QRect(232, 244, 185, 217));
    const QRegion outline = RegionFromAlpha(QImage(QStringLiteral(":/wizard/step1.png")));
    EXPECT_EQ(
        form->mask().boundingRect().adjusted(-1, -1, 1, 1).intersected(outline.boundingRect()),
        outline.boundingRect());
    EXPECT_TRUE(form->mask().contains(QPoint(325, 325)));
    EXPECT_FALSE(form->mask().contains(QPoint(3, 3)));

    form->S2NextClick();
    form->S2NextClick(); // no brand chosen: message 1
    ASSERT_EQ(Messages(), std::vector<int>{1});
    const QPixmap& message = Form4->Image1->Picture();
    EXPECT_EQ(message.devicePixelRatio(), 2.0);
    EXPECT_EQ(message.deviceIndependentSize().toSize(), QSize(240, 240));
}

TEST_F(WizardDensity, APictureOfAnotherDensityIsTakenAfreshBeforeItPaints)
{
    PictureControl* step = Picture("Image5");
    PictureControl* sound = Picture(form->FSoundOn ? "imgSoundOn" : "imgSoundOff");
    // As it was on the screen of density 1 that the window came from.
    step->SetPicture(LoadScreenPicture(QStringLiteral(":/wizard/step1.png"), 1.0));
    sound->SetPicture(QPixmap(QStringLiteral(":/wizard/sound_on.png")));
    ASSERT_EQ(step->Picture().devicePixelRatio(), 1.0);
    step->grab();
    sound->grab();
    EXPECT_EQ(step->Picture().devicePixelRatio(), 2.0);
    EXPECT_EQ(step->Picture().size(), QSize(1300, 1300));
    EXPECT_EQ(sound->Picture().devicePixelRatio(), 2.0);
}
