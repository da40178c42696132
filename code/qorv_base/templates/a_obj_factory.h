#pragma once
// A process-wide registry from a type word to a creator, one per base class (and key ordering).
// Registration functions fill it during static initialisation; the map is made on first use, so the
// order of static initialisers does not matter. Words compare without regard to case unless another
// ordering is given (std::less<std::wstring> for exact words).
#include "platform/system/text.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Qorv::Templates {

struct aNoCaseLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const
    {
        return Platform::CompareNoCase(a, b) < 0;
    }
};

template <class Base, class Compare = aNoCaseLess>
class aObjFactory {
public:
    using Creator = std::function<std::unique_ptr<Base>()>;
    using Registry = std::map<std::wstring, Creator, Compare>;

    // Stores the creator when the word is not registered yet; false (and nothing changed) otherwise.
    static bool Register(const std::wstring& word, Creator creator)
    {
        if (!creator) return false;
        return GetRegistry().emplace(word, std::move(creator)).second;
    }

    // Registers a creator that default-constructs Derived.
    template <class Derived>
    static bool RegisterType(const std::wstring& word)
    {
        return Register(word, [] { return std::unique_ptr<Base>(std::make_unique<Derived>()); });
    }

    // A new object of the word's class, or null for an unknown word.
    static std::unique_ptr<Base> Create(const std::wstring& word)
    {
        const auto& registry = GetRegistry();
        const auto it = registry.find(word);
        return it == registry.end() ? nullptr : it->second();
    }

    static bool IsRegistered(const std::wstring& word) { return GetRegistry().count(word) != 0; }

    static std::vector<std::wstring> GetTypeWords()
    {
        std::vector<std::wstring> words;
        for (const auto& entry : GetRegistry())
            words.push_back(entry.first);
        return words;
    }

    static Registry& GetRegistry()
    {
        static Registry registry;
        return registry;
    }
};

} // namespace Qorv::Templates
