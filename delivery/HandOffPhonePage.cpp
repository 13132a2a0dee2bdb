#include "HandOffPhonePage.h"

#include "PushPageAddress.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

namespace
{

// Fits a tall phone picture and the steps below it on one screen, and lets the picture's
// white edges show against the page.
const char* const kStyle =
    "html{-webkit-text-size-adjust:100%}"
    "body{margin:0;background:#f2f3f7;color:#1a1a1a;"
    "font-family:-apple-system,system-ui,Roboto,\"DejaVu Sans\",sans-serif}"
    "main{max-width:34rem;margin:0 auto;padding:14px 18px 24px}"
    "h1{margin:0 0 12px;font-size:22px;color:#0d1883;text-align:center}"
    "#wallpaper{display:block;margin:0 auto;max-width:100%;max-height:52vh;width:auto;"
    "height:auto;border:1px solid #b8bcc8;background:#fff}"
    "#name{margin:6px 0 0;font-size:12px;color:#5a5f6e;text-align:center;word-break:break-all}"
    "ol{margin:16px 0 0;padding-left:1.5em;font-size:18px;line-height:1.35}"
    "li{margin:0 0 10px}"
    "#save{display:block;margin:16px 0 0;font-size:18px;text-align:center;color:#0d1883}";

std::string Escaped(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .toHtmlEscaped()
        .toStdString();
}

} // namespace

PhoneKind PhoneKindOf(std::string_view userAgent)
{
    for (const char* apple : {"iPhone", "iPad", "iPod"})
        if (userAgent.find(apple) != std::string_view::npos)
            return PhoneKind::IPhone;
    if (userAgent.find("Android") != std::string_view::npos)
        return PhoneKind::Android;
    return PhoneKind::Other;
}

const std::vector<std::string>& PhoneSteps(PhoneKind kind)
{
    static const std::vector<std::string> iPhone = {
        "Touch and hold the picture, then tap <b>Save to Photos</b>.",
        "Open <b>Settings</b>, tap <b>Wallpaper</b>, then <b>Add New Wallpaper</b>.",
        "Tap <b>Photos</b>, choose the wallpaper and tap <b>Add</b>.",
    };
    static const std::vector<std::string> android = {
        "Touch and hold the picture, then tap <b>Download image</b>.",
        "Touch and hold an empty spot of your home screen, then tap <b>Wallpaper &amp; "
        "style</b> or <b>Wallpapers</b>.",
        "Choose <b>My photos</b> or <b>Gallery</b>, pick the wallpaper and confirm.",
    };
    static const std::vector<std::string> other = {
        "Touch and hold the picture to save it, or use the link below.",
        "Choose the saved picture as your wallpaper in your phone's settings.",
    };
    switch (kind) {
    case PhoneKind::IPhone:
        return iPhone;
    case PhoneKind::Android:
        return android;
    case PhoneKind::Other:
        break;
    }
    return other;
}

std::string PhonePagePolicy()
{
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray(kStyle), QCryptographicHash::Sha256);
    return "default-src 'none'; img-src 'self'; style-src 'sha256-" +
           hash.toBase64().toStdString() +
           "'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
}

std::string PhonePageHtml(std::string_view fileName, PhoneKind kind)
{
    // In an address every byte but letters, digits and "-._~" is percent-encoded, so the name
    // can neither leave the attribute nor become a scheme; as text it is escaped.
    const std::string address = PercentEncodeQueryValue(fileName);
    const std::string name = Escaped(fileName);
    std::string html = "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                       "<meta name=\"referrer\" content=\"no-referrer\">"
                       "<title>Your wallpaper</title><style>";
    html += kStyle;
    html += "</style></head><body><main><h1>Your wallpaper</h1>";
    html += "<img id=\"wallpaper\" src=\"" + address + "\" alt=\"The wallpaper, " + name + "\">";
    html += "<p id=\"name\">" + name + "</p><ol id=\"steps\">";
    for (const std::string& step : PhoneSteps(kind))
        html += "<li>" + step + "</li>";
    html += "</ol><a id=\"save\" href=\"" + address + "\">Save the wallpaper</a>";
    html += "</main></body></html>\n";
    return html;
}
