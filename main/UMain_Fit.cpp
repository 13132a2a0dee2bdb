// Step 5's fits: the three choices beside the preview, the picture moved and zoomed inside the
// preview in "Fill the screen", and the wallpaper made again, beside the GUI thread, for what
// the preview shows.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

#include "Dialogs.h"
#include "HandlerGuard.h"
#include "PaintBoxControl.h"
#include "PictureControl.h"
#include "ScreenPicture.h"
#include "ShapedForm.h"
#include "UMain.h"
#include "WallpaperExport.h"

namespace
{

// How long the wallpaper waits after the last turn of the wheel or press of a key before it is
// made again: a run of them makes one wallpaper, not one each.
constexpr int kRemakeAfterMs = 300;
// One arrow key moves the picture by a twentieth of the screen; one wheel step zooms by 10 %.
constexpr double kArrowShare = 0.05;
constexpr double kZoomStep = 1.1;

QString FitPicturePath(WallpaperFit fit, bool chosen)
{
    const char* name = fit == WallpaperFit::FillScreen          ? "fill"
                       : fit == WallpaperFit::BlurredBackground ? "blur"
                                                                : "white";
    return QStringLiteral(":/wizard/fit_%1%2.png")
        .arg(QLatin1String(name), chosen ? QStringLiteral("_chosen") : QString());
}

} // namespace

void TForm1::CreateFitChoices()
{
    // Beside the preview's phone, from the top: "Fit on white", "Fill the screen", "Blurred
    // background".
    FitOnWhite = new PictureControl(QStringLiteral("FitOnWhite"), QRect(500, 236, 92, 52), this);
    FitFillScreen =
        new PictureControl(QStringLiteral("FitFillScreen"), QRect(500, 296, 92, 52), this);
    FitBlurred = new PictureControl(QStringLiteral("FitBlurred"), QRect(500, 356, 92, 52), this);
    for (PictureControl* choice : {FitOnWhite, FitFillScreen, FitBlurred}) {
        choice->SetFocusMarkPlace(choice->rect().adjusted(1, 1, -1, -2), false);
        choice->hide();
    }
    FRenderer = new WallpaperRenderer(this);
    FRemakeSoon = new QTimer(this);
    FRemakeSoon->setSingleShot(true);
    FRemakeSoon->setInterval(kRemakeAfterMs);
    SetFit(WallpaperFit::OnWhite);
}

void TForm1::ConnectFitHandlers()
{
    const auto choose = [this](PictureControl* choice, WallpaperFit fit) {
        connect(choice, &ClickArea::clicked, this,
                [this, fit] { RunHandler([this, fit] { FitChoiceClick(fit); }); });
    };
    choose(FitOnWhite, WallpaperFit::OnWhite);
    choose(FitFillScreen, WallpaperFit::FillScreen);
    choose(FitBlurred, WallpaperFit::BlurredBackground);
    connect(FRenderer, &WallpaperRenderer::Made, this, [this](const WallpaperMade& made) {
        RunHandler([this, &made] { WallpaperArrived(made); });
    });
    connect(FRenderer, &WallpaperRenderer::DraftMade, this,
            [this](const QImage& draft, const std::string& file) {
                if (file == FPictureFile)
                    FDraftPicture = draft;
            });
    // Nothing is being made any more (a make that was cancelled reports nothing else).
    connect(FRenderer, &WallpaperRenderer::Idle, this, [this] {
        if (PaintBox1->cursor().shape() == Qt::BusyCursor)
            PaintBox1->unsetCursor();
    });
    connect(FRemakeSoon, &QTimer::timeout, this,
            [this] { RunHandler([this] { RemakeWallpaper(); }); });
    PaintBox1->setMouseTracking(true);
    PaintBox1->OnMouse = [this](QMouseEvent& event) { return PreviewMouse(event); };
    PaintBox1->OnWheel = [this](QWheelEvent& event) { return PreviewWheel(event); };
    PaintBox1->OnKey = [this](QKeyEvent& event) { return PreviewKey(event); };
}

void TForm1::ShowFitChoices(bool shown)
{
    for (PictureControl* choice : {FitOnWhite, FitFillScreen, FitBlurred})
        choice->setVisible(shown);
}

void TForm1::SetFit(WallpaperFit fit)
{
    FFit = fit;
    const std::pair<PictureControl*, WallpaperFit> choices[] = {
        {FitOnWhite, WallpaperFit::OnWhite},
        {FitFillScreen, WallpaperFit::FillScreen},
        {FitBlurred, WallpaperFit::BlurredBackground}};
    for (const auto& [choice, its] : choices) {
        // Drawn for the screen's pixel density, and again when the window moves to another.
        choice->SetPicture(LoadScreenPicture(FitPicturePath(its, its == fit), devicePixelRatioF()));
        choice->SetPictureSource([this, its = its](qreal ratio) {
            return LoadScreenPicture(FitPicturePath(its, its == FFit), ratio);
        });
        choice->SetChecked(its == fit);
    }
    if (fit != WallpaperFit::FillScreen)
        PaintBox1->unsetCursor();
}

void TForm1::FitChoiceClick(WallpaperFit fit)
{
    if (fit == FFit)
        return;
    SetFit(fit);
    // At step 5 the wallpaper is made again in the new fit; one still being made for the fit
    // before is not wanted any more. A picture that gave no wallpaper has nothing to remake.
    if (FStep != 5 || FRenderPending || (FPreview.isNull() && !FRenderer->Busy()))
        return;
    if (fit == WallpaperFit::FillScreen && FDraftPicture.isNull())
        LoadDraftPicture(); // without a preview yet, it is asked for when the wallpaper comes
    RemakeWallpaper();
}

QRect TForm1::PreviewPlace() const
{
    if (FPreview.isNull())
        return {};
    const PixelRect place = PreviewPlacement(FPreview.width(), FPreview.height(),
                                             PaintBox1->width(), PaintBox1->height());
    return QRect(place.Left, place.Top, place.Width, place.Height);
}

void TForm1::LoadDraftPicture()
{
    // Enough pixels for the preview at the largest zoom, on this screen's pixels.
    const QRect place = PreviewPlace();
    if (place.isEmpty() || FPictureSize.isEmpty())
        return;
    const double cover = CoveringScale(FPreview.width(), FPreview.height(), FPictureSize.width(),
                                       FPictureSize.height());
    const double most = MaxFillZoom(FPreview.width(), FPreview.height(), FPictureSize.width(),
                                    FPictureSize.height());
    const double share = cover * most * place.width() / FPreview.width() * devicePixelRatioF();
    FRenderer->StartDraft(FPictureFile, int(std::ceil(FPictureSize.width() * share)),
                          int(std::ceil(FPictureSize.height() * share)));
}

void TForm1::RemakeWallpaper()
{
    FRemakeSoon->stop();
    if (!FSelectedPhone || FPictureFile.empty() || FStep != 5)
        return;
    WallpaperJob job;
    job.PictureFile = FPictureFile;
    job.ProgramFolder = ProgramFolder();
    job.Width = FSelectedPhone->Width;
    job.Height = FSelectedPhone->Height;
    job.Fit = FFit;
    job.View = FFillView;
    FRenderer->Start(job);
    PaintBox1->setCursor(Qt::BusyCursor);
}

void TForm1::WallpaperArrived(const WallpaperMade& made)
{
    if (!FRenderer->Busy())
        PaintBox1->unsetCursor();
    if (!made.Error.empty()) {
        const bool nothingToSend = made.PairRemoved || FPreview.isNull();
        if (nothingToSend) {
            // No wallpaper lies beside the program and none is shown: nothing to send.
            FExportBmp.clear();
            FPreview = QImage();
            PaintBox1->update();
        }
        platform::MessageDlg(made.Error, platform::MsgDlgType::Error, platform::mbOK);
        // Back to step 4 once the report is closed, where another picture can be chosen.
        if (nothingToSend)
            QMetaObject::invokeMethod(
                this, [this] { RunHandler([this] { BackAfterRenderFailure(); }); },
                Qt::QueuedConnection);
        return;
    }
    FExportBmp = made.Bmp;
    FPreview = made.Canvas;
    FPictureSize = made.PictureSize;
    if (!FDragging && !FRemakeSoon->isActive() && !FRenderer->Busy())
        FShowDraft = false;
    if (FFit == WallpaperFit::FillScreen && FDraftPicture.isNull())
        LoadDraftPicture();
    PaintBox1->update();
}

bool TForm1::WallpaperBeingMade() const
{
    return FRenderer->Busy();
}

void TForm1::FinishWallpaperExport()
{
    if (FRenderPending)
        RenderPreview();
    if (FRemakeSoon->isActive())
        RemakeWallpaper();
    FRenderer->WaitUntilIdle();
}

void TForm1::MoveFillView(const FillView& view)
{
    FFillView = view;
    FShowDraft = !FDraftPicture.isNull();
    PaintBox1->update();
}

bool TForm1::PreviewMouse(QMouseEvent& event)
{
    if (FStep != 5 || FFit != WallpaperFit::FillScreen || FPreview.isNull())
        return false;
    const QRect place = PreviewPlace();
    const QPoint at = event.position().toPoint();
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        if (event.button() != Qt::LeftButton || !place.contains(at))
            return false;
        FDragging = true;
        FDragFrom = at;
        PaintBox1->setCursor(Qt::ClosedHandCursor);
        return true;
    case QEvent::MouseMove:
        if (!FDragging) {
            if (place.contains(at))
                PaintBox1->setCursor(FRenderer->Busy() ? Qt::BusyCursor : Qt::OpenHandCursor);
            else
                PaintBox1->unsetCursor();
            return false;
        }
        {
            // Pointer pixels in the preview are canvas pixels at the preview's scale.
            const double perPixel = double(FPreview.width()) / place.width();
            const QPoint moved = at - FDragFrom;
            FDragFrom = at;
            MoveFillView(::MoveFillView(FFillView, moved.x() * perPixel, moved.y() * perPixel,
                                        FPreview.width(), FPreview.height(), FPictureSize.width(),
                                        FPictureSize.height()));
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (!FDragging || event.button() != Qt::LeftButton)
            return false;
        FDragging = false;
        PaintBox1->setCursor(Qt::OpenHandCursor);
        RemakeWallpaper();
        return true;
    default:
        return false;
    }
}

bool TForm1::PreviewWheel(QWheelEvent& event)
{
    if (FStep != 5 || FFit != WallpaperFit::FillScreen || FPreview.isNull())
        return false;
    const double steps = event.angleDelta().y() / 120.0;
    if (steps == 0)
        return true;
    MoveFillView(ZoomFillView(FFillView, std::pow(kZoomStep, steps), FPreview.width(),
                              FPreview.height(), FPictureSize.width(), FPictureSize.height()));
    FRemakeSoon->start();
    return true;
}

bool TForm1::PreviewKey(QKeyEvent& event)
{
    if (FStep != 5 || FFit != WallpaperFit::FillScreen || FPreview.isNull())
        return false;
    const double w = FPreview.width(), h = FPreview.height();
    double dx = 0, dy = 0, zoom = 1;
    switch (event.key()) {
    case Qt::Key_Left:
        dx = -w * kArrowShare; // the picture moves left: more of its right part shows
        break;
    case Qt::Key_Right:
        dx = w * kArrowShare;
        break;
    case Qt::Key_Up:
        dy = -h * kArrowShare;
        break;
    case Qt::Key_Down:
        dy = h * kArrowShare;
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoom = kZoomStep;
        break;
    case Qt::Key_Minus:
        zoom = 1 / kZoomStep;
        break;
    default:
        return false;
    }
    const FillView moved = ::MoveFillView(FFillView, dx, dy, FPreview.width(), FPreview.height(),
                                          FPictureSize.width(), FPictureSize.height());
    MoveFillView(ZoomFillView(moved, zoom, FPreview.width(), FPreview.height(),
                              FPictureSize.width(), FPictureSize.height()));
    FRemakeSoon->start();
    return true;
}
