// The arithmetic of export and delivery: where a picture lands on the canvas, where the canvas
// lands in the window, the export file's name and the texts sent to the servers.
#include <gtest/gtest.h>

#include <QDateTime>

#include "ExportFiles.h"
#include "FitToScreen.h"
#include "IdFTP.h"
#include "PushPageAddress.h"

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

TEST(PushPageAddress, EncodesTheNameAsOneQueryValue)
{
    EXPECT_EQ(
        PushPageAddress("push.example:8080", "42", "050312143005holiday.jpg"),
        "http://push.example:8080/buy/?prodID=42&pushproduct=1&picName=050312143005holiday.jpg");
    const struct {
        const char* name;
        const char* encoded;
    } cases[] = {
        {"my holiday.jpg", "my%20holiday.jpg"},
        {"a&b=c.jpg", "a%26b%3Dc.jpg"},
        {"no#1.jpg", "no%231.jpg"},
        {"1+1.jpg", "1%2B1.jpg"},
        {"100%.jpg", "100%25.jpg"},
        {"caf\xC3\xA9~_-.jpg", "caf%C3%A9~_-.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentEncodeQueryValue(c.name), c.encoded) << c.name;
}

TEST(IsSafeRemoteName, TakesOnlyOneFileName)
{
    EXPECT_TRUE(IsSafeRemoteName("050312143005my holiday #1.jpg"));
    EXPECT_TRUE(IsSafeRemoteName("caf\xC3\xA9.jpg"));
    for (const char* bad : {"", ".", "..", "a\r\nDELE x.jpg", "a\nb.jpg", "a\rb.jpg", "a\tb.jpg",
                            "dir/a.jpg", "dir\\a.jpg", "a\x7f.jpg"})
        EXPECT_FALSE(IsSafeRemoteName(bad)) << bad;
}

TEST(MaskProtocolLine, HidesOnlyThePassword)
{
    EXPECT_EQ(MaskProtocolLine("PASS s3cret"), "PASS ****");
    EXPECT_EQ(MaskProtocolLine("pass s3cret"), "PASS ****");
    EXPECT_EQ(MaskProtocolLine("USER demo"), "USER demo");
    EXPECT_EQ(MaskProtocolLine("226 Transfer complete."), "226 Transfer complete.");
}
