// The thumbnail card and the wallpaper render judge every file alike: what a card shows, the
// render exports, and what a card refuses, the render refuses with a typed error. That holds
// for every photo a phone takes, up to 200 megapixels and wide panoramas, made at test time.
#include "CameraPhotos.h"
#include "CardParts.h"
#include "CardPicture.h"
#include "ExportFiles.h"
#include "ImageCard.h"
#include "PictureTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

class CardAndRenderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestApp();
        host_ = std::make_unique<QWidget>();
        host_->resize(300, 200);
        host_->show();
        CopyPictureFixtures(folder_);
    }

    // What a card of the explore pane shows for the file: "" for its picture, else its caption.
    // For a photo, its pixels must be drawn too.
    std::string CardShows(const std::string& name, bool photo = false)
    {
        auto card = std::make_unique<TImageCard>(host_.get());
        card->setVisible(false);
        card->SetFilename(folder_.Win(name));
        card->SetHighQuality(false);
        card->setGeometry(10, 10, 100, 100);
        card->setVisible(true);
        Settle(8); // the first paint loads, the first draw decodes, a failed draw reports
        if (!card->Failed()) {
            if (photo) {
                // Its decode came back, and the card's middle is no longer the pane's colour.
                EXPECT_TRUE(card->PictureView() && card->PictureView()->Picture()->Decoded());
                EXPECT_NE(card->grab().toImage().pixel(50, 50),
                          host_->palette().window().color().rgb());
            }
            return "";
        }
        return card->InnerPanel()->Caption().toStdString();
    }

    // What step 5 makes of the file for a 1440 x 3120 phone: "" when both export files are
    // written and the canvas shows the photo at its middle, else the kind of error.
    std::string ExportShows(const std::string& name)
    {
        return Raised([&] {
            const QImage canvas = RenderPictureCanvas(folder_.Win(name), 1440, 3120);
            const std::string bmp = folder_.Win("export.bmp");
            SaveBmp(canvas, bmp);
            SaveJpeg(canvas, folder_.Win("export.jpg"));
            EXPECT_NE(canvas.pixel(720, 1560), qRgb(255, 255, 255)) << name;
        });
    }

    std::unique_ptr<QWidget> host_;
    TestFolder folder_{"Judged"};
};

TEST_F(CardAndRenderTest, EveryFileIsJudgedAlike)
{
    ASSERT_EQ(::mkfifo(folder_.Host("pipe.bmp").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(folder_.Host("pipe.gif").c_str(), 0600), 0);
    WriteHostFile(folder_.Host("arith-46000.jpg"), ClaimsHugeSequential());
    WriteHostFile(folder_.Host("arith-empty-scans.jpg"), EmptyScansProgressive());
    const struct {
        const char* name;
        const char* card;   // caption, "" for the picture
        const char* render; // error kind, "" for a canvas
    } cases[] = {
        {"no-end-marker.jpg", "", ""},
        {"top-down.bmp", "", ""},
        {"picture-64x48.gif", "", ""},
        {"holiday.JPG.txt", "ERROR", "error"},
        {"gif-inside.bmp", "ERROR", "damaged"},
        {"truncated.bmp", "ERROR", "damaged"},
        {"truncated.gif", "ERROR", "damaged"},
        {"truncated.jpg", "ERROR", "damaged"},
        {"claims-more-baseline.jpg", "ERROR", "damaged"},
        {"claims-more-progressive.jpg", "ERROR", "damaged"},
        {"frame-without-data.gif", "ERROR", "damaged"},
        {"huge-header.jpg", "ERROR", "damaged"}, // 40000 x 40000 claimed in 1552 bytes
        {"claims-huge-progressive.jpg", "Too large", "too large"},
        {"arith-46000.jpg", "ERROR", "damaged"},       // 106 bytes, 46000 x 46000 claimed
        {"arith-empty-scans.jpg", "ERROR", "damaged"}, // 5 KB, 499 scans without data
        {"wide-canvas.gif", "", ""}, // a small frame on a 7680 x 3115 canvas, 96 MB whole
        {"pipe.bmp", "ERROR", "error"},
        {"pipe.gif", "ERROR", "error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CardShows(c.name), c.card);
        EXPECT_EQ(RenderRaises(folder_.Win(c.name)), c.render);
    }
}

TEST_F(CardAndRenderTest, CardAndStepFiveTakeEveryPhoneSPhotoAlike)
{
    const struct {
        int width, height;
    } photos[] = {{4000, 2880}, {4032, 3024}, {8000, 6000}, {16320, 12240}, {30000, 6000}};
    for (const auto& p : photos) {
        const std::string name = std::to_string(p.width) + "x" + std::to_string(p.height) + ".jpg";
        ASSERT_TRUE(MakeCameraPhoto(folder_.Host(name), p.width, p.height)) << name;
    }
    // The 12-megapixel photo cut in its picture data.
    const std::string whole = ReadHostBytes(folder_.Host("4032x3024.jpg"));
    WriteHostFile(folder_.Host("cut.jpg"), whole.substr(0, whole.size() * 3 / 5));

    const struct {
        std::string name;
        const char* card;    // caption, "" for the picture
        const char* export_; // error kind, "" for both files written
    } cases[] = {
        {"4000x2880.jpg", "", ""},
        {"4032x3024.jpg", "", ""},
        {"8000x6000.jpg", "", ""},
        {"16320x12240.jpg", "", ""},
        {"30000x6000.jpg", "", ""},
        {"claims-huge-progressive.jpg", "Too large", "too large"}, // 527 bytes, 20000 x 20000
        {"cut.jpg", "ERROR", "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CardShows(c.name, true), c.card);
        EXPECT_EQ(ExportShows(c.name), c.export_);
    }
}

} // namespace
