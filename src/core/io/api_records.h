#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/util/result.h"

namespace qm {

// The cloud-save server's answers, read by field name: a field the answer lacks keeps its
// default, an unknown one is ignored, a field of the wrong type or a body that is not a JSON
// object is refused with a message naming it.

struct APIRegister {
    int id = 0;
    std::string name;
    std::string api_token;
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("name", name);
        v("api_token", api_token);
    }
};

struct User {
    int id = 0;
    int point = 0;
    std::string name;
    std::string api_token;
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("point", point);
        v("name", name);
        v("api_token", api_token);
    }
};

// The account's cloud-save record; the query's answer (SavedAPI) has the same fields.
struct Extra {
    int ver = 0;
    std::string name;
    int point = 0;
    int status = 0;
    int signing = 0;
    std::vector<int> heroCold;
    int renameCold = 0;
    std::string uSave;
    std::string updatedTime;
    template <class V>
    void Fields(V& v) {
        v("ver", ver);
        v("name", name);
        v("point", point);
        v("status", status);
        v("signing", signing);
        v("heroCold", heroCold);
        v("renameCold", renameCold);
        v("uSave", uSave);
        v("updatedTime", updatedTime);
    }
};
using SavedAPI = Extra;

struct APIAccount {
    User user;
    Extra extra;
    template <class V>
    void Fields(V& v) {
        v("user", user);
        v("extra", extra);
    }
};

struct ForbiddenMessage {
    std::string message;
    template <class V>
    void Fields(V& v) {
        v("message", message);
    }
};

// Reads an answer's body as one of the records above.
template <class T>
Result<T> ReadAnswer(std::string_view body);

}  // namespace qm
