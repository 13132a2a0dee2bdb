#pragma once
// A wizard as the program makes it (main window first, then the picture stores and the message
// window), in a program folder of the test's own, with message windows and error reports recorded
// instead of shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <string>
#include <vector>

#include "ClickArea.h"
#include "Dialogs.h"
#include "HandOffTestSupport.h"
#include "ImageCard.h"
#include "ImageCardList.h"
#include "InstallationSettings.h"
#include "ProgramFolder.h"
#include "UDialog.h"
#include "UDialogImageBuffer.h"
#include "UExplore.h"
#include "UImageBuffer.h"
#include "UMain.h"
#include "UShareWireIE.h"
#include "WinPath.h"
#include "WizardListBox.h"
#include "WizardTestSupport.h"

// The main window as the program makes it. No FTP server is set up here, so Send it! takes the
// hand-off road on 127.0.0.1, and the hand-off window is replaced by a phone that downloads the
// wallpaper when UploadResult says so: the step machine's tests are about the steps, the send
// has tests of its own.
class TestForm1 : public TForm1
{
public:
    bool UploadResult = true;
    int Uploads = 0;
};

class WizardFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WizardApp();
        RecordDialogsAndMessages();
        Folder = NewWinFolder("wizard");
        SetWizardProgramFolderForTests(Folder);
        InstallationSettings settings;
        settings.HandOffHost = "127.0.0.1";
        settings.Save();
        TfrmShareWireIE::SetShowHandlerForTests([this](const std::string& url) {
            ++form->Uploads;
            if (form->UploadResult)
                FetchLikeAPhone(url);
        });
    }

    void TearDown() override
    {
        TfrmShareWireIE::SetShowHandlerForTests(nullptr);
        CloseForms();
        SetWizardProgramFolderForTests("");
    }

    void WriteCatalogue(const std::vector<std::string>& plainLines)
    {
        WriteWinFile(Folder + "MobilePhone.txt", ScrambledCatalogue(plainLines));
    }

    void WriteSettings(const std::string& text) { WriteWinFile(Folder + "trovik.ini", text); }

    // The sample catalogue, and a picture folder with one picture (meadow.jpg) that the settings
    // name as the folder last chosen.
    void WriteCatalogueAndPictureFolder()
    {
        WriteCatalogue(SampleCatalogue());
        Pictures = NewWinFolder("pictures");
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const auto host = platform::HostPath(Pictures + "meadow.jpg");
        picture.save(QString::fromStdString(host->string()), "JPG");
        WriteSettings("[image]\r\npath=" + Pictures + "\r\n");
    }

    // The first card of the explore pane once it has made its picture parts, at its first paint;
    // null when that does not come in time.
    TImageCard* FirstPaintedCard()
    {
        if (!WaitFor([this] { return form->FExplore->CardList->Count() > 0; }))
            return nullptr;
        TImageCard* card = form->FExplore->CardList->Cards(0);
        return WaitFor([card] { return card->PictureView() != nullptr; }) ? card : nullptr;
    }

    // Creates the four windows in the program's order and shows the main window (step 1).
    TestForm1& OpenForms()
    {
        form = new TestForm1;
        MakeWizardWindows(form);
        form->show();
        QApplication::processEvents();
        return *form;
    }

    void CloseForms()
    {
        if (form && form->isVisible())
            form->close();
        DeleteWizardWindows();
        form = nullptr;
    }

    QWidget* Control(const char* name) const
    {
        return form->findChild<QWidget*>(QString::fromLatin1(name));
    }
    WizardListBox* List(const char* name) const
    {
        return form->findChild<WizardListBox*>(QString::fromLatin1(name));
    }

    // Clicks in the middle of a control's place, on whatever lies topmost there.
    // Next at step 5 is Send it!, which sends the export that the first paint of step 5 makes:
    // it is waited for, as a user sees the preview before pressing Send it!.
    void Click(const char* name)
    {
        if (form->FStep == 5 && std::string(name) == "S2Next")
            (void)WaitFor([this] { return !form->FExportBmp.empty(); });
        ClickAt(form, Control(name)->geometry().center());
    }
    void ClickEntry(const char* list, int row) { ClickAt(form, EntryCentre(form, list, row)); }
    void DoubleClickEntry(const char* list, int row)
    {
        DoubleClickAt(form, EntryCentre(form, list, row));
    }

    int RowOf(const char* list, const std::string& text) const
    {
        const auto entries = List(list)->Entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i] == text)
                return static_cast<int>(i);
        }
        return -1;
    }

    // Step 1 -> 2 -> 3 with a brand chosen by name, through the real controls.
    void GoToModelStep(const std::string& brand)
    {
        Click("S2Next");
        ClickEntry("ListBox1", RowOf("ListBox1", brand));
        Click("S2Next");
    }

    std::vector<int>& Messages() { return MessageWindowSeam::Shown(); }
    std::vector<std::string>& Reports() { return platform::DialogSeam::Shown(); }

    std::string Folder;
    std::string Pictures;
    TestForm1* form = nullptr;
};
