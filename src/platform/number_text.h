#pragma once
// Floating-point numbers to and from text, always in the "C" form (a point, never a locale's
// comma), exactly as std::from_chars and std::to_chars do. A standard library without their
// floating-point forms (libc++ 13) gets the same results from the portable forms below.
#include <charconv>
#include <string>
#include <string_view>

namespace zentle {

/// As std::from_chars(first, last, v) in chars_format::general: reads the longest number at
/// first ("-" allowed, no "+", no blanks, no hex; "inf", "infinity", "nan" in any case). On
/// failure v is left as it was and ec tells why (invalid_argument, result_out_of_range).
std::from_chars_result readFloat(const char* first, const char* last, float& v);
/// True when the whole of text is one number (as readFloat reads it); v is set then.
bool readFloat(std::string_view text, float& v);

/// The shortest text that reads back as exactly v (std::to_chars(first, last, v)).
std::string formatFloat(float v);
/// v with decimals digits after the point, rounded to nearest
/// (std::to_chars(first, last, v, chars_format::fixed, decimals)).
std::string formatFloatFixed(float v, int decimals);

namespace portable {
// The forms used where the standard library has none; the tests hold them to the standard ones.
std::from_chars_result readFloat(const char* first, const char* last, float& v);
std::string formatFloat(float v);
std::string formatFloatFixed(float v, int decimals);
}  // namespace portable

}  // namespace zentle
