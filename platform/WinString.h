#pragma once
// The old platform's string helpers for 8-bit text and backslash paths.
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

std::string UpperCase(std::string_view s);             // only a-z change
std::string LowerCase(std::string_view s);             // only A-Z change
bool SameText(std::string_view a, std::string_view b); // ASCII case-insensitive
std::string Trim(std::string_view s);                  // spaces and control characters at both ends
std::string ExtractFileName(std::string_view path);    // after the last '\' or ':'
std::string ExtractFilePath(std::string_view path);    // up to and including the last '\' or ':'
std::string ExtractFileExt(std::string_view path);     // from the last '.' of the name, "" if none
std::string ChangeFileExt(std::string_view path, std::string_view ext);
std::string IncludeTrailingBackslash(std::string_view path);
std::string ExcludeTrailingBackslash(std::string_view path);

// Delphi's StrToIntDef: optional leading blanks, sign, decimal digits, or "0x"/"$" hex; the
// whole text must convert, else the default.
int StrToIntDef(std::string_view s, int def);

// The lines of a profile or registry text: a line ends at LF, a CR right before it is dropped,
// and a final LF adds no empty line.
std::vector<std::string_view> SplitProfileLines(std::string_view text);

} // namespace platform
