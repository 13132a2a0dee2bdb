#include "ExportTestSupport.h"

#include "Dialogs.h"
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

QImage QuarterPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    const int w2 = width / 2, h2 = height / 2;
    painter.fillRect(0, 0, w2, h2, Qt::red);
    painter.fillRect(w2, 0, width - w2, h2, Qt::green);
    painter.fillRect(0, h2, w2, height - h2, Qt::blue);
    painter.fillRect(w2, h2, width - w2, height - h2, Qt::yellow);
    return picture;
}

void SavePicture(const QImage& picture, const std::string& winPath, int orientation)
{
    const QString file = QString::fromStdString(Host(winPath).string());
    if (orientation == 1) {
        if (!picture.save(file, nullptr, 95))
            throw std::runtime_error("cannot save " + winPath);
        return;
    }
    WriteJpeg(Host(winPath), picture, orientation, 95);
}

std::string Identify(const std::string& format, const std::filesystem::path& file)
{
    QProcess identify;
    identify.start(QStringLiteral("/usr/bin/identify"),
                   {QStringLiteral("-format"), QString::fromStdString(format),
                    QString::fromStdString(file.string())});
    identify.waitForFinished(30000);
    return identify.readAllStandardOutput().toStdString();
}

FixtureServer::FixtureServer(const std::string& script, const QStringList& arguments)
{
    const std::string source = std::getenv("TROVIK_SOURCE_DIR") ? std::getenv("TROVIK_SOURCE_DIR")
                                                                : TROVIK_TEST_SOURCE_DIR;
    QStringList args{QString::fromStdString(source + "/tests/fixtures/" + script)};
    args += arguments;
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("/usr/bin/python3"), args);
    if (!process_.waitForStarted(10000))
        throw std::runtime_error("cannot start " + script);
    while (port_ == 0 && process_.waitForReadyRead(20000)) {
        while (process_.canReadLine()) {
            const QByteArray line = process_.readLine().trimmed();
            if (line.startsWith("PORT "))
                port_ = line.mid(5).toInt();
        }
    }
    if (port_ == 0)
        throw std::runtime_error(script + " did not start listening");
}

FixtureServer::~FixtureServer()
{
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

int ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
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

void DeliveryFixture::ShowPreview(const std::string& picture, int width, int height)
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
    Painted = PaintPreview();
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
