// The step machine of the main window and the handlers that move between the steps.
#include <QApplication>
#include <QVBoxLayout>

#include "ClickArea.h"
#include "Files.h"
#include "HandlerGuard.h"
#include "PaintBoxControl.h"
#include "PictureControl.h"
#include "ScreenPicture.h"
#include "ShapedForm.h"
#include "UDialog.h"
#include "UImageBuffer.h"
#include "UMain.h"
#include "WallpaperExport.h"
#include "WebEngineStart.h"
#include "WinString.h"
#include "WizardListBox.h"

#include "ImageCard.h"
#include "ImageCardList.h"
#include "UExplore.h"

namespace
{
void ShowMessagePicture(int number)
{
    if (Form4)
        Form4->ShowMessagePicture(number);
}
} // namespace

void TForm1::GoToStep(int step)
{
    if (step > FStep) {
        if (FStep == 2)
            ChooseBrand();
        else if (FStep == 3)
            ChooseModel();
        else if (FStep == 5 && !UploadAndShowPushPage())
            return;
    }
    FStep = step;
    const QPixmap picture = Form2 ? Form2->GetStepPicture(step, devicePixelRatioF()) : QPixmap();
    Image5->SetPicture(picture);
    ShapeToStepPicture(picture);
    DoItAgain->hide();
    PaintBox2->hide();
    ShowFitChoices(step == 5);
    SpeakStep(step);
    EnterStep(step);
    FocusStep(step);
}

void TForm1::ShapeToStepPicture(const QPixmap& picture)
{
    // The step pictures share their round outline: the window is reshaped only when it changes.
    if (picture.isNull())
        return;
    const QRegion outline = PictureOutline(picture);
    if (outline != mask())
        setMask(outline);
}

void TForm1::EnterStep(int step)
{
    switch (step) {
    case 1:
        Image5->setCursor(Qt::PointingHandCursor);
        pbExit->hide();
        Back->hide();
        ListBox1->hide();
        break;
    case 2:
        if (ListBox1->count() == 0) {
            LoadCatalogue();
            FillBrandList(FCatalogueLines);
        }
        Image5->setCursor(Qt::ArrowCursor);
        ListBox1->show();
        pbExit->hide();
        Back->hide();
        ListBox2->hide();
        break;
    case 3:
        Panel1->hide();
        pbExit->show();
        Back->show();
        ListBox1->hide();
        ListBox2->show();
        break;
    case 4:
        ListBox2->hide();
        PaintBox1->hide();
        if (!FExplore)
            CreateExplorePane();
        else
            ShowExplorePane();
        Panel1->show();
        ListBox1->hide();
        pbExit->show();
        Back->show();
        // The picture made at the last visit of step 5 is not wanted any more.
        DeleteExportFiles();
        FRenderPending = true;
        // The part shown in "Fill the screen" belongs to the picture: a new one starts centred.
        FFillView = FillView();
        FDraftPicture = QImage();
        FShowDraft = false;
        break;
    case 5:
        Panel1->hide();
        TakeSelectedPicture();
        PaintBox1->show();
        PaintBox1->update();
        PaintBox2->hide();
        // Send it! comes next: its browser's OpenGL context is made while the user looks.
        PrepareWebEngineSoon(this);
        break;
    case 6:
        PaintBox1->hide();
        PaintBox2->show();
        DoItAgain->show();
        break;
    default:
        break;
    }
}

void TForm1::CreateExplorePane()
{
    FExplore = new TFExplore(Panel1);
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FExplore);
    connect(FExplore, &TFExplore::OnDblClick, this,
            [this](QObject*) { RunHandler([this] { ExploreDblClick(); }); });
    IntroduceExplorePane();
    FExplore->show();
    FExplore->StartOnFolder(FPictureFolder);
}

void TForm1::ShowExplorePane()
{
    // Escape at step 4 hides the pane; every entry to the step shows it again, with its folder,
    // cards and selection as they were.
    FExplore->show();
}

void TForm1::BackAfterRenderFailure()
{
    // The failure's report is a modal window of its own, opened just before this runs: the
    // wizard goes back once the user has closed it, so that the report is read over the preview
    // step that it is about.
    if (QWidget* report = QApplication::activeModalWidget()) {
        connect(
            report, &QObject::destroyed, this,
            [this] { RunHandler([this] { BackAfterRenderFailure(); }); }, Qt::QueuedConnection);
        return;
    }
    // Back to step 4, where the card is still selected and another one can be chosen; Send it!
    // is never offered for a picture that gave no wallpaper.
    if (FStep == 5 && !FRenderPending && !FRenderer->Busy() && FPreview.isNull())
        GoToStep(4);
}

bool TForm1::SelectedCardExists() const
{
    return FExplore && FExplore->CardList && FExplore->CardList->SelectedCard();
}

void TForm1::TakeSelectedPicture()
{
    if (!SelectedCardExists())
        return;
    FPictureFile = FExplore->CardList->SelectedCard()->Filename();
    FPictureFolder = platform::ExtractFilePath(FPictureFile);
}

bool TForm1::SelectedModelCanMakeWallpaper() const
{
    // A model without a screen size in the catalogue cannot be rendered for.
    const std::string model = ListBox2->EntryText(ListBox2->SelectedIndex());
    const TMobilePhone* phone = FPhoneList.FindByModel(model);
    return phone && phone->Width > 0 && phone->Height > 0;
}

void TForm1::S2NextClick()
{
    switch (FStep) {
    case 1:
        GoToStep(2);
        break;
    case 5:
        // Send it! before the preview was first drawn renders it now; with nothing rendered
        // there is nothing to send, and the failure's report takes the wizard back to step 4.
        FinishWallpaperExport();
        if (!FPreview.isNull())
            GoToStep(6);
        break;
    case 2:
        if (ListBox1->SelectedIndex() < 0)
            ShowMessagePicture(1);
        else
            GoToStep(3);
        break;
    case 3:
        if (ListBox2->SelectedIndex() < 0 || !SelectedModelCanMakeWallpaper())
            ShowMessagePicture(2);
        else
            GoToStep(4);
        break;
    case 4:
        if (!SelectedCardExists())
            ShowMessagePicture(3);
        else
            GoToStep(5);
        break;
    default:
        break; // nothing comes after step 6
    }
}

void TForm1::Image5Click()
{
    if (FStep == 1)
        GoToStep(2);
}

void TForm1::BackClick()
{
    GoToStep(FStep - 1);
}

void TForm1::pbExitClick()
{
    close();
}

void TForm1::DoItAgainClick()
{
    GoToStep(2);
}

void TForm1::ListBox1DblClick()
{
    S2NextClick();
}

void TForm1::ListBox2DblClick()
{
    S2NextClick();
}

void TForm1::ExploreDblClick()
{
    S2NextClick();
}
