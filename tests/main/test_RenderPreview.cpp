// Step 5's preview: the render and export at the first paint after step 4, the drawing of the
// kept canvas at every paint, and what the user sees when a picture or a file fails.
#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QRegularExpression>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include "Dialogs.h"
#include "ExportTestSupport.h"
#include "PaintBoxControl.h"
#include "ProgramFolder.h"
#include "UDialog.h"
#include "UMain.h"
#include "WinString.h"
#include "WizardTestSupport.h"

namespace fs = std::filesystem;

namespace
{

const QColor kGround(128, 128, 128); // what PaintPreview paints under the preview

// A committed picture fixture copied into a Windows folder under a name of its own.
std::string Fixture(const std::string& winFolder, const std::string& fixture,
                    const std::string& name)
{
    fs::copy(fs::path(std::getenv("TROVIK_SOURCE_DIR")) / "tests/data/browser" / fixture,
             Host(winFolder + name));
    return winFolder + name;
}

std::vector<std::string> FilesIn(const std::string& winFolder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Host(winFolder)))
        names.push_back(entry.path().filename().string());
    return names;
}

} // namespace

using RenderPreviewTest = DeliveryFixture;

TEST_F(RenderPreviewTest, FirstPaintExportsOnceAndEveryPaintDrawsTheCanvasInTheMiddle)
{
    SavePicture(QuarterPicture(640, 480), Pictures + "my holiday.bmp");
    ShowPreview(Pictures + "my holiday.bmp", 176, 208);

    EXPECT_FALSE(form->FRenderPending);
    const QRegularExpression name(QStringLiteral("^\\d{12}my holiday\\.bmp$"));
    EXPECT_EQ(form->FExportBmp.substr(0, Folder.size()), Folder);
    EXPECT_TRUE(
        name.match(QString::fromStdString(form->FExportBmp.substr(Folder.size()))).hasMatch())
        << form->FExportBmp;
    const std::string jpeg = form->FExportBmp.substr(0, form->FExportBmp.size() - 4) + ".jpg";
    EXPECT_TRUE(WinFileExists(form->FExportBmp));
    EXPECT_TRUE(WinFileExists(jpeg));
    EXPECT_EQ(form->FPreview.size(), QSize(176, 208));

    // The canvas at 330 - 88, 342 - 104; the picture on it from row 39.
    EXPECT_EQ(Painted.pixelColor(242, 238 + 38), QColor(Qt::white));
    EXPECT_EQ(Painted.pixelColor(242, 238 + 39), QColor(Qt::red));
    EXPECT_EQ(Painted.pixelColor(242 + 175, 238 + 169), QColor(Qt::yellow));
    EXPECT_EQ(Painted.pixelColor(241, 300), kGround);
    EXPECT_EQ(Painted.pixelColor(242 + 176, 300), kGround);

    // Later paints draw the kept canvas and export nothing new.
    const std::string first = form->FExportBmp;
    platform::DialogSeam::Shown().clear();
    const QImage again = PaintPreview();
    EXPECT_EQ(form->FExportBmp, first);
    EXPECT_EQ(again, Painted);
    EXPECT_EQ(FilesIn(Folder).size(), 2u);
}

TEST_F(RenderPreviewTest, LargeScreenIsDrawnScaledIntoTheFreeAreaAndExportedFullSize)
{
    SavePicture(QuarterPicture(800, 600), Pictures + "wide.jpg");
    ShowPreview(Pictures + "wide.jpg", 1080, 2400);

    // 1080 x 2400 shown as 153 x 340 at 253, 172: the free middle of the step picture.
    EXPECT_NE(Painted.pixelColor(253, 172), kGround);
    EXPECT_NE(Painted.pixelColor(253 + 152, 172 + 339), kGround);
    EXPECT_EQ(Painted.pixelColor(252, 300), kGround);
    EXPECT_EQ(Painted.pixelColor(253 + 153, 300), kGround);
    EXPECT_EQ(Painted.pixelColor(300, 171), kGround);
    EXPECT_EQ(Painted.pixelColor(300, 172 + 340), kGround);

    const std::string jpeg = form->FExportBmp.substr(0, form->FExportBmp.size() - 4) + ".jpg";
    EXPECT_EQ(Identify("%w %h", Host(form->FExportBmp)), "1080 2400");
    EXPECT_EQ(Identify("%w %h", Host(jpeg)), "1080 2400");
}

struct FailureCase {
    const char* what;
    std::function<std::string(const std::string& pictures)> prepare; // gives the picture
    int width, height;
    const char* named; // a text the message must hold
};

TEST_F(RenderPreviewTest, TheWindowAnswersWhileALargePhotoIsMade)
{
    // A 27-megapixel photo takes a good part of a second to decode: the first paint only starts
    // it, and the window handles its events meanwhile, with a busy pointer over the preview.
    SavePicture(QuarterPicture(6000, 4500), Pictures + "large.jpg");
    StartPreview(Pictures + "large.jpg", 1440, 3120);
    ASSERT_TRUE(form->WallpaperBeingMade());
    EXPECT_EQ(form->PaintBox1->cursor().shape(), Qt::BusyCursor);
    bool answered = false;
    QMetaObject::invokeMethod(
        form, [&] { answered = true; }, Qt::QueuedConnection);
    QApplication::processEvents();
    EXPECT_TRUE(answered);
    form->FinishWallpaperExport();
    EXPECT_FALSE(form->WallpaperBeingMade());
    EXPECT_EQ(form->FPreview.size(), QSize(1440, 3120));
    EXPECT_NE(form->PaintBox1->cursor().shape(), Qt::BusyCursor);
}

TEST_F(RenderPreviewTest, AFitChosenWhileTheFirstWallpaperIsMadeIsTheOneMadeAndSent)
{
    SavePicture(QuarterPicture(6000, 4500), Pictures + "large.jpg");
    StartPreview(Pictures + "large.jpg", 1080, 2400); // starts it on white
    ASSERT_TRUE(form->WallpaperBeingMade());
    form->FitChoiceClick(WallpaperFit::FillScreen);
    form->FinishWallpaperExport();
    // The wallpaper shown and written is the filled one: the quarters reach the top row.
    ASSERT_EQ(form->FPreview.size(), QSize(1080, 2400));
    EXPECT_NE(QColor(form->FPreview.pixel(540, 0)), QColor(Qt::white));
    const QImage written(
        QString::fromStdString(Host(platform::ChangeFileExt(form->FExportBmp, ".jpg")).string()),
        "JPG");
    EXPECT_LT(qBlue(written.pixel(540, 0)) + qGreen(written.pixel(540, 0)), 400);
    EXPECT_EQ(FilesIn(Folder).size(), 2u);
    EXPECT_NE(form->PaintBox1->cursor().shape(), Qt::BusyCursor);
}

class RenderFailureTest : public DeliveryFixture, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(RenderFailureTest, ReportsOnceShowsNothingAndLeavesNoFiles)
{
    const FailureCase& c = GetParam();
    const std::string picture = c.prepare(Pictures);
    if (std::string(c.what) == "jpeg cannot be written") {
        // The JPEG's name is taken by a folder: the BMP is written, the JPEG is not.
        const QDateTime now = QDateTime::currentDateTime();
        for (int s = 0; s < 10; ++s)
            fs::create_directories(Host(
                Folder + now.addSecs(s).toString("yyMMddHHmmss").toStdString() + "quarters.jpg"));
    }
    if (std::string(c.what) == "program folder missing")
        SetWizardProgramFolderForTests(Folder + "gone\\");

    ShowPreview(picture, c.width, c.height);

    ASSERT_EQ(platform::DialogSeam::Shown().size(), 1u) << c.what;
    EXPECT_NE(platform::DialogSeam::Shown()[0].find(c.named), std::string::npos)
        << platform::DialogSeam::Shown()[0];
    EXPECT_TRUE(form->FPreview.isNull());
    EXPECT_EQ(Painted.pixelColor(330, 342), kGround);
    for (const auto& name : FilesIn(Folder))
        EXPECT_TRUE(fs::is_directory(Host(Folder + name))) << "left behind: " << name;
    // After the report the wizard is back at step 4, where another picture can be chosen.
    EXPECT_EQ(form->FStep, 4);

    // No second report; Send it! finds nothing to send.
    QApplication::processEvents();
    EXPECT_EQ(platform::DialogSeam::Shown().size(), 1u);
    EXPECT_FALSE(form->UploadAndShowPushPage());
    EXPECT_TRUE(MessageWindowSeam::Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderFailureTest,
    ::testing::Values(
        FailureCase{"damaged picture",
                    [](const std::string& p) {
                        WriteWinFile(p + "broken.jpg", std::string("\xFF\xD8\xFF\xE0 broken", 10));
                        return p + "broken.jpg";
                    },
                    176, 208, "broken.jpg"},
        FailureCase{"missing picture", [](const std::string& p) { return p + "gone.gif"; }, 176,
                    208, "gone.gif"},
        FailureCase{"program folder missing",
                    [](const std::string& p) {
                        SavePicture(QuarterPicture(64, 48), p + "quarters.bmp");
                        return p + "quarters.bmp";
                    },
                    176, 208, "quarters.bmp"},
        FailureCase{"jpeg cannot be written",
                    [](const std::string& p) {
                        SavePicture(QuarterPicture(64, 48), p + "quarters.bmp");
                        return p + "quarters.bmp";
                    },
                    176, 208, "quarters.jpg"},
        FailureCase{"phone without a screen size",
                    [](const std::string& p) {
                        SavePicture(QuarterPicture(64, 48), p + "quarters.bmp");
                        return p + "quarters.bmp";
                    },
                    0, 208, "0 x 208"},
        // The card shows ERROR for these; the render refuses them alike.
        FailureCase{
            "renamed picture",
            [](const std::string& p) { return Fixture(p, "holiday.JPG.txt", "holiday.JPG.txt"); },
            176, 208, "holiday.JPG.txt"},
        FailureCase{"cut bitmap",
                    [](const std::string& p) { return Fixture(p, "truncated.bmp", "cut.bmp"); },
                    176, 208, "cut.bmp"},
        FailureCase{
            "cut jpeg scan data",
            [](const std::string& p) { return Fixture(p, "claims-more-progressive.jpg", "p.jpg"); },
            176, 208, "p.jpg"},
        FailureCase{
            "frame without data",
            [](const std::string& p) { return Fixture(p, "frame-without-data.gif", "f.gif"); }, 176,
            208, "f.gif"},
        FailureCase{
            "too large",
            [](const std::string& p) { return Fixture(p, "claims-huge-progressive.jpg", "h.jpg"); },
            176, 208, "20000 x 20000"},
        // Arithmetic-coded: 106 bytes that claim 46,000 x 46,000, and 5 KB that claim
        // 8,000 x 8,000 in 500 scans, 499 of them without data.
        FailureCase{
            "arithmetic file claiming a huge picture",
            [](const std::string& p) {
                WriteWinFile(p + "a.jpg", ArithmeticJpeg(46000, 46000, false, {{0, 63, 0, 0, 10}}));
                return p + "a.jpg";
            },
            176, 208, "a.jpg"},
        FailureCase{"scans without data",
                    [](const std::string& p) {
                        std::vector<HandScan> scans = {{0, 0, 0, 0, 40}};
                        scans.insert(scans.end(), 499, HandScan{1, 63, 0, 0, 0});
                        WriteWinFile(p + "e.jpg", ArithmeticJpeg(8000, 8000, true, scans));
                        return p + "e.jpg";
                    },
                    176, 208, "e.jpg"},
        FailureCase{"pipe",
                    [](const std::string& p) {
                        ::mkfifo(Host(p + "x.bmp").c_str(), 0600);
                        return p + "x.bmp";
                    },
                    176, 208, "x.bmp"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

// Pictures every viewer shows are exported: a JPEG that lacks only its end marker, a bitmap
// stored top-down, and a picture whose name alone would make the export name too long.
TEST_F(RenderPreviewTest, CompletePicturesOfEveryKindAreExported)
{
    const std::string longName = std::string(240, 'n') + ".jpg";
    const struct {
        std::string picture;
        QColor top; // the colour at the top of the picture on the canvas
    } cases[] = {
        {Fixture(Pictures, "no-end-marker.jpg", "no-end.jpg"), QColor(255, 165, 0)},
        {Fixture(Pictures, "top-down.bmp", "top-down.bmp"), QColor(255, 165, 0)},
        {Fixture(Pictures, "no-end-marker.jpg", longName), QColor(255, 165, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        platform::DialogSeam::Shown().clear();
        ShowPreview(c.picture, 176, 208);
        EXPECT_TRUE(platform::DialogSeam::Shown().empty());
        ASSERT_FALSE(form->FExportBmp.empty());
        const std::string jpeg = form->FExportBmp.substr(0, form->FExportBmp.size() - 4) + ".jpg";
        EXPECT_TRUE(WinFileExists(form->FExportBmp));
        EXPECT_TRUE(WinFileExists(jpeg));
        // 160 x 120 keeps its size: rows 44 to 163 of the canvas.
        const QColor top = form->FPreview.pixelColor(88, 45);
        EXPECT_LT(std::abs(top.red() - c.top.red()) + std::abs(top.green() - c.top.green()) +
                      std::abs(top.blue() - c.top.blue()),
                  60)
            << top.name().toStdString();
        EXPECT_EQ(form->FPreview.pixelColor(88, 43), QColor(Qt::white));
    }
}
