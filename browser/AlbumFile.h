#pragma once
// The album file "Album.krv": 102-byte records that give folders a display name.
#include <optional>
#include <string>
#include <string_view>

constexpr std::size_t kAlbumRecordSize = 102;

// The album name of one record when its folder name equals `folderName` (upper-casing only a
// to z); nothing otherwise. A length byte above 50 counts as 50.
std::optional<std::string> MatchAlbumRecord(std::string_view record, const std::string& folderName);

// The album name of the first record whose folder name equals `folderName` (upper-casing only
// a to z), searched in `records`, the file's bytes; empty when no record matches. A short
// record at the end of the file is ignored, and a length byte above 50 counts as 50.
std::string AlbumNameFromRecords(std::string_view records, const std::string& folderName);
