#include "engine/core/NumberText.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

constexpr int kMostDigits = 17;  // enough for every double to read back exactly

// The digits and decimal exponent of the shortest "%.Ne" that reads back as `v` (v > 0).
void shortestDigits(double v, std::string& digits, int& exponent) {
    char buf[40];
    for (int precision = 0; precision < kMostDigits; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision, v);
        if (std::strtod(buf, nullptr) == v) {
            break;
        }
    }
    // buf is "d.ddde[+-]xx" (or "de[+-]xx" at precision 0).
    digits.clear();
    const char* at = buf;
    for (; *at != 'e'; ++at) {
        if (*at != '.') {
            digits.push_back(*at);
        }
    }
    exponent = std::atoi(at + 1);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
}

std::string fixedForm(double v, const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    if (exponent < 0) {
        return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    if (exponent + 1 >= count) {
        // A whole number is written with all its digits, exactly, not padded with zeros.
        char buf[320];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    const std::size_t point = static_cast<std::size_t>(exponent) + 1;
    return digits.substr(0, point) + "." + digits.substr(point);
}

std::string scientificForm(const std::string& digits, int exponent) {
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) {
        text += "." + digits.substr(1);
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    return text + tail;
}

}  // namespace

std::string shortestTextPortable(double v) {
    if (v == 0) {
        return std::signbit(v) ? "-0" : "0";
    }
    std::string digits;
    int exponent = 0;
    shortestDigits(v < 0 ? -v : v, digits, exponent);
    std::string fixed = fixedForm(v < 0 ? -v : v, digits, exponent);
    std::string scientific = scientificForm(digits, exponent);
    // The shorter of the two, the fixed one on a tie, as std::to_chars chooses.
    std::string text = scientific.size() < fixed.size() ? scientific : fixed;
    return v < 0 ? "-" + text : text;
}

std::errc readDoublePortable(std::string_view text, double& value) {
    // What from_chars takes: an optional minus, then digits or a point; no blanks, no plus, no
    // hexadecimal, which strtod would take.
    std::string_view body = text.substr(!text.empty() && text.front() == '-' ? 1 : 0);
    if (body.empty() ||
        !(std::isdigit(static_cast<unsigned char>(body.front())) != 0 || body.front() == '.' ||
          body.front() == 'i' || body.front() == 'I' || body.front() == 'n' || body.front() == 'N')) {
        return std::errc::invalid_argument;
    }
    if (body.find_first_of("xXpP") != std::string_view::npos) {
        return std::errc::invalid_argument;
    }
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || end == copy.c_str()) {
        return std::errc::invalid_argument;
    }
    if (errno == ERANGE) {
        return std::errc::result_out_of_range;
    }
    value = read;
    return std::errc();
}

#if defined(__cpp_lib_to_chars)
std::string shortestText(double v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;  // 32 characters hold every double
    return std::string(buf, end);
}

std::errc readDouble(std::string_view text, double& value) {
    double read = 0;
    const char* last = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), last, read);
    if (error != std::errc()) {
        return error;
    }
    if (stop != last) {
        return std::errc::invalid_argument;
    }
    value = read;
    return std::errc();
}
#else
std::string shortestText(double v) {
    return shortestTextPortable(v);
}

std::errc readDouble(std::string_view text, double& value) {
    return readDoublePortable(text, value);
}
#endif

}  // namespace engine
