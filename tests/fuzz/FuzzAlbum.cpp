// The album file reader on arbitrary bytes: the explore pane looks up the name of the folder it
// shows among the file's 102-byte records.
#include "AlbumFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view records(reinterpret_cast<const char*>(data), size);
    std::string folders[] = {"HOLIDAY", "holiday", "", "Sommer \xC3\xA4 2003",
                             std::string(60, 'A')};
    // The folder name of the first record, as it stands in the file, so that matches happen.
    if (size > 52)
        folders[2] = std::string(records.substr(52, static_cast<unsigned char>(records[51])));

    for (const auto& folder : folders) {
        const std::string name = AlbumNameFromRecords(records, folder);
        if (name.size() > 50)
            __builtin_trap(); // an album name holds at most 50 characters
        for (std::size_t at = 0; at < size && at < 4 * kAlbumRecordSize; at += kAlbumRecordSize) {
            const auto match = MatchAlbumRecord(records.substr(at, kAlbumRecordSize), folder);
            if (match && (match->size() > 50 || size - at < kAlbumRecordSize))
                __builtin_trap(); // a short record is no record
        }
    }
    return 0;
}
