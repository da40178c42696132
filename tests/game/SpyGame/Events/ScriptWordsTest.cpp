#include "game/SpyGame/Events/ScriptWords.h"

#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Rooms/RoomsManager.h"

#include "game/SpyGame/Events/DialogEvents.h"

#include <gtest/gtest.h>

#include <set>

// The word lists are complete and distinct, and every class registered so far is registered under a
// word of the list with that word's kind and name (a class registered under a misspelt word, or a wait
// registered as immediate, fails here).
TEST(ScriptWords, RegisteredClassesMatchTheWordList)
{
    std::set<std::wstring, Qorv::Text::map_nocase_compare> commands;
    for (const CommandWord& entry : kCommandWords)
        commands.insert(entry.word);
    EXPECT_EQ(commands.size(), 127u);
    std::set<std::wstring, Qorv::Text::map_nocase_compare> conditions(std::begin(kConditionWords),
                                                                     std::end(kConditionWords));
    EXPECT_EQ(conditions.size(), 34u);
    EXPECT_TRUE(GetRefusedScriptWords().empty()) << GetRefusedScriptWords().front();

    CRoomsManager rooms;
    cDialogEvents script;
    OperationContext& context = *script.GetOperationContext();
    context.mEventsData = &script;
    context.mRoomsManager = &rooms;
    for (const auto& [word, creator] : OperationRegistry::GetRegistry()) {
        const CommandWord* entry = FindCommandWord(word);
        ASSERT_NE(entry, nullptr) << word;
        context.mArgs.clear();
        const auto op = creator(context);
        ASSERT_NE(op, nullptr) << word;
        EXPECT_EQ(op->Kind(), entry->waits ? 3 : 1) << word;
        EXPECT_EQ(op->GetName(), entry->word);
    }
    for (const auto& [word, creator] : CheckRegistry::GetRegistry())
        EXPECT_TRUE(IsConditionWord(word)) << word;
    EXPECT_NE(OperationRegistry::Create(L"wAITtIME", context), nullptr);
    EXPECT_EQ(OperationRegistry::Create(L"NoSuchWord", context), nullptr);
}
