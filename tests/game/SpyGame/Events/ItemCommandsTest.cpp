// The item commands of a room's script, run as the script runs them: what each does to its item, which
// item and room its arguments name, and what the loader drops.
#include "ProbeRooms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using EventsTest::Lines;

namespace {

class ItemCommands : public EventsTest::ProbeRooms {};

} // namespace

// Commands whose item, room or name cannot be resolved at load are dropped with the loader's text.
TEST_F(ItemCommands, UnresolvedArgumentsDropTheCommand)
{
    LoadRooms(L"Room Entry\n{\n\tShowItem(Ghost)\n\tHideItem(Key, Attic)\n\tSetItemColor(ff)\n"
              L"\tMoveToFrontItem()\n\tExchangeItems(Key)\n\tSetVisibleGroup(, 1)\n\tActionShowHint(Ghost)\n"
              L"\tExecItemClick(Key, Attic)\n\tLog(end)\n}\n",
              L"");
    const Lines errors = Errors();
    for (const wchar_t* line : {L"ShowItem(Ghost)", L"HideItem(Key, Attic)", L"SetItemColor(ff)", L"MoveToFrontItem()",
                                L"ExchangeItems(Key)", L"SetVisibleGroup(, 1)", L"ActionShowHint(Ghost)",
                                L"ExecItemClick(Key, Attic)"})
        EXPECT_TRUE(EventsTest::HasLine(errors, std::wstring(L"Hall. Bad operation param(s) ") + line)) << line;
    Run(L"Hall", L"Entry");
    EXPECT_EQ(Errors(), Lines{L"end"});
    EXPECT_EQ(Room(L"Hall").Item(L"Key").TakeCalls(), Lines{});
}

// A group the room does not have changes nothing and says so, with the room's name.
TEST_F(ItemCommands, VisibleGroupOfAnUnknownGroupIsLogged)
{
    LoadRooms(L"Room Entry\n{\n\tSetVisibleGroup(Books, 0)\n\tSetVisibleGroup(Bottles, 1, Cellar)\n}\n", L"");
    EXPECT_EQ(Errors(), Lines{});
    Run(L"Hall", L"Entry");
    EXPECT_EQ(Errors(), (Lines{L"Hall. Function <SetVisibleGroup>, group \"Books\" not find!",
                               L"Cellar. Function <SetVisibleGroup>, group \"Bottles\" not find!"}));
}
