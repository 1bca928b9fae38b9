#pragma once

#include <string>
#include <string_view>

namespace netskim {

// The page the image viewer shows when no gallery is shown: a frame file that holds the
// page file in one frame. Both are written anew at every start.
inline constexpr std::string_view kBlankFrameFile = "blank.html";
inline constexpr std::string_view kBlankPageFile = "blank.htm";

std::string_view blankFrameText();
// An empty page whose script keeps the user from opening the viewer's own menus or
// navigating and reloading it by keyboard.
std::string_view blankPageText();

// Writes "blank.html", then "blank.htm", into the program's directory. False when either
// could not be written; start-up goes on regardless.
bool writeBlankPage(std::string_view programDirectory);

}  // namespace netskim
