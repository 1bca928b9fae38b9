// The gateway's reading of a picture's header, on arbitrary bytes: it reads only inside them,
// and what it reads holds as gateway/picture_header.h promises:
// - a header names a picture of at least 1 x 1, of the format its first bytes tell (as the
//   gateway's check of a picture's type tells it), within that format's largest sides;
// - a JPEG's coefficients are 128 bytes a block, for at most 4 components of at most 4 x 4
//   blocks a unit, rounded up to whole units: never more than 512 bytes for each 8 x 8 of the
//   picture, a unit's edge added;
// - bytes after a PNG's, JPEG's or WebP's header change nothing; a GIF's may add frames,
//   which only widen it;
// - the bytes decoding takes count at least the decoded picture, or the coefficients, and
//   stop at the largest number rather than wrap around.
#include "gateway/picture_header.h"
#include "gateway/picture_type.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using netskim::gateway::PictureFormat;
using netskim::gateway::PictureHeader;

void require(bool condition) {
  if (!condition) __builtin_trap();
}

std::string_view typeOf(PictureFormat format) {
  switch (format) {
    case PictureFormat::Png:
      return "image/png";
    case PictureFormat::Jpeg:
      return "image/jpeg";
    case PictureFormat::Gif:
      return "image/gif";
    case PictureFormat::WebP:
      return "image/webp";
  }
  return "";
}

std::uint64_t largestSide(PictureFormat format) {
  switch (format) {
    case PictureFormat::Png:
      return 0x7fffffff;
    case PictureFormat::Jpeg:
      return 0xffff;
    case PictureFormat::Gif:
      return 2 * 0xffff;  // a frame's place and its size
    case PictureFormat::WebP:
      return std::uint64_t{1} << 24;
  }
  return 0;
}

bool same(const PictureHeader& a, const PictureHeader& b) {
  return a.format == b.format && a.width == b.width && a.height == b.height &&
         a.pixelBytes == b.pixelBytes && a.coefficientBytes == b.coefficientBytes;
}

void checkHeader(std::string_view bytes, const PictureHeader& header) {
  require(header.width >= 1 && header.height >= 1);
  require(header.width <= largestSide(header.format));
  require(header.height <= largestSide(header.format));
  require(netskim::gateway::rasterPictureType(bytes) == typeOf(header.format));
  require(header.pixelBytes == 4 || header.pixelBytes == 8);
  if (header.format != PictureFormat::Jpeg) require(header.coefficientBytes == 0);
  if (header.coefficientBytes != 0) {
    const std::uint64_t across = header.width / 8 + 4;
    const std::uint64_t down = header.height / 8 + 4;
    require(header.coefficientBytes % 128 == 0);
    require(header.coefficientBytes <= 512 * across * down);
  }

  for (const std::uint32_t side : {0u, 1u, 100u, 0xffffffffu}) {
    const std::uint64_t bytesTaken = netskim::gateway::decodeBytes(header, side, side);
    if (header.format == PictureFormat::Jpeg) {
      require(bytesTaken >= header.coefficientBytes);
    } else {
      // Past what 64 bits hold the count stops at its largest, which no bound lets through.
      require(bytesTaken == UINT64_MAX || bytesTaken / header.pixelBytes >= header.pixels());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<PictureHeader> header = netskim::gateway::readPictureHeader(bytes);
  if (!header) return 0;
  checkHeader(bytes, *header);

  // A GIF frame's descriptor of the largest size, then the start of the bytes again.
  const std::string more("\x2c\0\0\0\0\xff\xff\xff\xff\0\x02\0", 12);
  const std::string longer = std::string(bytes) + more + std::string(bytes.substr(0, 64));
  const std::optional<PictureHeader> after = netskim::gateway::readPictureHeader(longer);
  require(after.has_value());
  if (header->format == PictureFormat::Gif) {
    require(after->width >= header->width && after->height >= header->height);
  } else {
    require(same(*after, *header));
  }
  return 0;
}
