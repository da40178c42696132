#pragma once
// A process-wide registry from a script word (compared without regard to case) to the creator that builds
// the word's object from the script loader's creation context. One registry per base class: command
// operations and condition objects. Filled during static initialisation (the map is made on first use);
// the first registration of a word stays. Main thread only after start-up.
#include "qorv/util/a_text_utils.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class OperationContext;

template <class Base>
class ScriptWordRegistry {
public:
    using Creator = std::function<std::unique_ptr<Base>(OperationContext& context)>;
    using Registry = std::map<std::wstring, Creator, Qorv::Text::map_nocase_compare>;

    // Stores the word's creator when the word is absent; false (nothing changed) otherwise.
    static bool Register(const std::wstring& word, Creator creator)
    {
        if (!creator) return false;
        return MutableRegistry().emplace(word, std::move(creator)).second;
    }

    // Registers a class constructed from the context: T (OperationContext&).
    template <class T>
    static bool RegisterType(const std::wstring& word)
    {
        return Register(word, [](OperationContext& context) {
            return std::unique_ptr<Base>(std::make_unique<T>(context));
        });
    }

    // The word's object built from the context (whose arguments the caller set), or null when the word is
    // not registered.
    static std::unique_ptr<Base> Create(const std::wstring& word, OperationContext& context)
    {
        const Registry& registry = GetRegistry();
        const auto it = registry.find(word);
        return it == registry.end() ? nullptr : it->second(context);
    }

    static bool IsRegistered(const std::wstring& word) { return GetRegistry().count(word) != 0; }
    static const Registry& GetRegistry() { return MutableRegistry(); }

private:
    static Registry& MutableRegistry()
    {
        static Registry registry;
        return registry;
    }
};
