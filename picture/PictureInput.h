#pragma once
// How the picture readers open their files and word their failures.
#include "PlainFile.h"

#include <optional>
#include <string>

// Opens the plain file at a Windows path into `file`. Nothing to open, a folder, a pipe or a
// device raises PictureError with the layer's reason.
void OpenPictureFile(std::optional<platform::PlainFile>& file, const std::string& winPath);

// "Cannot read the picture "<winPath>": <cause>"
std::string CannotReadPicture(const std::string& winPath, const std::string& cause);

// "A wallpaper of <w> x <h> pixels is too large to make."
std::string CanvasTooLargeText(int width, int height);

// "A wallpaper of <w> x <h> pixels cannot be made: the phone's screen size is unknown."
std::string NoScreenSizeText(int width, int height);
