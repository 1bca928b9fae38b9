#include "search/cell_order.h"

#include <array>
#include <cctype>
#include <optional>
#include <string>

namespace netskim {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "1,234.5": digits, thousands commas between groups of three, one decimal point. The
// number and what follows it; nothing when the text does not start with one.
std::optional<double> leadingNumber(std::string_view& text) {
  std::string digits;
  std::size_t i = 0;
  std::size_t group = 0;
  bool comma = false;
  while (i < text.size() && (isDigit(text[i]) || text[i] == ',')) {
    if (text[i] == ',') {
      if (group == 0 || (comma && group != 3)) return std::nullopt;
      comma = true;
      group = 0;
    } else {
      digits += text[i];
      ++group;
    }
    ++i;
  }
  if (digits.empty() || (comma && group != 3)) return std::nullopt;
  if (i < text.size() && text[i] == '.') {
    digits += '.';
    ++i;
    const std::size_t fraction = i;
    while (i < text.size() && isDigit(text[i])) digits += text[i++];
    if (i == fraction) return std::nullopt;
  }
  text.remove_prefix(i);
  return std::stod(digits);
}

std::string lowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Bytes a unit stands for; a kilobyte is 1,024 bytes, as the catalogues count them.
std::optional<double> unitBytes(std::string_view unit) {
  struct Unit {
    const char* name;
    double bytes;
  };
  constexpr double k = 1024;
  static constexpr std::array<Unit, 18> kUnits = {{
      {"", 1},        {"b", 1},         {"byte", 1},       {"bytes", 1},
      {"k", k},       {"kb", k},        {"kib", k},        {"m", k * k},
      {"mb", k * k},  {"mib", k * k},   {"g", k * k * k},  {"gb", k * k * k},
      {"gib", k * k * k}, {"t", k * k * k * k}, {"tb", k * k * k * k},
      {"tib", k * k * k * k}, {"kbytes", k}, {"mbytes", k * k},
  }};
  const std::string lower = lowered(unit);
  for (const Unit& each : kUnits)
    if (lower == each.name) return each.bytes;
  return std::nullopt;
}

}  // namespace

CellOrder cellOrder(std::string_view text) {
  std::string_view rest = trimmed(text);
  if (rest.find_first_not_of("-") == std::string_view::npos) return {CellOrder::Kind::Missing};
  const std::optional<double> number = leadingNumber(rest);
  if (!number) return {CellOrder::Kind::Text};
  const std::optional<double> bytes = unitBytes(trimmed(rest));
  if (!bytes) return {CellOrder::Kind::Text};
  return {CellOrder::Kind::Number, *number * *bytes};
}

}  // namespace netskim
