#pragma once
// One-instance base of the servers and managers: the constructor records the instance, the destructor
// clears the record. Constructing a second instance while one is recorded fails the hard assertion
// "!refObject" (logged, then Qorv::aException is thrown).
#include "qorv/log/a_log.h"
#include "qorv/log/a_exception.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace Qorv::Templates {

namespace Detail {
// "Qorv::Templates::aSingleton<class X>::aSingleton", the name the guard's log line begins with.
inline std::string SingletonConstructorName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : type.name();
    return "Qorv::Templates::aSingleton<class " + name + ">::aSingleton";
}
} // namespace Detail

template <class T>
class aSingleton {
public:
    aSingleton(const aSingleton&) = delete;
    aSingleton& operator=(const aSingleton&) = delete;

    // The recorded instance, or null.
    static T* GetSingletonPtr() { return refObject ? static_cast<T*>(refObject) : nullptr; }
    static T& GetSingleton() { return *GetSingletonPtr(); }

protected:
    aSingleton()
    {
        if (refObject)
            Log::HardAssertFailed(Detail::SingletonConstructorName(typeid(T)), "!refObject", __FILE__, __LINE__);
        refObject = this;
    }
    ~aSingleton()
    {
        if (refObject == this) refObject = nullptr;
    }

private:
    // Kept as the base pointer: converted to T only once the object is fully built.
    static inline aSingleton* refObject = nullptr;
};

} // namespace Qorv::Templates
