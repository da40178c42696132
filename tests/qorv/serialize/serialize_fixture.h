#pragma once
// Helpers shared by the save-archive tests.
#include "qorv/serialize/a_serialize_exception.h"

#include <functional>

namespace QorvTest {

// Runs the action and returns the archive code it threw, or -1.
inline int CodeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Qorv::aSerialize::aSerializeException& e) {
        return e.GetCode();
    }
    return -1;
}

} // namespace QorvTest
