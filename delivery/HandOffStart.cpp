#include "HandOffStart.h"

#include "Errors.h"
#include "HandOffAddress.h"
#include "HandOffCandidates.h"
#include "HandOffPage.h"
#include "HandOffQrCode.h"
#include "NetworkInterfaces.h"
#include "PlainFile.h"
#include "WinString.h"

#include <QImage>

HandOffStarted StartHandOff(const std::string& jpegWinPath, const InstallationSettings& settings)
{
    HandOffStarted started{std::make_unique<HandOffServer>(), {}};
    std::string bytes = platform::ReadPlainFile(jpegWinPath);
    const QImage wallpaper = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                              static_cast<int>(bytes.size()));
    // The setting decides alone; else every address a phone may reach, the best one first.
    const std::vector<std::string> candidates = settings.HandOffHost.empty()
                                                    ? HandOffCandidates(ReadNetworkInterfaces())
                                                    : std::vector<std::string>{};
    const HandOffHost host = ChooseHandOffHost(
        settings.HandOffHost,
        candidates.empty() ? std::nullopt : std::optional<std::string>(candidates.front()));
    HandOffServer& server = *started.Server;
    server.Start(host.Address, settings.HandOffPort, platform::ExtractFileName(jpegWinPath),
                 std::move(bytes));
    for (std::size_t i = 1; i < candidates.size(); ++i)
        server.AlsoListenOn(candidates[i]);
    const std::vector<std::string> urls = server.Urls();
    HandOffPageContent page{urls.front(),
                            HandOffQrCode(urls.front(), kHandOffQrMaxSide),
                            wallpaper,
                            host.PhoneCanReach,
                            {}};
    if (page.QrCode.isNull())
        throw platform::Error("The download address is too long for a QR code.");
    for (std::size_t i = 1; i < urls.size(); ++i)
        if (QImage code = HandOffQrCode(urls[i], kHandOffOtherQrMaxSide); !code.isNull())
            page.Others.push_back({urls[i], code});
    started.PageHtml = HandOffPageHtml(page);
    return started;
}
