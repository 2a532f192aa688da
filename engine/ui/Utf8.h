#pragma once
// UTF-8 helpers for the UI: text is cut, counted and edited by code points, never inside
// a sequence. Malformed bytes decode as U+FFFD, one per bad byte. Pure, any thread.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

// Decodes the code point at `pos` and moves `pos` past it.
char32_t Next(std::string_view text, size_t& pos);
std::u32string Decode(std::string_view text);
void Append(std::string& out, char32_t cp);  // invalid code points append U+FFFD
std::string Encode(std::u32string_view cps);
size_t Length(std::string_view text);  // in code points
// The first `count` code points.
std::string Prefix(std::string_view text, size_t count);
// a-z upper-cased; every other byte, multi-byte sequences included, kept as it is.
std::string UpperAscii(std::string_view text);

} // namespace engine::utf8
