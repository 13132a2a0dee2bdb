#pragma once
// The three ways the chosen picture is laid on the phone's canvas at step 5, with the words the
// wizard shows for them and the values trovik.ini keeps.
#include <optional>
#include <string>
#include <string_view>

enum class WallpaperFit {
    OnWhite,           // shrunk until it fits, white around it: the classic wallpaper
    FillScreen,        // scaled until it covers the canvas, the part shown chosen by the user
    BlurredBackground, // placed as on white, over a blurred copy of itself that covers the canvas
};

inline constexpr WallpaperFit kAllWallpaperFits[] = {
    WallpaperFit::OnWhite, WallpaperFit::FillScreen, WallpaperFit::BlurredBackground};

// "Fit on white", "Fill the screen", "Blurred background".
std::string_view WallpaperFitName(WallpaperFit fit);

// The value written to trovik.ini: "white", "fill", "blur".
std::string_view WallpaperFitKey(WallpaperFit fit);

// The fit a trovik.ini value names, compared without regard to case; nothing for any other text.
std::optional<WallpaperFit> WallpaperFitFromKey(std::string_view key);
