#include "Files.h"

#include "WinPath.h"
#include "WinString.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace platform
{

namespace
{

// Windows' error codes as FindFirst and FindNext give them.
constexpr int kErrorFileNotFound = 2;
constexpr int kErrorPathNotFound = 3;
constexpr int kErrorNoMoreFiles = 18;

std::optional<fs::path> Host(const std::string& path)
{
    return HostPath(path);
}

bool LinkExists(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool IsFolder(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(fs::status(p, ec));
}

// Windows' read-only attribute: a plain file that its owner may not write. A link is never
// read-only itself; deleting it leaves its target alone.
bool IsReadOnly(const struct stat& st)
{
    return S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR);
}

// True when the folder holds no entry at all.
bool IsEmptyFolder(const fs::path& folder)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    return !ec && it == fs::directory_iterator();
}

} // namespace

bool FileExists(const std::string& path)
{
    const auto host = Host(path);
    return host && LinkExists(*host) && !IsFolder(*host);
}

bool DirectoryExists(const std::string& path)
{
    const auto host = Host(path);
    return host && IsFolder(*host);
}

bool IsLink(const std::string& path)
{
    auto host = Host(path);
    if (host && !host->has_filename())
        host = host->parent_path(); // "folder/" would name what the link points to
    std::error_code ec;
    return host && fs::is_symlink(fs::symlink_status(*host, ec));
}

EntryKind KindOfEntry(const std::string& path)
{
    const auto host = Host(path);
    if (!host)
        return EntryKind::Missing; // on no drive: whoever writes there says why it fails
    std::error_code ec;
    switch (fs::status(*host, ec).type()) {
    case fs::file_type::not_found:
        return EntryKind::Missing;
    case fs::file_type::regular:
        return EntryKind::PlainFile;
    case fs::file_type::directory:
        return EntryKind::Folder;
    default:
        return EntryKind::Special;
    }
}

bool DeleteFile(const std::string& path)
{
    const auto host = Host(path);
    struct stat st {
    };
    if (!host || ::lstat(host->c_str(), &st) != 0 || IsFolder(*host) || IsReadOnly(st))
        return false;
    return ::unlink(host->c_str()) == 0;
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists)
{
    std::string why;
    return CopyFile(from, to, failIfExists, why);
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists, std::string& why)
{
    const auto source = Host(from);
    const auto target = Host(to);
    std::error_code ec;
    if (!source || !target)
        why = "the path is on no drive";
    else if (!fs::exists(*source, ec))
        why = "the file to copy is missing";
    else if (IsFolder(*source))
        why = "the file to copy is a folder";
    else if (!IsFolder(target->parent_path()))
        why = "the folder to copy into is missing";
    else if (IsFolder(*target))
        why = "a folder of that name is in the way";
    else if (failIfExists && LinkExists(*target))
        why = "the file exists";
    else if (fs::exists(*target, ec) && fs::equivalent(*source, *target, ec))
        why = "it is the file itself";
    if (!why.empty())
        return false;

    // Copy beside the target and rename, so that a running program can be replaced and a
    // failed copy never leaves half a file.
    fs::path temp = *target;
    temp += ".copy-" + std::to_string(::getpid());
    if (!fs::copy_file(*source, temp, fs::copy_options::overwrite_existing, ec)) {
        why = ec.message();
        fs::remove(temp, ec);
        return false;
    }
    fs::permissions(temp, fs::status(*source, ec).permissions(), ec);
    const auto time = fs::last_write_time(*source, ec);
    if (!ec)
        fs::last_write_time(temp, time, ec);
    fs::rename(temp, *target, ec);
    if (ec) {
        why = ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool CreateDir(const std::string& path)
{
    const auto host = Host(path);
    return host && ::mkdir(host->c_str(), 0777) == 0;
}

bool RemoveDir(const std::string& path)
{
    const auto host = Host(path);
    if (!host || !IsFolder(*host))
        return false;
    std::error_code ec;
    // A link to a folder is removed as a link, and only when the folder it names is empty:
    // removing it must never hide a folder that still holds something.
    if (fs::is_symlink(fs::symlink_status(*host, ec)))
        return IsEmptyFolder(*host) && ::unlink(host->c_str()) == 0;
    return ::rmdir(host->c_str()) == 0;
}

bool SameFile(const std::string& a, const std::string& b)
{
    const auto first = Host(a);
    const auto second = Host(b);
    std::error_code ec;
    return first && second && fs::equivalent(*first, *second, ec) && !ec;
}

bool RenameFile(const std::string& from, const std::string& to)
{
    const auto source = Host(from);
    auto target = Host(to);
    if (!source || !target || !LinkExists(*source))
        return false;
    if (LinkExists(*target)) {
        // Only a change of letter case may rename an entry onto a name that already finds it.
        const std::string newName = ExtractFileName(NormalizeWinPath(to));
        if (*source != *target || newName.empty() || source->filename() == newName)
            return false;
        target = target->parent_path() / newName;
    }
    return ::rename(source->c_str(), target->c_str()) == 0;
}

std::string ExeName()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : WinPathFromHost(exe);
}

std::string ExeFolder()
{
    return ExtractFilePath(ExeName());
}

// ---- Find-first/find-next ----

// One search: the folder held open by descriptor, so that every entry it reports is looked at
// and acted on in that very folder, whatever happens to the path meanwhile.
struct FindState {
    int dirFd = -1;
    std::string mask;
    int excluded = 0;               // attribute bits an entry must not have
    std::vector<std::string> names; // "." and ".." first, then in NameOrderLess order
    std::size_t next = 0;

    FindState() = default;
    FindState(const FindState&) = delete;
    FindState& operator=(const FindState&) = delete;
    ~FindState()
    {
        if (dirFd >= 0)
            ::close(dirFd);
    }
};

namespace
{

char Fold(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// '*' matches any run of characters, '?' exactly one; letters match regardless of case.
bool WildcardMatch(std::string_view mask, std::string_view name)
{
    std::size_t m = 0, n = 0, starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || Fold(mask[m]) == Fold(name[n]))) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

// Windows' reading of a mask: "*" and "*.*" take everything, "name.*" also takes "name"
// without an extension, and a mask ending in "." takes names without one.
bool MaskMatches(const std::string& mask, const std::string& name)
{
    if (mask == "*" || mask == "*.*")
        return true;
    if (name == "." || name == "..")
        return MaskMatches(mask, ""); // names without extension
    if (mask.size() >= 2 && mask.ends_with(".*") &&
        WildcardMatch(mask.substr(0, mask.size() - 2), name))
        return true;
    if (mask.size() >= 2 && mask.back() == '.' && mask.find_first_not_of('.') != std::string::npos)
        return name.find('.') == std::string::npos &&
               WildcardMatch(mask.substr(0, mask.size() - 1), name);
    return WildcardMatch(mask, name);
}

// A name that stands for one entry directly in the searched folder.
bool IsEntryName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// `name` is the entry's Windows name (WinNameOfHost).
std::optional<TSearchRec> Describe(int dirFd, const std::string& name)
{
    const std::string hostName = HostNameOfWin(name);
    const char* entry = name == "." ? "." : hostName.c_str();
    struct stat st {
    };
    if (::fstatat(dirFd, entry, &st, 0) != 0 &&
        ::fstatat(dirFd, entry, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt; // gone since the folder was listed
    TSearchRec rec;
    rec.Name = name;
    if (S_ISDIR(st.st_mode)) {
        rec.Attr |= faDirectory;
    } else if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) {
        rec.Attr |= faArchive;
        rec.Size = st.st_size;
    } else {
        rec.Attr |= faSysFile; // devices, pipes and sockets
    }
    if (name.size() > 0 && name[0] == '.' && name != "." && name != "..")
        rec.Attr |= faHidden;
    if (!(st.st_mode & S_IWUSR))
        rec.Attr |= faReadOnly;
    return rec;
}

int NextMatch(TSearchRec& rec)
{
    auto state = rec.State;
    if (!state)
        return kErrorNoMoreFiles;
    while (state->next < state->names.size()) {
        const std::string& name = state->names[state->next++];
        if (!MaskMatches(state->mask, name))
            continue;
        auto found = Describe(state->dirFd, name);
        if (!found || (found->Attr & state->excluded))
            continue;
        rec.Name = found->Name;
        rec.Attr = found->Attr;
        rec.Size = found->Size;
        return 0;
    }
    return kErrorNoMoreFiles;
}

} // namespace

bool NameOrderLess(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(Fold(a[i]));
        const auto y = static_cast<unsigned char>(Fold(b[i]));
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b; // names equal apart from case: byte by byte
}

int FindFirst(const std::string& pattern, int attr, TSearchRec& rec)
{
    rec = TSearchRec();
    const std::string normal = NormalizeWinPath(pattern);
    const std::string mask = ExtractFileName(pattern);
    if (normal.empty() || mask.empty())
        return kErrorFileNotFound;
    const std::string folder = ExtractFilePath(normal);
    const auto host = HostPath(folder);
    if (!host || !IsFolder(*host))
        return kErrorPathNotFound;

    auto state = std::make_shared<FindState>();
    state->mask = mask;
    state->excluded = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    state->dirFd = ::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (state->dirFd < 0)
        return kErrorPathNotFound;

    // The listing reads through its own descriptor; the state's stays for the entries.
    const int listFd = ::dup(state->dirFd);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return kErrorPathNotFound;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            state->names.push_back(WinNameOfHost(name));
    }
    ::closedir(dir);
    std::sort(state->names.begin(), state->names.end(), NameOrderLess);
    if (folder.size() > 3) // not a drive root
        state->names.insert(state->names.begin(), {".", ".."});

    rec.State = std::move(state);
    const int result = NextMatch(rec);
    if (result != 0) {
        rec.State.reset();
        return kErrorFileNotFound;
    }
    return 0;
}

int FindNext(TSearchRec& rec)
{
    return NextMatch(rec);
}

void FindClose(TSearchRec& rec)
{
    rec.State.reset();
}

bool DeleteFoundFile(const TSearchRec& rec)
{
    if (!rec.State || !IsEntryName(rec.Name))
        return false;
    const int dirFd = rec.State->dirFd;
    const std::string hostName = HostNameOfWin(rec.Name);
    struct stat st {
    };
    if (::fstatat(dirFd, hostName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (S_ISDIR(st.st_mode) || IsReadOnly(st))
        return false;
    return ::unlinkat(dirFd, hostName.c_str(), 0) == 0;
}

} // namespace platform
