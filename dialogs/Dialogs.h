#pragma once
// Message boxes, the folder browser, the beep and sleep, each with a seam for tests so that no
// modal window ever waits in a headless run.
#include <exception>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace platform
{

enum class MsgDlgType { Warning, Error, Information, Confirmation };

constexpr int mbYes = 0x01, mbNo = 0x02, mbOK = 0x04, mbCancel = 0x08, mbAbort = 0x10,
              mbRetry = 0x20, mbIgnore = 0x40;
constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
              mrNo = 7;

// Shows a modal message box; returns the mr* value of the button that closed it (mrNone when
// it was closed some other way).
int MessageDlg(const std::string& text, MsgDlgType type, int buttons);

// The standard error report of an exception that no handler caught.
void ShowException(const std::exception& e);

// The shell's folder browser. Returns true and sets `directory` (a Windows path without a
// trailing backslash, except at a drive root) when the user confirms a folder.
bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory,
                     QWidget* parent = nullptr);

void MessageBeep();
void Sleep(int milliseconds);

// ---- Test seam ----
// While the seam is on, MessageDlg answers from the queue (mrNone when it is empty), the
// folder browser returns the queued folder (std::nullopt = cancel), and nothing is shown.
struct DialogSeam {
    static void Enable(bool on);
    static bool Enabled();
    static void QueueAnswer(int modalResult);
    static void QueueDirectory(std::optional<std::string> directory);
    static std::vector<std::string>& Shown(); // texts of message boxes and error reports
    static std::vector<std::string>& BrowserCaptions();
    static std::vector<std::string>& BrowserStartFolders();
    static std::vector<std::string>& BrowserOpenedAt(); // host folders the browser opened at
    static int& Beeps();                                // counts MessageBeep calls (always)
    static void Reset(); // clears the queues, the records and the count; on/off stays
};

} // namespace platform
