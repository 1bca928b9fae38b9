#pragma once

// The User-Agent line every search socket sends, as the tests expect it byte for byte.
inline constexpr char kUserAgentLine[] =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)\r\n";
