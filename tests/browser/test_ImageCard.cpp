// The thumbnail card as the user sees it: loading at the first paint, fitting, the title strip,
// ring colours, clicks and the error states.
#include "BrowserTestSupport.h"
#include "CardParts.h"
#include "CardPicture.h"
#include "ImageCard.h"
#include "ImageCardList.h"
#include "WinString.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

const TColor kPaneBlue = 8591373;

class CardTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestApp();
        host_ = ShownPaneHost();
    }

    // A card as the explore pane makes it: hidden, named, fast mode, hints on; then shown.
    TImageCard* NewCard(const std::string& winFile, bool show = true)
    {
        auto* card = new TImageCard(host_.get());
        card->setVisible(false);
        card->SetFilename(winFile);
        card->SetTitle(platform::ExtractFileName(winFile));
        card->SetHighQuality(false);
        card->ShowHint = true;
        card->setGeometry(10, 10, 100, 100);
        if (show) {
            card->setVisible(true);
            Settle();
        }
        return card;
    }

    static QString ToolTip(TImageCard* card) { return card->InnerPanel()->toolTip(); }

    // A double click as the window system delivers it: press, release, press, double click,
    // release.
    static void DoubleClick(QWidget* w, QPoint pos = QPoint())
    {
        QTest::mousePress(w, Qt::LeftButton, {}, pos);
        QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
        QTest::mousePress(w, Qt::LeftButton, {}, pos);
        QTest::mouseDClick(w, Qt::LeftButton, {}, pos);
        QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
    }

    std::unique_ptr<QWidget> host_;
    TestFolder folder_{"Cards"};
};

// The place of the picture in the 96 x 96 inner panel, from the header's size at the first
// paint and again from the decoded eighth-size image at the next.
TEST_F(CardTest, FitsPicturesBeforeAndAfterTheEighthSizeDecode)
{
    struct Case {
        int w, h;
        QRect place;
        QSize eighth;
    } cases[] = {
        {640, 480, {1, 13, 95, 71}, {80, 60}},     {480, 640, {13, 1, 71, 95}, {60, 80}},
        {3000, 2000, {1, 17, 95, 63}, {375, 250}}, {16, 16, {1, 1, 95, 95}, {2, 2}},
        {96, 96, {1, 1, 95, 95}, {12, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h) + ".jpg";
        WriteJpeg(folder_.Host(name), c.w, c.h);
        TImageCard* card = NewCard(folder_.Win(name));
        ASSERT_NE(card->PictureView(), nullptr);
        TCardPicture* picture = card->PictureView()->Picture();
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->Decoded());
        EXPECT_EQ(QSize(picture->Width(), picture->Height()), c.eighth);
        EXPECT_EQ(card->PictureView()->geometry(), c.place);
        card->update();
        Settle();
        EXPECT_EQ(card->PictureView()->geometry(), c.place);
        // The card keeps no more pixels than it shows.
        EXPECT_LE(picture->KeptBytes(), qsizetype(c.place.width()) * c.place.height() * 4);
        delete card;
    }
}

TEST_F(CardTest, UprightSizeOfTurnedPhotos)
{
    WriteJpeg(folder_.Host("turned.jpg"), 640, 480, 6);
    TImageCard* card = NewCard(folder_.Win("turned.jpg"));
    ASSERT_NE(card->PictureView(), nullptr);
    EXPECT_EQ(card->PictureView()->geometry(), QRect(13, 1, 71, 95));
    const QImage shot = card->PictureView()->grab().toImage();
    // The black mark of the stored top-left corner shows at the top right.
    EXPECT_LT(qGray(shot.pixel(shot.width() - 4, 4)), 60);
    EXPECT_GT(qGray(shot.pixel(4, 4)), 60);
}

TEST_F(CardTest, AFlatPictureGetsNoHeight)
{
    WriteImage(folder_.Host("flat.bmp"), 1000, 10, "BMP");
    TImageCard* card = NewCard(folder_.Win("flat.bmp"));
    ASSERT_NE(card->PictureView(), nullptr);
    EXPECT_EQ(card->PictureView()->height(), 0);
    EXPECT_FALSE(card->Failed());
}

// The card's limit is the render's: a phone's 12-megapixel photo shows its picture; a header
// whose decode would hold more than the limit shows "Too large".
TEST_F(CardTest, PictureSizeLimit)
{
    const fs::path corpus = fs::path(std::getenv("TROVIK_SOURCE_DIR")) / "tests/data/browser";
    WriteJpeg(folder_.Host("phone.jpg"), 4032, 3024, 1, 20);
    fs::copy(corpus / "claims-huge-progressive.jpg", folder_.Host("over.jpg"));
    TImageCard* fits = NewCard(folder_.Win("phone.jpg"));
    EXPECT_FALSE(fits->Failed());
    ASSERT_NE(fits->PictureView(), nullptr);
    EXPECT_EQ(fits->PictureView()->Picture()->Width(), 504);

    TImageCard* over = NewCard(folder_.Win("over.jpg"));
    EXPECT_TRUE(over->Failed());
    EXPECT_EQ(over->PictureView(), nullptr);
    EXPECT_EQ(over->InnerPanel()->Caption(), "Too large");
    EXPECT_EQ(ToolTip(over), "OVER.JPG too large to edit");
}

// Every damaged file ends in the card's error state; the program goes on.
TEST_F(CardTest, DamagedAndUnreadableFilesShowTheirErrorState)
{
    const fs::path corpus = fs::path(std::getenv("TROVIK_SOURCE_DIR")) / "tests/data/browser";
    struct Case {
        const char* name;
        const char* caption;
        const char* tip;
    } cases[] = {
        {"zero.jpg", "ERROR", "ZERO.JPG can not be opened"},
        {"zero.gif", "ERROR", "ZERO.GIF can not be opened"},
        {"zero.bmp", "ERROR", "ZERO.BMP can not be opened"},
        {"noise.jpg", "ERROR", "NOISE.JPG can not be opened"},
        {"noise.gif", "ERROR", "NOISE.GIF can not be opened"},
        {"noise.bmp", "ERROR", "NOISE.BMP can not be opened"},
        {"truncated.jpg", "ERROR", "TRUNCATED.JPG can not be opened"},
        {"truncated.gif", "ERROR", "TRUNCATED.GIF can not be opened"},
        {"truncated.bmp", "ERROR", "TRUNCATED.BMP can not be opened"},
        {"huge-header.jpg", "ERROR", "HUGE-HEADER.JPG can not be opened"}, // 40000 x 40000
        {"claims-huge-progressive.jpg", "Too large",
         "CLAIMS-HUGE-PROGRESSIVE.JPG too large to edit"},
        {"gif-inside.bmp", "ERROR", "GIF-INSIDE.BMP can not be opened"},
        {"holiday.JPG.txt", "ERROR", "HOLIDAY.JPG.TXT can not be opened"},
        {"trip.jpg", "ERROR", "TRIP.JPG can not be opened"}, // a folder
        {"gone.jpg", "ERROR", "GONE.JPG can not be opened"}, // a link to nothing
        {"pipe.jpg", "ERROR", "PIPE.JPG can not be opened"}, // would block a reader
    };
    for (const auto& entry : fs::directory_iterator(corpus))
        fs::copy(entry.path(), folder_.Host(entry.path().filename()));
    fs::create_directory(folder_.Host("trip.jpg"));
    fs::create_symlink(folder_.Host("nothing-here"), folder_.Host("gone.jpg"));
    ASSERT_EQ(::mkfifo(folder_.Host("pipe.jpg").c_str(), 0600), 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TImageCard* card = NewCard(folder_.Win(c.name));
        EXPECT_TRUE(card->Failed());
        EXPECT_EQ(card->PictureView(), nullptr);
        EXPECT_EQ(card->InnerPanel()->Caption(), c.caption);
        EXPECT_EQ(ToolTip(card), c.tip);
        // Failed is final: another paint loads nothing.
        card->update();
        Settle();
        EXPECT_EQ(card->PictureView(), nullptr);
        EXPECT_TRUE(card->TitleLabel() == nullptr || card->TitleLabel()->isHidden());
        delete card;
    }
}

TEST_F(CardTest, NoFileStaysEmptyWithoutError)
{
    TImageCard* card = NewCard(folder_.Win("never-there.jpg"));
    EXPECT_FALSE(card->Failed());
    ASSERT_NE(card->PictureView(), nullptr);
    EXPECT_EQ(card->PictureView()->Picture(), nullptr);
    EXPECT_TRUE(card->InnerPanel()->Caption().isEmpty());
    ASSERT_NE(card->TitleLabel(), nullptr);
    EXPECT_TRUE(card->TitleLabel()->isVisible());
}

TEST_F(CardTest, LoadsAtTheFirstPaintOnlyAndReloadsANewName)
{
    WriteJpeg(folder_.Host("a.jpg"), 640, 480);
    WriteJpeg(folder_.Host("b.jpg"), 480, 640);
    TImageCard* card = NewCard(folder_.Win("a.jpg"), false);
    EXPECT_EQ(card->InnerPanel(), nullptr); // made, never shown: nothing read
    card->setVisible(true);
    Settle();
    ASSERT_NE(card->PictureView(), nullptr);
    EXPECT_EQ(ToolTip(card), "A.JPG");
    card->SetFilename(std::string("\"").append(folder_.Win("b.jpg")).append("\""));
    EXPECT_EQ(card->Filename(), folder_.Win("b.jpg"));
    Settle();
    EXPECT_EQ(card->PictureView()->geometry(), QRect(13, 1, 71, 95));
    EXPECT_EQ(ToolTip(card), "B.JPG");
}

TEST_F(CardTest, FilenameLosesEveryDoubleQuote)
{
    TImageCard card(nullptr);
    card.SetFilename("\"C:\\My \"Pics\"\\a.jpg\"");
    EXPECT_EQ(card.Filename(), "C:\\My Pics\\a.jpg");
}

TEST_F(CardTest, OtherFormatsAndBitmapTransparency)
{
    const fs::path corpus = fs::path(std::getenv("TROVIK_SOURCE_DIR")) / "tests/data/browser";
    fs::copy(corpus / "picture-64x48.gif", folder_.Host("pic.gif"));
    TImageCard* gif = NewCard(folder_.Win("pic.gif"));
    EXPECT_FALSE(gif->Failed());
    EXPECT_EQ(gif->PictureView()->geometry(), QRect(1, 13, 95, 71));

    // A bitmap is drawn transparently: its bottom-left colour lets the panel show through.
    QImage bmp(40, 40, QImage::Format_RGB32);
    bmp.fill(QColor(255, 255, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            bmp.setPixel(x, y, qRgb(200, 0, 0));
    bmp.save(QString::fromStdString(folder_.Host("pic.bmp").string()), "BMP");
    TImageCard* card = NewCard(folder_.Win("pic.bmp"));
    ASSERT_FALSE(card->Failed());
    const QImage shot = card->grab().toImage();
    const QRect view = card->PictureView()->geometry().translated(2, 2);
    EXPECT_EQ(shot.pixel(view.center().x(), view.top() + 5), qRgb(200, 0, 0));
    EXPECT_EQ(shot.pixel(view.center().x(), view.bottom() - 20), ToQColor(kPaneBlue).rgb());
}

TEST_F(CardTest, TitleStripShortAndShortened)
{
    WriteJpeg(folder_.Host("a.jpg"), 64, 48);
    TImageCard* card = NewCard(folder_.Win("a.jpg"));
    QLabel* label = card->TitleLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->objectName(), "TitleLabel");
    EXPECT_EQ(label->text(), "a.jpg");
    EXPECT_EQ(label->geometry().left(), 0);
    EXPECT_EQ(label->width(), 96);
    EXPECT_EQ(label->y(), 100 - 22);
    EXPECT_EQ(label->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

    card->SetTitle("a very long file name that never fits in a card.jpg");
    Settle();
    label = card->TitleLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().endsWith("..."));
    EXPECT_TRUE(label->text().startsWith("a very"));
    EXPECT_LE(label->width(), 96);
    const QImage shot = card->grab().toImage();
    EXPECT_EQ(shot.pixel(50, label->y() + 2 + label->height() / 2 - 3) & 0xFFFFFF, 0xFFFFFFu)
        << "the strip is white";

    // Inner width narrower than "..." alone: shortening still ends.
    card->setGeometry(10, 10, 12, 100);
    card->SetTitle("another long name.jpg");
    Settle();
    ASSERT_NE(card->TitleLabel(), nullptr);
    EXPECT_EQ(card->TitleLabel()->text(), "...");

    card->ShowTitle = false;
    card->update();
    Settle();
    EXPECT_FALSE(card->TitleLabel()->isVisible());
}

TEST_F(CardTest, RingColoursFollowPointerAndSelection)
{
    WriteJpeg(folder_.Host("a.jpg"), 64, 48);
    TImageCard* card = NewCard(folder_.Win("a.jpg"));
    EXPECT_EQ(card->Color(), kPaneBlue);
    EXPECT_EQ(card->InnerPanel()->PanelColor(), ToQColor(kPaneBlue));

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(card, &enter);
    EXPECT_EQ(card->Color(), card->MouseOverColor);
    QApplication::sendEvent(card, &leave);
    EXPECT_EQ(card->Color(), kPaneBlue);

    card->SetSelected(true);
    EXPECT_EQ(card->Color(), card->SelectedColor);
    QApplication::sendEvent(card, &enter);
    QApplication::sendEvent(card, &leave);
    EXPECT_EQ(card->Color(), card->SelectedColor);
    // Deselected under the pointer: the container's colour until the pointer comes again.
    QApplication::sendEvent(card, &enter);
    card->SetSelected(false);
    EXPECT_EQ(card->Color(), kPaneBlue);
    EXPECT_TRUE(card->ParentColor());
    QApplication::sendEvent(card, &leave);
    EXPECT_EQ(card->Color(), kPaneBlue);
    // The ring as drawn.
    card->SetSelected(true);
    EXPECT_EQ(card->grab().toImage().pixel(0, 50), ToQColor(card->SelectedColor).rgb());

    card->SetSelected(false);
    card->SetBorderSize(0);
    EXPECT_EQ(card->InnerPanel()->geometry(), QRect(0, 0, 100, 100));
    QApplication::sendEvent(card, &enter);
    EXPECT_EQ(card->Color(), kPaneBlue);
}

// A card that appears under a pointer standing still (after a wheel scroll) hears of the
// pointer before its first paint: its inner panel still takes the pane's colour, and once the
// pointer leaves the whole card shows it.
TEST_F(CardTest, ACardThatAppearsUnderAStillPointerKeepsThePaneColour)
{
    WriteJpeg(folder_.Host("a.jpg"), 640, 480);
    TImageCard* card = NewCard(folder_.Win("a.jpg"), false);
    card->setVisible(true);
    QEnterEvent enter(QPointF(50, 50), QPointF(50, 50), QPointF(50, 50));
    QApplication::sendEvent(card, &enter);
    ASSERT_EQ(card->InnerPanel(), nullptr); // not painted yet
    Settle();
    ASSERT_NE(card->InnerPanel(), nullptr);
    EXPECT_EQ(card->Color(), card->MouseOverColor); // the ring is lit while the pointer is over
    EXPECT_EQ(card->InnerPanel()->PanelColor(), ToQColor(kPaneBlue));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(card, &leave);
    Settle();
    const QImage shot = card->grab().toImage();
    const QRgb pane = ToQColor(kPaneBlue).rgb();
    EXPECT_EQ(shot.pixel(0, 50), pane);  // the ring
    EXPECT_EQ(shot.pixel(50, 5), pane);  // the inner panel above the picture
    EXPECT_EQ(shot.pixel(50, 95), pane); // and below it
}

TEST_F(CardTest, SelectedBeforeTheFirstPaint)
{
    WriteJpeg(folder_.Host("a.jpg"), 64, 48);
    TImageCard* card = NewCard(folder_.Win("a.jpg"), false);
    card->SetSelected(true);
    EXPECT_EQ(card->Color(), kPaneBlue); // no parts yet
    card->setVisible(true);
    Settle();
    EXPECT_EQ(card->Color(), card->SelectedColor);
}

TEST_F(CardTest, ClicksReachTheListAndDoubleClicksGoOn)
{
    WriteJpeg(folder_.Host("a.jpg"), 64, 48);
    TImageCardList list;
    TImageCard* card = NewCard(folder_.Win("a.jpg"));
    TImageCard* other = NewCard(folder_.Win("a.jpg"));
    other->move(120, 10);
    list.AddCard(card);
    list.AddCard(other);
    QSignalSpy clicks(card, &TImageCard::OnClick);
    QSignalSpy dbl(&list, &TImageCardList::OnCardDblClick);

    QTest::mouseClick(card->PictureView(), Qt::LeftButton);
    EXPECT_TRUE(card->Selected());
    EXPECT_EQ(clicks.count(), 1);

    // A right press on the picture is a click as well.
    QTest::mousePress(other->PictureView(), Qt::RightButton);
    EXPECT_TRUE(other->Selected());
    EXPECT_FALSE(card->Selected());

    // The title and a single click on the ring do nothing.
    QTest::mouseClick(card->TitleLabel(), Qt::LeftButton);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(1, 50));
    EXPECT_FALSE(card->Selected());

    // A double click on the picture selects the card first, then goes on, once.
    DoubleClick(card->PictureView());
    EXPECT_TRUE(card->Selected());
    EXPECT_EQ(clicks.count(), 2);
    ASSERT_EQ(dbl.count(), 1);
    EXPECT_EQ(dbl.at(0).at(0).value<QObject*>(), card);
    // A double click on the ring goes on directly.
    DoubleClick(other, QPoint(1, 50));
    EXPECT_EQ(dbl.count(), 2);
    // On the inner panel's margin a double click only selects.
    DoubleClick(other->InnerPanel(), QPoint(2, 2));
    EXPECT_TRUE(other->Selected());
    EXPECT_EQ(dbl.count(), 2);
    list.ClearCards();
}

TEST_F(CardTest, AFailedCardCanStillBeSelected)
{
    WriteHostFile(folder_.Host("bad.jpg"), "not a picture");
    TImageCardList list;
    TImageCard* card = NewCard(folder_.Win("bad.jpg"));
    list.AddCard(card);
    ASSERT_TRUE(card->Failed());
    QTest::mouseClick(card->InnerPanel(), Qt::LeftButton, {}, QPoint(48, 48));
    EXPECT_TRUE(card->Selected());
    EXPECT_EQ(list.SelectedCard(), card);
    list.ClearCards();
}

TEST_F(CardTest, EveryLoadRestoresTheDefaultCursor)
{
    WriteJpeg(folder_.Host("a.jpg"), 64, 48);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    NewCard(folder_.Win("a.jpg"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
