#include "core/io/json_value.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "core/util/format.h"

namespace qm {
namespace {

// Builds a JsonValue from nlohmann's event parser, which reports number tokens verbatim.
class DomBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return Put(JsonValue{}); }
    bool boolean(bool val) override {
        JsonValue v;
        v.kind = JsonValue::Kind::Bool;
        v.boolean = val;
        return Put(std::move(v));
    }
    // Tokens that were replaced before parsing, by their place among the text's numbers.
    explicit DomBuilder(std::unordered_map<std::size_t, std::string> replaced = {})
        : replaced_(std::move(replaced)) {}

    bool number_integer(number_integer_t val) override { return Number(std::to_string(val)); }
    bool number_unsigned(number_unsigned_t val) override { return Number(std::to_string(val)); }
    bool number_float(number_float_t, const string_t& s) override { return Number(s); }
    bool string(string_t& val) override {
        JsonValue v;
        v.kind = JsonValue::Kind::String;
        v.text = std::move(val);
        return Put(std::move(v));
    }
    bool binary(binary_t&) override { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) override { return Open(JsonValue::Kind::Object); }
    bool key(string_t& val) override {
        stack_.back()->members.push_back({std::move(val), JsonValue{}});
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(JsonValue::Kind::Array); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        // 406: a number past the double range, which only a field that reads it may refuse.
        if (ex.id == 406) numberOverflow = true;
        // nlohmann's message already names the line and column.
        if (error_.empty()) error_ = Format("not valid JSON (byte {0}): {1}", position, ex.what());
        return false;
    }

    JsonValue root;
    std::string error_;
    bool numberOverflow = false;

private:
    bool Number(std::string token) {
        JsonValue v;
        v.kind = JsonValue::Kind::Number;
        const auto it = replaced_.find(numbers_++);
        v.text = it == replaced_.end() ? std::move(token) : std::move(it->second);
        return Put(std::move(v));
    }
    JsonValue* Slot() {
        if (stack_.empty()) return &root;
        JsonValue* top = stack_.back();
        if (top->kind == JsonValue::Kind::Array) {
            top->items.emplace_back();
            return &top->items.back();
        }
        return &top->members.back().value;
    }
    bool Put(JsonValue v) {
        *Slot() = std::move(v);
        return true;
    }
    bool Open(JsonValue::Kind kind) {
        if (static_cast<int>(stack_.size()) >= kMaxJsonDepth) {
            return Fail(Format("nesting deeper than {0} levels", kMaxJsonDepth));
        }
        JsonValue* slot = Slot();
        slot->kind = kind;
        stack_.push_back(slot);
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }
    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    // Pointers stay valid: a container only grows while it is the innermost open one.
    std::vector<JsonValue*> stack_;
    std::unordered_map<std::size_t, std::string> replaced_;
    std::size_t numbers_ = 0;
};

bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// nlohmann refuses a number past the double range wherever it stands. Each number token
// outside strings that a double cannot hold becomes a 0 padded with spaces (so byte
// positions in messages stay right), and its own text is kept by its place among the
// numbers, which the parser reports in text order.
std::string ReplaceHugeNumbers(std::string_view text,
                               std::unordered_map<std::size_t, std::string>& replaced) {
    std::string out(text);
    std::size_t ordinal = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
            }
            ++i;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i;
            while (end < text.size() && IsNumberChar(text[end]))
                ++end;
            double d = 0;
            const auto res = std::from_chars(text.data() + i, text.data() + end, d);
            if (res.ec == std::errc::result_out_of_range) {
                replaced.emplace(ordinal, std::string(text.substr(i, end - i)));
                out.replace(i, end - i, std::string(end - i, ' '));
                out[i] = '0';
            }
            ++ordinal;
            i = end;
        } else {
            ++i;
        }
    }
    return out;
}

Result<JsonValue> Parse(std::string_view text, DomBuilder& builder) {
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text, &builder);
    } catch (const std::exception& e) {
        return Error{Format("not valid JSON: {0}", e.what())};
    }
    if (!ok) {
        return Error{builder.error_.empty() ? std::string("not valid JSON") : builder.error_};
    }
    return std::move(builder.root);
}

}  // namespace

const JsonValue* JsonValue::Find(std::string_view name) const {
    for (const auto& [key, value] : members) {
        if (key == name) return &value;
    }
    return nullptr;
}

const char* KindName(JsonValue::Kind kind) {
    switch (kind) {
        case JsonValue::Kind::Null:
            return "null";
        case JsonValue::Kind::Bool:
            return "a bool";
        case JsonValue::Kind::Number:
            return "a number";
        case JsonValue::Kind::String:
            return "a string";
        case JsonValue::Kind::Array:
            return "an array";
        case JsonValue::Kind::Object:
            return "an object";
    }
    return "?";
}

Result<JsonValue> ParseJson(std::string_view text) {
    DomBuilder builder;
    Result<JsonValue> parsed = Parse(text, builder);
    if (parsed || !builder.numberOverflow) return parsed;
    // Rare: only texts holding such a number pay for the second pass.
    std::unordered_map<std::size_t, std::string> replaced;
    const std::string patched = ReplaceHugeNumbers(text, replaced);
    DomBuilder again(std::move(replaced));
    return Parse(patched, again);
}

}  // namespace qm
