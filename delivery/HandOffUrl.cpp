#include "HandOffUrl.h"

#include "PushPageAddress.h"

#include <QStringDecoder>

#include <algorithm>

namespace
{

// Overlong forms, surrogates and bytes beyond U+10FFFF are not UTF-8 either.
bool IsValidUtf8(std::string_view text)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    (void)QString(decoder(QByteArrayView(text.data(), qsizetype(text.size()))));
    return !decoder.hasError();
}

bool IsPlainAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x7F && c != '"' && c != '\\';
    });
}

} // namespace

std::string HandOffUrl(std::string_view host, int port, std::string_view token,
                       std::string_view fileName)
{
    std::string url = "http://";
    const bool ipv6 = host.find(':') != std::string_view::npos;
    if (ipv6)
        url += '[';
    url += host;
    if (ipv6)
        url += ']';
    url += ':';
    url += std::to_string(port);
    url += '/';
    url += token;
    url += '/';
    url += PercentEncodeQueryValue(fileName);
    return url;
}

std::string HandOffPath(std::string_view token, std::string_view fileName)
{
    std::string path = "/";
    path += token;
    path += '/';
    path += fileName;
    return path;
}

std::string InlineDisposition(std::string_view fileName)
{
    std::string plain;
    for (size_t i = 0; i < fileName.size(); ++i) {
        const auto u = static_cast<unsigned char>(fileName[i]);
        if (u >= 0x80) {
            // One "_" for a whole UTF-8 character: skip its continuation bytes.
            plain += '_';
            while (i + 1 < fileName.size() &&
                   (static_cast<unsigned char>(fileName[i + 1]) & 0xC0) == 0x80)
                ++i;
        } else {
            plain += IsPlainAscii(fileName.substr(i, 1)) ? fileName[i] : '_';
        }
    }
    std::string value = "inline; filename=\"";
    value += plain;
    value += '"';
    // The name itself only when it is one a browser can read: filename* declares UTF-8.
    if (!IsPlainAscii(fileName) && IsValidUtf8(fileName)) {
        value += "; filename*=UTF-8''";
        value += PercentEncodeQueryValue(fileName);
    }
    return value;
}
