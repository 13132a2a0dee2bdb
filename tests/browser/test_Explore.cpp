// The explore pane: opening folders, the grid of cards, the folder and drive messages, the
// favourites and album files, the keys and the way a double click goes on.
#include "AlbumFile.h"
#include "BrowserTestSupport.h"
#include "CardDecodePool.h"
#include "CardGeometry.h"
#include "CardParts.h"
#include "CardPicture.h"
#include "Dialogs.h"
#include "DirectoryListBox.h"
#include "DriveComboBox.h"
#include "ImageCard.h"
#include "ImageCardList.h"
#include "SYS_KORVEL.h"
#include "UExplore.h"
#include "WinString.h"

#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using platform::DialogSeam;

namespace
{

// A record of the album file: length byte and 50 characters, twice.
std::string AlbumRecord(const std::string& album, const std::string& folder, int albumLength = -1,
                        int folderLength = -1)
{
    std::string r(kAlbumRecordSize, '\0');
    r[0] = static_cast<char>(albumLength < 0 ? album.size() : albumLength);
    r.replace(1, std::min<size_t>(album.size(), 50), album.substr(0, 50));
    r[51] = static_cast<char>(folderLength < 0 ? folder.size() : folderLength);
    r.replace(52, std::min<size_t>(folder.size(), 50), folder.substr(0, 50));
    return r;
}

TEST(AlbumRecords, FirstMatchingFolderNameGivesTheAlbum)
{
    const std::string file = AlbumRecord("Winter", "ski") + AlbumRecord("Summer 2004", "holiday") +
                             AlbumRecord("Second", "HOLIDAY");
    struct Case {
        std::string records, folder, album;
    } cases[] = {
        {file, "HOLIDAY", "Summer 2004"}, // any case; the first record wins
        {file, "Holiday", "Summer 2004"},
        {file, "ski", "Winter"},
        {file, "holi", ""}, // equal in length and content only
        {file, "", ""},
        {"", "holiday", ""},
        {AlbumRecord("Root", ""), "", "Root"}, // an empty folder name matches an empty one
        // A short record at the end of the file is no record.
        {AlbumRecord("A", "x") + AlbumRecord("B", "y").substr(0, 60), "y", ""},
        // Length bytes above 50 count as 50.
        {AlbumRecord(std::string(50, 'n'), std::string(50, 'f'), 200, 255), std::string(50, 'f'),
         std::string(50, 'n')},
        // Bytes beyond the length are ignored.
        {AlbumRecord("Trip2", "paris9", 4, 5), "PARIS", "Trip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(AlbumNameFromRecords(c.records, c.folder), c.album);
    }
}

class ExploreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestApp();
        DialogSeam::Enable(true);
        DialogSeam::Reset();
        StartFolder = start_.Win();
        main_ = std::make_unique<QWidget>();
        main_->resize(440, 289);
        pane_ = new TFExplore(main_.get());
        pane_->setGeometry(0, 0, 440, 289); // the wizard's container
        main_->show();
    }
    void TearDown() override
    {
        main_.reset();
        DialogSeam::Reset();
    }

    TImageCard* Card(int i) const { return pane_->CardList->Cards(i); }
    int Cards() const { return pane_->CardList->Count(); }

    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (int i = 0; i < Cards(); ++i)
            titles.push_back(Card(i)->Title());
        std::sort(titles.begin(), titles.end());
        return titles;
    }

    void FillWithPictures(const TestFolder& folder, int count)
    {
        for (int i = 0; i < count; ++i)
            WriteJpeg(folder.Host(std::string("p").append(std::to_string(100 + i)).append(".jpg")),
                      64, 48);
    }

    static void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(w, static_cast<Qt::Key>(key), mods);
    }

    // Adds a drive letter to the prefix, a link to the given host folder.
    static void AddDrive(char letter, const fs::path& target)
    {
        const fs::path link =
            platform::PrefixFolder() / "dosdevices" / (std::string(1, letter) + ":");
        fs::remove(link);
        fs::create_directory_symlink(target, link);
    }

    TestFolder start_{"Start"};
    std::unique_ptr<QWidget> main_;
    TFExplore* pane_ = nullptr;
};

TEST_F(ExploreTest, ControlsByName)
{
    for (const char* name :
         {"Panel5", "Label1", "DriveComboBox1", "Panel2", "DirectoryListBox1", "sbImageView"})
        EXPECT_NE(pane_->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(pane_->windowTitle(), "Import");
    EXPECT_EQ(pane_->sbImageView->width(), 233);
    EXPECT_EQ(pane_->Panel5->height(), 33);
    EXPECT_EQ(pane_->Panel2->width(), 207);
}

// The house style gives the pane's labels and panels its face; the folder tree and the drive
// selector, placed as in the pane, keep the fonts they had before the call.
TEST_F(ExploreTest, HouseStyleLeavesTheFolderTreeAndDriveSelectorAlone)
{
    QWidget form;
    auto* panel = new QFrame(&form);
    auto* tree = new TDirectoryListBox(panel);
    auto* drives = new TDriveComboBox(&form);
    auto* label = new QLabel(&form);
    const QFont own(QStringLiteral("DejaVu Serif"), 12);
    for (QWidget* w : std::initializer_list<QWidget*>{tree, drives, label})
        w->setFont(own);

    ApplyFormStyle(&form);

    EXPECT_EQ(tree->font().family(), own.family());
    EXPECT_EQ(drives->font().family(), own.family());
    EXPECT_EQ(label->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(panel->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(tree->font().pointSize(), 12);
}

TEST_F(ExploreTest, SevenCardsInTwoColumns)
{
    TestFolder pics("Seven");
    FillWithPictures(pics, 7);
    pane_->OpenFolder(pics.Win());
    ASSERT_EQ(Cards(), 7);
    const QPoint places[] = {{10, 10},  {115, 10},  {10, 115}, {115, 115},
                             {10, 220}, {115, 220}, {10, 325}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Card(i)->geometry(), QRect(places[i], QSize(100, 100))) << i;
        EXPECT_TRUE(Card(i)->isVisible());
        EXPECT_FALSE(Card(i)->HighQuality());
        EXPECT_TRUE(Card(i)->ShowHint);
    }
    EXPECT_EQ(pane_->sbImageView->verticalScrollBar()->singleStep(), 100);
    // The cards seen are loaded; those further down wait for their first paint.
    Settle();
    EXPECT_NE(Card(0)->InnerPanel(), nullptr);
    EXPECT_EQ(Card(6)->InnerPanel(), nullptr);
}

TEST_F(ExploreTest, ScrolledLayoutKeepsGridPlaces)
{
    TestFolder pics("Scrolled");
    FillWithPictures(pics, 12);
    pane_->OpenFolder(pics.Win());
    QScrollBar* bar = pane_->sbImageView->verticalScrollBar();
    ASSERT_GE(bar->maximum(), 200);
    bar->setValue(200);
    pane_->LayoutCards();
    EXPECT_EQ(bar->value(), 200);
    EXPECT_EQ(Card(4)->y(), 220);
    EXPECT_EQ(Card(4)->mapTo(pane_->sbImageView->viewport(), QPoint(0, 0)).y(), 20);
}

// Every folder opens at its top: scrolled down in one folder, the next shows its first card
// whole, where a click aimed at it lands.
TEST_F(ExploreTest, AnotherFolderOpensAtItsTop)
{
    TestFolder first("Long"), second("Next");
    FillWithPictures(first, 30);
    FillWithPictures(second, 30);
    pane_->OpenFolder(first.Win());
    Settle();
    QScrollBar* bar = pane_->sbImageView->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_GT(bar->value(), 300);
    pane_->OpenFolder(second.Win());
    Settle();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(pane_->sbImageView->horizontalScrollBar()->value(), 0);
    QWidget* view = pane_->sbImageView->viewport();
    const QRect firstCard(Card(0)->mapTo(view, QPoint(0, 0)), Card(0)->size());
    EXPECT_TRUE(view->rect().contains(firstCard)) << firstCard.y();
    EXPECT_TRUE(Card(0)->isVisible());
}

// Cards far below the view wait hidden and unread; scrolling to them shows and loads them.
TEST_F(ExploreTest, FarCardsWaitUntilTheViewComesNear)
{
    TestFolder pics("Many");
    FillWithPictures(pics, 60);
    pane_->OpenFolder(pics.Win());
    Settle();
    TImageCard* last = Card(59);
    EXPECT_EQ(last->geometry(), QRect(115, 10 + 105 * 29, 100, 100));
    EXPECT_FALSE(last->isVisible());
    EXPECT_EQ(last->InnerPanel(), nullptr);
    QScrollBar* bar = pane_->sbImageView->verticalScrollBar();
    bar->setValue(bar->maximum());
    Settle();
    EXPECT_TRUE(last->isVisible());
    ASSERT_NE(last->PictureView(), nullptr);
    EXPECT_TRUE(last->PictureView()->Picture()->Decoded());
    EXPECT_FALSE(Card(0)->isVisible());
    EXPECT_NE(Card(0)->PictureView(), nullptr); // what was loaded stays loaded
}

TEST_F(ExploreTest, NarrowAreaHasOneColumnAndResizingLaysOut)
{
    TestFolder pics("Narrow");
    FillWithPictures(pics, 3);
    pane_->OpenFolder(pics.Win());
    pane_->setGeometry(0, 0, 207 + 100, 289);
    EXPECT_EQ(Card(1)->pos(), QPoint(10, 115));
    pane_->setGeometry(0, 0, 207 + 330, 289);
    EXPECT_EQ(Card(1)->pos(), QPoint(115, 10));
    EXPECT_EQ(Card(2)->pos(), QPoint(220, 10));
}

TEST_F(ExploreTest, WhichEntriesBecomeCards)
{
    TestFolder pics("Mixed");
    WriteJpeg(pics.Host("b.jpg"), 64, 48);
    WriteHostFile(pics.Host("holiday.JPG.txt"), "text");
    fs::create_directory(pics.Host("trip.jpg"));
    WriteImage(pics.Host("a.png"), 8, 8, "PNG");
    WriteHostFile(pics.Host("notes.txt"), "x");
    pane_->OpenFolder(pics.Win());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"b.jpg", "holiday.JPG.txt", "trip.jpg"}));
    Settle();
    int failed = 0;
    for (int i = 0; i < Cards(); ++i)
        failed += Card(i)->Failed();
    EXPECT_EQ(failed, 2);

    TestFolder empty("Empty");
    WriteHostFile(empty.Host("readme.txt"), "x");
    pane_->OpenFolder(empty.Win());
    EXPECT_EQ(Cards(), 0);
    EXPECT_TRUE(DialogSeam::Shown().empty());
}

// Cards come in the order the folder search gives, names compared after upper-casing a-z and
// then byte by byte, whatever order the names were made in.
TEST_F(ExploreTest, CardsComeInTheFolderSearchOrder)
{
    TestFolder pics("Scrambled");
    for (const char* name : {"IMG_0585.jpg", "img_0198.jpg", "\xc3\x89mile.jpg", "IMG_0412.JPG",
                             "_under.jpg", "9.jpg", "10.jpg", "Beach.jpg", "beach2.jpg"})
        WriteJpeg(pics.Host(name), 16, 12);
    pane_->OpenFolder(pics.Win());
    std::vector<std::string> shown;
    for (int i = 0; i < Cards(); ++i)
        shown.push_back(Card(i)->Title());
    EXPECT_EQ(shown, (std::vector<std::string>{"10.jpg", "9.jpg", "Beach.jpg", "beach2.jpg",
                                               "img_0198.jpg", "IMG_0412.JPG", "IMG_0585.jpg",
                                               "_under.jpg", "\xc3\x89mile.jpg"}));
}

TEST_F(ExploreTest, PathOnAnotherDrive)
{
    TestFolder pics("OnD");
    fs::create_directory(pics.Host("Pics"));
    WriteJpeg(pics.Host() / "Pics" / "x.jpg", 64, 48);
    AddDrive('D', pics.Host());
    pane_->OpenFolder("D:\\Pics");
    EXPECT_EQ(pane_->CurrentFolder(), "D:\\Pics\\");
    EXPECT_EQ(pane_->DriveComboBox1->Drive(), 'D');
    EXPECT_EQ(pane_->DriveComboBox1->currentText(), "d:");
    EXPECT_EQ(pane_->DirectoryListBox1->Directory(), "D:\\Pics");
    EXPECT_EQ(Cards(), 1);
    EXPECT_TRUE(DialogSeam::Shown().empty());
}

// With the real message box: Retry while the folder is still missing asks again; Retry after
// the drive came back opens the folder.
TEST_F(ExploreTest, MissingFolderRetryAfterTheDriveCameBack)
{
    DialogSeam::Enable(false);
    TestFolder later("Later");
    fs::remove_all(later.Host());
    std::vector<QString> texts;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        texts.push_back(box->text());
        if (texts.size() == 2) {
            fs::create_directories(later.Host());
            WriteJpeg(later.Host("x.jpg"), 64, 48);
        }
        box->button(texts.size() > 4 ? QMessageBox::Abort : QMessageBox::Retry)->click();
    });
    driver.start(10);
    pane_->OpenFolder(later.Win());
    driver.stop();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].toStdString(),
              "Could not open path " + later.Win() + "\\. Check if the path is available.");
    EXPECT_EQ(pane_->CurrentFolder(), later.Win() + "\\");
    EXPECT_EQ(Cards(), 1);
}

TEST_F(ExploreTest, MissingFolderAskedAgainUntilAbort)
{
    DialogSeam::QueueAnswer(platform::mrRetry);
    DialogSeam::QueueAnswer(platform::mrNone); // closed another way
    DialogSeam::QueueAnswer(platform::mrAbort);
    pane_->OpenFolder("C:\\Nope\\");
    EXPECT_EQ(DialogSeam::Shown().size(), 3u);
    EXPECT_EQ(pane_->CurrentFolder(), "C:\\");
}

TEST_F(ExploreTest, MissingFolderAbortOpensDriveC)
{
    DialogSeam::QueueAnswer(platform::mrAbort);
    pane_->OpenFolder("C:\\Nope");
    ASSERT_EQ(DialogSeam::Shown().size(), 1u);
    EXPECT_EQ(DialogSeam::Shown()[0],
              "Could not open path C:\\Nope\\. Check if the path is available.");
    EXPECT_EQ(pane_->CurrentFolder(), "C:\\");
    EXPECT_EQ(pane_->DirectoryListBox1->Directory(), "C:\\");
    EXPECT_EQ(pane_->DriveComboBox1->Drive(), 'C');
}

TEST_F(ExploreTest, RemovedDriveAtTheStart)
{
    // The remembered folder lies on a drive that is gone: Abort shows C:\ and the album lookup
    // runs for an empty folder name.
    WriteHostFile(start_.Host("Album.krv"), AlbumRecord("Top", ""));
    DialogSeam::QueueAnswer(platform::mrAbort);
    pane_->StartOnFolder("Q:\\Pics\\");
    EXPECT_EQ(pane_->CurrentFolder(), "C:\\");
    EXPECT_EQ(pane_->DriveComboBox1->Drive(), 'C');
    EXPECT_EQ(pane_->windowTitle(), "Import - Selected album: Top");
    EXPECT_TRUE(pane_->isVisible());
}

TEST_F(ExploreTest, InaccessibleDriveAbortMovesToDriveC)
{
    TestFolder gone("Gone");
    AddDrive('E', gone.Host() / "no-card");
    TestFolder pics("DriveC");
    FillWithPictures(pics, 2);
    pane_->OpenFolder(pics.Win());
    pane_->OpenFolder("C:\\"); // drive C's current folder is now its root
    DialogSeam::QueueAnswer(platform::mrRetry);
    DialogSeam::QueueAnswer(platform::mrAbort);
    pane_->DriveComboBox1->SetDrive('E'); // as when the user picks it
    ASSERT_EQ(DialogSeam::Shown().size(), 2u);
    EXPECT_EQ(DialogSeam::Shown()[0], "Selected drive inaccessible.");
    EXPECT_EQ(pane_->DriveComboBox1->Drive(), 'C');
    EXPECT_EQ(pane_->DirectoryListBox1->Directory(), "C:\\");
    EXPECT_EQ(pane_->CurrentFolder(), "C:\\");
}

TEST_F(ExploreTest, PickingAFolderInTheTreeOpensIt)
{
    TestFolder pics("Tree");
    fs::create_directory(pics.Host("Sub"));
    FillWithPictures(pics, 1);
    pane_->OpenFolder(pics.Win());
    QListWidget* tree = pane_->DirectoryListBox1;
    QListWidgetItem* sub = tree->findItems("Sub", Qt::MatchExactly).value(0);
    ASSERT_NE(sub, nullptr);
    emit tree->itemDoubleClicked(sub);
    EXPECT_EQ(pane_->CurrentFolder(), pics.Win() + "\\Sub\\");
    EXPECT_EQ(Cards(), 0);
    // The tree lists the way down from the root, then the sub-folders.
    EXPECT_EQ(tree->item(0)->text(), "c:\\");
}

TEST_F(ExploreTest, FavouritesOpenFirstThenThePassedFolder)
{
    TestFolder fav("Fav");
    TestFolder passed("Passed");
    FillWithPictures(passed, 2);
    WriteHostFile(start_.Host("Blix.ini"),
                  "[Explorer]\r\nFavorites=" + fav.Win() + ";C:\\Other\r\n");
    pane_->ReadFavorites();
    EXPECT_EQ(pane_->CurrentFolder(), fav.Win() + "\\");
    pane_->StartOnFolder(passed.Win());
    EXPECT_EQ(pane_->CurrentFolder(), passed.Win() + "\\");
    EXPECT_EQ(Cards(), 2);
    EXPECT_EQ(pane_->TitleBase(), "Import");
    EXPECT_EQ(pane_->windowTitle(), "Import - Selected album: ");
}

TEST_F(ExploreTest, NoSettingsFileOpensMyPictures)
{
    pane_->StartOnFolder("");
    EXPECT_EQ(platform::UpperCase(pane_->CurrentFolder()),
              platform::UpperCase(MyPicturesFolder() + "\\"));
    EXPECT_EQ(pane_->windowTitle(), "Import");
}

TEST_F(ExploreTest, AlbumTitleFromTheAlbumFile)
{
    TestFolder parent("Album");
    fs::create_directory(parent.Host("HOLIDAY"));
    WriteHostFile(start_.Host("Album.krv"), AlbumRecord("Winter", "ski") +
                                                AlbumRecord("Summer 2004", "holiday") +
                                                AlbumRecord("Later", "Holiday") + "tail");
    pane_->StartOnFolder(parent.Win() + "\\HOLIDAY\\");
    EXPECT_EQ(pane_->windowTitle(), "Import - Selected album: Summer 2004");
    EXPECT_EQ(pane_->LookupAlbumName("nothing"), "");
    fs::remove(start_.Host("Album.krv"));
    EXPECT_EQ(pane_->LookupAlbumName("holiday"), "");
}

TEST_F(ExploreTest, EscapeHidesAndKeepsFolderAndSelection)
{
    TestFolder pics("Esc");
    FillWithPictures(pics, 3);
    pane_->StartOnFolder(pics.Win());
    pane_->CardList->CardClicked(Card(1));
    Key(pane_, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_FALSE(pane_->isVisible());
    // Showing it again is the wizard's, at its next entry to the picture step.
    EXPECT_EQ(pane_->CardList->SelectedCard(), Card(1));
    EXPECT_EQ(pane_->CurrentFolder(), pics.Win() + "\\");
}

TEST_F(ExploreTest, F5ReloadsAfterAFileWasDeleted)
{
    TestFolder pics("F5");
    FillWithPictures(pics, 3);
    pane_->OpenFolder(pics.Win());
    pane_->CardList->CardClicked(Card(0));
    fs::remove(pics.Host("p101.jpg"));
    Key(pane_->sbImageView, Qt::Key_F5);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"p100.jpg", "p102.jpg"}));
    EXPECT_EQ(pane_->CardList->SelectedCard(), nullptr);
    WriteJpeg(pics.Host("p103.jpg"), 64, 48);
    Key(pane_->DirectoryListBox1, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(Cards(), 3);
}

TEST_F(ExploreTest, F5BeforeAnyFolderAsksForTheEmptyPath)
{
    DialogSeam::QueueAnswer(platform::mrAbort);
    Key(pane_, Qt::Key_F5);
    ASSERT_FALSE(DialogSeam::Shown().empty());
    EXPECT_EQ(DialogSeam::Shown()[0], "Could not open path . Check if the path is available.");
    EXPECT_EQ(pane_->CurrentFolder(), "C:\\");
}

TEST_F(ExploreTest, CtrlASelectsEveryCard)
{
    TestFolder pics("All");
    FillWithPictures(pics, 30);
    pane_->OpenFolder(pics.Win());
    pane_->CardList->CardClicked(Card(3));
    // Ctrl goes down (its own key event), then A.
    QTest::keyPress(pane_->sbImageView, Qt::Key_Control);
    EXPECT_TRUE(pane_->CardList->KeepSelection());
    Key(pane_->sbImageView, Qt::Key_A, Qt::ControlModifier);
    for (int i = 0; i < Cards(); ++i)
        EXPECT_TRUE(Card(i)->Selected()) << i;
    EXPECT_FALSE(pane_->CardList->KeepSelection());
    QTest::keyRelease(pane_->sbImageView, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_FALSE(pane_->CardList->KeepSelection());
    EXPECT_FALSE(pane_->CardList->ShiftState().Ctrl);
}

TEST_F(ExploreTest, ShiftKeyThenClickSelectsARange)
{
    TestFolder pics("Range");
    FillWithPictures(pics, 5);
    pane_->OpenFolder(pics.Win());
    Settle();
    QTest::mouseClick(Card(1)->PictureView(), Qt::LeftButton);
    QTest::keyPress(pane_->sbImageView, Qt::Key_Shift);
    QTest::mouseClick(Card(3)->PictureView(), Qt::LeftButton, Qt::ShiftModifier);
    QTest::keyRelease(pane_->sbImageView, Qt::Key_Shift, Qt::ShiftModifier);
    std::string selected;
    for (int i = 0; i < Cards(); ++i)
        selected += Card(i)->Selected() ? '1' : '0';
    EXPECT_EQ(selected, "01110");
}

TEST_F(ExploreTest, DoubleClickOnACardGoesOnWithThePaneAsSender)
{
    TestFolder pics("Dbl");
    FillWithPictures(pics, 2);
    pane_->StartOnFolder(pics.Win());
    Settle();
    QSignalSpy spy(pane_, &TFExplore::OnDblClick);
    QWidget* view = Card(1)->PictureView();
    ASSERT_NE(view, nullptr);
    QTest::mousePress(view, Qt::LeftButton);
    QTest::mouseRelease(view, Qt::LeftButton);
    QTest::mousePress(view, Qt::LeftButton);
    QTest::mouseDClick(view, Qt::LeftButton);
    QTest::mouseRelease(view, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<QObject*>(), pane_);
    EXPECT_EQ(pane_->CardList->SelectedCard(), Card(1));
}

// A camera roll: `count` hard links to one small photo, and the first file damaged.
void FillWithLinks(const TestFolder& folder, int count)
{
    WriteJpeg(folder.Host("p0.jpg"), 64, 48);
    for (int i = 1; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "p%06d.jpg", i);
        fs::create_hard_link(folder.Host("p0.jpg"), folder.Host(name));
    }
    fs::remove(folder.Host("p000001.jpg"));
    WriteHostFile(folder.Host("p000001.jpg"), "not a picture");
}

// How many cards of the pane hold a decoded picture now.
int PicturesHeld(const TFExplore& pane)
{
    int held = 0;
    for (const int i : pane.CardList->MadeIndexes()) {
        const TPictureView* view = pane.CardList->MadeCard(i)->PictureView();
        held += view && view->Picture() && view->Picture()->Decoded();
    }
    return held;
}

// Walking a folder of thousands of cards from end to end leaves only the cache's share of
// pictures held, and no more widgets; a card that comes back decodes again, with its selection
// and its error state as they were.
TEST_F(ExploreTest, WalkingAWholeFolderHoldsOnlyTheCachesShare)
{
    TestFolder pics("Roll");
    FillWithLinks(pics, 3000);
    pane_->OpenFolder(pics.Win());
    ASSERT_EQ(Cards(), 3000);
    Settle();
    pane_->CardList->CardClicked(Card(0));
    ASSERT_TRUE(Card(1)->Failed());
    QScrollBar* bar = pane_->sbImageView->verticalScrollBar();
    const int page = pane_->sbImageView->viewport()->height();
    int mostHeld = 0;
    for (int y = 0; bar->value() < bar->maximum(); y += page) {
        bar->setValue(y + page);
        Settle(1);
        mostHeld = std::max(mostHeld, PicturesHeld(*pane_));
        ASSERT_LE(int(pane_->CardList->MadeIndexes().size()), CardCacheCards(0));
    }
    EXPECT_TRUE(Card(2999)->PictureView()->Picture()->Decoded());
    EXPECT_GT(mostHeld, 100); // the cache was used
    EXPECT_LE(mostHeld, CardCacheCards(0));
    EXPECT_EQ(pane_->CardList->MadeCard(0), nullptr);
    EXPECT_LE(int(pane_->CardArea()->findChildren<TImageCard*>().size()), CardCacheCards(0));

    bar->setValue(0);
    Settle();
    ASSERT_NE(Card(0)->PictureView(), nullptr);
    EXPECT_TRUE(Card(0)->PictureView()->Picture()->Decoded());
    EXPECT_TRUE(Card(0)->Selected());
    EXPECT_EQ(pane_->CardList->SelectedCard(), Card(0));
    EXPECT_TRUE(Card(1)->Failed());
    EXPECT_EQ(Card(1)->InnerPanel()->Caption(), "ERROR");
    EXPECT_EQ(Card(1)->InnerPanel()->toolTip(), "P000001.JPG can not be opened");
    EXPECT_EQ(pane_->CardList->ValidCount(), 2999);
}

// Leaving a large folder in the middle of its decodes: nothing of it stays, and the next
// folder's cards decode as ever.
TEST_F(ExploreTest, LeavingALargeFolderLeavesTheNextDecodingAsEver)
{
    TestFolder big("Big"), next("Next");
    FillWithLinks(big, 20000);
    FillWithPictures(next, 3);
    pane_->OpenFolder(big.Win());
    ASSERT_EQ(Cards(), 20000);
    QScrollBar* bar = pane_->sbImageView->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QApplication::processEvents(); // the cards in view ask for their pictures
    pane_->CardList->SetShiftState(TShiftState{false, false, true});
    pane_->CardList->SelectAll();
    pane_->OpenFolder(next.Win());
    EXPECT_EQ(CardDecodePool::Shared().Unfinished(), 0u);
    Settle();
    ASSERT_EQ(Cards(), 3);
    EXPECT_EQ(pane_->CardArea()->findChildren<TImageCard*>().size(), 3u);
    EXPECT_EQ(pane_->CardList->SelectedCard(), nullptr);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Card(i)->PictureView(), nullptr) << i;
        EXPECT_TRUE(Card(i)->PictureView()->Picture()->Decoded()) << i;
    }
}

// A pane whose own surface cannot be painted.
class BrokenPane : public TFExplore
{
public:
    using TFExplore::TFExplore;
    bool broken = false;

protected:
    void PaintSurface() override
    {
        if (broken)
            throw std::runtime_error("paint failed");
        TFExplore::PaintSurface();
    }
};

TEST_F(ExploreTest, PaintGuardMarksTheSelectedCardFailed)
{
    auto* pane = new BrokenPane(main_.get());
    pane->setGeometry(0, 0, 440, 289);
    TestFolder pics("Guard");
    FillWithPictures(pics, 2);
    pane->StartOnFolder(pics.Win());
    Settle();
    TImageCard* card = pane->CardList->Cards(1);
    pane->CardList->CardClicked(card);
    pane->broken = true;
    // The controls cover the pane's surface, so the window system rarely paints it; deliver
    // the paint directly.
    QPaintEvent paint(pane->rect());
    QApplication::sendEvent(pane, &paint);
    EXPECT_TRUE(card->Failed());
    EXPECT_EQ(card->PictureView(), nullptr);
    EXPECT_FALSE(pane->CardList->Cards(0)->Failed());
    pane->broken = false;
}

} // namespace
