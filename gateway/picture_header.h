#pragma once
// The size a picture says it has, read from its first bytes before any decoder sees them, and
// the memory its decoding takes. A picture of a few bytes can name billions of pixels, and a
// decoder allocates for what the header names, whatever data follows. Plain C++: it reads
// only inside the bytes given, whatever they hold.

#include <cstdint>
#include <optional>
#include <string_view>

namespace netskim::gateway {

enum class PictureFormat { Png, Jpeg, Gif, WebP };

struct PictureHeader {
  PictureFormat format = PictureFormat::Png;
  // The picture's size; for a GIF the screen that holds every frame, for a WebP its canvas.
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // Bytes each pixel takes while decoded, the decoder's own buffers counted in.
  std::uint32_t pixelBytes = 4;
  // A JPEG read in more than one pass (progressive, or a first scan that lacks a component)
  // keeps the whole picture's coefficients until its last scan, at full size however small it
  // is read: 128 bytes for each 8 x 8 block of each component. 0 for a JPEG read in one pass.
  std::uint64_t coefficientBytes = 0;

  std::uint64_t pixels() const { return std::uint64_t{width} * height; }
};

// What one decode may take. A 12-megapixel photo (4000 x 3000) decodes into 46 MiB as a PNG
// at 4 bytes a pixel; as a progressive JPEG at the usual 4:2:0 sampling of photos it keeps
// 34 MiB of coefficients (46 MiB at 4:2:2). 48 MiB holds each of them; 4:4:4, or a progressive
// photo of 24 megapixels, would take 69 MiB and is refused. Read in one pass, a JPEG takes
// little at any size, and its pixels bound the time it takes instead: 24 Mi pixels, a 6000 x
// 4000 photo.
struct DecodeBounds {
  std::uint64_t pixels = 24 * 1024 * 1024;
  std::uint64_t bytes = 48 * 1024 * 1024;
};

// The header of a PNG (its IHDR), JPEG (its frame header and first scan), GIF (its screen and
// each frame's place) or WebP (VP8, VP8L or VP8X); nothing for any other bytes, a header cut
// short, or one that names no pixels or what a decoder refuses anyway.
std::optional<PictureHeader> readPictureHeader(std::string_view bytes);

// The bytes decoding `header` takes when it is scaled down to fit a box of `boxWidth` x
// `boxHeight`: a JPEG is read at about the box's size (its coefficients at full size, when
// kept), any other picture whole.
std::uint64_t decodeBytes(const PictureHeader& header, std::uint32_t boxWidth,
                          std::uint32_t boxHeight);

// Whether `header` may be decoded to fit the box within `bounds`.
bool withinBounds(const PictureHeader& header, std::uint32_t boxWidth, std::uint32_t boxHeight,
                  const DecodeBounds& bounds);

}  // namespace netskim::gateway
