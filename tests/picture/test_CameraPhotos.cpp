// Every photo a phone takes, through the real card and the real render side by side: the card
// shows its picture exactly when step 5 makes its wallpaper, up to 200 megapixels and wide
// panoramas; a hostile header and a cut file fail both, in the same words.
#include "CameraPhotos.h"
#include "CardParts.h"
#include "CardPicture.h"
#include "ExportFiles.h"
#include "ImageCard.h"
#include "PictureTestSupport.h"

#include <gtest/gtest.h>

namespace
{

class CameraPhotosTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestApp();
        host_ = ShownPaneHost();
        CopyPictureFixtures(folder_);
    }

    // What a card of the explore pane shows for the file: "" for its picture, else its caption.
    std::string CardShows(const std::string& name)
    {
        auto card = std::make_unique<TImageCard>(host_.get());
        card->setVisible(false);
        card->SetFilename(folder_.Win(name));
        card->SetHighQuality(false);
        card->setGeometry(10, 10, 100, 100);
        card->setVisible(true);
        Settle(8); // the first paint loads, the first draw decodes, a failed draw reports
        if (!card->Failed()) {
            // The photo itself is drawn: its decode came back, and the card's middle is no
            // longer the pane's blue.
            EXPECT_TRUE(card->PictureView() && card->PictureView()->Picture()->Decoded()) << name;
            EXPECT_NE(card->grab().toImage().pixel(50, 50), QColor(13, 24, 131).rgb()) << name;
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
    TestFolder folder_{"Camera"};
};

TEST_F(CameraPhotosTest, CardAndStepFiveTakeEveryPhoneSPhotoAlike)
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
        EXPECT_EQ(CardShows(c.name), c.card);
        EXPECT_EQ(ExportShows(c.name), c.export_);
    }
}

} // namespace
