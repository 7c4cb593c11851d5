/*
 * Turns a server answer's text into a typed record: it parses the body, checks that it is an
 * object and fills the fields, stopping with an error at the first step that fails.
 */
#include "core/io/api_records.h"

#include "core/io/json_value.h"
#include "core/io/record_json.h"

namespace qm {

template <class T>
Result<T> ReadAnswer(std::string_view body) {
    Result<JsonValue> json = ParseJson(body);
    if (!json) return Error{"the answer is not JSON: " + json.message()};
    if (!json->IsObject()) return Error{"the answer is not a JSON object"};
    T record;
    if (Status filled = FillFromJson(*json, record); !filled) {
        return Error{"the answer does not read: " + filled.message()};
    }
    return record;
}

// The template's body is only in this file, so a record type without a line here fails to link.
template Result<APIRegister> ReadAnswer<APIRegister>(std::string_view body);
template Result<User> ReadAnswer<User>(std::string_view body);
template Result<Extra> ReadAnswer<Extra>(std::string_view body);
template Result<APIAccount> ReadAnswer<APIAccount>(std::string_view body);
template Result<ForbiddenMessage> ReadAnswer<ForbiddenMessage>(std::string_view body);

}  // namespace qm
