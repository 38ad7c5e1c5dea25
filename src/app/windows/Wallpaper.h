// The frame's wallpaper: the picture "Korvelan.Jpg" in the folder that plays the Windows
// folder's part, decoded with libjpeg.
#pragma once

#include <QImage>

#include <filesystem>
#include <string_view>

namespace korvelan::app {

inline constexpr std::string_view WallpaperName = "Korvelan.Jpg";

// WindowsDizini: the folder that holds the running program's executable, ending in a
// separator. It holds what the Windows folder holds for the program: the wallpaper. Empty
// when the executable's folder cannot be found.
std::filesystem::path WindowsDizini();

// The picture of a JPEG file as an RGB image; a null image when the file is missing or is
// not a JPEG picture that can be decoded (the frame then has no wallpaper).
QImage decodeJpeg(const std::filesystem::path& file);

} // namespace korvelan::app
