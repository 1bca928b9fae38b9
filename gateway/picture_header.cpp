#include "gateway/picture_header.h"

#include "gateway/picture_type.h"

#include <algorithm>
#include <cstddef>

namespace netskim::gateway {
namespace {

using namespace std::string_view_literals;

// Reads fixed-size numbers at offsets it checks against the end: a number past the end is
// nothing, never a read outside the bytes.
class Bytes {
 public:
  explicit Bytes(std::string_view bytes) : bytes_(bytes) {}

  bool has(std::size_t offset, std::size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  std::optional<std::uint32_t> u8(std::size_t at) const {
    if (!has(at, 1)) return std::nullopt;
    return static_cast<unsigned char>(bytes_[at]);
  }
  // `count` bytes (at most 4) at `at`, the first the highest, or the first the lowest.
  std::optional<std::uint32_t> bigEndian(std::size_t at, std::size_t count) const {
    if (!has(at, count)) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value = value << 8 | *u8(at + i);
    return value;
  }
  std::optional<std::uint32_t> littleEndian(std::size_t at, std::size_t count) const {
    if (!has(at, count)) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;) value = value << 8 | *u8(at + i);
    return value;
  }
  std::string_view text(std::size_t at, std::size_t count) const {
    return has(at, count) ? bytes_.substr(at, count) : std::string_view();
  }

 private:
  std::string_view bytes_;
};

std::optional<PictureHeader> sized(PictureFormat format, std::uint32_t width,
                                   std::uint32_t height, std::uint32_t pixelBytes) {
  if (width == 0 || height == 0) return std::nullopt;
  return PictureHeader{format, width, height, pixelBytes, 0};
}

// --- PNG: the signature, then the IHDR chunk first --------------------------------------

std::optional<PictureHeader> pngHeader(const Bytes& in) {
  if (in.text(8, 8) != "\0\0\0\x0dIHDR"sv) return std::nullopt;
  const auto width = in.bigEndian(16, 4);
  const auto height = in.bigEndian(20, 4);
  const auto depth = in.u8(24);
  // A PNG's sides are below 2^31; samples of 16 bits are read as 8 bytes a pixel.
  if (!width || !height || !depth || *width > 0x7fffffff || *height > 0x7fffffff) {
    return std::nullopt;
  }
  return sized(PictureFormat::Png, *width, *height, *depth == 16 ? 8 : 4);
}

// --- JPEG: markers up to the frame header (SOFn) and the first scan (SOS) ----------------

constexpr std::uint32_t kStartOfScan = 0xda;

bool isFrameMarker(std::uint32_t marker) {
  // SOF0-SOF15 but DHT (C4), JPG (C8) and DAC (CC), which share their range.
  return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Sequential DCT frames of a single picture (SOF0, SOF1, SOF9) are read in one pass when their
// first scan holds every component; any other frame is counted as needing every coefficient.
bool isSequential(std::uint32_t marker) {
  return marker == 0xc0 || marker == 0xc1 || marker == 0xc9;
}

struct Frame {
  std::uint32_t marker = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t components = 0;
  std::uint32_t mostAcross = 0;  // the largest horizontal and vertical sampling factors
  std::uint32_t mostDown = 0;
  std::uint32_t blocksPerUnit = 0;  // blocks of all components in one minimum coded unit
};

// The frame header's body: precision, height, width, component count, then for each
// component its id, its sampling factors (4 bits each, 1 to 4) and its table.
std::optional<Frame> frameOf(const Bytes& in, std::size_t at, std::size_t length,
                             std::uint32_t marker) {
  Frame frame;
  frame.marker = marker;
  const auto height = in.bigEndian(at + 1, 2);
  const auto width = in.bigEndian(at + 3, 2);
  const auto components = in.u8(at + 5);
  // The decoder reads 1 (grey), 3 (colour) or 4 (CMYK) components; a height of 0 would
  // come later, which it does not read either.
  if (!height || !width || !components || *height == 0 || *width == 0 ||
      (*components != 1 && *components != 3 && *components != 4) ||
      length != 6 + 3 * std::size_t{*components}) {
    return std::nullopt;
  }
  frame.width = *width;
  frame.height = *height;
  frame.components = *components;
  for (std::uint32_t i = 0; i < *components; ++i) {
    const std::uint32_t factors = *in.u8(at + 6 + 3 * i + 1);
    const std::uint32_t across = factors >> 4;
    const std::uint32_t down = factors & 0x0f;
    if (across < 1 || across > 4 || down < 1 || down > 4) return std::nullopt;
    frame.mostAcross = std::max(frame.mostAcross, across);
    frame.mostDown = std::max(frame.mostDown, down);
    frame.blocksPerUnit += across * down;
  }
  return frame;
}

// Every component's coefficients for the whole picture: its blocks, rounded up to whole
// minimum coded units, at 64 coefficients of 2 bytes each. Each component's share of the
// units is at most its sampling factors' blocks a unit, so this bounds what the decoder keeps.
std::uint64_t coefficientBytes(const Frame& frame) {
  const std::uint64_t unitWidth = 8 * frame.mostAcross;
  const std::uint64_t unitHeight = 8 * frame.mostDown;
  const std::uint64_t unitsAcross = (frame.width + unitWidth - 1) / unitWidth;
  const std::uint64_t unitsDown = (frame.height + unitHeight - 1) / unitHeight;
  return unitsAcross * unitsDown * frame.blocksPerUnit * 128;
}

std::optional<PictureHeader> jpegHeader(const Bytes& in) {
  std::optional<Frame> frame;
  std::size_t at = 2;  // after SOI
  while (true) {
    // A marker is 0xFF, any further 0xFF fill, then its code; anything else between two
    // segments is refused rather than skipped.
    if (in.u8(at) != 0xffu) return std::nullopt;
    while (in.u8(at) == 0xffu) ++at;
    const auto marker = in.u8(at++);
    if (!marker) return std::nullopt;
    // TEM and RST0-7 stand alone; SOI again, EOI or a stuffed 0 end a picture that has no scan.
    if (*marker == 0x01 || (*marker >= 0xd0 && *marker <= 0xd7)) continue;
    if (*marker == 0x00 || *marker == 0xd8 || *marker == 0xd9) return std::nullopt;
    const auto length = in.bigEndian(at, 2);  // the segment's, its own 2 bytes counted in
    if (!length || *length < 2 || !in.has(at, *length)) return std::nullopt;
    const std::size_t body = at + 2;
    const std::size_t bodyLength = *length - 2;
    if (isFrameMarker(*marker)) {
      if (frame) return std::nullopt;  // the decoder refuses a second frame header
      frame = frameOf(in, body, bodyLength, *marker);
      if (!frame) return std::nullopt;
    } else if (*marker == kStartOfScan) {
      const auto inScan = in.u8(body);
      if (!frame || !inScan || *inScan < 1 || *inScan > frame->components ||
          bodyLength != 4 + 2 * std::size_t{*inScan}) {
        return std::nullopt;
      }
      PictureHeader header{PictureFormat::Jpeg, frame->width, frame->height, 4, 0};
      if (!isSequential(frame->marker) || *inScan < frame->components) {
        header.coefficientBytes = coefficientBytes(*frame);
      }
      return header;
    }
    at += *length;
  }
}

// --- GIF: the logical screen, then every frame's place on it ------------------------------

// Skips a run of data sub-blocks (a length byte, that many bytes, up to a length of 0);
// nothing when the bytes end first.
std::optional<std::size_t> afterSubBlocks(const Bytes& in, std::size_t at) {
  while (true) {
    const auto length = in.u8(at);
    if (!length) return std::nullopt;
    at += 1 + *length;
    if (*length == 0) return at;
  }
}

std::size_t colourTableBytes(std::uint32_t flags) {
  return (flags & 0x80) ? std::size_t{3} << ((flags & 0x07) + 1) : 0;
}

std::optional<PictureHeader> gifHeader(const Bytes& in) {
  const auto screenWidth = in.littleEndian(6, 2);
  const auto screenHeight = in.littleEndian(8, 2);
  const auto flags = in.u8(10);
  if (!screenWidth || !screenHeight || !flags) return std::nullopt;
  std::uint32_t width = *screenWidth;
  std::uint32_t height = *screenHeight;
  bool framed = false;
  // Every frame is walked to, as the decoder may meet any of them: a frame that reaches
  // beyond the screen widens what it is counted as. The walk ends at the trailer, at a block
  // the decoder would not read, or where the bytes end.
  std::size_t at = 13 + colourTableBytes(*flags);
  while (const auto introducer = in.u8(at)) {
    std::optional<std::size_t> next;
    if (*introducer == 0x21) {  // an extension: its label, then sub-blocks
      next = afterSubBlocks(in, at + 2);
    } else if (*introducer == 0x2c) {  // a frame: place, size, flags, colours, LZW data
      const auto left = in.littleEndian(at + 1, 2);
      const auto top = in.littleEndian(at + 3, 2);
      const auto frameWidth = in.littleEndian(at + 5, 2);
      const auto frameHeight = in.littleEndian(at + 7, 2);
      const auto frameFlags = in.u8(at + 9);
      if (!frameFlags) break;
      framed = true;
      width = std::max(width, *left + *frameWidth);
      height = std::max(height, *top + *frameHeight);
      next = afterSubBlocks(in, at + 10 + colourTableBytes(*frameFlags) + 1);
    }
    if (!next) break;
    at = *next;
  }
  // The decoder keeps the screen and, for a frame that restores what it covered, a copy.
  if (!framed) return std::nullopt;
  return sized(PictureFormat::Gif, width, height, 8);
}

// --- WebP: RIFF, its length, WEBP, then the first chunk --------------------------------

std::optional<PictureHeader> webpHeader(const Bytes& in) {
  const std::string_view chunk = in.text(12, 4);
  const std::size_t data = 20;  // after the chunk's name and length
  // Lossless pictures, and those of the extended form that may be, are decoded through a
  // buffer of the decoder's own, as large again.
  constexpr std::uint32_t kPixelBytes = 8;
  if (chunk == "VP8 "sv) {
    // A key frame: 3 bytes of frame tag, the start code, then 14 bits of each side.
    if (in.text(data + 3, 3) != "\x9d\x01\x2a"sv) return std::nullopt;
    const auto width = in.littleEndian(data + 6, 2);
    const auto height = in.littleEndian(data + 8, 2);
    if (!width || !height) return std::nullopt;
    return sized(PictureFormat::WebP, *width & 0x3fff, *height & 0x3fff, 4);
  }
  if (chunk == "VP8L"sv) {
    // The signature byte, then 14 bits of width - 1 and 14 of height - 1, lowest bit first.
    const auto bits = in.littleEndian(data + 1, 4);
    if (in.u8(data) != 0x2fu || !bits) return std::nullopt;
    return sized(PictureFormat::WebP, (*bits & 0x3fff) + 1, ((*bits >> 14) & 0x3fff) + 1,
                 kPixelBytes);
  }
  if (chunk == "VP8X"sv) {
    // Flags and reserved bytes, then 24 bits of canvas width - 1 and of height - 1; every
    // frame and the picture of a still one lie within the canvas.
    const auto width = in.littleEndian(data + 4, 3);
    const auto height = in.littleEndian(data + 7, 3);
    if (!width || !height) return std::nullopt;
    return sized(PictureFormat::WebP, *width + 1, *height + 1, kPixelBytes);
  }
  return std::nullopt;
}

// Products and sums that stop at the largest number rather than wrap around: a PNG's sides
// reach 2^31.
std::uint64_t times(std::uint64_t a, std::uint64_t b) {
  std::uint64_t product = 0;
  return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}
std::uint64_t plus(std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

}  // namespace

std::uint64_t decodeBytes(const PictureHeader& header, std::uint32_t boxWidth,
                          std::uint32_t boxHeight) {
  const std::uint64_t box = times(times(4, boxWidth), boxHeight);
  if (header.format != PictureFormat::Jpeg) {
    return plus(times(header.pixels(), header.pixelBytes), box);
  }
  // Read scaled by n/8 to at least the box: each side at most the box's, an eighth of its
  // own and a pixel or two of rounding; then cut to the box.
  const std::uint64_t across = std::uint64_t{boxWidth} + header.width / 8 + 2;
  const std::uint64_t down = std::uint64_t{boxHeight} + header.height / 8 + 2;
  return plus(plus(header.coefficientBytes, times(times(4, across), down)), box);
}

bool withinBounds(const PictureHeader& header, std::uint32_t boxWidth, std::uint32_t boxHeight,
                  const DecodeBounds& bounds) {
  return header.pixels() <= bounds.pixels &&
         decodeBytes(header, boxWidth, boxHeight) <= bounds.bytes;
}

std::optional<PictureHeader> readPictureHeader(std::string_view bytes) {
  // Told apart by the same first bytes that let a picture through at all.
  const std::optional<std::string_view> type = rasterPictureType(bytes);
  if (!type) return std::nullopt;
  const Bytes in(bytes);
  if (*type == "image/png"sv) return pngHeader(in);
  if (*type == "image/jpeg"sv) return jpegHeader(in);
  if (*type == "image/gif"sv) return gifHeader(in);
  return webpHeader(in);
}

}  // namespace netskim::gateway
