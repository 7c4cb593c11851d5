#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Writes JSON text as the save files hold it: compact (no whitespace between tokens)
// or indented (one member per line, two spaces per level, "key": value). Every string and
// key comes out as UTF-8: a broken sequence is written as U+FFFD.
class JsonWriter {
public:
    explicit JsonWriter(bool indented = false) : indented_(indented) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view name);

    void Int(std::int64_t value);
    void Float(float value);
    void Double(double value);
    void Bool(bool value);
    void String(std::string_view value);
    void Null();

    const std::string& Text() const { return out_; }
    std::string Take() { return std::move(out_); }

private:
    void BeforeValue();
    void NewLine();

    struct Level {
        bool object;
        int count;
    };
    bool indented_;
    bool afterKey_ = false;
    std::vector<Level> stack_;
    std::string out_;
};

// The shortest text that reads back to the same float; whole values end in ".0" and
// values that are not finite become "NaN", "Infinity" or "-Infinity" (written as strings).
std::string JsonFloatText(float value);
std::string JsonDoubleText(double value);

}  // namespace qm
