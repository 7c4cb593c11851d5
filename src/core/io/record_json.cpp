#include "core/io/record_json.h"

namespace qm {

bool FieldReader::ReadInteger(const JsonValue& json, std::int64_t& out, std::int64_t lo,
                              std::int64_t hi) {
    if (!json.IsNumber()) {
        Mismatch(json, "a whole number");
        return false;
    }
    const std::string& t = json.text;
    const char* const first = t.data();
    const char* const last = first + t.size();
    std::int64_t n = 0;
    const auto res = std::from_chars(first, last, n);
    if (res.ec == std::errc::result_out_of_range && res.ptr == last) {
        // Digits alone past the 64-bit range: read exactly, never rounded to a near value.
        Fail("is " + t + ", outside " + std::to_string(lo) + " to " + std::to_string(hi));
        return false;
    }
    if (res.ec != std::errc() || res.ptr != last) {
        // Also take a whole value written as a float, such as 3.0 or 1e3. The upper bound is
        // exclusive: hi + 1 is a power of two that a double holds exactly, while hi itself
        // may round up to it (2^63 - 1 does).
        double d = 0;
        const auto fres = std::from_chars(first, last, d);
        const double above = static_cast<double>(hi) + 1.0;
        if (fres.ec != std::errc() || fres.ptr != last || std::trunc(d) != d ||
            d < static_cast<double>(lo) || d >= above) {
            Fail("is " + t + ", not a whole number from " + std::to_string(lo) + " to " +
                 std::to_string(hi));
            return false;
        }
        n = static_cast<std::int64_t>(d);
    }
    if (n < lo || n > hi) {
        Fail("is " + t + ", outside " + std::to_string(lo) + " to " + std::to_string(hi));
        return false;
    }
    out = n;
    return true;
}

bool FieldReader::ReadFloatingPoint(const JsonValue& json, double& out, bool asFloat) {
    if (json.IsString()) {
        if (json.text == "NaN") {
            out = std::numeric_limits<double>::quiet_NaN();
        } else if (json.text == "Infinity") {
            out = std::numeric_limits<double>::infinity();
        } else if (json.text == "-Infinity") {
            out = -std::numeric_limits<double>::infinity();
        } else {
            Mismatch(json, "a number");
            return false;
        }
        return true;
    }
    if (!json.IsNumber()) {
        Mismatch(json, "a number");
        return false;
    }
    const std::string& t = json.text;
    std::errc ec{};
    const char* end = nullptr;
    if (asFloat) {
        // Straight to float: going through double could round twice.
        float f = 0;
        const auto res = std::from_chars(t.data(), t.data() + t.size(), f);
        ec = res.ec;
        end = res.ptr;
        out = static_cast<double>(f);
    } else {
        const auto res = std::from_chars(t.data(), t.data() + t.size(), out);
        ec = res.ec;
        end = res.ptr;
    }
    if (ec != std::errc() || end != t.data() + t.size()) {
        Fail("is " + t + ", which is out of range");
        return false;
    }
    return true;
}

void FieldReader::Mismatch(const JsonValue& json, const char* expected) {
    Fail(std::string("should be ") + expected + " but is " + KindName(json.kind));
}

void FieldReader::Fail(const std::string& what) {
    if (failed_) return;
    failed_ = true;
    std::string where;
    for (const auto& part : path_) {
        if (!where.empty() && (part.empty() || part.front() != '[')) where += '.';
        where += part;
    }
    error_ = (where.empty() ? std::string("the text") : where) + " " + what;
}

}  // namespace qm
