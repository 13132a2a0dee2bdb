#include "UMain.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <utility>

#include "ClickArea.h"
#include "Files.h"
#include "HandlerGuard.h"
#include "PaintBoxControl.h"
#include "PictureControl.h"
#include "ProgramFolder.h"
#include "ScreenPicture.h"
#include "ShapedForm.h"
#include "UImageBuffer.h"
#include "WallpaperExport.h"
#include "WinString.h"
#include "WizardListBox.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Trovik"));
    CreateControls();
    NameControls();
    ConnectHandlers();
    RunHandler([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

std::string TForm1::ProgramFolder() const
{
    return WizardProgramFolder();
}

void TForm1::CreateControls()
{
    // Created in stacking order: a later control lies over an earlier one and takes the click
    // where they overlap; the panel and the two lists lie over all of the picture controls.
    Image5 = new PictureControl(QStringLiteral("Image5"), QRect(0, 0, 650, 650), this);
    PaintBox1 = new PaintBoxControl(QStringLiteral("PaintBox1"), QRect(0, 0, 660, 685), this);
    PaintBox1->hide();
    S2Next = new ClickArea(QStringLiteral("S2Next"), QRect(232, 528, 177, 57), this);
    Back = new ClickArea(QStringLiteral("Back"), QRect(104, 504, 60, 38), this);
    pbExit = new ClickArea(QStringLiteral("pbExit"), QRect(492, 504, 45, 42), this);
    PaintBox2 = new ClickArea(QStringLiteral("PaintBox2"), QRect(224, 448, 161, 129), this);
    PaintBox2->hide();
    Image5->SetPictureSource(
        [this](qreal ratio) { return Form2 ? Form2->GetStepPicture(FStep, ratio) : QPixmap(); });
    imgSoundOn = new PictureControl(QStringLiteral("imgSoundOn"), QRect(35, 288, 17, 33), this);
    imgSoundOff = new PictureControl(QStringLiteral("imgSoundOff"), QRect(35, 288, 17, 33), this);
    const std::pair<PictureControl*, QString> icons[] = {
        {imgSoundOn, QStringLiteral(":/wizard/sound_on.png")},
        {imgSoundOff, QStringLiteral(":/wizard/sound_off.png")}};
    for (const auto& [icon, path] : icons) {
        icon->SetPicture(LoadScreenPicture(path, devicePixelRatioF()));
        icon->SetPictureSource(
            [path = path](qreal ratio) { return LoadScreenPicture(path, ratio); });
        icon->hide();
    }
    DoItAgain = new ClickArea(QStringLiteral("DoItAgain"), QRect(64, 248, 521, 177), this);
    DoItAgain->hide();
    CreateFitChoices();
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(105, 206, 440, 289);
    Panel1->hide();
    ListBox1 = new WizardListBox(QStringLiteral("ListBox1"), QRect(232, 244, 185, 217), this);
    ListBox1->hide();
    ListBox2 = new WizardListBox(QStringLiteral("ListBox2"), QRect(209, 244, 222, 217), this);
    ListBox2->hide();
}

void TForm1::ConnectHandlers()
{
    const auto handle = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
        connect(sender, signal, this,
                [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    };
    handle(Image5, &ClickArea::clicked, &TForm1::Image5Click);
    handle(S2Next, &ClickArea::clicked, &TForm1::S2NextClick);
    handle(Back, &ClickArea::clicked, &TForm1::BackClick);
    handle(pbExit, &ClickArea::clicked, &TForm1::pbExitClick);
    handle(PaintBox2, &ClickArea::clicked, &TForm1::PaintBox2Click);
    handle(imgSoundOn, &ClickArea::clicked, &TForm1::SoundIconClick);
    handle(imgSoundOff, &ClickArea::clicked, &TForm1::SoundIconClick);
    handle(DoItAgain, &ClickArea::clicked, &TForm1::DoItAgainClick);
    handle(ListBox1, &WizardListBox::DblClick, &TForm1::ListBox1DblClick);
    handle(ListBox2, &WizardListBox::DblClick, &TForm1::ListBox2DblClick);

    // The window has no title bar: dragging the round picture, or the preview lying over it at
    // step 5, moves it.
    auto* drag = new WindowDrag(this);
    drag->Watch(Image5);
    drag->Watch(PaintBox1);
    // In "Fill the screen" a drag inside the preview moves the picture, not the window.
    drag->LeavePresses([this](const QObject* control, QPoint at) {
        return control == PaintBox1 && FStep == 5 && FFit == WallpaperFit::FillScreen &&
               PreviewPlace().contains(at);
    });
    ConnectFitHandlers();

    PaintBox1->OnPaint = [this](QPainter& painter) {
        try {
            PaintBox1Paint(painter);
        } catch (const std::exception& e) {
            // No modal report from inside a paint: show it once the paint is over.
            const std::string message = e.what();
            QMetaObject::invokeMethod(
                this, [message] { platform::ShowException(std::runtime_error(message)); },
                Qt::QueuedConnection);
        }
    };
}

void TForm1::FormCreate()
{
    MakeBorderlessPictureForm(this, QSize(660, 685));
    FPhoneList = TMobilePhoneList();
    ListBox1->clear();
    AccessSettings('R');
}

void TForm1::FormShow()
{
    GoToStep(1);
}

void TForm1::FormClose()
{
    // Closing always goes on: a settings file that cannot be written is reported, and the
    // exported pictures are still removed.
    RunHandler([this] { AccessSettings('W'); });
    DeleteExportFiles();
}

void TForm1::DeleteExportFiles()
{
    // A wallpaper still being made is not wanted either.
    FRenderer->RemoveExport();
    if (FExportBmp.empty())
        return;
    platform::DeleteFile(FExportBmp);
    platform::DeleteFile(platform::ChangeFileExt(FExportBmp, ".jpg"));
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        RunHandler([this] { FormShow(); });
        StartTuneAfterShow();
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}
