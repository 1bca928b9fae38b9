#pragma once
// The instance's texts and addresses made fit for the result pages, whose anchors the program
// finds by plain search: an address stands unquoted up to a blank or ">", a title up to "</a>",
// a file path up to its first "class".

#include <string>
#include <string_view>

namespace netskim::gateway {

// `address` with every byte that a page could not hold in an unquoted or quoted link written
// "%XX": blanks and control bytes, quotes, "<", ">", backtick, ";" and bytes above 0x7E.
std::string layoutAddress(std::string_view address);

// `text` with "<" and ">" written as the Latin-1 guillemets "«" and "»", so that no tag and no
// anchor can be spelt by it, and cut to `maxLength` characters with "..." when longer.
std::string layoutText(std::string_view text, std::size_t maxLength = 200);

// Every "class" written "Class" (in a text) or "%63lass" (in an address, the same address), for
// the file tab's rows, which end at the first "class" in small letters.
std::string withoutClassInText(std::string text);
std::string withoutClassInAddress(std::string address);

// The host of an http or https address ("www.example.org"), or empty.
std::string hostOf(std::string_view address);

}  // namespace netskim::gateway
