#pragma once
// The one table of picture file extensions: the card and the render pick their decoder from
// it, by the file's last extension, in any case; nothing looks at the content to choose.
#include <optional>
#include <string>

enum class PictureFormat { Jpeg, Bmp, Gif, Png, Icon };

// ".jpg" and ".jpeg" are JPEG pictures; then ".bmp", ".gif", ".png" and ".ico". Any other
// extension (".jpe", ".jfif", ".txt" ...) has no decoder: holiday.JPG.txt is no picture.
std::optional<PictureFormat> PictureFormatOf(const std::string& winPath);

// The name of the Qt image reader for the formats that go through Qt (all but JPEG).
const char* QtReaderName(PictureFormat format);
