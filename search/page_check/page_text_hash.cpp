// The bases of the cleaning's hashes, drawn once per run.
#include "search/page_check/page_text_hash.h"

#include <chrono>
#include <random>

namespace netskim::cleaning {
namespace {

Bases drawBases() {
  std::uint64_t seed;
  try {
    std::random_device device;
    seed = (std::uint64_t{device()} << 32) ^ device();
  } catch (...) {
    seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  std::mt19937_64 random(seed);
  const auto pick = [&] { return (1u << 20) + random() % (kPrime - (2u << 20)); };
  Bases b;
  b.character = {pick(), pick()};
  b.row = {pick(), pick()};
  b.rowInverse = {powMod(b.row.a, kPrime - 2), powMod(b.row.b, kPrime - 2)};
  b.text = pick();
  b.suffix = pick();
  return b;
}

}  // namespace

const Bases kBases = drawBases();

const std::array<std::array<std::array<Fingerprint, kPowerDigits>, 3>, 2> kRowPowers = [] {
  std::array<std::array<std::array<Fingerprint, kPowerDigits>, 3>, 2> powers;
  for (int inverse = 0; inverse < 2; ++inverse) {
    Fingerprint step = inverse ? kBases.rowInverse : kBases.row;
    for (auto& level : powers[inverse]) {
      Fingerprint power{1, 1};
      for (Fingerprint& digit : level) {
        digit = power;
        power = times(power, step);
      }
      step = power;  // step^1024
    }
  }
  return powers;
}();

}  // namespace netskim::cleaning
