#pragma once
// The registry of script condition words (34 words, compared without regard to case): each word's creator
// builds its condition object from the creation context. Filled during static initialisation, one
// registration per word. Main thread only.
#include "game/SpyGame/Events/EventsData.h"
#include "qorv/util/a_text_utils.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class CheckRegistry {
public:
    using Creator = std::function<std::unique_ptr<cEventsData::cBaseCheck>(OperationContext& context)>;
    using Registry = std::map<std::wstring, Creator, Qorv::Text::map_nocase_compare>;

    // The word's condition built from the context (whose arguments the caller set), or null when the word
    // is not registered.
    static std::unique_ptr<cEventsData::cBaseCheck> Create(const std::wstring& word, OperationContext& context);
    static bool IsRegistered(const std::wstring& word);
    static const Registry& GetRegistry();

private:
    friend bool RegisterScriptClass(const std::wstring& word, Creator creator);
    static Registry& MutableRegistry();
};

// Inserts the word and its creator when the word is absent; whether it was inserted.
bool RegisterScriptClass(const std::wstring& word, CheckRegistry::Creator creator);

// Registers a condition class constructed from the context: T (OperationContext&).
template <class T>
bool RegisterScriptClass(const std::wstring& word)
{
    return RegisterScriptClass(word, [](OperationContext& context) {
        return std::unique_ptr<cEventsData::cBaseCheck>(std::make_unique<T>(context));
    });
}
