#include "ShellLink.h"

#include "Errors.h"
#include "HostFile.h"
#include "WinPath.h"

#include <QString>
#include <QStringDecoder>

#include <array>
#include <cstdint>

namespace platform
{

namespace
{

// The fixed parts of the format, from Microsoft's Shell Link (.LNK) Binary File Format.
constexpr std::uint32_t kHeaderSize = 0x4C;
constexpr std::array<unsigned char, 16> kLinkClsid = {
    0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr std::uint32_t kHasLinkTargetIdList = 0x01;
constexpr std::uint32_t kHasLinkInfo = 0x02;
constexpr std::uint32_t kHasName = 0x04;
constexpr std::uint32_t kHasRelativePath = 0x08;
constexpr std::uint32_t kHasWorkingDir = 0x10;
constexpr std::uint32_t kHasArguments = 0x20;
constexpr std::uint32_t kHasIconLocation = 0x40;
constexpr std::uint32_t kIsUnicode = 0x80;
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x01;
constexpr std::uint32_t kLinkInfoHeaderSize = 0x24; // with the Unicode path offsets
constexpr std::uint32_t kMinLinkInfoHeaderSize = 0x1C;
constexpr std::uint32_t kDriveFixed = 3;
constexpr std::uint32_t kShowNormal = 1;

// ---- Writing ----

void PutU16(std::string& out, std::uint32_t v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void PutU32(std::string& out, std::uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// UTF-8 as it is, a leading U+FEFF included (QString::fromUtf8 drops it as a byte order mark).
QString FromUtf8(std::string_view text)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(text.data(), qsizetype(text.size())));
}

std::u16string Utf16(std::string_view text)
{
    return FromUtf8(text).toStdU16String();
}

void PutUtf16(std::string& out, const std::u16string& text)
{
    for (char16_t c : text)
        PutU16(out, c);
}

std::string LinkInfo(const std::string& target)
{
    std::string volumeId;
    PutU32(volumeId, 0x11);        // VolumeIDSize
    PutU32(volumeId, kDriveFixed); // DriveType
    PutU32(volumeId, 0);           // DriveSerialNumber
    PutU32(volumeId, 0x10);        // VolumeLabelOffset
    volumeId += '\0';              // an empty label

    const std::uint32_t localBasePath = kLinkInfoHeaderSize + std::uint32_t(volumeId.size());
    const std::uint32_t suffix = localBasePath + std::uint32_t(target.size()) + 1;
    const std::uint32_t localBasePathUnicode = suffix + 1;
    const std::u16string wide = Utf16(target);
    const std::uint32_t suffixUnicode = localBasePathUnicode + std::uint32_t(wide.size() + 1) * 2;
    const std::uint32_t size = suffixUnicode + 2;

    std::string out;
    PutU32(out, size);
    PutU32(out, kLinkInfoHeaderSize);
    PutU32(out, kVolumeIdAndLocalBasePath);
    PutU32(out, kLinkInfoHeaderSize); // VolumeIDOffset
    PutU32(out, localBasePath);
    PutU32(out, 0); // CommonNetworkRelativeLinkOffset
    PutU32(out, suffix);
    PutU32(out, localBasePathUnicode);
    PutU32(out, suffixUnicode);
    out += volumeId;
    out += target;
    out += '\0';
    out += '\0'; // the common path suffix is empty
    PutUtf16(out, wide);
    PutU16(out, 0);
    PutU16(out, 0);
    return out;
}

// ---- Reading ----

[[noreturn]] void Damaged(const std::string& what)
{
    throw Error("Damaged shortcut: " + what);
}

// Bounds-checked little-endian reads over the bytes of a link or of one of its structures.
class Reader
{
public:
    Reader(std::string_view bytes, const char* part) : bytes_(bytes), part_(part) {}

    void Need(std::size_t offset, std::size_t count) const
    {
        if (offset > bytes_.size() || count > bytes_.size() - offset)
            Damaged(std::string(part_) +
                    " ends before its data (truncated file or offset past the end)");
    }
    std::uint32_t U16(std::size_t offset) const
    {
        Need(offset, 2);
        return std::uint32_t(Byte(offset)) | std::uint32_t(Byte(offset + 1)) << 8;
    }
    std::uint32_t U32(std::size_t offset) const { return U16(offset) | U16(offset + 2) << 16; }

    std::string Ansi(std::size_t offset) const
    {
        Need(offset, 1);
        const auto end = bytes_.find('\0', offset);
        if (end == std::string_view::npos)
            Damaged(std::string(part_) + " has a path without its end");
        return FromAnsi(bytes_.substr(offset, end - offset));
    }
    std::string Wide(std::size_t offset) const
    {
        std::u16string text;
        for (;; offset += 2) {
            if (offset + 2 > bytes_.size())
                Damaged(std::string(part_) + " has a path without its end");
            const char16_t c = char16_t(U16(offset));
            if (c == 0)
                break;
            text += c;
        }
        return FromUtf16(text);
    }
    std::string Counted(std::size_t offset, std::size_t count, bool unicode) const
    {
        Need(offset, unicode ? count * 2 : count);
        if (!unicode)
            return FromAnsi(bytes_.substr(offset, count));
        std::u16string text;
        for (std::size_t i = 0; i < count; ++i)
            text += char16_t(U16(offset + 2 * i));
        return FromUtf16(text);
    }
    std::string_view Sub(std::size_t offset, std::size_t count) const
    {
        Need(offset, count);
        return bytes_.substr(offset, count);
    }

private:
    // Taken as it is: QString::fromUtf16 would drop a leading U+FEFF as a byte order mark.
    static std::string FromUtf16(const std::u16string& text)
    {
        return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()))
            .toStdString();
    }
    // The system's 8-bit text is UTF-8; bytes that are not become replacement characters, so
    // that what is read writes back the same.
    static std::string FromAnsi(std::string_view text) { return FromUtf8(text).toStdString(); }
    unsigned char Byte(std::size_t i) const { return static_cast<unsigned char>(bytes_[i]); }
    std::string_view bytes_;
    const char* part_;
};

std::string ReadLocalPath(std::string_view info)
{
    const Reader r(info, "the link information");
    const std::uint32_t headerSize = r.U32(4);
    if (headerSize < kMinLinkInfoHeaderSize || headerSize > info.size())
        Damaged("the link information has a wrong header size");
    if (!(r.U32(8) & kVolumeIdAndLocalBasePath))
        return {};
    std::string base = r.Ansi(r.U32(16));
    std::string suffix = r.Ansi(r.U32(24));
    if (headerSize >= kLinkInfoHeaderSize) {
        if (const auto wideBase = r.U32(28))
            base = r.Wide(wideBase);
        if (const auto wideSuffix = r.U32(32))
            suffix = r.Wide(wideSuffix);
    }
    return base + suffix;
}

} // namespace

std::string SerializeShellLink(const ShellLinkData& link)
{
    const bool hasWorkingDir = !link.WorkingDirectory.empty();
    std::string out;
    PutU32(out, kHeaderSize);
    out.append(reinterpret_cast<const char*>(kLinkClsid.data()), kLinkClsid.size());
    PutU32(out, kHasLinkInfo | kIsUnicode | (hasWorkingDir ? kHasWorkingDir : 0));
    PutU32(out, 0);       // FileAttributes
    out.append(24, '\0'); // creation, access and write times
    PutU32(out, 0);       // FileSize
    PutU32(out, 0);       // IconIndex
    PutU32(out, kShowNormal);
    PutU16(out, 0);       // HotKey
    out.append(10, '\0'); // reserved

    out += LinkInfo(link.Target);
    if (hasWorkingDir) {
        const std::u16string wide = Utf16(link.WorkingDirectory);
        PutU16(out, std::uint32_t(wide.size()));
        PutUtf16(out, wide);
    }
    PutU32(out, 0); // terminal block
    return out;
}

ShellLinkData ParseShellLink(std::string_view bytes)
{
    const Reader r(bytes, "the file");
    if (bytes.size() < kHeaderSize)
        Damaged("the file is too short for a shell link");
    if (r.U32(0) != kHeaderSize ||
        r.Sub(4, 16) !=
            std::string_view(reinterpret_cast<const char*>(kLinkClsid.data()), kLinkClsid.size()))
        Damaged("the file is not a shell link");

    const std::uint32_t flags = r.U32(20);
    const bool unicode = flags & kIsUnicode;
    std::size_t pos = kHeaderSize;
    if (flags & kHasLinkTargetIdList)
        pos += 2 + r.U16(pos);

    ShellLinkData link;
    if (flags & kHasLinkInfo) {
        const std::uint32_t size = r.U32(pos);
        if (size < kMinLinkInfoHeaderSize)
            Damaged("the link information has a wrong size");
        link.Target = ReadLocalPath(r.Sub(pos, size));
        pos += size;
    }

    std::string relativePath;
    for (std::uint32_t flag :
         {kHasName, kHasRelativePath, kHasWorkingDir, kHasArguments, kHasIconLocation}) {
        if (!(flags & flag))
            continue;
        const std::uint32_t count = r.U16(pos);
        const std::string text = r.Counted(pos + 2, count, unicode);
        pos += 2 + std::size_t(count) * (unicode ? 2 : 1);
        if (flag == kHasWorkingDir)
            link.WorkingDirectory = text;
        if (flag == kHasRelativePath)
            relativePath = text;
    }
    if (link.Target.empty())
        link.Target = relativePath;
    // A path ends at its first NUL character.
    link.Target = link.Target.substr(0, link.Target.find('\0'));
    link.WorkingDirectory = link.WorkingDirectory.substr(0, link.WorkingDirectory.find('\0'));
    if (link.Target.empty())
        Damaged("the shell link holds no target path");
    return link;
}

void WriteShellLink(const std::string& linkPath, const ShellLinkData& link)
{
    const std::string what = "Cannot save the shortcut \"" + linkPath + "\"";
    const auto host = HostPath(linkPath);
    if (!host)
        throw Error(what + ": no such drive or folder");
    try {
        WriteHostFileAtomically(*host, SerializeShellLink(link));
    } catch (const Error& e) {
        throw Error(what + ": " + e.what());
    }
}

ShellLinkData ReadShellLink(const std::string& linkPath)
{
    const std::string what = "Cannot read the shortcut \"" + linkPath + "\"";
    const auto host = HostPath(linkPath);
    if (!host)
        throw Error(what + ": the file cannot be opened");
    const HostFileText file = ReadPlainHostFile(*host);
    if (file.status == HostRead::NotPlainFile)
        throw Error(what + ": " + HostReadReason(file));
    if (file.status != HostRead::Ok)
        throw Error(what + ": the file cannot be opened");
    try {
        return ParseShellLink(file.text);
    } catch (const Error& e) {
        throw Error(what + ": " + e.what());
    }
}

} // namespace platform
