#include "PictureInput.h"

#include "PictureErrors.h"

void OpenPictureFile(std::optional<platform::PlainFile>& file, const std::string& winPath)
{
    try {
        file.emplace(winPath);
    } catch (const platform::Error& e) {
        throw PictureError(e.what());
    }
}

std::string CannotReadPicture(const std::string& winPath, const std::string& cause)
{
    std::string message = "Cannot read the picture \"";
    message.append(winPath).append("\": ").append(cause);
    return message;
}

namespace
{

std::string Wallpaper(int width, int height)
{
    std::string text = "A wallpaper of ";
    text.append(std::to_string(width)).append(" x ").append(std::to_string(height));
    return text.append(" pixels");
}

} // namespace

std::string CanvasTooLargeText(int width, int height)
{
    return Wallpaper(width, height).append(" is too large to make.");
}

std::string NoScreenSizeText(int width, int height)
{
    return Wallpaper(width, height).append(" cannot be made: the phone's screen size is unknown.");
}
