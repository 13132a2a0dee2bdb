// The six steps through the real controls: what each step shows, the guards of Next, the brand
// and model choice, and a model that cannot make a wallpaper.
#include <gtest/gtest.h>

#include <QImage>
#include <QMessageBox>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include "ImageCard.h"
#include "ImageCardList.h"
#include "PictureControl.h"
#include "Registry.h"
#include "Shell.h"
#include "UExplore.h"
#include "WinPath.h"
#include "WinString.h"
#include "WizardFixture.h"

namespace
{

// What the user sees at each step, whatever the path by which it was reached.
struct StepLook {
    int step;
    bool backAndExit;
    bool brandList;
    bool modelList;
    bool pane;
    bool preview;
    bool makerAndAgain;
    Qt::CursorShape pictureCursor;
};

// The rows must stay in step order, because ExpectLook takes the row at step - 1: step 6 reads
// kLooks[5].
constexpr StepLook kLooks[] = {
    {1, false, false, false, false, false, false, Qt::PointingHandCursor},
    {2, false, true, false, false, false, false, Qt::ArrowCursor},
    {3, true, false, true, false, false, false, Qt::ArrowCursor},
    {4, true, false, false, true, false, false, Qt::ArrowCursor},
    {5, true, false, false, false, true, false, Qt::ArrowCursor},
    {6, true, false, false, false, false, true, Qt::ArrowCursor},
};

// The catalogue and the pictures are written before each test, but the forms are left unopened, so
// a test can still put its own catalogue, settings or picture files in place before it calls
// OpenForms.
class WizardSteps : public WizardFixture
{
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        WriteCatalogueAndPictureFolder();
    }

    // Compares the controls with the row for this step. A wrong step ends only this helper, as
    // ASSERT returns from the function it stands in; the test itself goes on.
    void ExpectLook(int step)
    {
        SCOPED_TRACE("step " + std::to_string(step));
        const StepLook& look = kLooks[step - 1];
        ASSERT_EQ(form->FStep, step);
        EXPECT_EQ(Control("Back")->isVisible(), look.backAndExit);
        EXPECT_EQ(Control("pbExit")->isVisible(), look.backAndExit);
        EXPECT_EQ(Control("ListBox1")->isVisible(), look.brandList);
        EXPECT_EQ(Control("ListBox2")->isVisible(), look.modelList);
        EXPECT_EQ(Control("Panel1")->isVisible(), look.pane);
        EXPECT_EQ(Control("PaintBox1")->isVisible(), look.preview);
        EXPECT_EQ(Control("PaintBox2")->isVisible(), look.makerAndAgain);
        EXPECT_EQ(Control("DoItAgain")->isVisible(), look.makerAndAgain);
        EXPECT_EQ(Control("Image5")->cursor().shape(), look.pictureCursor);
        EXPECT_TRUE(Control("S2Next")->isVisible());
        // Exactly one of the two sound pictures shows at each step, whichever way the sound is
        // set.
        EXPECT_NE(Control("imgSoundOn")->isVisible(), Control("imgSoundOff")->isVisible());
        const auto* image5 = form->findChild<PictureControl*>("Image5");
        // Equal cache keys mean the very same stored pixmap, which is stricter than a picture that
        // looks alike.
        EXPECT_EQ(image5->Picture().cacheKey(), Form2->GetStepPicture(step).cacheKey());
    }

    // Step 1 -> 4 with the Nokia 6600, through the real controls.
    void GoToPictureStep()
    {
        GoToModelStep("Nokia");
        ClickEntry("ListBox2", RowOf("ListBox2", "6600"));
        Click("S2Next");
    }

    // Clicks the first card of the explore pane, as the user would.
    void ClickFirstCard()
    {
        ASSERT_NE(form->FExplore, nullptr);
        TImageCard* card = FirstPaintedCard();
        ASSERT_NE(card, nullptr);
        ClickAt(form, card->mapTo(form, card->rect().center()));
        QApplication::processEvents();
    }

    // Clicks the card of a picture file, by its name, as the user would.
    void ClickCard(const std::string& title)
    {
        ASSERT_NE(form->FExplore, nullptr);
        TImageCardList* cards = form->FExplore->CardList;
        // The cards may turn up only after the step is shown, so Find is asked again and again
        // until the title is there.
        ASSERT_TRUE(WaitFor([&] { return Find(title) != nullptr; })) << title;
        TImageCard* card = Find(title);
        // A card makes its parts, and a damaged picture its error word, at its first paint.
        ASSERT_TRUE(WaitFor([card] { return card->InnerPanel() != nullptr; }));
        ClickAt(form, card->mapTo(form, card->rect().center()));
        QApplication::processEvents();
        ASSERT_NE(cards->SelectedCard(), nullptr);
        EXPECT_EQ(cards->SelectedCard()->Title(), title);
    }

    // Gives the first card with this title in list order, or null when there is none. The explore
    // pane must already exist, as it is used without a check.
    TImageCard* Find(const std::string& title) const
    {
        for (int i = 0; i < form->FExplore->CardList->Count(); ++i)
            if (form->FExplore->CardList->Cards(i)->Title() == title)
                return form->FExplore->CardList->Cards(i);
        return nullptr;
    }
};

TEST_F(WizardSteps, EveryReachableMoveShowsItsStep)
{
    OpenForms();
    ExpectLook(1);
    ClickAt(form, {325, 150}); // anywhere on the start picture
    ExpectLook(2);
    ClickEntry("ListBox1", RowOf("ListBox1", "Nokia"));
    Click("S2Next");
    ExpectLook(3);
    Click("Back");
    ExpectLook(2);
    // Next works here without a new click in the list, because going back has kept the brand
    // selected. The same holds below for the model and the card.
    Click("S2Next");
    ExpectLook(3);
    ClickEntry("ListBox2", RowOf("ListBox2", "6600"));
    Click("S2Next");
    ExpectLook(4);
    Click("Back");
    ExpectLook(3);
    Click("S2Next");
    ExpectLook(4);
    ClickFirstCard();
    Click("S2Next");
    ExpectLook(5);
    EXPECT_EQ(form->FPictureFile, Pictures + "meadow.jpg");
    EXPECT_EQ(form->FPictureFolder, Pictures);
    Click("Back");
    ExpectLook(4);
    Click("S2Next");
    ExpectLook(5);
    Click("S2Next");
    ExpectLook(6);
    // The move from step 5 to step 6 is what uploads, so the count is 1 on the first arrival.
    EXPECT_EQ(form->Uploads, 1);
    Click("Back");
    ExpectLook(5);
    Click("S2Next");
    ExpectLook(6);
    Click("DoItAgain");
    ExpectLook(2);
    // The brand list keeps its entries and its selection.
    EXPECT_EQ(List("ListBox1")->SelectedIndex(), RowOf("ListBox1", "Nokia"));
    EXPECT_EQ(Reports(), std::vector<std::string>{});
    EXPECT_TRUE(Messages().empty());
}

TEST_F(WizardSteps, EscapeHidesThePaneAndTheNextVisitShowsItsCardsAgain)
{
    OpenForms();
    GoToPictureStep();
    ClickFirstCard();
    TImageCard* card = form->FExplore->CardList->Cards(0);
    ASSERT_TRUE(card->Selected());

    QTest::keyClick(form->FExplore->sbImageView, Qt::Key_Escape); // the card area's keys
    EXPECT_EQ(form->FStep, 4);
    // Escape hides the explore pane alone: the step stays 4, and only leaving the step and coming
    // back shows the pane again.
    EXPECT_FALSE(form->FExplore->isVisible());
    Click("Back");
    Click("S2Next");
    ExpectLook(4);
    EXPECT_TRUE(form->FExplore->isVisible());
    EXPECT_TRUE(card->isVisible());
    // The pointer was taken before the pane was hidden, so this shows that the old cards were kept
    // with their selection and not built anew.
    EXPECT_EQ(form->FExplore->CardList->SelectedCard(), card);
    Click("S2Next");
    EXPECT_EQ(form->FStep, 5);
    EXPECT_EQ(form->FPictureFile, Pictures + "meadow.jpg");
}

TEST_F(WizardSteps, StartPictureAndNextBothLeadToTheBrandStep)
{
    for (const QPoint where : {QPoint(325, 150), QPoint(320, 556), QPoint(600, 325)}) {
        // Each place needs fresh forms, since the click before it has already left step 1.
        OpenForms();
        ClickAt(form, where);
        EXPECT_EQ(form->FStep, 2) << where.x() << ',' << where.y();
        CloseForms();
    }
}

TEST_F(WizardSteps, BackAndExitPlacesDoNothingAtTheBrandStep)
{
    OpenForms();
    Click("S2Next");
    // Back and Exit are hidden at this step, so the clicks go to places on the form and not to the
    // controls.
    ClickAt(form, {134, 523}); // where Back lies
    ClickAt(form, {514, 525}); // where Exit lies
    EXPECT_EQ(form->FStep, 2);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(WizardSteps, NextGuardsShowTheirMessageAndKeepTheStep)
{
    OpenForms();
    Click("S2Next");
    Click("S2Next"); // no brand selected
    // Five pixels above the lower edge of the list lies below its few entries, so this double
    // click hits no brand and must act as Next with nothing selected.
    DoubleClickAt(form, Control("ListBox1")->geometry().bottomLeft() + QPoint(20, -5));
    EXPECT_EQ(form->FStep, 2);
    ClickEntry("ListBox1", RowOf("ListBox1", " Lonely")); // a brand without models
    Click("S2Next");
    ASSERT_EQ(form->FStep, 3);
    EXPECT_EQ(List("ListBox2")->count(), 0);
    Click("S2Next");
    Click("Back");
    ClickEntry("ListBox1", RowOf("ListBox1", "Siemens"));
    Click("S2Next");
    Click("S2Next"); // models listed, none selected
    EXPECT_EQ(form->FStep, 3);
    DoubleClickEntry("ListBox2", RowOf("ListBox2", "SX1")); // a double click is Next
    ASSERT_EQ(form->FStep, 4);
    Click("S2Next"); // no card selected
    EXPECT_EQ(form->FStep, 4);
    // In order: Next and the double click without a brand give 1 and 1, Next on the empty model
    // list and Next with no model selected give 2 and 2, and Next without a card gives 3.
    EXPECT_EQ(Messages(), (std::vector<int>{1, 1, 2, 2, 3}));
}

TEST_F(WizardSteps, BrandMessageShowsTheSecondStoredPicture)
{
    OpenForms();
    // The array is in the order of the message numbers, in which the first two pictures are
    // swapped: message 1 shows Image2 and message 2 shows Image1.
    const QPixmap stored[] = {Form3->Image2->Picture(), Form3->Image1->Picture(),
                              Form3->Image3->Picture(), Form3->Image4->Picture()};
    for (int number = 1; number <= 4; ++number) {
        // Null pixmaps all have the cache key 0, so without this check two missing pictures would
        // pass as equal.
        ASSERT_FALSE(stored[number - 1].isNull()) << number;
        Form4->ShowMessagePicture(number);
        EXPECT_EQ(Form4->Image1->Picture().cacheKey(), stored[number - 1].cacheKey()) << number;
    }
    Form4->ShowMessagePicture(7); // another number keeps the last picture
    EXPECT_EQ(Form4->Image1->Picture().cacheKey(), stored[3].cacheKey());
}

TEST_F(WizardSteps, SameBrandKeepsTheModelListAnotherBrandRefillsIt)
{
    OpenForms();
    GoToModelStep("Nokia");
    EXPECT_EQ(List("ListBox2")->Entries(),
              (std::vector<std::string>{"6600", "7650", "Nokia", "Prototype"}));
    ClickEntry("ListBox2", RowOf("ListBox2", "7650"));
    Click("Back");
    Click("S2Next");
    // The model was only clicked and not confirmed with Next, and it is still selected, because
    // the same brand does not refill the list.
    EXPECT_EQ(List("ListBox2")->SelectedIndex(), RowOf("ListBox2", "7650"));

    ClickEntry("ListBox2", RowOf("ListBox2", "7650"));
    Click("S2Next");
    // The position is the row in the sorted list, counted from 0: 6600 is 0 and 7650 is 1.
    EXPECT_EQ(form->FPhoneIndex, 1);
    Click("Back");
    Click("Back");
    ClickEntry("ListBox1", RowOf("ListBox1", "Siemens"));
    Click("S2Next");
    // The order ignores case: by plain character codes SX1 would come before Siemens. The brand's
    // own name is an entry as well.
    EXPECT_EQ(List("ListBox2")->Entries(),
              (std::vector<std::string>{"6600", "C60", "Siemens", "SX1"}));
    EXPECT_EQ(List("ListBox2")->SelectedIndex(), -1);
    // A refill for another brand also drops the saved model position, as row 1 would now mean a
    // different phone.
    EXPECT_EQ(form->FPhoneIndex, -1);
    EXPECT_EQ(form->FCurrentBrand, "Siemens");
    EXPECT_EQ(form->FBrandIndex, RowOf("ListBox1", "Siemens"));
}

TEST_F(WizardSteps, SharedModelNameChoosesTheFirstRecordInTheCatalogue)
{
    OpenForms();
    GoToModelStep("Siemens");
    ClickEntry("ListBox2", RowOf("ListBox2", "6600"));
    Click("S2Next");
    ASSERT_NE(form->FSelectedPhone, nullptr);
    // Siemens is the chosen brand, yet the record is Nokia's: the model is looked up by its name
    // alone, and the first record that has it wins.
    EXPECT_EQ(form->FSelectedPhone->Name, "Nokia > - 6600");
    EXPECT_EQ(form->FSelectedPhone->Width, 176);
    EXPECT_EQ(form->FSelectedPhone->Height, 208);
}

TEST_F(WizardSteps, ContainedBrandNamesAndDuplicateModelsAreListed)
{
    // Records are matched by the brand's name inside them, so Sony also brings in Sony Ericsson
    // and its K700, while Pony Express stays out. Z1 stands twice and is listed twice.
    WriteCatalogue({"[START BRAND]", "Sony", "Sony Ericsson", "[END BRAND]", "Format=176*220",
                    "Sony Ericsson > - K700", "Sony > - Z1", "Sony > - Z1", "Pony Express"});
    OpenForms();
    GoToModelStep("Sony");
    EXPECT_EQ(List("ListBox2")->Entries(),
              (std::vector<std::string>{"K700", "Sony", "Sony Ericsson", "Z1", "Z1"}));
}

TEST_F(WizardSteps, SavedPositionsPreselectBrandAndModel)
{
    WriteSettings("[mobile]\r\nbrand=1\r\nphone=3\r\n"); // Nokia, then Prototype
    OpenForms();
    Click("S2Next");
    const int nokia = RowOf("ListBox1", "Nokia");
    ASSERT_EQ(nokia, 1);
    EXPECT_EQ(List("ListBox1")->SelectedIndex(), nokia);
    Click("S2Next");
    EXPECT_EQ(List("ListBox2")->SelectedIndex(), 3);
    EXPECT_EQ(form->FPhoneIndex, 3);
}

TEST_F(WizardSteps, PreselectedEntriesAreScrolledToTheTopRow)
{
    std::vector<std::string> catalogue = {"[START BRAND]"};
    for (int i = 0; i < 30; ++i)
        catalogue.push_back("Brand" + std::to_string(100 + i));
    catalogue.push_back("[END BRAND]");
    catalogue.push_back("Format=100*100");
    // The list for Brand110 starts with the brand's own entry at row 0 and Model100 at row 1, so
    // the saved position 25 is Model124. Enough entries follow it for the list to scroll that row
    // to the top.
    for (int i = 0; i < 40; ++i)
        catalogue.push_back("Brand110 > - Model" + std::to_string(100 + i));
    WriteCatalogue(catalogue);
    WriteSettings("[mobile]\r\nbrand=10\r\nphone=25\r\n");
    OpenForms();
    Click("S2Next");
    auto* brands = List("ListBox1");
    EXPECT_EQ(brands->EntryText(brands->SelectedIndex()), "Brand110");
    EXPECT_EQ(brands->visualItemRect(brands->item(10)).top(), 0);
    Click("S2Next");
    auto* models = List("ListBox2");
    EXPECT_EQ(models->EntryText(models->SelectedIndex()), "Model124"); // after "Brand110" itself
    EXPECT_EQ(models->visualItemRect(models->item(25)).top(), 0);
}

TEST_F(WizardSteps, SavedModelPositionOutOfRangeSelectsNothing)
{
    // Nokia has four entries, rows 0 to 3, so 4 is the first position outside the list.
    WriteSettings("[mobile]\r\nbrand=1\r\nphone=4\r\n");
    OpenForms();
    Click("S2Next");
    Click("S2Next");
    EXPECT_EQ(form->FStep, 3);
    EXPECT_EQ(List("ListBox2")->SelectedIndex(), -1);
}

TEST_F(WizardSteps, ModelWithoutScreenSizeCannotGoOn)
{
    // A Format line sets the size for the records after it. Nokia and Blank come before the first
    // one and have no size, Negative gets a width of -1 and Flat a height of 0. Tiny, at 1*1, is
    // the smallest size that passes.
    WriteCatalogue({"[START BRAND]", "Nokia", "[END BRAND]", "Nokia > - Blank", "Format=-1*200",
                    "Nokia > - Negative", "Format=240*0", "Nokia > - Flat", "Format=1*1",
                    "Nokia > - Tiny"});
    OpenForms();
    GoToModelStep("Nokia");
    for (const char* model : {"Blank", "Negative", "Flat", "Nokia"}) {
        SCOPED_TRACE(model);
        // Emptied for each model, so that the two messages expected below are its own: one from
        // Next and one from the double click.
        Messages().clear();
        ClickEntry("ListBox2", RowOf("ListBox2", model));
        Click("S2Next");
        DoubleClickEntry("ListBox2", RowOf("ListBox2", model));
        EXPECT_EQ(form->FStep, 3);
        EXPECT_EQ(form->FSelectedPhone, nullptr);
        EXPECT_EQ(Messages(), (std::vector<int>{2, 2}));
    }
    ClickEntry("ListBox2", RowOf("ListBox2", "Tiny"));
    Click("S2Next");
    EXPECT_EQ(form->FStep, 4);
}

TEST_F(WizardSteps, FailedUploadKeepsThePreviewStepAndBackFromDoneSendsTheSameFile)
{
    OpenForms();
    GoToPictureStep();
    ClickFirstCard();
    Click("S2Next");
    ASSERT_EQ(form->FStep, 5);
    // The export is made after step 5 is already on the screen, so its file name has to be waited
    // for.
    ASSERT_TRUE(WaitFor([this] { return !form->FExportBmp.empty(); }));
    const std::string exported = form->FExportBmp;
    EXPECT_TRUE(WinFileExists(exported));

    form->UploadResult = false;
    Click("S2Next");
    EXPECT_EQ(form->FStep, 5);
    EXPECT_TRUE(Control("PaintBox1")->isVisible());
    form->UploadResult = true;
    Click("S2Next");
    Click("Back");
    QApplication::processEvents();
    Click("S2Next");
    EXPECT_EQ(form->FStep, 6);
    // The failed try, the good one and the repeat after Back each count as an upload.
    EXPECT_EQ(form->Uploads, 3);
    EXPECT_EQ(form->FExportBmp, exported); // no new export on the way back from step 6

    Click("Back");
    Click("Back"); // step 4 removes the last export
    EXPECT_FALSE(WinFileExists(exported));
    EXPECT_FALSE(WinFileExists(platform::ChangeFileExt(exported, ".jpg")));
    // With its export deleted, the picture has to be rendered again at the next visit to step 5.
    EXPECT_TRUE(form->FRenderPending);
}

TEST_F(WizardSteps, PictureThatCannotBeRenderedIsReportedThenTheWizardIsBackAtThePictureStep)
{
    // The bytes begin like a JPEG but hold no picture. The blank before the word also ends the
    // last hex escape, which would otherwise take in the letter b.
    WriteWinFile(Pictures + "broken.jpg", std::string("\xFF\xD8\xFF\xE0 broken", 10));
    OpenForms();
    GoToPictureStep();
    ClickCard("broken.jpg");

    // The real report: what the wizard shows while it is open, then OK.
    platform::DialogSeam::Enable(false);
    std::string report;
    int stepUnderReport = 0;
    // The open message box holds the test up in an event loop of its own. The timer still fires in
    // that loop, so it can read the report and press OK; a tick that finds no box does nothing.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            report = box->text().toStdString();
            stepUnderReport = form->FStep;
            box->accept();
        }
    });
    closer.start(20);
    Click("S2Next");
    ASSERT_TRUE(WaitFor([this] { return form->FStep == 4; }));
    closer.stop();
    // From here on reports are collected in Reports() again instead of opening a box that nobody
    // would close.
    platform::DialogSeam::Enable(true);

    EXPECT_NE(report.find("broken.jpg"), std::string::npos) << report;
    EXPECT_EQ(stepUnderReport, 5);
    ExpectLook(4);
    EXPECT_TRUE(form->FExportBmp.empty());
    EXPECT_EQ(form->Uploads, 0);
    // The damaged picture is still selected, which is why Next alone can try it again.
    EXPECT_EQ(form->FExplore->CardList->SelectedCard(), Find("broken.jpg"));

    // The same picture again: the same report, and back again.
    Click("S2Next");
    // Step 4 alone would also hold if Next had done nothing; the report shows that the picture was
    // tried.
    ASSERT_TRUE(WaitFor([this] { return form->FStep == 4 && !Reports().empty(); }));
    EXPECT_NE(Reports()[0].find("broken.jpg"), std::string::npos);

    // Another picture goes all the way.
    ClickCard("meadow.jpg");
    Click("S2Next");
    ExpectLook(5);
    ASSERT_TRUE(WaitFor([this] { return !form->FExportBmp.empty(); }));
    Click("S2Next");
    EXPECT_EQ(form->FStep, 6);
    EXPECT_EQ(form->Uploads, 1);
    // Only the second failure is counted, as the first one went to the real message box.
    EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(WizardSteps, MakerPageAreaLiesOverNextAtTheDoneStep)
{
    platform::TRegistry reg(platform::RootKey::LocalMachine);
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Korvel Software\\Trovik", true));
    reg.WriteString("MakerPageAddress", "http://127.0.0.1:9/more");
    std::vector<std::string> opened;
    // The handler takes the place of the real shell and notes each address. It refers to the local
    // list, so it is removed again at the end of the test.
    platform::SetShellHandlerForTests([&](const platform::ShellRequest& r) {
        opened.push_back(r.File);
        return true;
    });
    OpenForms();
    GoToPictureStep();
    ClickFirstCard();
    Click("S2Next");
    Click("S2Next");
    ASSERT_EQ(form->FStep, 6);
    Click("S2Next"); // the middle of the Next area is inside the maker's-page area
    EXPECT_EQ(form->FStep, 6);
    EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:9/more"});
    platform::SetShellHandlerForTests(nullptr);
}

TEST_F(WizardSteps, CatalogueIsReadOnlyOnce)
{
    OpenForms();
    GoToModelStep("Nokia");
    const int records = form->FPhoneList.Count();
    WriteWinFile(Folder + "MobilePhone.txt", ""); // a reread would empty the lists
    Click("Back");
    Click("S2Next");
    // Row 0 is the 6600, which has a screen size, so Next can go on to the pictures.
    ClickEntry("ListBox2", 0);
    Click("S2Next");
    ClickFirstCard();
    Click("S2Next");
    Click("S2Next");
    Click("DoItAgain");
    EXPECT_EQ(form->FStep, 2);
    EXPECT_EQ(form->FPhoneList.Count(), records);
    EXPECT_EQ(List("ListBox1")->count(), 3);
}

TEST_F(WizardSteps, ExitClosesTheWindowFromTheModelStepOn)
{
    OpenForms();
    GoToModelStep("Nokia");
    // Exit is hidden at steps 1 and 2, so the model step is the first at which it can be clicked.
    Click("pbExit");
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(WinFileExists(Folder + "trovik.ini"));
}

} // namespace
