#include "ExportTestSupport.h"

#include "Dialogs.h"
#include "InstallationSettings.h"
#include "PaintBoxControl.h"
#include "ProgramFolder.h"
#include "TestPictures.h"
#include "UDialog.h"
#include "UDialogImageBuffer.h"
#include "UImageBuffer.h"
#include "UMain.h"
#include "UMobilePhoneList.h"
#include "WinPath.h"
#include "WizardTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTcpServer>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

QApplication& ExportApp()
{
    static bool ready = [] {
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return true;
    }();
    (void)ready;
    return WizardApp();
}

void DeliveryFixture::SetUp()
{
    ExportApp();
    RecordDialogsAndMessages();
    Folder = NewWinFolder("program");
    Pictures = NewWinFolder("pictures");
    SetWizardProgramFolderForTests(Folder);
}

void DeliveryFixture::TearDown()
{
    if (form)
        form->close();
    DeleteWizardWindows();
    form = nullptr;
    SetWizardProgramFolderForTests("");
}

TForm1& DeliveryFixture::OpenWizard()
{
    form = new TForm1;
    MakeWizardWindows(form);
    return *form;
}

void DeliveryFixture::StartPreview(const std::string& picture, int width, int height)
{
    if (!form)
        OpenWizard();
    form->show();
    QApplication::processEvents();
    form->FPhoneList.Add("Test phone", width, height);
    form->FSelectedPhone = form->FPhoneList.GetPhone(form->FPhoneList.Count() - 1);
    form->FPictureFile = picture;
    form->FRenderPending = true;
    form->FStep = 5;
    form->PaintBox1->show();
    // The first paint starts the wallpaper beside the GUI thread.
    PaintPreview();
}

void DeliveryFixture::ShowPreview(const std::string& picture, int width, int height)
{
    StartPreview(picture, width, height);
    // The user sees the wallpaper once it is made.
    form->FinishWallpaperExport();
    Painted = PaintPreview();
}

void DeliveryFixture::SendItAtStep5(const InstallationSettings& settings,
                                    const std::string& pictureName,
                                    std::optional<WallpaperFit> changeTo)
{
    settings.Save();
    SavePicture(QuarterPicture(320, 240), Pictures + pictureName);
    ShowPreview(Pictures + pictureName, 176, 208);
    ASSERT_FALSE(form->FExportBmp.empty());
    if (changeTo)
        form->FitChoiceClick(*changeTo);
    form->GoToStep(6);
}

QImage DeliveryFixture::PaintPreview()
{
    // What PaintBox1 draws over the step picture, on a grey ground that shows where it drew.
    QImage painted(form->PaintBox1->size(), QImage::Format_RGB32);
    painted.fill(QColor(128, 128, 128));
    {
        QPainter painter(&painted);
        form->PaintBox1Paint(painter);
    }
    QApplication::processEvents(); // a render's error report comes after the paint
    return painted;
}
