// The thumbnail card and the wallpaper render judge every file alike: what a card shows, the
// render exports, and what a card refuses, the render refuses with a typed error.
#include "CardParts.h"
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
    std::string CardShows(const std::string& name)
    {
        auto card = std::make_unique<TImageCard>(host_.get());
        card->setVisible(false);
        card->SetFilename(folder_.Win(name));
        card->SetHighQuality(false);
        card->setGeometry(10, 10, 100, 100);
        card->setVisible(true);
        Settle(8); // the first paint loads, the first draw decodes, a failed draw reports
        if (!card->Failed())
            return "";
        return card->InnerPanel()->Caption().toStdString();
    }

    std::unique_ptr<QWidget> host_;
    TestFolder folder_{"Judged"};
};

TEST_F(CardAndRenderTest, EveryFileIsJudgedAlike)
{
    ASSERT_EQ(::mkfifo(folder_.Host("pipe.bmp").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(folder_.Host("pipe.gif").c_str(), 0600), 0);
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

} // namespace
