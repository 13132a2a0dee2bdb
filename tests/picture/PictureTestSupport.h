#pragma once
// The picture tests' files: the committed fixtures of tests/data/browser copied into a folder
// on drive C, pictures made on the spot, and what the wallpaper render makes of a file.
#include "BrowserTestSupport.h"
#include "CanvasRender.h"
#include "PictureErrors.h"
#include "TestPictures.h"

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
    } catch (const PictureCancelled&) {
        return "cancelled";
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

// Hand-made arithmetic-coded JPEGs of one grey component (TestPictures.h).
// 106 bytes that claim 46,000 x 46,000: one sequential scan over 33 million blocks.
inline std::string ClaimsHugeSequential()
{
    return ArithmeticJpeg(46000, 46000, false, {{0, 63, 0, 0, 10}});
}
// About 5 KB that claim 8,000 x 8,000: a DC scan of 40 bytes and 499 scans without data.
inline std::string EmptyScansProgressive()
{
    std::vector<HandScan> scans = {{0, 0, 0, 0, 40}};
    scans.insert(scans.end(), 499, HandScan{1, 63, 0, 0, 0});
    return ArithmeticJpeg(8000, 8000, true, scans);
}
// A file that is not damaged and yet takes seconds to decode: 8,000 x 8,000 with 500 scans of
// a million blocks each, and bytes enough for that much decoding.
inline std::string SlowProgressive()
{
    std::vector<HandScan> scans = {{0, 0, 0, 0, 8000000}};
    scans.insert(scans.end(), 499, HandScan{1, 63, 0, 0, 1});
    return ArithmeticJpeg(8000, 8000, true, scans);
}
