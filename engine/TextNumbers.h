#pragma once
// Floating-point numbers to and from text, the one place that knows some toolchains' libraries
// lack floating-point from_chars / to_chars (the web build's): their fallbacks give the same
// answers for every text these functions accept and every value they write.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// The whole of `s` as a finite decimal number (no blanks, no leading '+', no "inf" or "nan").
// A value too small for the type is refused, a denormal one is not.
template <class T>
bool ReadDecimal(std::string_view s, T& out) {
    static_assert(std::is_floating_point_v<T>);
    if (s.empty()) return false;
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
#else
    // strtod reads the same decimal forms once the text is held to them (no blanks, hexadecimal,
    // "inf" or a leading sign of '+').
    if (s.front() == '+' || s.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return false;
    const std::string text(s);
    char* end = nullptr;
    errno = 0;
    if constexpr (std::is_same_v<T, float>)
        out = std::strtof(text.c_str(), &end);
    else
        out = T(std::strtod(text.c_str(), &end));
    return end == text.c_str() + text.size() && std::isfinite(out) && !(errno == ERANGE && out == 0);
#endif
}

// The shortest text that reads back as the same float: 12 for 12.0, 0.3 for 0.3.
inline std::string ShortestText(float value) {
#if defined(__cpp_lib_to_chars)
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    // As to_chars does: the shorter of the fewest fixed and the fewest scientific digits that
    // read back as the value.
    const auto fewest = [value](const char* format, int most) {
        char text[64];
        for (int digits = 0;; ++digits) {
            std::snprintf(text, sizeof text, format, digits, double(value));
            if (digits >= most || std::strtof(text, nullptr) == value) return std::string(text);
        }
    };
    std::string fixed = fewest("%.*f", 50);
    std::string scientific = fewest("%.*e", 8);
    return fixed.size() <= scientific.size() ? fixed : scientific;
#endif
}

}  // namespace engine
