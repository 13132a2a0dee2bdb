#pragma once
// The freedesktop twins of the installer's shortcuts and verb: desktop entries in the
// application menu, on the desktop and under "Open With" for pictures, and the product icon in
// the hicolor theme. The installer writes them beside the .lnk files and the verb; the
// uninstaller removes exactly these files, by name, when it deletes the .lnk files.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The files written, and the only ones ever removed.
inline constexpr const char* kMenuEntryName = "korvel-trovik.desktop";
inline constexpr const char* kUninstallEntryName = "korvel-trovik-uninstall.desktop";
inline constexpr const char* kSendToMobileEntryName = "korvel-trovik-sendtomobile.desktop";
inline constexpr const char* kDesktopLauncherName = "Trovik.desktop";
inline constexpr const char* kIconName = "korvel-trovik"; // hicolor/<N>x<N>/apps/<name>.png

// One argument of an Exec line, quoted by the rules of desktop entry files: in double
// quotes when it holds a reserved character, with '"', '`', '$' and '\' escaped inside them,
// and every '%' doubled.
std::string QuoteExecArgument(std::string_view argument);

// A string value as it is written in the file: '\', newline, tab and carriage return escaped.
std::string EscapeEntryValue(std::string_view value);

// A whole Exec value from its arguments: quoted, joined by spaces, escaped.
std::string ExecValue(const std::vector<std::string>& arguments);

enum class TDesktopEntry { Wizard, Uninstaller, SendToMobile };

// What an entry starts: host paths of the installed program and the install folder, and the
// prefix the program must be told about (none for the default prefix).
struct TEntryTarget {
    std::filesystem::path Program;
    std::filesystem::path Folder;
    std::optional<std::filesystem::path> Prefix;
};

// The text of one entry.
std::string DesktopEntryText(TDesktopEntry entry, const TEntryTarget& target);

// The installer's side; `installFolder` is the Windows install folder ending in "\". Failures
// pass without a word, as a shortcut's do.
void InstallProductIcons();
void WriteMenuEntries(const std::string& installFolder);       // the program group's twins
void WriteDesktopLauncher(const std::string& installFolder);   // the desktop link's twin
void WriteSendToMobileEntry(const std::string& installFolder); // the verb's twin

// The uninstaller's side: every entry and icon above, by exact name; nothing else.
void RemoveDesktopEntries();
