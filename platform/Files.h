#pragma once
// File and folder operations on Windows paths, with Windows' results (false, never throwing).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "WinPath.h" // GetCurrentDir and SetCurrentDir, with the paths they resolve

namespace platform
{

bool FileExists(const std::string& path);      // a file (or a link) that is not a folder
bool DirectoryExists(const std::string& path); // "C:\" included
bool IsLink(const std::string& path);          // a link itself, whatever it names (if anything)

// What stands at a path, links followed: nothing (also a link to nothing), a plain file, a
// folder, or something no file operation should open (a FIFO, device or socket).
enum class EntryKind { Missing, PlainFile, Folder, Special };
EntryKind KindOfEntry(const std::string& path);
bool DeleteFile(const std::string& path); // a file, or a link as a link; never a folder, and
                                          // never a read-only file (as on Windows)
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists); // keeps mode
// The same, with the cause of a failure in words ("No space left on device") in `why`.
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists, std::string& why);
bool CreateDir(const std::string& path); // one level
bool RemoveDir(const std::string& path); // only when empty; a link to a folder goes (as a link)
                                         // only when the folder it names is empty
bool RenameFile(const std::string& from, const std::string& to);
// True when both paths name one existing file or folder, however each is spelled (through
// links, other drives or letter case).
bool SameFile(const std::string& a, const std::string& b);

std::string ExeName();   // the running executable as a Windows path
std::string ExeFolder(); // its folder, with a trailing backslash

// Find-first/find-next over a pattern such as "C:\Pics\*.*" or "C:\x\*.bmp" ('*' and '?'
// match case-insensitively). Every entry of the folder is seen, "." and ".." first for a folder
// that is not a drive root, then the others in NameOrderLess order, as NTFS gives them; an
// entry is reported when its attributes fit the mask as on Windows (plain files always;
// folders, hidden and system entries only when the mask holds their bit). The search holds
// its folder open: an entry it reports is acted on as that entry (DeleteFoundFile), never by
// joining its name to the folder's path again, since a Linux name may hold a backslash.
constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;
constexpr int faSysFile = 0x04;
constexpr int faVolumeID = 0x08;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;
constexpr int faAnyFile = 0x3F;

struct TSearchRec {
    std::string Name;
    int Attr = 0;
    std::int64_t Size = 0;
    std::shared_ptr<struct FindState> State;
};

int FindFirst(const std::string& pattern, int attr, TSearchRec& rec); // 0 when an entry was found
int FindNext(TSearchRec& rec);                                        // 0 when an entry was found
void FindClose(TSearchRec& rec);

// Deletes the entry that FindFirst/FindNext last reported in `rec`, in the folder searched:
// a file, or a link as a link; never a folder or a read-only file. True when it is gone.
bool DeleteFoundFile(const TSearchRec& rec);

// The search order of names: compared after upper-casing a-z, then byte by byte.
bool NameOrderLess(std::string_view a, std::string_view b);

} // namespace platform
