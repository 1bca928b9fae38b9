#pragma once
// The About box's seam to a Windows-style system registry, where "System Info..." looks up
// the system information tool (system_info.h). Linux has no such registry: the program runs
// with EmptyRegistry, a stand-in with no keys, so the button finds no tool and says so. The
// interface is kept for the tests, whose fake registry holds keys and so checks the lookup
// rules (which key first, values with and without their NUL, keys closed again).

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace netskim {

// The registry roots and value types the About box uses.
inline constexpr std::uint32_t kHkeyLocalMachine = 0x80000002;
inline constexpr std::uint32_t kRegistryString = 1;
inline constexpr std::uint32_t kRegistryNumber32 = 4;

// A system registry of keys holding named values: open a key, read values, close it.
class Registry {
 public:
  using KeyHandle = std::uint64_t;

  struct ValueInfo {
    std::uint32_t type = 0;
    // Bytes of the buffer the value filled.
    std::uint32_t size = 0;
  };

  virtual ~Registry() = default;

  // Empty when the key is missing or cannot be opened with the access asked for.
  virtual std::optional<KeyHandle> openKey(std::uint32_t root, std::string_view keyName,
                                           std::uint32_t access) = 0;
  // Copies the value into the buffer. Empty when the value is missing or does not fit.
  virtual std::optional<ValueInfo> queryValue(KeyHandle key, std::string_view valueName,
                                              std::span<char> buffer) = 0;
  virtual void closeKey(KeyHandle key) = 0;
};

// The registry of a system that has none, such as Linux: every key is missing. The program's
// own (Services::registry).
class EmptyRegistry final : public Registry {
 public:
  std::optional<KeyHandle> openKey(std::uint32_t, std::string_view, std::uint32_t) override {
    return std::nullopt;
  }
  std::optional<ValueInfo> queryValue(KeyHandle, std::string_view, std::span<char>) override {
    return std::nullopt;
  }
  void closeKey(KeyHandle) override {}
};

}  // namespace netskim
