#pragma once
// Pictures made of their headers alone, or nearly: the sizes they name cost a decoder what
// they name, whatever little data follows. Plain bytes, for the header reader, the scaling
// and the measure of what a gallery of them takes.

#include <cstdint>
#include <string>
#include <vector>

namespace netskim::test {

struct JpegShape {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // Each component's sampling factors (across << 4 | down): {0x11} is grey, {0x22, 0x11,
  // 0x11} colour at 4:2:0, {0x11, 0x11, 0x11} at 4:4:4.
  std::vector<std::uint8_t> sampling = {0x11};
  bool progressive = false;
  // The components the first scan holds: 0 for all of them.
  std::uint32_t inFirstScan = 0;
};

// SOI, a quantisation table, the frame header, a DC Huffman table, the first scan's header
// and EOI (118 bytes in grey): no image data, which the decoder reads as a picture of one grey.
std::string jpegHeader(const JpegShape& shape);

// The signature and an IHDR (its CRC right) of a picture of `depth`-bit samples, colour type
// `colourType` (2: RGB), then nothing.
std::string pngHeader(std::uint32_t width, std::uint32_t height, std::uint8_t depth = 8,
                      std::uint8_t colourType = 2);

struct GifFrame {
  std::uint16_t left = 0;
  std::uint16_t top = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
};

// A GIF89a screen of `width` x `height` without a colour table, its frames each of LZW data
// that ends at once, and the trailer.
std::string gifPicture(std::uint16_t width, std::uint16_t height,
                       const std::vector<GifFrame>& frames);

// A WebP whose first chunk is lossy ("VP8 "), lossless ("VP8L") or extended ("VP8X") of that
// size, with no more of its data.
enum class WebPChunk { Lossy, Lossless, Extended };
std::string webpHeader(WebPChunk chunk, std::uint32_t width, std::uint32_t height);

}  // namespace netskim::test
