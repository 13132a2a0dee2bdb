#include "DesktopEntries.h"

#include "DesktopFolders.h"
#include "HostFile.h"
#include "ProductIcon.h"
#include "WinPath.h"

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

// The host side of an installed program, or nullopt when its drive is unknown.
std::optional<TEntryTarget> TargetOf(const std::string& installFolder, const char* program)
{
    const auto folder = platform::DesktopEntryPath(installFolder);
    const auto file = platform::DesktopEntryPath(installFolder + program);
    if (!folder || !file)
        return std::nullopt;
    return TEntryTarget{*file, *folder, platform::NonDefaultPrefix()};
}

// Writes one entry; an entry that cannot be written is passed over, as a link is.
bool WriteEntry(const fs::path& file, TDesktopEntry entry, const std::string& installFolder,
                int mode)
{
    const char* program = entry == TDesktopEntry::Uninstaller ? kUninstallerFile : kWizardFile;
    const auto target = TargetOf(installFolder, program);
    if (!target)
        return false;
    try {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        platform::WriteHostFileAtomically(file, DesktopEntryText(entry, *target), mode);
        fs::permissions(file, static_cast<fs::perms>(mode), ec);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The MIME cache that file managers read for "Open With"; its failure is silent, like the verb's.
void RefreshMimeCache()
{
    platform::RunDesktopTool("update-desktop-database", {"-q", ApplicationsFolder().string()});
}

void RemoveFile(const fs::path& file)
{
    std::error_code ec;
    if (fs::is_symlink(file, ec) || fs::is_regular_file(file, ec))
        fs::remove(file, ec);
}

// Removes a folder only when it is empty.
void RemoveEmptyFolder(const fs::path& folder)
{
    std::error_code ec;
    if (fs::is_directory(folder, ec) && fs::is_empty(folder, ec))
        fs::remove(folder, ec);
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

std::string DesktopEntryText(TDesktopEntry entry, const TEntryTarget& target)
{
    // A prefix other than the default one reaches the program through its environment.
    std::vector<std::string> command;
    if (target.Prefix) {
        command.push_back("env");
        command.push_back("KORVEL_PREFIX=");
        command.back().append(target.Prefix->string());
    }
    command.push_back(target.Program.string());

    // The entries keep to the rules of version 1.5 and use no key newer than 1.4, the newest
    // version that Debian's validator and older desktops know.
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
    case TDesktopEntry::SendToMobile:
        // Offered under "Open With" for pictures only, never listed in the menu. The wizard
        // reads no arguments, so the line names no file.
        text += "Name=Send To Mobile\n"
                "Comment=Make a wallpaper for your mobile phone with Trovik\n"
                "NoDisplay=true\n"
                "MimeType=";
        text += kPictureTypes;
        text += '\n';
        break;
    }
    text += "Exec=";
    text += ExecValue(command);
    text += "\nPath=";
    text += EscapeEntryValue(target.Folder.string());
    text += "\nIcon=";
    text += kIconName;
    text += "\nTerminal=false\nCategories=Graphics;\n";
    return text;
}

void InstallProductIcons()
{
    for (int size : kProductIconSizes) {
        const QByteArray png = ProductIconPng(size);
        if (png.isEmpty())
            continue;
        const fs::path file = IconFile(size);
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        try {
            platform::WriteHostFileAtomically(file, std::string_view(png.constData(), png.size()),
                                              0644);
        } catch (const std::exception&) {
        }
    }
}

void WriteMenuEntries(const std::string& installFolder)
{
    WriteEntry(ApplicationsFolder() / kMenuEntryName, TDesktopEntry::Wizard, installFolder, 0644);
    WriteEntry(ApplicationsFolder() / kUninstallEntryName, TDesktopEntry::Uninstaller,
               installFolder, 0644);
}

void WriteDesktopLauncher(const std::string& installFolder)
{
    const auto desktop = platform::DesktopFolder();
    if (!desktop)
        return;
    // Desktops start a launcher without asking only when it is executable and marked trusted;
    // where the desktop keeps no such mark, gio fails and the launcher is as good as before.
    const fs::path launcher = *desktop / kDesktopLauncherName;
    if (WriteEntry(launcher, TDesktopEntry::Wizard, installFolder, 0755))
        platform::RunDesktopTool("gio", {"set", launcher.string(), "metadata::trusted", "true"});
}

void WriteSendToMobileEntry(const std::string& installFolder)
{
    if (WriteEntry(ApplicationsFolder() / kSendToMobileEntryName, TDesktopEntry::SendToMobile,
                   installFolder, 0644))
        RefreshMimeCache();
}

void RemoveDesktopEntries()
{
    if (const auto desktop = platform::DesktopFolder())
        RemoveFile(*desktop / kDesktopLauncherName);
    const fs::path applications = ApplicationsFolder();
    RemoveFile(applications / kMenuEntryName);
    RemoveFile(applications / kUninstallEntryName);
    std::error_code ec;
    const bool hadVerbEntry = fs::exists(applications / kSendToMobileEntryName, ec);
    RemoveFile(applications / kSendToMobileEntryName);
    if (hadVerbEntry)
        RefreshMimeCache();

    for (int size : kProductIconSizes) {
        const fs::path file = IconFile(size);
        RemoveFile(file);
        // The size folders held nothing but the icon when the installer made them.
        RemoveEmptyFolder(file.parent_path());
        RemoveEmptyFolder(file.parent_path().parent_path());
    }
}
