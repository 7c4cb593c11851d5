#pragma once

#include <string>
#include <string_view>

#include "core/util/log.h"

namespace qm {

// The one live object of a long-lived manager. A manager derives from LiveInstance<Itself>;
// the first one made becomes instance(). One made while another is alive leaves that one in
// place and is removed: it does nothing, and removed() says so. Destroying the live one
// frees the slot for the next.
template <class T>
class LiveInstance {
public:
    LiveInstance(const LiveInstance&) = delete;
    LiveInstance& operator=(const LiveInstance&) = delete;

    // Cast on access, not on registration: while the base is being built the object is not
    // yet a T.
    static T* instance() { return static_cast<T*>(live_); }
    bool removed() const { return removed_; }

protected:
    explicit LiveInstance(std::string_view name) {
        if (live_ != nullptr) {
            removed_ = true;
            log::Warning(std::string(name) + " 已经存在，新建的一份已移除");
            return;
        }
        live_ = this;
    }
    ~LiveInstance() {
        if (live_ == this) live_ = nullptr;
    }

private:
    static inline LiveInstance* live_ = nullptr;
    bool removed_ = false;
};

}  // namespace qm
