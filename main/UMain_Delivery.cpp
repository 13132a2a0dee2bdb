// Export and delivery: the preview at step 5 with its exported BMP and JPEG, the upload of the
// JPEG and the push page.
#include <QDateTime>
#include <QGuiApplication>
#include <QPainter>

#include <exception>
#include <memory>

#include "CanvasRender.h"
#include "Dialogs.h"
#include "Errors.h"
#include "ExportFiles.h"
#include "Files.h"
#include "FitToScreen.h"
#include "IdFTP.h"
#include "InstallationSettings.h"
#include "PaintBoxControl.h"
#include "SYS_KORVEL.h"
#include "UDialog.h"
#include "UMain.h"
#include "UShareWireIE.h"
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

// The preview scaled down for the free middle of the step picture, made once per canvas.
const QImage& ScaledPreview(const QImage& canvas, const QSize& size)
{
    static qint64 key = 0;
    static QImage scaled;
    if (key != canvas.cacheKey() || scaled.size() != size) {
        scaled = canvas.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        key = canvas.cacheKey();
    }
    return scaled;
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
    if (place.Width == FPreview.width() && place.Height == FPreview.height())
        painter.drawImage(QPoint(place.Left, place.Top), FPreview);
    else
        painter.drawImage(QPoint(place.Left, place.Top),
                          ScaledPreview(FPreview, QSize(place.Width, place.Height)));
}

void TForm1::RenderPreview()
{
    // Rendered once per visit of step 4: a failure is reported once, not at every paint.
    FRenderPending = false;
    FPreview = QImage();
    std::string bmp;
    try {
        if (!FSelectedPhone)
            throw platform::Error("No phone model is chosen.");
        QImage canvas =
            RenderPictureCanvas(FPictureFile, FSelectedPhone->Width, FSelectedPhone->Height);
        bmp = ExportBmpPath(ProgramFolder(), FPictureFile, QDateTime::currentDateTime());
        FExportBmp = bmp;
        SaveBmp(canvas, bmp);
        ConvertBmpToJpeg(bmp);
        FPreview = std::move(canvas);
    } catch (const std::exception& e) {
        // Nothing half-made stays behind, and Send it! finds no JPEG to send.
        if (!bmp.empty()) {
            platform::DeleteFile(bmp);
            platform::DeleteFile(platform::ChangeFileExt(bmp, ".jpg"));
        }
        FExportBmp.clear();
        // Reported after the paint that found it, never from inside it.
        const std::string message = e.what();
        QMetaObject::invokeMethod(
            this,
            [message] {
                platform::MessageDlg(message, platform::MsgDlgType::Error, platform::mbOK);
            },
            Qt::QueuedConnection);
    }
}

bool TForm1::UploadAndShowPushPage()
{
    if (FExportBmp.empty())
        return false;
    const std::string jpeg = platform::ChangeFileExt(FExportBmp, ".jpg");
    if (!platform::FileExists(jpeg))
        return false;
    const std::string remoteName = platform::ExtractFileName(jpeg);

    bool result = false;
    BusyCursor busy;
    const InstallationSettings settings = InstallationSettings::Load();
    const FtpPasswordLookup password = ReadFtpPassword(settings);
    if (!password.Refusal.empty()) {
        busy.Restore();
        platform::MessageDlg(password.Refusal, platform::MsgDlgType::Error, platform::mbOK);
        return false;
    }
    try {
        // A name that could carry a second command never reaches the server.
        if (!IsSafeRemoteName(remoteName))
            throw platform::Error("The file name \"" + remoteName + "\" cannot be sent.");
        IdFTP1->Password = password.Password.value_or(std::string());
        IdFTP1->Connect();
        IdFTP1->Password.clear();
        if (IdFTP1->Connected()) {
            FUploadDone = false;
            IdFTP1->Put(jpeg, remoteName);
            if (IdFTP1->Connected())
                IdFTP1->Disconnect();
            if (FUploadDone) {
                result = true;
                busy.Restore();
                try {
                    auto page = std::make_unique<TfrmShareWireIE>(settings.PushPageHost,
                                                                  settings.PushProductId, this);
                    page->ShowPushPage(remoteName);
                } catch (const std::exception&) {
                    // The page's problems are the browser's to show; the upload succeeded.
                }
            }
        }
    } catch (const std::exception&) {
        IdFTP1->Password.clear();
        IdFTP1->Disconnect();
        busy.Restore();
        ShowUploadFailed();
    }
    return result;
}

void TForm1::IdFTP1WorkEnd()
{
    FUploadDone = true;
}

void TForm1::PaintBox2Click()
{
    const std::string address = InstallationSettings::Load().MakerPageAddress;
    if (!address.empty())
        ShellOpen(address);
}

void TForm1::ConfigureUpload()
{
    if (!IdFTP1) {
        IdFTP1 = new TIdFTP(this);
        IdFTP1->setObjectName(QStringLiteral("IdFTP1"));
        connect(IdFTP1, &TIdFTP::WorkEnd, this, [this] { IdFTP1WorkEnd(); });
    }
    const InstallationSettings settings = InstallationSettings::Load();
    IdFTP1->Host = settings.FtpHost;
    IdFTP1->Port = settings.FtpPort;
    IdFTP1->Username = settings.FtpUser;
}
