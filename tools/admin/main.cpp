// trovik-admin: sets the installation's upload, hand-off and page settings in the registry,
// and stores the FTP password, read from standard input, in the desktop keyring or in a file
// that only its owner may read. The password has one source: setting one removes the other.
#include "AdminOptions.h"
#include "Errors.h"
#include "InstallationSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace
{

// Messages go to standard error, which leaves standard output to Show. The returned 1 is the exit
// code, so main can write return Refuse(...).
int Refuse(const std::string& message)
{
    std::cerr << "trovik-admin: " << message << "\n";
    return 1;
}

// The first line of standard input, without echo when it is a terminal.
std::string ReadPassword()
{
    termios saved{};
    // If the terminal's state can't be read, the input is treated as a pipe: there would be
    // nothing to restore afterwards.
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        std::cerr << "FTP password: " << std::flush;
        termios quiet = saved;
        // Only the echo is switched off. Line mode stays on, so Backspace still works while the
        // password is typed.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // The user's Enter was not echoed, so the cursor is still on the prompt's line.
        std::cerr << "\n";
    }
    // Input piped from a file with CR LF line ends leaves the CR behind: "secret\r\n" arrives as
    // "secret\r", and the CR would become part of the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// Where the password is kept, as --show says it: never the password itself.
std::string PasswordSource(const InstallationSettings& s)
{
    // The file is asked about first because it takes precedence: once the settings name one, the
    // keyring isn't consulted.
    if (s.PasswordInFile())
        return "file";
    std::string password, error;
    // The password is fetched only to learn whether there is one, then dropped. A keyring that
    // can't be reached and one without an entry both give "none".
    return ReadKeyringPassword(password, error) ? "keyring" : "none";
}

// Prints one name=value pair per line. A port of 0 means that none is set and is printed as an
// empty value.
void Show(const InstallationSettings& s)
{
    std::cout << "FtpHost=" << s.FtpHost << "\nFtpPort=" << s.FtpPort << "\nFtpUser=" << s.FtpUser
              << "\nFtpPasswordSource=" << PasswordSource(s)
              << "\nFtpPasswordFile=" << s.FtpPasswordFile << "\nHandOffHost=" << s.HandOffHost
              << "\nHandOffPort=" << (s.HandOffPort > 0 ? std::to_string(s.HandOffPort) : "")
              << "\nPushPageHost=" << s.PushPageHost << "\nPushProductId=" << s.PushProductId
              << "\nMakerPageAddress=" << s.MakerPageAddress << "\n";
}

// The keyring entry goes when the file becomes the source; a keyring that cannot be reached
// holds nothing that is read any more, since the file now decides.
void ForgetKeyringPassword()
{
    std::string password, error;
    // Reading first tells whether there is anything to delete, so a machine without a keyring gets
    // no warning.
    if (!ReadKeyringPassword(password, error))
        return; // no keyring, or nothing in it
    // A failed deletion is only reported. The run goes on, so the settings are still saved.
    if (!DeleteKeyringPassword(error))
        std::cerr << "trovik-admin: the keyring entry could not be removed (" << error
                  << "); it is no longer used\n";
}

} // namespace

// The run goes from parsing to checking, applying, storing the password, dropping the keyring
// entry, saving and showing. Nothing is stored before the whole run has passed its checks, and the
// password is stored before the settings are saved, so when that fails the saved settings keep
// their old values.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("trovik-admin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Sets the upload and page settings of this Trovik installation. Options not given keep "
        "their values. The FTP password is read from standard input and never shown."));
    parser.addHelpOption();
    const QCommandLineOption ftpHost(QStringLiteral("ftp-host"), QStringLiteral("FTP server host."),
                                     QStringLiteral("host"));
    const QCommandLineOption ftpPort(QStringLiteral("ftp-port"),
                                     QStringLiteral("FTP server port (default 21)."),
                                     QStringLiteral("port"));
    const QCommandLineOption ftpUser(QStringLiteral("ftp-user"), QStringLiteral("FTP user name."),
                                     QStringLiteral("user"));
    const QCommandLineOption pushHost(QStringLiteral("push-host"),
                                      QStringLiteral("Host (and port) of the push page."),
                                      QStringLiteral("host"));
    const QCommandLineOption productId(QStringLiteral("push-product-id"),
                                       QStringLiteral("Product identifier at the push service."),
                                       QStringLiteral("number"));
    const QCommandLineOption makerPage(QStringLiteral("maker-page"),
                                       QStringLiteral("Address of the maker's web page."),
                                       QStringLiteral("address"));
    // An option declared without a value name is a plain switch, read below with isSet; the others
    // take a value.
    const QCommandLineOption passwordStdin(
        QStringLiteral("password-stdin"),
        QStringLiteral("Read the FTP password from standard input and store it."));
    const QCommandLineOption passwordFile(
        QStringLiteral("password-file"),
        QStringLiteral("Keep the FTP password in this file (a Windows path, made readable by "
                       "its owner only) instead of the desktop keyring."),
        QStringLiteral("path"));
    const QCommandLineOption clearFtp(
        QStringLiteral("clear-ftp"),
        QStringLiteral("Remove the FTP settings and the stored password: Send it! then hands the "
                       "wallpaper off on the local network."));
    const QCommandLineOption handOffHost(
        QStringLiteral("hand-off-host"),
        QStringLiteral("Address the hand-off listens on (empty: the local network's own)."),
        QStringLiteral("address"));
    const QCommandLineOption handOffPort(
        QStringLiteral("hand-off-port"),
        QStringLiteral("Port the hand-off listens on (empty: a free one)."),
        QStringLiteral("port"));
    const QCommandLineOption clearHandOff(
        QStringLiteral("clear-hand-off"),
        QStringLiteral("Remove the hand-off address and port settings."));
    const QCommandLineOption show(
        QStringLiteral("show"),
        QStringLiteral("Print the settings and where the password is kept (never the password)."));
    parser.addOptions({ftpHost, ftpPort, ftpUser, pushHost, productId, makerPage, passwordStdin,
                       passwordFile, clearFtp, handOffHost, handOffPort, clearHandOff, show});
    // process() ends the program itself for --help and for an unknown option, so neither gets past
    // this line.
    parser.process(app);

    // Keeps "not given" apart from "given but empty": --hand-off-port= yields an empty string,
    // which resets the port, where nullopt would leave it alone. When an option is repeated, its
    // last value counts.
    const auto given = [&](const QCommandLineOption& o) -> std::optional<std::string> {
        if (!parser.isSet(o))
            return std::nullopt;
        return parser.value(o).toStdString();
    };
    AdminOptions options;
    options.ftpHost = given(ftpHost);
    options.ftpPort = given(ftpPort);
    options.ftpUser = given(ftpUser);
    options.pushHost = given(pushHost);
    options.productId = given(productId);
    options.makerPage = given(makerPage);
    options.passwordFile = given(passwordFile);
    options.handOffHost = given(handOffHost);
    options.handOffPort = given(handOffPort);
    options.passwordStdin = parser.isSet(passwordStdin);
    options.clearFtp = parser.isSet(clearFtp);
    options.clearHandOff = parser.isSet(clearHandOff);
    options.show = parser.isSet(show);
    // Leftover words are collected so that CheckAdminOptions can refuse them: in --ftp-port 21 22
    // the 22 ends up here.
    for (const QString& argument : parser.positionalArguments())
        options.stray.push_back(argument.toStdString());

    try {
        InstallationSettings settings = InstallationSettings::Load();
        // The check must see the settings as loaded. After ApplyAdminOptions, FtpPasswordFile
        // would already hold the new path, and an existing file of the user's would be compared
        // with itself and accepted.
        if (const std::string refusal = CheckAdminOptions(options, settings); !refusal.empty())
            return Refuse(refusal);
        ApplyAdminOptions(options, settings);

        if (options.passwordStdin) {
            // The password is asked for only now, so a run that is going to be refused never
            // prompts for it.
            const std::string password = ReadPassword();
            if (options.passwordFile) {
                // FtpPasswordFile already holds the path from this run, which ApplyAdminOptions
                // has just copied in.
                WritePasswordFile(settings.FtpPasswordFile, password);
            } else {
                std::string error;
                // Returning here skips Save, so the registry isn't changed when the keyring
                // refuses the password.
                if (!WriteKeyringPassword(password, error))
                    return Refuse("the desktop keyring cannot keep the password (" + error +
                                  "); use --password-file");
                // While a file is named it decides, so a name left here would hide the password
                // just stored in the keyring.
                settings.FtpPasswordFile.clear(); // the keyring holds it now
            }
        }
        // One source: a file named now, or clearing the FTP road, makes the keyring entry go.
        if (options.passwordFile || options.clearFtp)
            ForgetKeyringPassword();
        // A run with --show alone, or with no options, writes nothing to the registry.
        if (options.Changes())
            settings.Save();
        // Comes last so that it reports the state after the run, including a keyring entry that
        // was just removed.
        if (options.show)
            Show(settings);
    } catch (const platform::Error& e) {
        // A platform::Error from any step above ends the run with code 1; steps already completed
        // are not undone.
        return Refuse(e.what());
    }
    return 0;
}
