#pragma once
// The hand-off of one exported JPEG, put together without a window: the server running on the
// chosen address, and the page that the hand-off window shows.
#include <memory>
#include <string>

#include "HandOffServer.h"
#include "InstallationSettings.h"

struct HandOffStarted {
    std::unique_ptr<HandOffServer> Server; // running; stops when it goes
    std::string PageHtml;                  // the wallpaper, the QR code of its address, the steps
};

// Reads the JPEG at jpegWinPath, listens on the address of the settings (else on every address a
// phone may reach, the best one in the QR code and the others offered beside it; else loopback)
// and makes the page. Raises an error when the wallpaper cannot leave: no port, an
// address that is not this machine's, an address too long for a QR code.
HandOffStarted StartHandOff(const std::string& jpegWinPath, const InstallationSettings& settings);
