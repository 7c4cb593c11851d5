#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace qm {

// The answer of an outside service's operation, set once when it arrives (on the interface
// thread, a frame or more later). A routine waits for it with a named awaiter (g++ 12 destroys
// a temporary awaiter that holds a shared pointer twice):
//     ui::Until answered{[answer] { return answer->ready(); }};
//     co_await answered;
// The service keeps its own share, so an answer that nobody waits for any more is dropped.
template <class T>
class Pending {
public:
    bool ready() const { return value_.has_value(); }
    // Only once ready.
    const T& value() const { return *value_; }
    // The first answer counts; later ones are ignored.
    void Answer(T value) {
        if (!value_) value_.emplace(std::move(value));
    }

private:
    std::optional<T> value_;
};

template <class T>
using Answer = std::shared_ptr<const Pending<T>>;

}  // namespace qm
