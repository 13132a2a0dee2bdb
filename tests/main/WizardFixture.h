#pragma once
// A wizard as the program makes it (main window first, then the picture stores and the message
// window), in a program folder of the test's own, with message windows and error reports recorded
// instead of shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <string>
#include <vector>

#include "ClickArea.h"
#include "Dialogs.h"
#include "ProgramFolder.h"
#include "UDialog.h"
#include "UDialogImageBuffer.h"
#include "UImageBuffer.h"
#include "UMain.h"
#include "WizardListBox.h"
#include "WizardTestSupport.h"

// The main window with the upload answered by the test: the step machine's tests are about the
// steps, the upload has tests of its own against a real server.
class TestForm1 : public TForm1
{
public:
    bool UploadResult = true;
    int Uploads = 0;
    bool UploadAndShowPushPage() override
    {
        ++Uploads;
        return UploadResult;
    }
};

class WizardFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WizardApp();
        platform::DialogSeam::Enable(true);
        platform::DialogSeam::Reset();
        platform::DialogSeam::Enable(true);
        MessageWindowSeam::Enable(true);
        MessageWindowSeam::Shown().clear();
        Folder = NewWinFolder("wizard");
        SetWizardProgramFolderForTests(Folder);
    }

    void TearDown() override
    {
        CloseForms();
        SetWizardProgramFolderForTests("");
    }

    void WriteCatalogue(const std::vector<std::string>& plainLines)
    {
        WriteWinFile(Folder + "MobilePhone.txt", ScrambledCatalogue(plainLines));
    }

    void WriteSettings(const std::string& text) { WriteWinFile(Folder + "trovik.ini", text); }

    // Creates the four windows in the program's order and shows the main window (step 1).
    TestForm1& OpenForms()
    {
        form = new TestForm1;
        Form1 = form;
        Form2 = new TForm2;
        Form3 = new TForm3;
        Form4 = new TForm4;
        form->show();
        QApplication::processEvents();
        return *form;
    }

    void CloseForms()
    {
        if (form && form->isVisible())
            form->close();
        delete Form4;
        delete Form3;
        delete Form2;
        delete form;
        Form1 = nullptr;
        Form2 = nullptr;
        Form3 = nullptr;
        Form4 = nullptr;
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
    void Click(const char* name) { ClickAt(form, Control(name)->geometry().center()); }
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
    TestForm1* form = nullptr;
};
