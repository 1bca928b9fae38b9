#include "crafted_pictures.h"

namespace netskim::test {
namespace {

void bigEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

void littleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A JPEG segment: its marker, its length (2 bytes of it counted in) and its body.
void segment(std::string& out, std::uint8_t marker, const std::string& body) {
  out += '\xff';
  out += static_cast<char>(marker);
  bigEndian(out, static_cast<std::uint32_t>(body.size() + 2), 2);
  out += body;
}

std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xffffffff;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

}  // namespace

std::string jpegHeader(const JpegShape& shape) {
  std::string out = "\xff\xd8";
  segment(out, 0xdb, std::string(1, '\0') + std::string(64, '\x01'));  // table 0, all ones
  std::string frame(1, '\x08');
  bigEndian(frame, shape.height, 2);
  bigEndian(frame, shape.width, 2);
  frame += static_cast<char>(shape.sampling.size());
  for (std::size_t i = 0; i < shape.sampling.size(); ++i) {
    frame += static_cast<char>(i + 1);
    frame += static_cast<char>(shape.sampling[i]);
    frame += '\0';
  }
  segment(out, shape.progressive ? 0xc2 : 0xc0, frame);
  // A DC table 0 of one code, for the symbol 0: every DC difference is 0.
  segment(out, 0xc4, std::string("\x00\x01", 2) + std::string(15, '\0') + std::string(1, '\0'));
  const std::size_t inScan = shape.inFirstScan ? shape.inFirstScan : shape.sampling.size();
  std::string scan(1, static_cast<char>(inScan));
  for (std::size_t i = 0; i < inScan; ++i) {
    scan += static_cast<char>(i + 1);
    scan += '\0';  // Huffman tables 0; the AC one is the decoder's standard table
  }
  // A progressive picture's first scan is of the DC coefficients; a sequential one has all.
  scan += shape.progressive ? std::string("\0\0\0", 3) : std::string("\0\x3f\0", 3);
  segment(out, 0xda, scan);
  return out + "\xff\xd9";
}

std::string pngHeader(std::uint32_t width, std::uint32_t height, std::uint8_t depth,
                      std::uint8_t colourType) {
  std::string chunk = "IHDR";
  bigEndian(chunk, width, 4);
  bigEndian(chunk, height, 4);
  chunk += static_cast<char>(depth);
  chunk += static_cast<char>(colourType);
  chunk += std::string(3, '\0');  // deflate, adaptive filters, not interlaced
  std::string out = "\x89PNG\r\n\x1a\n";
  bigEndian(out, 13, 4);
  out += chunk;
  bigEndian(out, crc32(chunk), 4);
  return out;
}

std::string gifPicture(std::uint16_t width, std::uint16_t height,
                       const std::vector<GifFrame>& frames) {
  std::string out = "GIF89a";
  littleEndian(out, width, 2);
  littleEndian(out, height, 2);
  out += std::string(3, '\0');  // no colour table, background 0, no aspect ratio
  for (const GifFrame& frame : frames) {
    out += '\x2c';
    littleEndian(out, frame.left, 2);
    littleEndian(out, frame.top, 2);
    littleEndian(out, frame.width, 2);
    littleEndian(out, frame.height, 2);
    out += '\0';  // no colour table of its own
    // LZW codes of 3 bits: clear (4), then end (5); one sub-block, then the blocks' end.
    out += std::string("\x02\x01\x2c\x00", 4);
  }
  return out + '\x3b';
}

std::string webpHeader(WebPChunk chunk, std::uint32_t width, std::uint32_t height) {
  std::string data;
  std::string name;
  switch (chunk) {
    case WebPChunk::Lossy:
      name = "VP8 ";
      data = std::string("\x10\x02\x00\x9d\x01\x2a", 6);  // a key frame's tag, the start code
      littleEndian(data, width & 0x3fff, 2);
      littleEndian(data, height & 0x3fff, 2);
      break;
    case WebPChunk::Lossless:
      name = "VP8L";
      data = "\x2f";
      littleEndian(data, ((width - 1) & 0x3fff) | ((height - 1) & 0x3fff) << 14, 4);
      break;
    case WebPChunk::Extended:
      name = "VP8X";
      data = std::string(4, '\0');
      littleEndian(data, width - 1, 3);
      littleEndian(data, height - 1, 3);
      break;
  }
  std::string body = "WEBP" + name;
  littleEndian(body, static_cast<std::uint32_t>(data.size()), 4);
  body += data;
  std::string out = "RIFF";
  littleEndian(out, static_cast<std::uint32_t>(body.size()), 4);
  return out + body;
}

}  // namespace netskim::test
