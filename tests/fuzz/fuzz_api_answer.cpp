// Any bytes read as each of the server's answers: a record or a clear error, never a crash.
#include <cstdint>
#include <string_view>

#include "core/io/api_records.h"

namespace {

template <class T>
void ReadAs(std::string_view body) {
    qm::Result<T> answer = qm::ReadAnswer<T>(body);
    if (!answer && answer.message().empty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    ReadAs<qm::APIRegister>(body);
    ReadAs<qm::APIAccount>(body);
    ReadAs<qm::SavedAPI>(body);
    ReadAs<qm::ForbiddenMessage>(body);
    return 0;
}
