#include "UInstall.h"

#include "ClickArea.h"
#include "DesktopEntries.h"
#include "Dialogs.h"
#include "Errors.h"
#include "Files.h"
#include "HandlerGuard.h"
#include "InstallPictures.h"
#include "SYS_KORVEL.h"
#include "SendToMobile.h"
#include "ShapedForm.h"
#include "Shell.h"
#include "UInstallBuffer.h"
#include "WinString.h"

#include <QLabel>
#include <QLineEdit>

namespace
{

const char kDefaultInstallFolder[] = "C:\\Program Files\\Korvel Software\\Trovik\\";

struct InstalledFile {
    const char* source;      // relative to the installer's folder
    const char* destination; // in the install folder
};

// Copied in this order.
constexpr InstalledFile kInstalledFiles[] = {
    {"Data\\Trovik.Exe", "Trovik.exe"},
    {"Data\\UnInstall.Exe", "Uninstall.exe"},
    {"Data\\MobilePhone.txt", "MobilePhone.txt"},
    {"Data\\TrovikSND.mp3", "TrovikSND.mp3"},
};

constexpr const char* kVerbExtensions[] = {".bmp", ".jpg", ".gif"};

} // namespace

TForm1::TForm1(TForm2* buffer, QWidget* parent)
    : QWidget(parent), SourceFolder(platform::ExeFolder()), buffer_(buffer)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Install"));
    MakeBorderlessPictureForm(this, QSize(402, 402));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 401, 400);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(80, 184, 241, 20);
    Edit1->setReadOnly(true);
    Edit1->setFrame(false);
    QPalette palette = Edit1->palette();
    palette.setColor(QPalette::Base, QColor(1, 11, 131));
    palette.setColor(QPalette::Text, Qt::white);
    Edit1->setPalette(palette);
    QFont font(QStringLiteral("Trebuchet MS"));
    font.setPixelSize(9);
    Edit1->setFont(font);

    Image2 = new ClickArea(QStringLiteral("Image2"), QRect(117, 240, 44, 52), this);
    Image3 = new ClickArea(QStringLiteral("Image3"), QRect(232, 216, 57, 65), this);
    Image5 = new ClickArea(QStringLiteral("Image5"), QRect(96, 168, 225, 65), this);
    Image6 = new ClickArea(QStringLiteral("Image6"), QRect(144, 270, 33, 25), this);
    Image5->hide();
    Image6->hide();
    NameControls();

    connect(Image2, &ClickArea::clicked, this, [this] { RunHandler([this] { Image2Click(); }); });
    connect(Image3, &ClickArea::clicked, this, [this] { RunHandler([this] { Image3Click(); }); });
    connect(Image5, &ClickArea::clicked, this, [this] { RunHandler([this] { Image5Click(); }); });
    connect(Image6, &ClickArea::clicked, this, [this] { RunHandler([this] { Image6Click(); }); });

    ShowPicture(InstallPicture(TInstallPicture::Start, devicePixelRatioF()));
    FormCreate();
}

void TForm1::NameControls()
{
    Image1->setAccessibleName(QStringLiteral("Trovik INSTALL")); // the picture's heading
    Edit1->setAccessibleName(QStringLiteral("The installation directory is:"));
    Image2->SetSpoken(QStringLiteral("Change directory"));
    Image3->SetSpoken(QStringLiteral("GO!"));
    Image5->SetSpoken(QStringLiteral("LET'S START!"));
    Image6->SetSpoken(QStringLiteral("Exit"));
    setTabOrder(Edit1, Image2);
    setTabOrder(Image2, Image3);
    setTabOrder(Image3, Image5);
    setTabOrder(Image5, Image6);
    setAccessibleDescription(QStringLiteral("INSTALL"));
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TForm1::FormCreate()
{
    SetInstallFolder(kDefaultInstallFolder);
}

void TForm1::SetInstallFolder(const std::string& value)
{
    installFolder_ = value;
    Edit1->setText(QString::fromStdString(value));
}

void TForm1::Image2Click()
{
    // The browser starts on the current install folder when there is one.
    std::string directory;
    if (platform::DirectoryExists(installFolder_))
        directory = platform::ExcludeTrailingBackslash(installFolder_);
    if (platform::SelectDirectory("Install directory", "Directory", directory, this))
        SetInstallFolder(directory + "\\");
    Reshow();
}

void TForm1::Image3Click()
{
    ShowState(TInstallState::Installing);
    Image2->hide();
    Image3->hide();
}

void TForm1::Image5Click()
{
    platform::ShellRequest request;
    request.Verb = "open";
    request.File = installFolder_ + "Trovik.exe";
    request.Directory = installFolder_;
    request.Show = platform::SW_SHOWNORMAL;
    std::string why;
    if (!platform::ShellExecute(request, why)) {
        // The installer stays, so that the user knows and may try again or leave by Exit.
        platform::MessageDlg("Trovik could not be started from \"" + request.File + "\": " + why +
                                 ".",
                             platform::MsgDlgType::Error, platform::mbOK);
        return;
    }
    close();
}

void TForm1::Image6Click()
{
    close();
}

void TForm1::ShowState(TInstallState state)
{
    switch (state) {
    case TInstallState::Installing:
        ShowPicture(buffer_->Image2->pixmap());
        setAccessibleDescription(QStringLiteral("Installation in progress..."));
        Image1->repaint();
        Edit1->hide();
        Image1->repaint();
        InstallFiles();
        Reshow();
        break;
    case TInstallState::Done:
        ShowPicture(buffer_->Image3->pixmap());
        Image1->repaint();
        Image5->show();
        Image6->show();
        setAccessibleDescription(QStringLiteral("The installation was successful."));
        Image5->setFocus(Qt::OtherFocusReason);
        Reshow();
        break;
    }
}

void TForm1::InstallFiles()
{
    ForceFolders(installFolder_);
    if (!platform::DirectoryExists(installFolder_))
        throw platform::Error("The folder \"" + installFolder_ +
                              "\" could not be made, so nothing was installed. Choose another "
                              "folder, then press GO! again.");

    // A file that cannot be copied ends the installation before anything points at it: no
    // shortcut, menu entry or verb for a program that is not there. Files copied stay.
    for (const InstalledFile& file : kInstalledFiles) {
        const std::string source = SourceFolder + file.source;
        std::string why;
        if (!platform::CopyFile(source, installFolder_ + file.destination, false, why))
            throw platform::Error(std::string(file.destination) + " could not be copied from \"" +
                                  source + "\" into \"" + installFolder_ + "\": " + why +
                                  ". No shortcut or menu entry was made. Mend that or choose "
                                  "another folder, then press GO! again.");
        Image1->repaint();
    }

    // Each shortcut and the verb get their twin on the Linux desktop, which reads neither.
    CreateShortcut(installFolder_ + "Trovik.exe", slProgramGroup, "Trovik");
    CreateShortcut(installFolder_ + "Uninstall.exe", slProgramGroup, "Trovik");
    InstallProductIcons();
    WriteMenuEntries(installFolder_);
    CreateShortcut(installFolder_ + "Trovik.exe", slDesktop, "");
    WriteDesktopLauncher(installFolder_);

    for (const char* extension : kVerbExtensions)
        RegisterSendToMobile(extension);
    WriteSendToMobileActions(installFolder_);
    // Twins refused for a path they cannot hold are told of; the installation stands without.
    if (const auto refusal = DesktopEntriesRefusal(installFolder_))
        platform::MessageDlg(*refusal, platform::MsgDlgType::Warning, platform::mbOK);

    ShowState(TInstallState::Done);
}

void TForm1::RegisterSendToMobile(const std::string& extension)
{
    ::RegisterSendToMobile(extension, installFolder_ + "Trovik.exe");
}

void TForm1::ShowPicture(const QPixmap& picture)
{
    Image1->setPixmap(picture);
    ShapeFormToPicture(this, picture);
}

void TForm1::Reshow()
{
    hide();
    show();
}
