#pragma once

#include "search/images/image_results.h"
#include "common/generated_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace netskim {

// The gallery the image viewer shows: a frame file that holds the gallery page in one frame.
inline constexpr std::string_view kGalleryFrameFile = "new.html";
inline constexpr std::string_view kGalleryPageFile = "images.html";

std::string_view galleryFrameText();

// The gallery page: a head whose script keeps the user from opening the viewer's own menus or
// navigating it by keyboard, then one centred entry per thumbnail, the thumbnail over the
// image's address, both linking to the image in a window of its own. Nothing follows the last
// entry. Entry i's link has tips[i] as its title (the viewer's tip and what a screen reader
// tells of it), when given: plain UTF-8 text, its line ends kept.
std::string galleryPageText(const std::vector<Thumbnail>& thumbnails,
                            const std::vector<std::string>& tips = {});

// An address taken from a page, made safe to write into an attribute value and into the page's
// text: the characters that could end the value or open markup (", ', <, >, `) and the control
// characters are percent-encoded. A well-formed address holds none of them and stays as it is.
std::string safeAddress(std::string_view address);

// Deletes "images.html" and "new.html" in the program's directory, then writes them anew. The
// first failure is returned and nothing after it is attempted.
std::optional<FileFailure> writeGalleryFiles(std::string_view programDirectory,
                                             const std::vector<Thumbnail>& thumbnails,
                                             const std::vector<std::string>& tips = {});

}  // namespace netskim
