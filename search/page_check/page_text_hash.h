// The hashing of the cleaning: fingerprints of texts and of rows of segments, two polynomial
// hashes modulo 2^61-1 in bases drawn once per run, so that no page can be made to collide.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace netskim::cleaning {

// Places in the page, and in the cleaning's tables; kNone for none.
using Index = std::uint32_t;
constexpr Index kNone = UINT32_MAX;

inline std::uint64_t mix(std::uint64_t value) {
  value ^= value >> 33;
  value *= 0xff51afd7ed558ccdull;
  value ^= value >> 33;
  value *= 0xc4ceb9fe1a85ec53ull;
  return value ^ (value >> 33);
}

constexpr std::uint64_t kPrime = (std::uint64_t{1} << 61) - 1;
__extension__ using Wide = unsigned __int128;

inline std::uint64_t mulMod(std::uint64_t a, std::uint64_t b) {
  const Wide product = static_cast<Wide>(a) * b;
  std::uint64_t r = (static_cast<std::uint64_t>(product) & kPrime) +
                    static_cast<std::uint64_t>(product >> 61);
  r = (r & kPrime) + (r >> 61);
  return r == kPrime ? 0 : r;
}
inline std::uint64_t addMod(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t r = a + b;
  return r >= kPrime ? r - kPrime : r;
}
inline std::uint64_t subMod(std::uint64_t a, std::uint64_t b) {
  return a >= b ? a - b : a + kPrime - b;
}
inline std::uint64_t powMod(std::uint64_t base, std::uint64_t exponent) {
  std::uint64_t result = 1;
  for (; exponent; exponent >>= 1, base = mulMod(base, base))
    if (exponent & 1) result = mulMod(result, base);
  return result;
}

// Two hashes at once: of characters (a segment's text) or of segments (a row of them).
struct Fingerprint {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  bool operator==(const Fingerprint&) const = default;
};

inline Fingerprint add(Fingerprint x, Fingerprint y) {
  return {addMod(x.a, y.a), addMod(x.b, y.b)};
}
inline Fingerprint sub(Fingerprint x, Fingerprint y) {
  return {subMod(x.a, y.a), subMod(x.b, y.b)};
}
inline Fingerprint times(Fingerprint x, Fingerprint y) {
  return {mulMod(x.a, y.a), mulMod(x.b, y.b)};
}

// The bases, drawn once per run so that no page can be made to collide.
struct Bases {
  Fingerprint character;  // for a segment's characters
  Fingerprint row;        // for a row of segments
  Fingerprint rowInverse;
  std::uint64_t text;     // for the keys of page text, four characters at a time
  std::uint64_t suffix;   // for the keys of rows of them
};

// Drawn when the program starts, so that the hashing of every character reads them without
// asking whether they were drawn yet.
extern const Bases kBases;
// row^i for i below 2^30, in three tables of 1024 by ten bits of i, and the same for its
// inverse: [direction][level][digit], row^(digit * 1024^level) or its inverse.
constexpr std::size_t kPowerDigits = 1024;
extern const std::array<std::array<std::array<Fingerprint, kPowerDigits>, 3>, 2> kRowPowers;

// row^count, or its inverse.
inline Fingerprint rowPower(std::size_t count, bool inverse = false) {
  const auto& table = kRowPowers[inverse];
  if (count < kPowerDigits) return table[0][count];
  if (count < kPowerDigits * kPowerDigits)
    return times(table[0][count % kPowerDigits], table[1][count / kPowerDigits]);
  if (count < kPowerDigits * kPowerDigits * kPowerDigits)
    return times(times(table[0][count % kPowerDigits],
                       table[1][count / kPowerDigits % kPowerDigits]),
                 table[2][count / (kPowerDigits * kPowerDigits)]);
  const Fingerprint& base = inverse ? kBases.rowInverse : kBases.row;
  return {powMod(base.a, count), powMod(base.b, count)};
}
// row^place for a place on either side of 0.
inline Fingerprint rowPowerAt(std::int64_t place) {
  return place >= 0 ? rowPower(static_cast<std::size_t>(place))
                    : rowPower(static_cast<std::size_t>(-place), true);
}

inline Fingerprint withCharacter(Fingerprint fingerprint, char c) {
  const std::uint64_t value = static_cast<unsigned char>(c) + 1u;
  const Fingerprint& base = kBases.character;
  return {addMod(mulMod(fingerprint.a, base.a), value),
          addMod(mulMod(fingerprint.b, base.b), value)};
}

// A 32-bit symbol of a text's fingerprint, for the trie's child tables.
inline std::uint32_t symbolOf(Fingerprint text) {
  return static_cast<std::uint32_t>(mix(text.a * 0x9e3779b97f4a7c15ull ^ text.b) >> 32);
}

}  // namespace netskim::cleaning
