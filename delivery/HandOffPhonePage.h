#pragma once
// The phone's page: what a phone shows when it opens the hand-off's address. The wallpaper
// fitted to the screen, a few steps to make it the wallpaper on that kind of phone, and a
// plain link to the picture. The page is static and ours alone: no script, nothing loaded from
// anywhere but the picture beside it, and a Content-Security-Policy that says so.
#include <string>
#include <string_view>
#include <vector>

enum class PhoneKind {
    IPhone, // iPhone, iPad and iPod touch
    Android,
    Other,
};
inline constexpr int kPhoneKinds = 3;

// The kind of phone a browser's User-Agent names.
PhoneKind PhoneKindOf(std::string_view userAgent);

// The steps for that phone, in order, as HTML of our own (menu names in bold).
const std::vector<std::string>& PhoneSteps(PhoneKind kind);

// The page for the wallpaper saved as fileName, served beside it under the same token: the
// picture's address on the page is the file name alone, relative to the page's.
std::string PhonePageHtml(std::string_view fileName, PhoneKind kind);

// The Content-Security-Policy the page is served with: nothing but the page's own style and
// pictures from its own server; no script, no frame, no form, no plug-in.
std::string PhonePagePolicy();
