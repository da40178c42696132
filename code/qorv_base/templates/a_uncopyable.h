#pragma once
// Mix-in base that takes away copying.

namespace Qorv::Templates {

class aUncopyable {
protected:
    aUncopyable() = default;
    ~aUncopyable() = default;

public:
    aUncopyable(const aUncopyable&) = delete;
    aUncopyable& operator=(const aUncopyable&) = delete;
};

} // namespace Qorv::Templates
