#include "core/io/json_value.h"

#include <nlohmann/json.hpp>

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
        // nlohmann's message already names the line and column.
        if (error_.empty()) error_ = Format("not valid JSON (byte {0}): {1}", position, ex.what());
        return false;
    }

    JsonValue root;
    std::string error_;

private:
    bool Number(std::string token) {
        JsonValue v;
        v.kind = JsonValue::Kind::Number;
        v.text = std::move(token);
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
};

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

}  // namespace qm
