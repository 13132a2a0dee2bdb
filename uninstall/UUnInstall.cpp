#include "UUnInstall.h"

#include "ClickArea.h"
#include "DesktopEntries.h"
#include "Dialogs.h"
#include "Files.h"
#include "HandlerGuard.h"
#include "InstalledFiles.h"
#include "SYS_KORVEL.h"
#include "ShapedForm.h"
#include "UUnInstallBuffer.h"
#include "UninstallPictures.h"
#include "WinString.h"

#include <QLabel>

std::string InstallPath;

namespace
{

const QPoint kPictureOffset(1, 0);

} // namespace

TForm1::TForm1(TForm2* buffer, QWidget* parent) : QWidget(parent), buffer_(buffer)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("UnInstall"));
    MakeBorderlessPictureForm(this, QSize(401, 409));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(1, 0, 400, 407);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Image2 = new ClickArea(QStringLiteral("Image2"), QRect(104, 200, 105, 73), this);
    Image3 = new ClickArea(QStringLiteral("Image3"), QRect(232, 216, 57, 33), this);
    Image4 = new ClickArea(QStringLiteral("Image4"), QRect(136, 260, 49, 33), this);
    Image4->hide();
    Image1->setAccessibleName(QStringLiteral("Trovik UNINSTALL")); // the picture's heading
    Image2->SetSpoken(QStringLiteral("Uhm..NO!, I've changed my mind!"));
    Image3->SetSpoken(QStringLiteral("Yes"));
    Image4->SetSpoken(QStringLiteral("Exit"));
    setAccessibleDescription(QStringLiteral(
        "UNINSTALL. You are about to uninstall this beautiful program. Are you sure?"));
    Image2->setFocus(Qt::OtherFocusReason); // the answer that changes nothing

    connect(Image2, &ClickArea::clicked, this, [this] { RunHandler([this] { Image2Click(); }); });
    connect(Image3, &ClickArea::clicked, this, [this] { RunHandler([this] { Image3Click(); }); });
    connect(Image4, &ClickArea::clicked, this, [this] { RunHandler([this] { Image4Click(); }); });

    ShowPicture(UninstallPicture(TUninstallPicture::Question, devicePixelRatioF()));
}

void TForm1::Image2Click()
{
    close();
}

void TForm1::Image3Click()
{
    RemoveInstallation();
    hide();
    show();
    ShowPicture(buffer_->Image1->pixmap());
}

void TForm1::Image4Click()
{
    close();
}

void TForm1::RemoveInstallation()
{
    if (InstallPath.empty())
        return;

    DeleteInstalledFiles(InstallPath);

    Image1->repaint();
    platform::Sleep(500);
    Image1->repaint();

    // Goes only when nothing of the user's own is left in it (a link to a folder, only when
    // that folder is empty).
    platform::RemoveDir(platform::ExcludeTrailingBackslash(InstallPath));

    DeleteShortcut(InstallPath + "Trovik.exe", slDesktop);
    DeleteShortcut(InstallPath + "Trovik.exe", slProgramGroup); // takes Uninstall.lnk along
    DeleteShortcut(InstallPath + "Uninstall.exe", slProgramGroup);
    RemoveDesktopEntries(); // the shortcuts' twins on the Linux desktop, and the icon
    platform::DeleteFile("C:\\Temp\\UnInstall.ini");

    Image2->hide();
    Image3->hide();
    Image4->show();
    setAccessibleDescription(QStringLiteral("Trovik has been uninstalled... WHAT A SHAME..."));
    Image4->setFocus(Qt::OtherFocusReason);
}

void TForm1::ShowPicture(const QPixmap& picture)
{
    Image1->setPixmap(picture);
    ShapeFormToPicture(this, picture, kPictureOffset);
}
