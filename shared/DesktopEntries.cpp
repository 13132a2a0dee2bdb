#include "DesktopEntries.h"

#include "DesktopFiles.h"
#include "DesktopFolders.h"
#include "ProductIcon.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace fs = std::filesystem;

namespace
{

// Characters that make the Exec line's parser read an argument differently unless quoted.
constexpr std::string_view kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";
// Characters that keep a backslash before them inside a quoted argument.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

const char kWizardFile[] = "Trovik.exe";
const char kUninstallerFile[] = "Uninstall.exe";
const char kPictureTypes[] = "image/bmp;image/jpeg;image/gif;";
const char kSendToMobile[] = "Send To Mobile";
const char kSendToMobileComment[] = "Make a wallpaper for your mobile phone with Trovik";

fs::path ApplicationsFolder()
{
    return platform::DataHome() / "applications";
}

fs::path IconFile(int size)
{
    const std::string dimension = std::to_string(size) + "x" + std::to_string(size);
    return platform::DataHome() / "icons" / "hicolor" / dimension / "apps" /
           (std::string(kIconName) + ".png");
}

// Each file manager's documented place for actions of the user's own.
fs::path NautilusScript()
{
    return platform::DataHome() / "nautilus" / "scripts" / kNautilusScriptName;
}

fs::path DolphinServiceMenu()
{
    return platform::DataHome() / "kio" / "servicemenus" / kDolphinServiceMenuName;
}

fs::path NemoAction()
{
    return platform::DataHome() / "nemo" / "actions" / kNemoActionName;
}

bool IsUtf8(std::string_view text)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder(QByteArrayView(text.data(), qsizetype(text.size())));
    return !decoder.hasError();
}

// The host side of an installed program, or nullopt when its drive is unknown.
std::optional<TEntryTarget> TargetOf(const std::string& installFolder, const char* program)
{
    const auto folder = platform::DesktopEntryPath(installFolder);
    const auto file = platform::DesktopEntryPath(installFolder + program);
    if (!folder || !file)
        return std::nullopt;
    return TEntryTarget{*file, *folder, platform::NonDefaultPrefix()};
}

// The first path of `target` that is not valid UTF-8.
std::optional<std::string> NonUtf8Path(const TEntryTarget& target)
{
    for (const fs::path* path : {&target.Program, &target.Folder})
        if (!IsUtf8(path->string()))
            return path->string();
    if (target.Prefix && !IsUtf8(target.Prefix->string()))
        return target.Prefix->string();
    return std::nullopt;
}

// The target of an entry that may be written: its drive known and its paths UTF-8.
std::optional<TEntryTarget> WritableTarget(const std::string& installFolder, const char* program)
{
    auto target = TargetOf(installFolder, program);
    if (!target || NonUtf8Path(*target))
        return std::nullopt;
    return target;
}

// Writes one file, after sweeping what a killed earlier write of it left; a file that cannot
// be written is passed over, as a link is.
bool WriteTwin(const fs::path& file, std::string_view content, int mode)
{
    platform::SweepDesktopFileLeftovers(file);
    try {
        platform::WriteDesktopFile(file, content, mode);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void RemoveTwin(const fs::path& file)
{
    platform::RemoveDesktopFile(file);
    platform::SweepDesktopFileLeftovers(file);
}

// The MIME cache that file managers read for "Open With"; its failure is silent, like the verb's.
void RefreshMimeCache()
{
    platform::RunDesktopTool("update-desktop-database", {"-q", ApplicationsFolder().string()});
}

// Earlier installations offered the wizard under "Open With", where it could become the
// program that opens pictures: that entry goes, and with it its line in the MIME cache.
void RemoveOldOpenWithEntry()
{
    const fs::path entry = ApplicationsFolder() / kOldOpenWithEntryName;
    const bool removed = platform::RemoveDesktopFile(entry);
    platform::SweepDesktopFileLeftovers(entry);
    if (removed)
        RefreshMimeCache();
}

// The command that starts the wizard: told the prefix when it is not the default one.
std::vector<std::string> Command(const TEntryTarget& target)
{
    std::vector<std::string> command;
    if (target.Prefix) {
        command.push_back("env");
        command.push_back("KORVEL_PREFIX=");
        command.back().append(target.Prefix->string());
    }
    command.push_back(target.Program.string());
    return command;
}

} // namespace

std::string QuoteExecArgument(std::string_view argument)
{
    const bool quoted =
        argument.empty() || argument.find_first_of(kReservedInExec) != argument.npos;
    std::string out;
    if (quoted)
        out += '"';
    for (char c : argument) {
        if (c == '%')
            out += '%';
        else if (quoted && kEscapedInQuotes.find(c) != kEscapedInQuotes.npos)
            out += '\\';
        out += c;
    }
    if (quoted)
        out += '"';
    return out;
}

std::string EscapeEntryValue(std::string_view value)
{
    std::string out;
    for (char c : value) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string ExecValue(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty())
            line += ' ';
        line += QuoteExecArgument(argument);
    }
    return EscapeEntryValue(line);
}

std::string ShellQuote(std::string_view argument)
{
    std::string out = "'";
    for (char c : argument) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += '\'';
    return out;
}

std::string DesktopEntryText(TDesktopEntry entry, const TEntryTarget& target)
{
    // The entries keep to the rules of version 1.5 and use no key newer than 1.4, the newest
    // version that Debian's validator and older desktops know. No entry names a MIME type, so
    // none is ever offered as the program that opens a file.
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.4\n";
    switch (entry) {
    case TDesktopEntry::Wizard:
        text += "Name=Trovik\n"
                "GenericName=Wallpaper Wizard\n"
                "Comment=Turn a picture into a wallpaper for your mobile phone\n";
        break;
    case TDesktopEntry::Uninstaller:
        text += "Name=Uninstall Trovik\n"
                "Comment=Remove Trovik from this computer\n";
        break;
    }
    text += "Exec=";
    text += ExecValue(Command(target));
    text += "\nPath=";
    text += EscapeEntryValue(target.Folder.string());
    text += "\nIcon=";
    text += kIconName;
    text += "\nStartupWMClass=";
    text += entry == TDesktopEntry::Wizard ? kWizardWindowClass : kUninstallerWindowClass;
    text += "\nTerminal=false\nCategories=Graphics;\n";
    return text;
}

std::string NautilusScriptText(const TEntryTarget& target)
{
    // Nautilus lists every executable file of its scripts folder, by name, for any selection,
    // and starts it in the selection's folder. The wizard reads no arguments, as the verb
    // passed none.
    std::string text = "#!/bin/sh\n"
                       "# \"Send To Mobile\": starts Trovik, the wallpaper wizard, in its own "
                       "folder.\n"
                       "# Written by the Trovik installer, removed by its uninstaller.\n";
    text += "cd " + ShellQuote(target.Folder.string()) + " || exit 1\n";
    if (target.Prefix)
        text += "KORVEL_PREFIX=" + ShellQuote(target.Prefix->string()) + "\nexport KORVEL_PREFIX\n";
    text += "exec " + ShellQuote(target.Program.string()) + "\n";
    return text;
}

std::string DolphinServiceMenuText(const TEntryTarget& target)
{
    // A service menu is no application: it adds its action to the context menu of the named
    // types and is never a program that opens them.
    std::string text = "[Desktop Entry]\nType=Service\nName=";
    text += kSendToMobile;
    text += "\nMimeType=";
    text += kPictureTypes;
    text += "\nActions=sendToMobile;\nX-KDE-Priority=TopLevel\n\n"
            "[Desktop Action sendToMobile]\nName=";
    text += kSendToMobile;
    text += "\nIcon=";
    text += kIconName;
    text += "\nExec=";
    text += ExecValue(Command(target));
    text += '\n';
    return text;
}

std::string NemoActionText(const TEntryTarget& target)
{
    // Nemo expands its %-tokens ("%%" is a percent sign), then splits the line as a shell
    // would, and starts the command without a shell.
    std::string line;
    for (const std::string& argument : Command(target)) {
        if (!line.empty())
            line += ' ';
        for (char c : ShellQuote(argument)) {
            if (c == '%')
                line += '%';
            line += c;
        }
    }
    std::string text = "[Nemo Action]\nName=";
    text += kSendToMobile;
    text += "\nComment=";
    text += kSendToMobileComment;
    text += "\nExec=";
    text += EscapeEntryValue(line);
    text += "\nIcon-Name=";
    text += kIconName;
    text += "\nSelection=s\nMimetypes=";
    text += kPictureTypes;
    text += '\n';
    return text;
}

std::optional<std::string> DesktopEntriesRefusal(const std::string& installFolder)
{
    for (const char* program : {kWizardFile, kUninstallerFile}) {
        const auto target = TargetOf(installFolder, program);
        if (!target)
            continue;
        if (const auto path = NonUtf8Path(*target)) {
            return "The menu entries, the desktop launcher and \"Send To Mobile\" for file "
                   "managers were not written: the path \"" +
                   QString::fromUtf8(path->data(), qsizetype(path->size())).toStdString() +
                   "\" is not valid UTF-8 text, and desktop entries can hold nothing else. "
                   "Install into a folder whose name is valid UTF-8 text to have them.";
        }
    }
    return std::nullopt;
}

void InstallProductIcons()
{
    for (int size : kProductIconSizes) {
        const QByteArray png = ProductIconPng(size);
        if (!png.isEmpty())
            WriteTwin(IconFile(size), std::string_view(png.constData(), png.size()), 0644);
    }
}

void WriteMenuEntries(const std::string& installFolder)
{
    if (const auto target = WritableTarget(installFolder, kWizardFile))
        WriteTwin(ApplicationsFolder() / kMenuEntryName,
                  DesktopEntryText(TDesktopEntry::Wizard, *target), 0644);
    if (const auto target = WritableTarget(installFolder, kUninstallerFile))
        WriteTwin(ApplicationsFolder() / kUninstallEntryName,
                  DesktopEntryText(TDesktopEntry::Uninstaller, *target), 0644);
}

void WriteDesktopLauncher(const std::string& installFolder)
{
    const auto desktop = platform::DesktopFolder();
    const auto target = WritableTarget(installFolder, kWizardFile);
    if (!desktop || !target)
        return;
    // Desktops start a launcher without asking only when it is executable and marked trusted;
    // where the desktop keeps no such mark, gio fails and the launcher is as good as before.
    const fs::path launcher = *desktop / kDesktopLauncherName;
    if (WriteTwin(launcher, DesktopEntryText(TDesktopEntry::Wizard, *target), 0755))
        platform::RunDesktopTool("gio", {"set", launcher.string(), "metadata::trusted", "true"});
}

void WriteSendToMobileActions(const std::string& installFolder)
{
    RemoveOldOpenWithEntry();
    const auto target = WritableTarget(installFolder, kWizardFile);
    if (!target)
        return;
    // Nautilus runs only executable scripts, and Dolphin only service menus of the user's own
    // that are executable.
    WriteTwin(NautilusScript(), NautilusScriptText(*target), 0755);
    WriteTwin(DolphinServiceMenu(), DolphinServiceMenuText(*target), 0755);
    WriteTwin(NemoAction(), NemoActionText(*target), 0644);
}

void RemoveDesktopEntries()
{
    if (const auto desktop = platform::DesktopFolder())
        RemoveTwin(*desktop / kDesktopLauncherName);
    RemoveTwin(ApplicationsFolder() / kMenuEntryName);
    RemoveTwin(ApplicationsFolder() / kUninstallEntryName);
    RemoveOldOpenWithEntry();

    // The action folders and the icon's size folders held nothing else when the installer
    // made them; they go only when they are empty again.
    for (const fs::path& action : {NautilusScript(), DolphinServiceMenu(), NemoAction()}) {
        RemoveTwin(action);
        platform::RemoveEmptyDesktopFolder(action.parent_path());
        platform::RemoveEmptyDesktopFolder(action.parent_path().parent_path());
    }
    for (int size : kProductIconSizes) {
        const fs::path file = IconFile(size);
        RemoveTwin(file);
        platform::RemoveEmptyDesktopFolder(file.parent_path());
        platform::RemoveEmptyDesktopFolder(file.parent_path().parent_path());
    }
}
