// Export and delivery: the preview at step 5 with its exported BMP and JPEG, and Send it!, the
// send of the JPEG and the push page.
#include <QCloseEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>

#include <exception>
#include <functional>
#include <memory>
#include <thread>

#include "CanvasRender.h"
#include "Dialogs.h"
#include "Errors.h"
#include "ExportFiles.h"
#include "Files.h"
#include "FitToScreen.h"
#include "HandOffStart.h"
#include "HandlerGuard.h"
#include "InstallationSettings.h"
#include "PaintBoxControl.h"
#include "PictureFile.h"
#include "SYS_KORVEL.h"
#include "SendFlow.h"
#include "UDialog.h"
#include "UMain.h"
#include "UShareWireIE.h"
#include "WallpaperExport.h"
#include "WinString.h"

namespace
{

// The hourglass while the upload blocks the window; back to normal exactly once.
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { Restore(); }
    void Restore()
    {
        if (on_) {
            QGuiApplication::restoreOverrideCursor();
            on_ = false;
        }
    }

private:
    bool on_ = true;
};

// The preview scaled down for the free middle of the step picture, made once per canvas. Step 5
// repaints often (every expose, and all through a send, which keeps the window painting), and a
// smooth scale of a phone-sized canvas costs tens of milliseconds; the canvas's cache key changes
// with every new render, so a new wallpaper is never shown with an old preview.
// On a screen of more pixels per point it is made at the screen's pixels, so that it stays sharp.
const QImage& ScaledPreview(const QImage& canvas, const QSize& size, qreal pixelRatio)
{
    static qint64 key = 0;
    static QImage scaled;
    const QSize pixels = (QSizeF(size) * pixelRatio).toSize().boundedTo(canvas.size());
    if (key != canvas.cacheKey() || scaled.size() != pixels) {
        scaled = canvas.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(qreal(pixels.width()) / size.width());
        key = canvas.cacheKey();
    }
    return scaled;
}

// Keeps a window open while the send holds it: a close from the window system waits, as the
// click of the user does, until the transfer is over.
class CloseBlocker : public QObject
{
public:
    explicit CloseBlocker(QWidget* window) : window_(window) { window_->installEventFilter(this); }
    ~CloseBlocker() override { window_->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        return true;
    }

private:
    QWidget* window_;
};

// Runs the transfer on a thread of its own while the GUI thread waits here, painting but
// taking no input: the window stays alive for the desktop, and the wizard stays blocked as a
// send has always blocked it.
void RunBesideGuiThread(const std::function<void()>& transfer)
{
    QEventLoop loop;
    std::thread worker([&transfer, &loop] {
        transfer();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
}

void ShowUploadFailed()
{
    if (Form4)
        Form4->ShowMessagePicture(4);
}

} // namespace

void TForm1::PaintBox1Paint(QPainter& painter)
{
    if (FRenderPending)
        RenderPreview();
    if (FPreview.isNull())
        return;
    const PixelRect place = PreviewPlacement(FPreview.width(), FPreview.height(),
                                             PaintBox1->width(), PaintBox1->height());
    PaintBox1->FocusMarkPlace =
        QRect(place.Left, place.Top, place.Width, place.Height).adjusted(-5, -5, 5, 5);
    if (FShowDraft && FFit == WallpaperFit::FillScreen && !FDraftPicture.isNull()) {
        // While the picture moves, and until its wallpaper is made, the part shown comes from
        // the small copy: a frame costs a small smooth scale, whatever the photo's size.
        const SourceRect crop = FillCrop(FFillView, FPreview.width(), FPreview.height(),
                                         FPictureSize.width(), FPictureSize.height());
        const double kx = double(FDraftPicture.width()) / FPictureSize.width();
        const double ky = double(FDraftPicture.height()) / FPictureSize.height();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(place.Left, place.Top, place.Width, place.Height), FDraftPicture,
                          QRectF(crop.Left * kx, crop.Top * ky, crop.Width * kx, crop.Height * ky));
        return;
    }
    if (place.Width == FPreview.width() && place.Height == FPreview.height())
        painter.drawImage(QPoint(place.Left, place.Top), FPreview);
    else
        painter.drawImage(QPoint(place.Left, place.Top),
                          ScaledPreview(FPreview, QSize(place.Width, place.Height),
                                        PaintBox1->devicePixelRatioF()));
}

void TForm1::RenderPreview()
{
    // Made once per visit of step 4, in the fit chosen, beside the GUI thread: the window goes
    // on painting and answering while a large photo decodes. A failure is reported once, when
    // it comes back (WallpaperArrived), never from inside a paint.
    FRenderPending = false;
    FPreview = QImage();
    FShowDraft = false;
    if (!FSelectedPhone) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                platform::MessageDlg("No phone model is chosen.", platform::MsgDlgType::Error,
                                     platform::mbOK);
                RunHandler([this] { BackAfterRenderFailure(); });
            },
            Qt::QueuedConnection);
        return;
    }
    RemakeWallpaper();
}

// Send it! is the leave action of step 5: the wizard moves on to step 6 only when the server
// holds the whole wallpaper, so a failed send keeps the preview and the user can try again.
bool TForm1::UploadAndShowPushPage()
{
    // What the preview shows is what is sent: a wallpaper still being made is waited for.
    {
        BusyCursor busy;
        FinishWallpaperExport();
    }
    if (FExportBmp.empty())
        return false;
    // The files beside the program can go while the preview stands (the uninstaller, another
    // wizard, a hand): the wallpaper shown is made again, or the user hears why it cannot be.
    if (!platform::FileExists(platform::ChangeFileExt(FExportBmp, ".jpg"))) {
        BusyCursor busy;
        RemakeWallpaper();
        FRenderer->WaitUntilIdle();
        busy.Restore();
        if (FExportBmp.empty() ||
            !platform::FileExists(platform::ChangeFileExt(FExportBmp, ".jpg"))) {
            platform::MessageDlg("The wallpaper could not be made again: its file is gone from " +
                                     ProgramFolder() + ".",
                                 platform::MsgDlgType::Error, platform::mbOK);
            return false;
        }
    }
    const std::string jpeg = platform::ChangeFileExt(FExportBmp, ".jpg");

    const InstallationSettings settings = InstallationSettings::Load();
    // With no FTP server set up, the wallpaper goes to the phone straight from here.
    if (settings.FtpHost.empty())
        return HandOffWallpaper(jpeg, settings);

    BusyCursor busy;
    SendResult sent;
    {
        CloseBlocker staysOpen(this);
        sent = SendWallpaperByFtp(jpeg, settings, FtpSendOptions::Wizard(), RunBesideGuiThread);
    }
    busy.Restore();
    switch (sent.Outcome) {
    case SendOutcome::NothingToSend:
        return false;
    case SendOutcome::PasswordRefused:
        platform::MessageDlg(sent.Message, platform::MsgDlgType::Error, platform::mbOK);
        return false;
    case SendOutcome::Failed:
        ShowUploadFailed();
        return false;
    case SendOutcome::Sent:
        break;
    }
    try {
        auto page = std::make_unique<TfrmShareWireIE>(this);
        page->ShowPage(sent.PushPageAddress);
    } catch (const std::exception&) {
        // The page's problems are the browser's to show; the upload succeeded.
    }
    return true;
}

bool TForm1::HandOffWallpaper(const std::string& jpeg, const InstallationSettings& settings)
{
    HandOffStarted handOff;
    try {
        handOff = StartHandOff(jpeg, settings);
    } catch (const std::exception& e) {
        // No port, an address that is not this machine's: the wallpaper did not leave. Said in
        // the words of this road, with the address and the cause; no internet is involved.
        platform::MessageDlg(std::string("Your phone cannot get the wallpaper from this "
                                         "computer. ") +
                                 e.what(),
                             platform::MsgDlgType::Error, platform::mbOK);
        return false;
    }
    HandOffServer& server = *handOff.Server;
    try {
        auto page = std::make_unique<TfrmShareWireIE>(this);
        page->ShowHandOff(handOff.PageHtml, server);
    } catch (const std::exception&) {
        // The page's problems are the browser's to show; what counts is the download.
    }
    // Stopping waits for the server's thread, so a download that has just ended is counted.
    server.Stop();
    return server.CompletedDownloads() > 0;
}

void TForm1::PaintBox2Click()
{
    const std::string address = InstallationSettings::Load().MakerPageAddress;
    if (!address.empty())
        ShellOpen(address);
}
