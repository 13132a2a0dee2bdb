// The arithmetic of export: where a picture lands on the canvas, where the canvas lands in the
// window, and the export file's name.
#include <gtest/gtest.h>

#include <QDateTime>

#include "ExportFiles.h"
#include "FitToScreen.h"
#include "WinPath.h"

struct FitCase {
    int canvasW, canvasH, pictureW, pictureH;
    int passes;
    PixelRect rect;
};

class FitPictureToCanvasTest : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(FitPictureToCanvasTest, ShrinksCentresAndWidens)
{
    const FitCase& c = GetParam();
    const auto fit = FitPictureToCanvas(c.canvasW, c.canvasH, c.pictureW, c.pictureH);
    ASSERT_TRUE(fit.has_value());
    EXPECT_EQ(fit->Passes, c.passes);
    EXPECT_EQ(fit->Rect, c.rect);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitPictureToCanvasTest,
    ::testing::Values(
        // The worked examples of the product's documentation.
        FitCase{176, 208, 640, 480, 64, {0, 39, 176, 131}}, // 175 wide, widened
        FitCase{176, 208, 1024, 768, 88, {2, 40, 173, 129}},
        FitCase{176, 208, 176, 100, 1, {2, 55, 172, 98}},  // exactly as wide: shrunk once
        FitCase{176, 208, 175, 100, 0, {0, 54, 176, 100}}, // one pixel narrower: widened
        FitCase{128, 160, 100, 50, 0, {14, 55, 100, 50}},  // smaller: kept, centred
        // The canvas's own size counts as not fitting.
        FitCase{176, 208, 176, 208, 1, {2, 3, 172, 203}},
        // One pixel lower than the canvas: widened to the full height.
        FitCase{176, 208, 100, 207, 0, {38, 0, 100, 208}},
        // A tall picture on a wide screen: white bands left and right.
        FitCase{320, 240, 480, 640, 49, {71, 2, 178, 237}}));

TEST(FitPictureToCanvas, RefusesEmptySizesInsteadOfShrinkingForever)
{
    EXPECT_FALSE(FitPictureToCanvas(0, 208, 640, 480));
    EXPECT_FALSE(FitPictureToCanvas(176, -1, 640, 480));
    EXPECT_FALSE(FitPictureToCanvas(176, 208, 0, 480));
}

struct PlacementCase {
    int canvasW, canvasH;
    PixelRect expected;
};

class PreviewPlacementTest : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(PreviewPlacementTest, CentresOrScalesIntoTheFreeMiddle)
{
    const PlacementCase& c = GetParam();
    EXPECT_EQ(PreviewPlacement(c.canvasW, c.canvasH, 660, 685), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewPlacementTest,
    ::testing::Values(
        PlacementCase{176, 208, {242, 238, 176, 208}},   // fits: unscaled, middle of the window
        PlacementCase{300, 340, {180, 172, 300, 340}},   // exactly the free area
        PlacementCase{1080, 2400, {253, 172, 153, 340}}, // a modern phone: scaled to the height
        PlacementCase{2400, 1080, {180, 274, 300, 135}}, // a wide screen: scaled to the width
        PlacementCase{301, 10, {180, 337, 300, 10}}));

TEST(ExportBmpPath, StampsTheNameWithTheLocalTime)
{
    const QDateTime when(QDate(2005, 3, 12), QTime(14, 30, 5));
    EXPECT_EQ(ExportBmpPath("C:\\Trovik\\", "D:\\Pics\\holiday.jpg", when),
              "C:\\Trovik\\050312143005holiday.bmp");
    // Every dot but the last stays in the name; the folder gets its backslash.
    EXPECT_EQ(ExportBmpPath("C:\\Trovik", "C:\\x\\a.b.jpg", when),
              "C:\\Trovik\\050312143005a.b.bmp");
    EXPECT_EQ(ExportBmpPath("C:\\T\\", "C:\\x\\late.gif",
                            QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))),
              "C:\\T\\241231235959late.bmp");
}

// Control characters cannot be carried by every road, so they become '_'; every other byte a
// Linux name may hold stays as it is.
TEST(ExportBmpPath, ControlCharactersBecomeUnderscoresAndNothingElseChanges)
{
    const QDateTime when(QDate(2005, 3, 12), QTime(14, 30, 5));
    const struct {
        std::string picture, expected;
    } cases[] = {
        {"line\nbreak.jpg", "line_break"},
        {"cr\r\nlf.jpg", "cr__lf"},
        {"tab\tnul\x01"
         "del\x7f"
         ".jpg",
         "tab_nul_del_"},
        // As the explore pane gives them: the characters a Windows name cannot hold stand as
        // their stand-ins, and stay so in the export's Windows name.
        {platform::WinNameOfHost("b-dq\".jpg"), platform::WinNameOfHost("b-dq\"")},
        {platform::WinNameOfHost("<a>|b:c\\*d?.jpg"), platform::WinNameOfHost("<a>|b:c\\*d?")},
        {"caf\xe9-latin1.jpg", "caf\xe9-latin1"},
        {"\xc3\xa9t\xc3\xa9.jpg", "\xc3\xa9t\xc3\xa9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportBmpPath("C:\\T\\", "C:\\x\\" + c.picture, when),
                  "C:\\T\\050312143005" + c.expected + ".bmp")
            << c.picture;
}

// The name part of a long picture name is shortened, never the time stamp or the extension,
// and never inside a UTF-8 character, so that the file name fits the file system's 255 bytes
// with room for the temporary name it is written under.
TEST(ExportBmpPath, ShortensLongNamesOnACharacterBoundary)
{
    const QDateTime when(QDate(2005, 3, 12), QTime(14, 30, 5));
    const std::string stamp = "050312143005";
    const auto nameOf = [&](const std::string& picture) {
        const std::string path = ExportBmpPath("C:\\T\\", "C:\\x\\" + picture, when);
        return path.substr(5); // after "C:\\T\\"
    };
    const std::string e = "\xC3\xA9"; // é, two bytes
    const struct {
        std::string picture;
        std::string expected;
    } cases[] = {
        {std::string(232, 'a') + ".jpg", stamp + std::string(232, 'a') + ".bmp"}, // fits as is
        {std::string(233, 'a') + ".jpg", stamp + std::string(232, 'a') + ".bmp"},
        {std::string(244, 'a') + ".jpg", stamp + std::string(232, 'a') + ".bmp"},
        {std::string(251, 'a') + ".jpeg", stamp + std::string(232, 'a') + ".bmp"},
        {std::string(231, 'a') + e + "b.gif", stamp + std::string(231, 'a') + ".bmp"},
        {std::string(230, 'a') + e + "b.gif", stamp + std::string(230, 'a') + e + ".bmp"},
        {std::string(300, 'a'), stamp + std::string(232, 'a') + ".bmp"}, // no extension
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture.size());
        const std::string name = nameOf(c.picture);
        EXPECT_EQ(name, c.expected);
        EXPECT_LE(name.size(), kMaxExportNameBytes);
        EXPECT_TRUE(QString::fromUtf8(name.c_str()).toUtf8().toStdString() == name);
    }
    EXPECT_EQ(kMaxExportNameBytes + 7, 255u); // the temporary name's ".XXXXXX"
}
