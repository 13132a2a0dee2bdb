#include "HandOffStart.h"

#include "Errors.h"
#include "HandOffAddress.h"
#include "HandOffPage.h"
#include "HandOffQrCode.h"
#include "PlainFile.h"
#include "WinString.h"

#include <QImage>

HandOffStarted StartHandOff(const std::string& jpegWinPath, const InstallationSettings& settings)
{
    HandOffStarted started{std::make_unique<HandOffServer>(), {}};
    std::string bytes = platform::ReadPlainFile(jpegWinPath);
    const QImage wallpaper = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                              static_cast<int>(bytes.size()));
    const HandOffHost host = ChooseHandOffHost(
        settings.HandOffHost, settings.HandOffHost.empty() ? LocalNetworkAddress() : std::nullopt);
    HandOffServer& server = *started.Server;
    server.Start(host.Address, settings.HandOffPort, platform::ExtractFileName(jpegWinPath),
                 std::move(bytes));
    const QImage code = HandOffQrCode(server.Url(), kHandOffQrMaxSide);
    if (code.isNull())
        throw platform::Error("The download address is too long for a QR code.");
    started.PageHtml = HandOffPageHtml({server.Url(), code, wallpaper, host.PhoneCanReach});
    return started;
}
