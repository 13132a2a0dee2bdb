/*
 * Looks up a folder's album name by walking fixed-size records. A record holds two short strings,
 * the album name at byte 0 and the folder name at byte 51.
 */
#include "AlbumFile.h"

#include "WinString.h"

#include <algorithm>

namespace
{

constexpr std::size_t kNameChars = 50;

// A short string of the record: a length byte and up to 50 characters.
std::string_view ShortString(std::string_view record, std::size_t offset)
{
    const std::size_t length =
        std::min<std::size_t>(static_cast<unsigned char>(record[offset]), kNameChars);
    // At offset 51 this reads bytes 52 to 101 at most, which ends exactly at the 102-byte record.
    return record.substr(offset + 1, length);
}

} // namespace

std::optional<std::string> MatchAlbumRecord(std::string_view record, const std::string& folderName)
{
    if (record.size() < kAlbumRecordSize)
        return std::nullopt;
    if (platform::UpperCase(ShortString(record, 51)) != platform::UpperCase(folderName))
        return std::nullopt;
    return std::string(ShortString(record, 0));
}

std::string AlbumNameFromRecords(std::string_view records, const std::string& folderName)
{
    // With 250 bytes the loop reads at 0 and 102; 46 bytes are left over.
    for (std::size_t at = 0; at + kAlbumRecordSize <= records.size(); at += kAlbumRecordSize)
        if (auto name = MatchAlbumRecord(records.substr(at, kAlbumRecordSize), folderName))
            return *name;
    return {};
}
