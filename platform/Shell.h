#pragma once
// The shell's "open": web addresses and documents go to xdg-open, executables start detached.
#include <functional>
#include <string>

namespace platform
{

constexpr int SW_SHOWNORMAL = 1;

struct ShellRequest {
    std::string Verb; // "open"
    std::string File; // a Windows path, a document or a web address
    std::string Parameters;
    std::string Directory; // working folder as a Windows path, may be empty
    int Show = SW_SHOWNORMAL;
};

// Returns true when something was started. Arguments always go as an argument vector, never
// through a shell command string. An executable file (run bit set) is started itself in the
// given working folder (else the current folder); anything else is handed to xdg-open.
bool ShellExecute(const ShellRequest& request);
// The same, with the reason when nothing was started: the folder or file that is missing, or
// the system's reason the program could not be run (such as "Exec format error").
bool ShellExecute(const ShellRequest& request, std::string& why);

// Test seam: while set, requests go to the handler instead of being carried out.
void SetShellHandlerForTests(std::function<bool(const ShellRequest&)> handler);

} // namespace platform
