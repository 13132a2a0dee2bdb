#pragma once
// The freedesktop twins of the installer's shortcuts and verb: desktop entries in the
// application menu and on the desktop, the product icon in the hicolor theme, and "Send To
// Mobile" where file managers show actions on a file (a Nautilus script, a Dolphin service menu,
// a Nemo action). None of them can become the program that opens a file type. The installer
// writes them beside the .lnk files and the verb; the uninstaller removes exactly these files,
// by name, when it deletes the .lnk files.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The files written, and the only ones ever removed.
inline constexpr const char* kMenuEntryName = "korvel-trovik.desktop";
inline constexpr const char* kUninstallEntryName = "korvel-trovik-uninstall.desktop";
inline constexpr const char* kDesktopLauncherName = "Trovik.desktop";
inline constexpr const char* kIconName = "korvel-trovik"; // hicolor/<N>x<N>/apps/<name>.png
inline constexpr const char* kNautilusScriptName = "Send To Mobile"; // nautilus/scripts/
inline constexpr const char* kDolphinServiceMenuName =
    "korvel-trovik-sendtomobile.desktop"; // kio/servicemenus/
inline constexpr const char* kNemoActionName =
    "korvel-trovik-sendtomobile.nemo_action"; // nemo/actions/
// The "Open With" entry of earlier installations, in applications/: removed, never written.
inline constexpr const char* kOldOpenWithEntryName = "korvel-trovik-sendtomobile.desktop";

// How the desktop knows each program's windows: the desktop file name (the Wayland app_id) is
// the menu entry's name, and the X11 window class is named by the entry's StartupWMClass.
inline constexpr const char* kWizardDesktopFileName = "korvel-trovik";
inline constexpr const char* kUninstallerDesktopFileName = "korvel-trovik-uninstall";
inline constexpr const char* kWizardWindowClass = "Trovik.exe";
inline constexpr const char* kUninstallerWindowClass = "Uninstall.exe";

// One argument of an Exec line, quoted by the rules of desktop entry files: in double
// quotes when it holds a reserved character, with '"', '`', '$' and '\' escaped inside them,
// and every '%' doubled.
std::string QuoteExecArgument(std::string_view argument);

// A string value as it is written in the file: '\', newline, tab and carriage return escaped.
std::string EscapeEntryValue(std::string_view value);

// A whole Exec value from its arguments: quoted, joined by spaces, escaped.
std::string ExecValue(const std::vector<std::string>& arguments);

// One argument for a POSIX shell: in single quotes, a single quote written as '\''.
std::string ShellQuote(std::string_view argument);

enum class TDesktopEntry { Wizard, Uninstaller };

// What an entry starts: host paths of the installed program and the install folder, and the
// prefix the program must be told about (none for the default prefix).
struct TEntryTarget {
    std::filesystem::path Program;
    std::filesystem::path Folder;
    std::optional<std::filesystem::path> Prefix;
};

// The text of each file. Every path in `target` must be valid UTF-8.
std::string DesktopEntryText(TDesktopEntry entry, const TEntryTarget& target);
std::string NautilusScriptText(const TEntryTarget& target);
std::string DolphinServiceMenuText(const TEntryTarget& target);
std::string NemoActionText(const TEntryTarget& target);

// Why no entry can be written for programs in `installFolder` (a Windows folder ending in "\"):
// a message for the user when a path the entries would name is not valid UTF-8, which is all
// that desktop entries and the desktop's launcher can hold; nullopt when they can be written.
std::optional<std::string> DesktopEntriesRefusal(const std::string& installFolder);

// The installer's side; `installFolder` is the Windows install folder ending in "\". Other
// failures pass without a word, as a shortcut's do; entries that DesktopEntriesRefusal refuses
// are not written at all.
void InstallProductIcons();
void WriteMenuEntries(const std::string& installFolder);         // the program group's twins
void WriteDesktopLauncher(const std::string& installFolder);     // the desktop link's twin
void WriteSendToMobileActions(const std::string& installFolder); // the verb's twins

// The uninstaller's side: every file above, by exact name, and the temporary files that an
// installer killed while writing them left behind; nothing else.
void RemoveDesktopEntries();
