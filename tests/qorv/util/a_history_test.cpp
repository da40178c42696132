#include "qorv/util/a_history.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Qorv::Utils::aHistory;
using Log = std::vector<std::string>;

namespace {

// Writes "-name" when undone and "+name" when redone.
class Step : public aHistory::aEvent {
public:
    Step(std::string name, Log& log) : mName(std::move(name)), mLog(log) {}
    void Undo() override { mLog.push_back("-" + mName); }
    void Redo() override { mLog.push_back("+" + mName); }

private:
    std::string mName;
    Log& mLog;
};

} // namespace

TEST(History, UndoAndRedoWalkNewestFirstAndANewEventDropsTheRedoList)
{
    Log log;
    aHistory history(64);
    history.Undo(); // nothing to undo or redo: nothing happens
    history.Redo();
    history.AddEvent(nullptr);
    for (const char* name : {"a", "b", "c"}) history.AddEvent(std::make_unique<Step>(name, log));
    history.Undo();
    history.Undo();
    history.Redo();
    // The reverser turns its event around: undoing it redoes "d".
    history.AddEvent(std::make_unique<aHistory::aEventReverser>(std::make_unique<Step>("d", log)));
    EXPECT_EQ(history.GetRedoCount(), 0u);
    history.Redo();
    history.Undo();
    history.Redo();
    for (int i = 0; i < 5; ++i) history.Undo();
    EXPECT_EQ(log, (Log{"-c", "-b", "+b", "+d", "-d", "+d", "-b", "-a"}));
    EXPECT_EQ(history.GetRedoCount(), 3u);
}

TEST(History, KeepsTheNewestEventsUpToItsLimit)
{
    Log log;
    aHistory history(2);
    for (const char* name : {"a", "b", "c", "d", "e"}) history.AddEvent(std::make_unique<Step>(name, log));
    for (int i = 0; i < 5; ++i) history.Undo();
    EXPECT_EQ(log, (Log{"-e", "-d"}));

    // A lower limit trims nothing itself; each next event drops the oldest one, one at a time.
    history.Clear();
    log.clear();
    history.SetLimit(4);
    for (const char* name : {"a", "b", "c", "d"}) history.AddEvent(std::make_unique<Step>(name, log));
    history.SetLimit(1);
    EXPECT_EQ(history.GetUndoCount(), 4u);
    history.AddEvent(std::make_unique<Step>("e", log));
    EXPECT_EQ(history.GetUndoCount(), 4u);
    for (int i = 0; i < 5; ++i) history.Undo();
    EXPECT_EQ(log, (Log{"-e", "-d", "-c", "-b"}));
}
