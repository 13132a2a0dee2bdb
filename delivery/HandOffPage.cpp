#include "HandOffPage.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

namespace
{

constexpr QSize kWallpaperBox(120, 96);

std::string PngDataUri(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "data:image/png;base64," + png.toBase64().toStdString();
}

std::string Escaped(const std::string& text)
{
    return QString::fromStdString(text).toHtmlEscaped().toStdString();
}

const char* const kStyle = R"(
html, body { margin: 0; padding: 0; overflow: hidden; background: #ffffff; color: #222222;
  font-family: "DejaVu Sans", sans-serif; }
main { display: flex; flex-direction: column; align-items: center; padding: 8px 10px 0; }
#wallpaper { border: 1px solid #b0b0b0; }
#qr { margin-top: 6px; image-rendering: pixelated; }
p { margin: 4px 0 0; text-align: center; font-size: 13px; }
#url { font-family: "DejaVu Sans Mono", monospace; font-size: 10px; color: #555555;
  word-break: break-all; }
#state { margin-top: 8px; font-size: 18px; font-weight: bold; color: #1f4e9c; }
#note { font-size: 12px; color: #a01010; }
body.received #note { display: none; }
body.received #state { color: #17803a; font-size: 26px; }
#after { display: none; font-size: 12px; }
body.received #after { display: block; }
body.expired #state { color: #a01010; font-size: 14px; }
html.others, html.others body { overflow-y: auto; }
#others { margin-top: 6px; font-size: 12px; text-align: center; }
#others summary { cursor: pointer; color: #1f4e9c; }
#others figure { margin: 6px 0 0; }
#others img { image-rendering: pixelated; }
#others figcaption { font-family: "DejaVu Sans Mono", monospace; font-size: 10px;
  color: #555555; word-break: break-all; user-select: text; }
)";

const char* const kScript = R"(
function setState(name, text) {
  document.body.className = name;
  document.getElementById('state').textContent = text;
  document.title = name;
}
function showReceived() { setState('received', 'Received'); }
function showExpired() {
  setState('expired', 'This address has stopped working. Close this window and press Send it! again.');
}
)";

} // namespace

std::string HandOffPageHtml(const HandOffPageContent& content)
{
    const QImage small = content.Wallpaper.isNull()
                             ? QImage()
                             : content.Wallpaper.scaled(kWallpaperBox, Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation);
    std::string html = content.Others.empty() ? "<!DOCTYPE html><html><head>"
                                              : "<!DOCTYPE html><html class=\"others\"><head>";
    html += "<meta charset=\"utf-8\"><title>";
    html += kWaitingTitle;
    html += "</title><style>";
    html += kStyle;
    html += "</style></head><body class=\"waiting\"><main>";
    if (!small.isNull()) {
        html += "<img id=\"wallpaper\" alt=\"\" width=\"" + std::to_string(small.width()) +
                "\" height=\"" + std::to_string(small.height()) + "\" src=\"" + PngDataUri(small) +
                "\">";
    }
    html += "<img id=\"qr\" alt=\"QR code of the address below\" width=\"" +
            std::to_string(content.QrCode.width()) + "\" height=\"" +
            std::to_string(content.QrCode.height()) + "\" src=\"" + PngDataUri(content.QrCode) +
            "\">";
    html += "<p id=\"hint\">Scan the code with your phone's camera to get the wallpaper.</p>";
    html += "<p id=\"url\">" + Escaped(content.Url) + "</p>";
    html += "<p id=\"state\">Waiting for your phone&hellip;</p>";
    html += "<p id=\"after\">Your phone has the wallpaper. Close this window to finish.</p>";
    if (!content.PhoneCanReach)
        html += "<p id=\"note\">This computer has no network address a phone can reach. "
                "Connect it to the phone's network and press Send it! again.</p>";
    if (!content.Others.empty()) {
        // Closed at first, so that the page still fits the window; each address as text too.
        html += "<details id=\"others\"><summary>Other addresses of this computer</summary>"
                "<p>If your phone is on another of this computer's networks, scan its code.</p>";
        for (const auto& other : content.Others) {
            const std::string address = Escaped(other.Url);
            html += "<figure><img alt=\"QR code of " + address + "\" width=\"" +
                    std::to_string(other.QrCode.width()) + "\" height=\"" +
                    std::to_string(other.QrCode.height()) + "\" src=\"" + PngDataUri(other.QrCode) +
                    "\"><figcaption>" + address + "</figcaption></figure>";
        }
        html += "</details>";
    }
    html += "</main><script>";
    html += kScript;
    html += "</script></body></html>";
    return html;
}
