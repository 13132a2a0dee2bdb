#pragma once
// The picture tests' files: the committed fixtures of tests/data/browser copied into a folder
// on drive C, pictures made on the spot, and what the wallpaper render makes of a file.
#include "BrowserTestSupport.h"
#include "CanvasRender.h"
#include "PictureErrors.h"

#include <cstdlib>
#include <string>

// The folder of committed picture fixtures.
inline fs::path PictureFixtures()
{
    return fs::path(std::getenv("TROVIK_SOURCE_DIR")) / "tests/data/browser";
}

// Copies every fixture into the folder.
inline void CopyPictureFixtures(const TestFolder& folder)
{
    for (const auto& entry : fs::directory_iterator(PictureFixtures()))
        fs::copy(entry.path(), folder.Host(entry.path().filename().string()),
                 fs::copy_options::overwrite_existing);
}

// Runs a command line; true when it ends with status 0.
inline bool RunTool(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// The error type a call raises: "" when it raises none.
template <class Call> inline std::string Raised(Call call)
{
    try {
        call();
        return "";
    } catch (const PictureTooLarge&) {
        return "too large";
    } catch (const PictureDamaged&) {
        return "damaged";
    } catch (const PictureError&) {
        return "error";
    }
}

// What the wallpaper render makes of a file at a phone's size: "" for a canvas, else the kind
// of error it raises.
inline std::string RenderRaises(const std::string& winPath)
{
    return Raised([&] { RenderPictureCanvas(winPath, 176, 208); });
}
