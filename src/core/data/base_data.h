#pragma once

namespace qm {

// A record that can be set back to its initial values.
class BaseData {
public:
    virtual ~BaseData() = default;
    virtual void ResetData() = 0;

protected:
    BaseData() = default;
    BaseData(const BaseData&) = default;
    BaseData& operator=(const BaseData&) = default;
    BaseData(BaseData&&) = default;
    BaseData& operator=(BaseData&&) = default;
};

}  // namespace qm
