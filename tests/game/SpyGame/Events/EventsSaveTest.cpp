// A script's state in a saved game: what is written comes back into the records the script file made,
// a save from an older file merges (lost names dropped, unknown subjects created), and a damaged count is
// refused before it sizes anything.
#include "ScriptFixture.h"

#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_helpers.h"

namespace {

using EventsTest::ScriptFixture;

const char* const kScript = "Room Reset\n{\n\tint visits = 0\n}\n"
                            "void Count\n{\n\t++visits\n}\n"
                            "Item KNIFE\n{\n\tLog(knife)\n}\n"
                            "Subj Ask\n{\n\tLog(asked)\n}\n";

// The script in an unnamed child unit of its own, as a room saves it.
struct ScriptUnit {
    cDialogEvents& script;
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t) { script.Serialize(unit); }
};

class EventsSave : public ScriptFixture {
protected:
    std::vector<std::uint8_t> Save()
    {
        std::vector<std::uint8_t> bytes;
        Qorv::aSerialize::aSerializeArchive archive;
        archive.StartWriteToBuffer(bytes);
        ScriptUnit unit{script};
        Qorv::aSerialize::SerializeChild(archive, unit);
        archive.Close();
        return bytes;
    }
    void Restore(std::vector<std::uint8_t> bytes)
    {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.LoadFromBuffer(bytes);
        ScriptUnit unit{script};
        Qorv::aSerialize::SerializeChild(archive, unit);
        archive.Close();
    }
    EXFUNC& Knife() { return *script.FindItemBlock(L"KNIFE"); }
};

TEST_F(EventsSave, CountersSubjectsParametersAndFlagsComeBackAfterAReset)
{
    ASSERT_EQ(Load(kScript), EventsTest::Lines{});
    script.FindUserFunction(L"Count")->mCounter = 3;
    Standard(L"Entry")->mCounter = 2;
    Knife().mCounter = 5;
    SUBJ& ask = Knife().mSubjects.at(L"Ask");
    ask.mCounter = 1;
    ask.mEnabled = 1;
    ask.mPosition = 1; // the first and only subject of its block
    script.GetUserParams()[L"visits"].mCurrent = L"7";
    script.SetEntered(true);
    script.LocationComplete() = 4;
    script.SetClickFlag(true);
    const std::vector<std::uint8_t> saved = Save();

    script.ResetRunState();
    script.SetEntered(false);
    script.LocationComplete() = 0;
    Restore(saved);
    EXPECT_EQ(script.FindUserFunction(L"Count")->mCounter, 3);
    EXPECT_EQ(Standard(L"Entry")->mCounter, 2);
    EXPECT_EQ(Knife().mCounter, 5);
    EXPECT_EQ(ask.mCounter, 1);
    EXPECT_EQ(ask.mEnabled, 1);
    EXPECT_EQ(ask.mPosition, 1);
    EXPECT_EQ(script.GetUserParams().at(L"visits").mCurrent, L"7");
    EXPECT_EQ(script.GetUserParams().at(L"visits").mInitial, L"0");
    EXPECT_TRUE(script.IsEntered());
    EXPECT_EQ(script.LocationComplete(), 4);
    EXPECT_FALSE(script.GetClickFlag());
    EXPECT_EQ(Save(), saved) << "written again byte for byte";
}

// A save of an older script file: its function "Count" is gone and its item "KNIFE" had a subject
// "Ask" the new file lacks; a later subject of the new file keeps its value, the restored one runs the
// new file's lines.
TEST_F(EventsSave, ASaveOfAnOlderFileMergesIntoTheNewOne)
{
    ASSERT_EQ(Load(kScript), EventsTest::Lines{});
    script.FindUserFunction(L"Count")->mCounter = 3;
    Knife().mSubjects.at(L"Ask").mEnabled = 1;
    const std::vector<std::uint8_t> saved = Save();

    ASSERT_EQ(Load("Item KNIFE\n{\n}\nSubj Tell\n{\n\tLog(told)\n}\n"), EventsTest::Lines{});
    ASSERT_EQ(script.FindUserFunction(L"Count"), nullptr);
    Knife().mSubjects.at(L"Tell").mCounter = 6;
    Restore(saved);
    EXPECT_EQ(script.FindUserFunction(L"Count"), nullptr);
    ASSERT_EQ(Knife().mSubjects.count(L"Ask"), 1u) << "created from the save";
    EXPECT_EQ(Knife().mSubjects.at(L"Ask").mEnabled, 1);
    EXPECT_FALSE(Knife().mSubjects.at(L"Ask").mFunction.HasOperations());
    EXPECT_EQ(Knife().mSubjects.at(L"Tell").mCounter, 6);
    EXPECT_EQ(TakeLog(), EventsTest::Lines{});
}

// A count that the data cannot hold is refused with the archive's code before anything is sized.
TEST_F(EventsSave, ADamagedCountIsRefused)
{
    ASSERT_EQ(Load(kScript), EventsTest::Lines{});
    Qorv::aSerialize::aSerializeUnit unit(Qorv::aSerialize::aSerializeUnit::MODE_WRITE);
    std::int32_t count = 0x7FFFFFFF;
    unit.SerializeInt(count);
    unit.StartRead(true);
    try {
        script.Serialize(unit);
        FAIL() << "read a count of 2^31 - 1";
    } catch (const Qorv::aSerialize::aSerializeException& e) {
        EXPECT_EQ(e.GetCode(), Qorv::aSerialize::EXC_NO_MORE_DATA);
    }
}

} // namespace
