// Step 5's three fits through the real wizard on an X server of the test's own: chosen with the
// mouse, the keyboard and the screen reader's action, the picture dragged and zoomed in "Fill the
// screen", the export made again for what is shown, and the fit remembered.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QProcess>
#include <QTest>

#include <filesystem>

#include "FillGeometry.h"
#include "HostFiles.h"
#include "PaintBoxControl.h"
#include "PictureCompare.h"
#include "PictureControl.h"
#include "ScreenShot.h"
#include "TestPictures.h"
#include "WallpaperRender.h"
#include "WinString.h"
#include "WizardFixture.h"

namespace fs = std::filesystem;

namespace
{

constexpr int kPhoneW = 540, kPhoneH = 1200;

void Xdo(const QStringList& arguments)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0)
        << arguments.join(' ').toStdString();
}

// Left half dark blue, right half orange: what part a wallpaper shows is plain to see.
QImage Halves()
{
    QImage picture(1600, 1200, QImage::Format_RGB32);
    picture.fill(QColor(20, 30, 140));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 800; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(240, 140, 20));
    return picture;
}

QImage ReadJpeg(const std::string& winPath)
{
    QImage image(QString::fromStdString(Host(winPath).string()), "JPG");
    return image.convertToFormat(QImage::Format_RGB32);
}

int WhitePixels(const QImage& canvas)
{
    int count = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb p = canvas.pixel(x, y);
            count += qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235;
        }
    return count;
}

// Where the orange half starts along the middle row; the width when it does not.
int FirstOrangeColumn(const QImage& canvas)
{
    for (int x = 0; x < canvas.width(); ++x)
        if (qRed(canvas.pixel(x, canvas.height() / 2)) > 128)
            return x;
    return canvas.width();
}

class WizardFits : public WizardFixture
{
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        WriteCatalogueAndPictureFolder();
        picture_ = Pictures + "halves.jpg";
        SavePicture(Halves(), picture_);
    }

    // The wizard at step 5 for the halves picture on a 540 x 1200 phone, as the steps before
    // leave it, with the first wallpaper made.
    void OpenAtStep5(const std::string& picture)
    {
        OpenForms();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        form->activateWindow();
        form->FPhoneList.Add("Fits phone", kPhoneW, kPhoneH);
        form->FSelectedPhone = form->FPhoneList.GetPhone(form->FPhoneList.Count() - 1);
        form->FPictureFile = picture;
        form->FStep = 4;
        form->FRenderPending = true;
        form->GoToStep(5);
        ASSERT_TRUE(WaitFor([this] { return !form->FExportBmp.empty(); }));
    }

    QPoint OnScreen(QPoint inWindow) const { return form->mapToGlobal(inWindow); }
    void MouseTo(QPoint inWindow)
    {
        const QPoint at = OnScreen(inWindow);
        Xdo({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    }
    void ClickControl(const char* name)
    {
        MouseTo(Control(name)->geometry().center());
        Xdo({"click", "1"});
    }
    void Press(const char* key) { Xdo({"key", key}); }
    // A real drag to the right from a place of the window, in six steps of `step` pixels.
    void DragRight(QPoint from, int step)
    {
        MouseTo(from);
        Xdo({"mousedown", "1"});
        for (int i = 1; i <= 6; ++i)
            MouseTo(from + QPoint(step * i, 0));
        Xdo({"mouseup", "1"});
    }

    // Waits until the wallpaper of what is shown has been made: a new export beside the
    // program, in `fit`.
    ::testing::AssertionResult MadeAgain(qint64 before, WallpaperFit fit)
    {
        if (!WaitFor([&] {
                return form->FFit == fit && !form->FExportBmp.empty() &&
                       form->FPreview.cacheKey() != before && WinFileExists(Jpeg());
            }))
            return ::testing::AssertionFailure() << "no new wallpaper in " << WallpaperFitName(fit);
        form->FinishWallpaperExport();
        return ::testing::AssertionSuccess();
    }
    // Which wallpaper the preview shows: every one made is a picture of its own.
    qint64 Shown() const { return form->FPreview.cacheKey(); }
    std::string Jpeg() const { return platform::ChangeFileExt(form->FExportBmp, ".jpg"); }

    // The export files beside the program: one BMP and one JPEG.
    int ExportFiles() const
    {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(Host(Folder))) {
            const std::string ext = entry.path().extension().string();
            count += ext == ".bmp" || ext == ".jpg";
        }
        return count;
    }

    // One of the sample photos that ship with the demo: a beach, 1600 x 1200.
    std::string Photo()
    {
        const std::string photo = Pictures + "beach.jpg";
        fs::copy_file(fs::path(std::getenv("TROVIK_SOURCE_DIR")) / "assets/samples/beach.jpg",
                      Host(photo), fs::copy_options::overwrite_existing);
        return photo;
    }

    std::string picture_;
};

TEST_F(WizardFits, EachFitChosenByMouseKeyboardAndScreenReader)
{
    OpenAtStep5(Photo());
    EXPECT_EQ(form->FFit, WallpaperFit::OnWhite);            // the default
    EXPECT_GT(WhitePixels(ReadJpeg(Jpeg())), kPhoneW * 300); // white bands above and below
    fixture::ScreenShot(form, "fits-white");

    // The mouse: "Fill the screen" leaves no white.
    qint64 before = Shown();
    ClickControl("FitFillScreen");
    ASSERT_TRUE(MadeAgain(before, WallpaperFit::FillScreen));
    EXPECT_EQ(WhitePixels(ReadJpeg(Jpeg())), 0);
    EXPECT_EQ(ExportFiles(), 2);
    EXPECT_TRUE(form->FitFillScreen->Checked());
    EXPECT_FALSE(form->FitOnWhite->Checked());
    fixture::ScreenShot(form, "fits-fill");

    // The keyboard: Tab from the preview reaches the fits in order; Space chooses.
    form->PaintBox1->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([this] { return form->focusWidget() == form->PaintBox1; }));
    for (int i = 0; i < 3; ++i)
        Press("Tab");
    ASSERT_TRUE(WaitFor([this] { return form->focusWidget() == form->FitBlurred; }));
    fixture::ScreenShot(form, "fits-focus");
    before = Shown();
    Press("space");
    ASSERT_TRUE(MadeAgain(before, WallpaperFit::BlurredBackground));
    // The photo lies where "Fit on white" puts it; above and below it lies its blurred copy.
    const QImage blurred = ReadJpeg(Jpeg());
    EXPECT_LT(WhitePixels(blurred), kPhoneW * 20);
    EXPECT_EQ(ExportFiles(), 2);
    fixture::ScreenShot(form, "fits-blur");

    // The screen reader: each choice is a radio button by its name, the chosen one checked,
    // and its press action chooses it.
    const std::pair<PictureControl*, const char*> choices[] = {
        {form->FitOnWhite, "Fit on white"},
        {form->FitFillScreen, "Fill the screen"},
        {form->FitBlurred, "Blurred background"}};
    for (const auto& [choice, name] : choices) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(choice);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->text(QAccessible::Name), QString::fromLatin1(name));
        EXPECT_EQ(reader->role(), QAccessible::RadioButton);
        EXPECT_TRUE(reader->state().checkable);
        EXPECT_EQ(reader->state().checked, choice == form->FitBlurred) << name;
    }
    before = Shown();
    QAccessibleInterface* white = QAccessible::queryAccessibleInterface(form->FitOnWhite);
    white->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(MadeAgain(before, WallpaperFit::OnWhite));
    EXPECT_TRUE(white->state().checked);
    EXPECT_GT(WhitePixels(ReadJpeg(Jpeg())), kPhoneW * 300);
}

TEST_F(WizardFits, ADragToTheRightShowsThePicturesLeftPartAndTheWheelZooms)
{
    OpenAtStep5(picture_);
    qint64 before = Shown();
    ClickControl("FitFillScreen");
    ASSERT_TRUE(MadeAgain(before, WallpaperFit::FillScreen));
    ASSERT_TRUE(WaitFor([this] { return !form->FDraftPicture.isNull(); }));

    // The preview of the 540 x 1200 canvas is drawn 153 x 340: a drag of 60 pixels is 212
    // canvas pixels, and at the covering scale of 1 as many picture pixels.
    const PixelRect place = PreviewPlacement(kPhoneW, kPhoneH, 660, 685);
    const QPoint middle(place.Left + place.Width / 2, place.Top + place.Height / 2);
    const QPoint windowAt = form->pos();
    before = Shown();
    DragRight(middle, 10);
    ASSERT_TRUE(MadeAgain(before, WallpaperFit::FillScreen));
    EXPECT_EQ(form->pos(), windowAt); // the picture moved, not the window
    const SourceRect crop = FillCrop(form->FFillView, kPhoneW, kPhoneH, 1600, 1200);
    EXPECT_NEAR(crop.Left, (1600 - 540) / 2.0 - 60.0 * kPhoneW / place.Width, 8);
    // The export shows the picture's own pixels of that part: the halves meet where they meet
    // in the picture, and each side is its colour.
    const QImage expected =
        RenderFillCanvas(Halves(), 1600, 1200, kPhoneW, kPhoneH, form->FFillView);
    const QImage exported = ReadJpeg(Jpeg());
    EXPECT_NEAR(FirstOrangeColumn(exported), FirstOrangeColumn(expected), 2);
    EXPECT_GT(FirstOrangeColumn(expected), kPhoneW / 2);
    EXPECT_TRUE(
        LooksLike(exported.copy(0, 0, 200, kPhoneH), expected.copy(0, 0, 200, kPhoneH), 24));
    EXPECT_EQ(ExportFiles(), 2);
    fixture::ScreenShot(form, "fits-fill-moved");

    // Dragged far right, only the blue left half shows.
    before = Shown();
    DragRight(middle, 30);
    ASSERT_TRUE(MadeAgain(before, WallpaperFit::FillScreen));
    const QImage left = ReadJpeg(Jpeg());
    EXPECT_LT(qRed(left.pixel(kPhoneW - 3, kPhoneH / 2)), 60);
    EXPECT_GT(qBlue(left.pixel(kPhoneW - 3, kPhoneH / 2)), 100);

    // The wheel zooms in, up to one picture pixel per canvas pixel (the covering scale is 1).
    before = Shown();
    MouseTo(middle);
    Xdo({"click", "4"});
    ASSERT_TRUE(MadeAgain(before, WallpaperFit::FillScreen));
    EXPECT_DOUBLE_EQ(form->FFillView.Zoom, 1.0);

    // The arrow keys move the part shown while the preview has the focus.
    form->PaintBox1->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([this] { return form->focusWidget() == form->PaintBox1; }));
    const double leftBefore = FillCrop(form->FFillView, kPhoneW, kPhoneH, 1600, 1200).Left;
    before = Shown();
    Press("Left");
    ASSERT_TRUE(MadeAgain(before, WallpaperFit::FillScreen));
    EXPECT_NEAR(FillCrop(form->FFillView, kPhoneW, kPhoneH, 1600, 1200).Left,
                leftBefore + kPhoneW * 0.05, 1e-6);
}

TEST_F(WizardFits, TheChosenFitComesBackAtTheNextStart)
{
    OpenAtStep5(picture_);
    const qint64 before = Shown();
    ClickControl("FitBlurred");
    ASSERT_TRUE(MadeAgain(before, WallpaperFit::BlurredBackground));
    CloseForms();
    EXPECT_NE(ReadWinFile(Folder + "trovik.ini").find("fit=blur"), std::string::npos);

    OpenForms();
    EXPECT_EQ(form->FFit, WallpaperFit::BlurredBackground);
    EXPECT_TRUE(form->FitBlurred->Checked());
    CloseForms();

    // A settings file without the key, or with a value we do not know, gives "Fit on white".
    for (const char* text : {"[image]\r\n", "[image]\r\nfit=sideways\r\n"}) {
        WriteSettings(text);
        OpenForms();
        EXPECT_EQ(form->FFit, WallpaperFit::OnWhite) << text;
        CloseForms();
    }
}

} // namespace
