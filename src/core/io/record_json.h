/*
 * Turns records into JSON text and fills them from parsed JSON, with the form of each type chosen
 * at compile time. The writer and the reader's matcher are both visitors that a record's Fields
 * calls with each listed field, and both go back into their own general function for nested
 * values. The writer streams straight into a JsonWriter. The reader keeps the path of the value it
 * is in and a failure flag, which the nested levels test so that the first error ends the whole
 * read.
 */
#pragma once

// The one place that turns records into JSON and back. A record lists its saved fields
// once, in `template <class V> void Fields(V& v)`, calling v("name", field) for each in
// declaration order; the writer, the merging reader and the tool all go through that list.

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/io/json_value.h"
#include "core/io/json_writer.h"
#include "core/util/ordered_map.h"
#include "core/util/result.h"

namespace qm {

struct CoreServices;

namespace json_detail {

// These traits steer the branches of Write and ReadValue: the general template answers no, and the
// specialization answers yes for the container itself. They match the exact type, so a const or
// reference type would count as no.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V>
struct IsMap<OrderedMap<K, V>> : std::true_type {};

// Does nothing with the fields; it lets JsonRecord test for a usable Fields without a real reader
// or writer.
struct NullVisitor {
    template <class F>
    void operator()(std::string_view, F&) {}
};

}  // namespace json_detail

// Holds for a type whose Fields accepts a visitor. The test uses a non-const object, so Fields
// need not be a const method, which is why Write has to cast.
template <class T>
concept JsonRecord = requires(T& t, json_detail::NullVisitor& v) {
    t.Fields(v);
};

// Writes a value and, for records, their fields. `services` is what records with derived
// members (a hero's rank title) need to compute them; it may be null for other records.
class FieldWriter {
public:
    // Neither argument is copied, so the JsonWriter and the services must outlive this object.
    FieldWriter(JsonWriter& out, const CoreServices* services) : out_(out), services_(services) {}

    // A record's Fields makes this call for each field. The key has to go out before the value,
    // and a nested record leads back here through Write.
    template <class T>
    void operator()(std::string_view name, const T& value) {
        out_.Key(name);
        Write(value);
    }

    template <class T>
    void Write(const T& value) {
        using namespace json_detail;
        // bool is an integral type too, so it must be tested before the integers or it would come
        // out as a number.
        if constexpr (std::is_same_v<T, bool>) {
            out_.Bool(value);
        } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
            // An enum goes out as its number, the form ReadValue expects back.
            out_.Int(static_cast<std::int64_t>(value));
        } else if constexpr (std::is_same_v<T, float>) {
            out_.Float(value);
        } else if constexpr (std::is_same_v<T, double>) {
            out_.Double(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            out_.String(value);
        } else if constexpr (IsOptional<T>::value) {
            // An empty optional is written as null and not left out, so that reading it back
            // resets the field instead of leaving it as it was.
            if (value) {
                Write(*value);
            } else {
                out_.Null();
            }
        } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
            out_.BeginArray();
            for (const auto& item : value)
                Write(item);
            out_.EndArray();
        } else if constexpr (IsMap<T>::value) {
            out_.BeginObject();
            for (const auto& [key, item] : value) {
                // JSON member names are strings, so a number key such as 12 is written as text,
                // and ReadMap parses it back.
                if constexpr (std::is_integral_v<std::decay_t<decltype(key)>>) {
                    out_.Key(std::to_string(key));
                } else {
                    out_.Key(key);
                }
                Write(item);
            }
            out_.EndObject();
        } else {
            // Reached by types that no branch above takes. One without a usable Fields stops the
            // build here.
            static_assert(JsonRecord<T>, "no JSON form for this type");
            out_.BeginObject();
            // The visitor only reads through the references it is given.
            const_cast<T&>(value).Fields(*this);
            // ExtraMembers is optional. It runs while the object is still open, so what it writes
            // follows the listed fields.
            if constexpr (requires { value.ExtraMembers(*this); }) value.ExtraMembers(*this);
            out_.EndObject();
        }
    }

    JsonWriter& out() { return out_; }
    const CoreServices* services() const { return services_; }

private:
    JsonWriter& out_;
    const CoreServices* services_;
};

template <class T>
std::string ToJsonText(const T& record, bool indented, const CoreServices* services = nullptr) {
    JsonWriter out(indented);
    FieldWriter writer(out, services);
    writer.Write(record);
    return out.Take();
}

// Fills values from parsed JSON by the merge rules of the save files: a member that
// names a field sets it (numbers, bools, strings, null, and arrays as a whole), maps are
// merged key by key with each value built new, records are filled in place, and members
// that name no field are ignored. The first mismatch stops the read with its path.
class FieldReader {
public:
    // Fills value in place, so after an error it keeps whatever was set before the mismatch. The
    // failure state is never reset: a reader that has failed gives the same error on later calls,
    // so start again with a new one.
    template <class T>
    Status Read(const JsonValue& json, T& value) {
        ReadValue(json, value);
        if (failed_) return Error{error_};
        return Status::Ok();
    }

private:
    // Finds the field for one JSON member. A field's type is known only inside Fields, so the
    // search visits the whole list: other names fall through and the matching field is read with
    // its own type. It holds references and a view, so it must not outlive the member it was made
    // for.
    template <class T>
    struct Matcher {
        FieldReader& reader;
        std::string_view member;
        const JsonValue& json;
        bool found = false;
        template <class F>
        void operator()(std::string_view name, F& field) {
            // If a record lists a name twice, only the first field is set.
            if (found || name != member) return;
            found = true;
            reader.path_.emplace_back(name);
            reader.ReadValue(json, field);
            // After a failure the path no longer matters, because Fail has already copied it into
            // the message.
            if (!reader.failed_) reader.path_.pop_back();
        }
    };

    template <class T>
    void ReadValue(const JsonValue& json, T& value) {
        using namespace json_detail;
        if (failed_) return;
        if constexpr (std::is_same_v<T, bool>) {
            if (!json.IsBool()) return Mismatch(json, "true or false");
            value = json.boolean;
        } else if constexpr (std::is_enum_v<T>) {
            std::int64_t n = 0;
            // The whole int range is accepted, so a number without a named enumerator is stored
            // too. Whoever needs a known value has to check it after the read.
            if (ReadInteger(json, n, std::numeric_limits<int>::min(),
                            std::numeric_limits<int>::max())) {
                value = static_cast<T>(static_cast<std::underlying_type_t<T>>(n));
            }
        } else if constexpr (std::is_integral_v<T>) {
            std::int64_t n = 0;
            // Passing the limits of T makes the cast below lossless: for an unsigned 8-bit field,
            // 256 is refused and not wrapped to 0.
            if (ReadInteger(json, n, std::numeric_limits<T>::min(),
                            std::numeric_limits<T>::max())) {
                value = static_cast<T>(n);
            }
        } else if constexpr (std::is_floating_point_v<T>) {
            ReadFloat(json, value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            ReadString(json, value);
        } else if constexpr (IsOptional<T>::value) {
            ReadOptional(json, value);
        } else if constexpr (IsVector<T>::value) {
            ReadVector(json, value);
        } else if constexpr (IsArray<T>::value) {
            ReadArray(json, value);
        } else if constexpr (IsMap<T>::value) {
            ReadMap(json, value);
        } else {
            static_assert(JsonRecord<T>, "no JSON form for this type");
            ReadRecord(json, value);
        }
    }

    void ReadString(const JsonValue& json, std::string& value) {
        // A std::string has no null of its own, so null reads as empty text.
        if (json.IsNull()) {
            value.clear();
        } else if (json.IsString()) {
            value = json.text;
        } else {
            Mismatch(json, "a string");
        }
    }

    template <class T>
    void ReadOptional(const JsonValue& json, T& value) {
        if (json.IsNull()) {
            value.reset();
        } else {
            // Built new and not merged into a value already held, so members the JSON leaves out
            // take the inner type's defaults.
            typename T::value_type inner{};
            ReadValue(json, inner);
            value = std::move(inner);
        }
    }

    template <class T>
    void ReadVector(const JsonValue& json, T& value) {
        if (!json.IsArray()) return Mismatch(json, "an array");
        // The array replaces the list as a whole: old items go, and each new one starts from its
        // defaults.
        value.clear();
        for (std::size_t i = 0; i < json.items.size() && !failed_; ++i) {
            typename T::value_type item{};
            // Fail puts no dot before a part that starts with a bracket, which gives paths such as
            // list[3].id.
            path_.push_back("[" + std::to_string(i) + "]");
            ReadValue(json.items[i], item);
            if (failed_) return;
            path_.pop_back();
            value.push_back(std::move(item));
        }
    }

    template <class T>
    void ReadArray(const JsonValue& json, T& value) {
        if (!json.IsArray()) return Mismatch(json, "an array");
        // Tested before the fill below, so an array that is too long leaves the old entries
        // untouched.
        if (json.items.size() > value.size()) {
            return Fail("holds " + std::to_string(json.items.size()) + " entries, more than the " +
                        std::to_string(value.size()) + " it can have");
        }
        // A shorter array (an older save) leaves the rest at zero.
        value.fill(typename T::value_type{});
        for (std::size_t i = 0; i < json.items.size() && !failed_; ++i) {
            path_.push_back("[" + std::to_string(i) + "]");
            ReadValue(json.items[i], value[i]);
            if (failed_) return;
            path_.pop_back();
        }
    }

    template <class T>
    void ReadMap(const JsonValue& json, T& value) {
        if (!json.IsObject()) return Mismatch(json, "an object");
        // Only keys named in the JSON are touched; other entries of the map stay as they were.
        for (const auto& [key, item] : json.members) {
            path_.push_back(key);
            // An entry that already exists is replaced by this new value, so members missing from
            // its JSON go back to their defaults.
            typename std::decay_t<decltype(*value.begin())>::second_type fresh{};
            ReadValue(item, fresh);
            if (failed_) return;
            using Key = typename std::decay_t<decltype(*value.begin())>::first_type;
            if constexpr (std::is_integral_v<Key>) {
                Key k{};
                const auto res = std::from_chars(key.data(), key.data() + key.size(), k);
                // The whole key must be the number: 12 passes, while 12a, an empty key or a number
                // too large for Key does not. The key is still on the path, so the message names
                // it.
                if (res.ec != std::errc() || res.ptr != key.data() + key.size()) {
                    return Fail("is not a whole-number key");
                }
                value.insert_or_assign(k, std::move(fresh));
            } else {
                value.insert_or_assign(key, std::move(fresh));
            }
            path_.pop_back();
        }
    }

    template <class T>
    void ReadRecord(const JsonValue& json, T& value) {
        if (!json.IsObject()) return Mismatch(json, "an object");
        // The JSON drives the read, not the field list. Each member makes its own pass over
        // Fields, so a field the JSON does not name keeps its value.
        for (const auto& [member, item] : json.members) {
            Matcher<T> match{*this, member, item};
            value.Fields(match);
            if (failed_) return;
        }
    }

    bool ReadInteger(const JsonValue& json, std::int64_t& out, std::int64_t lo, std::int64_t hi);
    template <class F>
    void ReadFloat(const JsonValue& json, F& out) {
        // The result goes to d first, so out keeps its value when the read fails. A float is
        // parsed as a float and only carried in the double, which holds it exactly, so the cast
        // back changes nothing.
        double d = 0;
        if (ReadFloatingPoint(json, d, std::is_same_v<F, float>)) out = static_cast<F>(d);
    }
    bool ReadFloatingPoint(const JsonValue& json, double& out, bool asFloat);

    void Mismatch(const JsonValue& json, const char* expected);
    void Fail(const std::string& what);

    // The names and indexes from the root to the current value. Each is pushed before a nested
    // read and popped only after it succeeds.
    std::vector<std::string> path_;
    bool failed_ = false;
    std::string error_;
};

template <class T>
Status FillFromJson(const JsonValue& json, T& value) {
    FieldReader reader;
    return reader.Read(json, value);
}

}  // namespace qm
