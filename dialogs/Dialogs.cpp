#include "Dialogs.h"

#include "DesktopFolders.h"
#include "WinPath.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <thread>

namespace platform
{

namespace
{

struct SeamState {
    bool enabled = false;
    std::deque<int> answers;
    std::deque<std::optional<std::string>> directories;
    std::vector<std::string> shown;
    std::vector<std::string> captions;
    std::vector<std::string> startFolders;
    std::vector<std::string> openedAt;
    int beeps = 0;
};

SeamState& Seam()
{
    static SeamState state;
    return state;
}

// Message boxes and the folder browser need a widget application; without one (a console
// program or a test) the text goes to the error output instead.
bool CanShowWindows()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

struct ButtonMap {
    int flag;
    QMessageBox::StandardButton button;
    int result;
};

// In the order the old platform placed them.
constexpr ButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},
    {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
};

QMessageBox::Icon IconOf(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Warning:
        return QMessageBox::Warning;
    case MsgDlgType::Error:
        return QMessageBox::Critical;
    case MsgDlgType::Information:
        return QMessageBox::Information;
    case MsgDlgType::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

const char* CaptionOf(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Warning:
        return "Warning";
    case MsgDlgType::Error:
        return "Error";
    case MsgDlgType::Information:
        return "Information";
    case MsgDlgType::Confirmation:
        return "Confirm";
    }
    return "";
}

std::optional<std::filesystem::path> ExistingFolder(const std::string& winPath)
{
    if (winPath.empty())
        return std::nullopt;
    const auto host = HostPath(winPath);
    std::error_code ec;
    if (!host || !std::filesystem::is_directory(*host, ec))
        return std::nullopt;
    return host;
}

// Where the folder browser opens: the folder to preselect, else the root, else the desktop, as
// the shell's browser starts at the desktop when its root names nothing.
std::filesystem::path BrowserStartFolder(const std::string& directory, const std::string& root)
{
    if (auto start = ExistingFolder(directory))
        return *start;
    if (auto start = ExistingFolder(root))
        return *start;
    if (auto desktop = DesktopFolder())
        return *desktop;
    return QDir::homePath().toStdString();
}

} // namespace

int MessageDlg(const std::string& text, MsgDlgType type, int buttons)
{
    auto& seam = Seam();
    if (seam.enabled) {
        seam.shown.push_back(ShownName(text));
        if (seam.answers.empty())
            return mrNone;
        const int answer = seam.answers.front();
        seam.answers.pop_front();
        return answer;
    }
    if (!CanShowWindows()) {
        std::fprintf(stderr, "%s: %s\n", CaptionOf(type), text.c_str());
        return mrNone;
    }

    QMessageBox box(IconOf(type), QString::fromLatin1(CaptionOf(type)),
                    QString::fromStdString(ShownName(text)), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // The text names files and folders, which may hold '<' or '&': it is never read as HTML.
    box.setTextFormat(Qt::PlainText);
    for (const auto& b : kButtons)
        if (buttons & b.flag)
            box.addButton(b.button);
    if (box.buttons().isEmpty())
        box.addButton(QMessageBox::Ok);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& b : kButtons)
        if (clicked == b.button)
            return b.result;
    return mrNone;
}

void ShowException(const std::exception& e)
{
    auto& seam = Seam();
    const std::string text = ShownName(e.what());
    if (seam.enabled) {
        seam.shown.push_back(text);
        return;
    }
    if (!CanShowWindows()) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                    QString::fromStdString(text), QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory,
                     QWidget* parent)
{
    auto& seam = Seam();
    if (seam.enabled) {
        seam.captions.push_back(caption);
        seam.startFolders.push_back(directory);
        seam.openedAt.push_back(BrowserStartFolder(directory, root).string());
        if (seam.directories.empty())
            return false;
        const auto answer = seam.directories.front();
        seam.directories.pop_front();
        if (!answer)
            return false;
        directory = *answer;
        return true;
    }
    if (!CanShowWindows())
        return false;

    QFileDialog dialog(parent, QString::fromStdString(caption));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setDirectory(QString::fromStdString(BrowserStartFolder(directory, root).string()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;

    const std::string chosen = WinPathFromHost(dialog.selectedFiles().first().toStdString());
    if (chosen.empty())
        return false;
    directory = chosen;
    return true;
}

void MessageBeep()
{
    ++Seam().beeps;
    if (!Seam().enabled && CanShowWindows())
        QApplication::beep();
}

void Sleep(int milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void DialogSeam::Enable(bool on)
{
    Seam().enabled = on;
}
bool DialogSeam::Enabled()
{
    return Seam().enabled;
}
void DialogSeam::QueueAnswer(int modalResult)
{
    Seam().answers.push_back(modalResult);
}
void DialogSeam::QueueDirectory(std::optional<std::string> directory)
{
    Seam().directories.push_back(std::move(directory));
}
std::vector<std::string>& DialogSeam::Shown()
{
    return Seam().shown;
}
std::vector<std::string>& DialogSeam::BrowserCaptions()
{
    return Seam().captions;
}
std::vector<std::string>& DialogSeam::BrowserStartFolders()
{
    return Seam().startFolders;
}
std::vector<std::string>& DialogSeam::BrowserOpenedAt()
{
    return Seam().openedAt;
}
int& DialogSeam::Beeps()
{
    return Seam().beeps;
}

void DialogSeam::Reset()
{
    const bool enabled = Seam().enabled;
    Seam() = SeamState();
    Seam().enabled = enabled;
}

} // namespace platform
