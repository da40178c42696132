#pragma once
// The registry of script command words (127 words, compared without regard to case): each word's creator
// builds its operation from the creation context. Filled during static initialisation, one registration per
// word (the first registration of a word stays); never changed afterwards. Main thread only.
#include "game/SpyGame/Events/EventsData.h"
#include "qorv/util/a_text_utils.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class OperationRegistry {
public:
    using Creator = std::function<std::unique_ptr<cEventsData::cBaseOp>(OperationContext& context)>;
    using Registry = std::map<std::wstring, Creator, Qorv::Text::map_nocase_compare>;

    // Stores the word's creator when the word is absent; false (nothing changed) otherwise.
    static bool Register(const std::wstring& word, Creator creator);
    // Registers a class constructed from the context: T (OperationContext&).
    template <class T>
    static bool RegisterType(const std::wstring& word)
    {
        return Register(word, [](OperationContext& context) {
            return std::unique_ptr<cEventsData::cBaseOp>(std::make_unique<T>(context));
        });
    }
    // The word's operation built from the context (whose arguments the caller set), or null when the word
    // is not registered.
    static std::unique_ptr<cEventsData::cBaseOp> Create(const std::wstring& word, OperationContext& context);
    static bool IsRegistered(const std::wstring& word);
    static const Registry& GetRegistry();

private:
    static Registry& MutableRegistry();
};
