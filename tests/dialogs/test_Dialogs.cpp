#include "Dialogs.h"
#include "TempPrefix.h"
#include "TestApp.h"
#include "WinPath.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace platform;

namespace
{

// Runs `act` on the modal window once it is up.
void WhenModalShows(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer(&TestApp());
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start(20);
}

class DialogSeamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DialogSeam::Enable(true);
        DialogSeam::Reset();
    }
    void TearDown() override
    {
        DialogSeam::Reset();
        DialogSeam::Enable(false);
    }
};

} // namespace

TEST_F(DialogSeamTest, AnswersComeFromTheQueueAndTextsAreRecorded)
{
    DialogSeam::QueueAnswer(mrRetry);
    DialogSeam::QueueAnswer(mrAbort);
    EXPECT_EQ(MessageDlg("Drive not ready", MsgDlgType::Error, mbAbort | mbRetry), mrRetry);
    EXPECT_EQ(MessageDlg("Again", MsgDlgType::Error, mbAbort | mbRetry), mrAbort);
    EXPECT_EQ(MessageDlg("Nothing queued", MsgDlgType::Warning, mbOK), mrNone);
    ShowException(std::runtime_error("Failed to set data for 'x'"));
    EXPECT_EQ(DialogSeam::Shown(),
              (std::vector<std::string>{"Drive not ready", "Again", "Nothing queued",
                                        "Failed to set data for 'x'"}));
}

TEST_F(DialogSeamTest, FolderBrowserAnswersAndRecordsItsCalls)
{
    DialogSeam::QueueDirectory("C:\\Pics\\Summer");
    DialogSeam::QueueDirectory(std::nullopt);
    std::string folder = "C:\\Pics";
    EXPECT_TRUE(SelectDirectory("Choose a folder", "", folder));
    EXPECT_EQ(folder, "C:\\Pics\\Summer");
    EXPECT_FALSE(SelectDirectory("Again", "", folder));
    EXPECT_FALSE(SelectDirectory("Empty queue", "", folder));
    EXPECT_EQ(folder, "C:\\Pics\\Summer");
    EXPECT_EQ(DialogSeam::BrowserCaptions(),
              (std::vector<std::string>{"Choose a folder", "Again", "Empty queue"}));
    EXPECT_EQ(DialogSeam::BrowserStartFolders(),
              (std::vector<std::string>{"C:\\Pics", "C:\\Pics\\Summer", "C:\\Pics\\Summer"}));
}

TEST_F(DialogSeamTest, BeepsAreCountedAndResetKeepsTheSeamOn)
{
    MessageBeep();
    MessageBeep();
    EXPECT_EQ(DialogSeam::Beeps(), 2);
    DialogSeam::QueueAnswer(mrOk);
    DialogSeam::Reset();
    EXPECT_EQ(DialogSeam::Beeps(), 0);
    EXPECT_TRUE(DialogSeam::Enabled());
    EXPECT_EQ(MessageDlg("x", MsgDlgType::Information, mbOK), mrNone);
}

TEST(Dialogs, MessageBoxShowsTextCaptionAndButtons)
{
    TestApp();
    const struct {
        MsgDlgType type;
        int buttons;
        QMessageBox::StandardButton click;
        int expected;
        QString caption;
        QMessageBox::Icon icon;
        QStringList shown;
    } cases[] = {
        {MsgDlgType::Error,
         mbAbort | mbRetry,
         QMessageBox::Retry,
         mrRetry,
         "Error",
         QMessageBox::Critical,
         {QString::number(QMessageBox::Abort), QString::number(QMessageBox::Retry)}},
        {MsgDlgType::Confirmation,
         mbYes | mbNo,
         QMessageBox::No,
         mrNo,
         "Confirm",
         QMessageBox::Question,
         {QString::number(QMessageBox::Yes), QString::number(QMessageBox::No)}},
        {MsgDlgType::Warning,
         mbOK,
         QMessageBox::Ok,
         mrOk,
         "Warning",
         QMessageBox::Warning,
         {QString::number(QMessageBox::Ok)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        WhenModalShows([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_TRUE(box);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            for (auto* button : box->buttons())
                buttons << QString::number(box->standardButton(button));
            box->button(c.click)->click();
        });
        EXPECT_EQ(MessageDlg("Drive C: is not ready. \xc3\xa9", c.type, c.buttons), c.expected);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(text, QString::fromUtf8("Drive C: is not ready. \xc3\xa9"));
        EXPECT_EQ(icon, c.icon);
        buttons.sort();
        QStringList expected = c.shown;
        expected.sort();
        EXPECT_EQ(buttons, expected);
    }
}

TEST(Dialogs, UncaughtErrorsAreReportedInACriticalBox)
{
    TestApp();
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModalShows([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_TRUE(box);
        text = box->text();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    ShowException(std::runtime_error("Failed to create key Software\\x"));
    EXPECT_EQ(text, "Failed to create key Software\\x");
    EXPECT_EQ(icon, QMessageBox::Critical);
}

// A file's name may hold anything a Linux folder allows: the box shows its characters as
// typed, never styled or hidden as HTML, and the cause after the name stays readable.
TEST(Dialogs, MessageBoxesShowTheirTextAsPlainText)
{
    TestApp();
    const std::string names[] = {
        "Cannot open \"C:\\Pictures\\a<b>x</b>.jpg\": No such file or directory",
        "Cannot open \"C:\\Pictures\\<script>alert(1)</script><!--.jpg\": No such file",
        "Cannot open \"C:\\Pictures\\Tom &amp; Jerry.jpg\": Permission denied",
    };
    for (const std::string& typed : names) {
        SCOPED_TRACE(typed);
        for (const bool report : {false, true}) {
            QString shown;
            Qt::TextFormat format = Qt::AutoText;
            WhenModalShows([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                ASSERT_TRUE(box);
                auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                ASSERT_TRUE(label);
                shown = label->text();
                format = label->textFormat();
                box->button(QMessageBox::Ok)->click();
            });
            if (report)
                ShowException(std::runtime_error(typed));
            else
                MessageDlg(typed, MsgDlgType::Error, mbOK);
            EXPECT_EQ(format, Qt::PlainText);
            EXPECT_EQ(shown.toStdString(), typed);
        }
    }
}

TEST(Dialogs, FolderBrowserStartsAtTheFolderAndAnswersWithAWindowsPath)
{
    TestApp();
    TempPrefix temp;
    temp.Write("Pics/Summer/a.jpg");
    fs::create_directories(temp.Home() / "Desktop"); // where the browser opens when all else fails
    const struct {
        std::string start, root;
        fs::path expectedStart;
        std::optional<fs::path> choose; // nullopt: cancel
        bool accepted;
        std::string result;
    } cases[] = {
        {"c:\\pics", "", temp.DriveC() / "Pics", temp.DriveC() / "Pics/Summer", true,
         "C:\\Pics\\Summer"},
        {"C:\\Missing", "C:\\", temp.DriveC(), temp.DriveC(), true, "C:\\"},
        {"Q:\\x", "Directory", temp.Home() / "Desktop", std::nullopt, false, "Q:\\x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        QString startedAt, title;
        WhenModalShows([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_TRUE(dialog);
            title = dialog->windowTitle();
            startedAt = dialog->directory().absolutePath();
            if (c.choose) {
                dialog->setDirectory(QString::fromStdString(c.choose->string()));
                static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own checks run
            } else {
                dialog->reject();
            }
        });
        std::string folder = c.start;
        EXPECT_EQ(SelectDirectory("Pick the album", c.root, folder), c.accepted);
        EXPECT_EQ(title, "Pick the album");
        EXPECT_EQ(startedAt.toStdString(), c.expectedStart.string());
        EXPECT_EQ(folder, c.result);
    }
}

TEST(Dialogs, SleepWaitsAndBeepCounts)
{
    TestApp();
    const int before = DialogSeam::Beeps();
    MessageBeep();
    EXPECT_EQ(DialogSeam::Beeps(), before + 1);
    const auto start = std::chrono::steady_clock::now();
    Sleep(30);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    Sleep(-5);
}
