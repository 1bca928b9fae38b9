#pragma once

#include "settings/profile_file.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace netskim {

// The settings file: one object per operation. Set FileName, make the calls, let it go. Every
// call goes to the file afresh; each answers true or false and leaves the reason of a failure
// in LastErrorDescription (and its errno in LastErrorNumber). None throws.
class CIni {
 public:
  const std::string& FileName() const noexcept { return fileName_; }
  void setFileName(std::string New_FileName) noexcept { fileName_ = std::move(New_FileName); }

  const std::string& LastErrorDescription() const noexcept { return lastErrorDescription_; }
  int32_t LastErrorNumber() const noexcept { return lastErrorNumber_; }

  // False for an absent key and for an empty value; psValue then keeps what it held. A value
  // longer than 254 characters comes back cut to its first 254.
  bool ReadValue(std::string_view psSection, std::string_view psKey, std::string& psValue) noexcept;
  // The same with room for `room` characters: a longer value comes back cut to its first
  // `room`, so asking for one more than a setting may hold tells a value that was cut.
  bool ReadValue(std::string_view psSection, std::string_view psKey, std::string& psValue,
                 std::size_t room) noexcept;
  bool WriteValue(std::string_view psSection, std::string_view psKey,
                  std::string_view psValue) noexcept;
  // Several values written in one replacement of the file: another program that writes at the
  // same moment leaves either all of these or all of its own, never a mix.
  bool WriteValues(std::span<const ProfileValue> psValues) noexcept;

  // Fills both arrays with the section's entries in file order; an entry without "=" is all
  // key, with an empty value. False, arrays untouched, when the section held no entries.
  bool ReadSection(std::string_view psSection, std::vector<std::string>& psKeys,
                   std::vector<std::string>& psValues) noexcept;
  // Replaces the section's entries; both arrays must be of the same size.
  bool WriteSection(std::string_view psSection, const std::vector<std::string>& psKeys,
                    const std::vector<std::string>& psValues) noexcept;

  bool Enum_SectionNames(std::vector<std::string>& psSectionNames) noexcept;

 private:
  bool checkFileName() noexcept;
  void recordError(int error) noexcept;
  void setDescription(std::string_view description) noexcept;

  std::string fileName_;
  int32_t lastErrorNumber_ = 0;
  std::string lastErrorDescription_;
};

}  // namespace netskim
