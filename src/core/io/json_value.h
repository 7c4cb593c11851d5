#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/util/result.h"

namespace qm {

struct JsonMember;

// A parsed JSON text. Objects keep their members in text order (repeats included),
// and numbers keep their own text, so a float reads back exactly as it was written.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text;  // a string's contents, or a number's token
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;

    bool IsNull() const { return kind == Kind::Null; }
    bool IsObject() const { return kind == Kind::Object; }
    bool IsArray() const { return kind == Kind::Array; }
    bool IsNumber() const { return kind == Kind::Number; }
    bool IsString() const { return kind == Kind::String; }
    bool IsBool() const { return kind == Kind::Bool; }

    // The first member with that name, or nullptr.
    const JsonValue* Find(std::string_view name) const;
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

const char* KindName(JsonValue::Kind kind);

// Nesting deeper than this is refused, which keeps a hostile file from exhausting the stack.
inline constexpr int kMaxJsonDepth = 200;

Result<JsonValue> ParseJson(std::string_view text);

}  // namespace qm
