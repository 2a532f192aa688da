#pragma once
// Culture-independent number parsing for texts the game reads (level tables, remote
// configuration): the rules of the familiar runtime's invariant culture, so a value
// means the same on every device. Plain functions; any thread.
#include <string_view>

namespace NumberParse {

// An int32 written in decimal: blanks (space, tab, CR, LF, VT, FF) around it and one
// leading '+' or '-' are accepted; anything else, an empty text and overflow are not.
bool TryParseInt32(std::string_view text, int& out);

// A float in invariant form ("-1.5", "2e3", " 7 "); false for anything else, and for
// values that are not finite as a float (so "1e300", "NaN" and "Infinity" are refused).
bool TryParseFiniteFloat(std::string_view text, float& out);

} // namespace NumberParse
