#pragma once
// The hand-off window's page: the wallpaper small, the QR code of the phone's page, its
// address as text, one line on what to do, and the state, which turns to "Received" once the
// phone has the whole file. Everything is inside the page: it loads nothing from anywhere.
#include <QImage>

#include <string>
#include <vector>

struct HandOffPageContent {
    std::string Url;           // the address of the phone's page
    QImage QrCode;             // shown pixel for pixel
    QImage Wallpaper;          // any size: the page shows it small
    bool PhoneCanReach = true; // false: the page says that no phone reaches this address
    // The same page at this machine's other addresses a phone may reach, each with its code:
    // offered behind "Other addresses of this computer", for a phone on another of its networks.
    struct Other {
        std::string Url;
        QImage QrCode;
    };
    std::vector<Other> Others = {};
};

// The largest side the QR code may take on the page, so that the page fits the window.
inline constexpr int kHandOffQrMaxSide = 250;
// And each code of the other addresses, which need not fit beside it.
inline constexpr int kHandOffOtherQrMaxSide = 200;

std::string HandOffPageHtml(const HandOffPageContent& content);

// Scripts the window runs in the page: the phone has the file; the address stopped working.
inline constexpr const char* kShowReceivedScript = "showReceived()";
inline constexpr const char* kShowExpiredScript = "showExpired()";
// The page's title in each state, for whoever watches the page.
inline constexpr const char* kWaitingTitle = "waiting";
inline constexpr const char* kReceivedTitle = "received";
inline constexpr const char* kExpiredTitle = "expired";
