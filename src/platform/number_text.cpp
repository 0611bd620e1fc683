/*
 * Reads and writes floats through std::from_chars and std::to_chars when the library has their
 * float forms, and through the portable versions otherwise, the choice being made at compile time.
 * The portable reader scans the number itself and leaves only the conversion to strtof. The
 * portable writer gets its digits from snprintf, then lays them out as fixed or scientific text.
 */
#include "platform/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <version>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define ZENTLE_STD_FLOAT_CHARS 1
#endif

namespace zentle {

namespace portable {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// ASCII only, since std::tolower follows the locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// True when [p, last) starts with word, in any case.
bool startsWith(const char* p, const char* last, std::string_view word) {
    // The length check keeps the loop from reading past last. Only the text is folded, so word
    // must be given in lower case.
    if (last - p < static_cast<std::ptrdiff_t>(word.size())) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (lower(p[i]) != word[i]) return false;
    return true;
}

}  // namespace

// Finds the span by hand because strtof alone would also take leading blanks, a plus sign or hex,
// and needs a terminator that [first, last) may not have.
std::from_chars_result readFloat(const char* first, const char* last, float& v) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (startsWith(p, last, "inf")) {
        p += startsWith(p, last, "infinity") ? 8 : 3;
        v = negative ? -INFINITY : INFINITY;
        return {p, std::errc()};
    }
    if (startsWith(p, last, "nan")) {
        p += 3;
        // "nan(chars)": letters, digits and '_' in the brackets.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (isDigit(*q) || (lower(*q) >= 'a' && lower(*q) <= 'z') || *q == '_')) ++q;
            // Without a closing bracket the number ends right after "nan" and p stays on the '('.
            if (q != last && *q == ')') p = q + 1;
        }
        v = negative ? -NAN : NAN;
        return {p, std::errc()};
    }
    const char* digits = p;
    size_t count = 0;
    while (p != last && isDigit(*p)) ++p, ++count;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && isDigit(*p)) ++p, ++count;
    }
    // Digits on either side of the point count, so "5." and ".5" are numbers, while "-" and "."
    // are not.
    if (count == 0) return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        // An exponent is taken only if it has a digit: "2e+x" reads as 2 and p stops at the 'e'.
        if (q != last && isDigit(*q)) {
            while (q != last && isDigit(*q)) ++q;
            p = q;
        }
    }
    // The span is now a plain decimal number, which strtof reads the same in the "C" locale.
    const std::string text(negative ? digits - 1 : digits, p);
    // strtof never clears errno, so an old ERANGE would look like a failure of this call.
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // p still points past the number here, but v is left untouched.
    if (errno == ERANGE) return {p, std::errc::result_out_of_range};
    v = value;
    return {p, std::errc()};
}

std::string formatFloat(float v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    // The fewest significant digits that read back as v; printf rounds them correctly.
    char buf[48];
    int precision = 1;
    // Nine significant digits always identify a float, so precision 9 needs no check when the loop
    // runs out.
    for (; precision < 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, double(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, double(v));
    // buf: [-]d[.ddd]e(+|-)XX
    std::string s(buf);
    const bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    const size_t e = s.find('e');
    std::string digits = s.substr(0, e);
    if (digits.size() > 1) digits.erase(1, 1);  // the point
    const int exponent = std::atoi(s.c_str() + e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp;

    std::string fixed;
    const int n = static_cast<int>(digits.size());
    if (exponent >= 0) {
        // For 123456789.f the digits are "12345679" with exponent 8; padding would give 123456790,
        // but the float's exact value, 123456792, is written.
        if (exponent + 1 >= n) {
            // A whole number is written out exactly, as the standard library does, not padded
            // with zeros; it has as many digits either way.
            std::snprintf(buf, sizeof buf, "%.0f", std::fabs(double(v)));
            fixed = buf;
        } else {
            // 12.5 has digits "125" and exponent 1, so the point goes after two digits.
            fixed = digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
        }
    } else {
        // 0.001 has digits "1" and exponent -3: two zeros follow the point. "0.001" and "1e-03"
        // are equally long, so fixed wins; 100000 becomes "1e+05".
        fixed = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    }
    // The shorter of the two; fixed when they are as long.
    const std::string& out = fixed.size() <= scientific.size() ? fixed : scientific;
    return negative ? "-" + out : out;
}

std::string formatFloatFixed(float v, int decimals) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, double(v));
    // snprintf returns the full length it wanted, so text that would not fit the buffer comes back
    // as "0", not cut short.
    return n > 0 && n < int(sizeof buf) ? std::string(buf, size_t(n)) : std::string("0");
}

}  // namespace portable

std::from_chars_result readFloat(const char* first, const char* last, float& v) {
#ifdef ZENTLE_STD_FLOAT_CHARS
    return std::from_chars(first, last, v);
#else
    return portable::readFloat(first, last, v);
#endif
}

bool readFloat(std::string_view text, float& v) {
    float out = 0;
    auto [p, ec] = readFloat(text.data(), text.data() + text.size(), out);
    // Comparing p with the end rejects trailing text such as "1.5x". Reading into out first keeps
    // v unchanged in that case too.
    if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return false;
    v = out;
    return true;
}

std::string formatFloat(float v) {
#ifdef ZENTLE_STD_FLOAT_CHARS
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("0");
#else
    return portable::formatFloat(v);
#endif
}

std::string formatFloatFixed(float v, int decimals) {
#ifdef ZENTLE_STD_FLOAT_CHARS
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (ec == std::errc()) return std::string(buf, p);
#endif
    // Also reached when std::to_chars reports that its buffer is too small.
    return portable::formatFloatFixed(v, decimals);
}

}  // namespace zentle
