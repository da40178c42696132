/*
 * Checks how the resource manager queues work and what reaches a resource once it loads. The
 * fixture gives each test its own ResTestEnv with "res:" on a temporary folder, so neither files
 * nor tasks carry over. Tests write files, queue them singly, by resource name or by folder, and
 * read the outcome from the return value, GetTaskCount and a CaptureLog. Where the loaded object
 * matters, LoadTasks(LoadAtOnce) runs before Loaded looks it up. The property tests rest on
 * descript.ion, whose lines attach name and value pairs to files of its folder.
 */
#include "res_test_env.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

using Qorv::aResManager;
using Qorv::aFileSystem::aPath;
using QorvTest::kTextKind;
namespace ResKind = Qorv::ResKind;

class LoadTasks : public ::testing::Test {
protected:
    // Gives null when the lookup yields nothing or an object of another class, so tests assert on
    // the result before they dereference it.
    QorvTest::TestTextResource* Loaded(const std::wstring& name, const std::wstring& group = L"")
    {
        return dynamic_cast<QorvTest::TestTextResource*>(env.manager->GetResource(name, group, kTextKind, false));
    }

    QorvTest::ResTestEnv env;
};

TEST_F(LoadTasks, SameFileQueuedTwiceIsQueuedOnce)
{
    env.Write("a/x.tt", "x");
    QorvTest::CaptureLog log;
    EXPECT_TRUE(env.manager->AddOneFileToTask(aPath(L"res:a\\x.tt"), kTextKind, L"g"));
    // Differs from the first request only in letter case and slash, so it means the same resource.
    // The repeat still returns true; it adds no task and logs one line that spells the name as
    // this request did, "X".
    EXPECT_TRUE(env.manager->AddOneFileToTask(aPath(L"RES:A/X.TT"), kTextKind, L"g"));
    EXPECT_EQ(env.manager->GetTaskCount(), 1u);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], L"Qorv::aResManager::AddOneFileToTask(). TestText resource \"g:X\" already added to task!");
    // The group is part of a resource's identity: the same file under another group is a second
    // task.
    EXPECT_TRUE(env.manager->AddOneFileToTask(aPath(L"res:a\\x.tt"), kTextKind, L"other group"));
    EXPECT_EQ(env.manager->GetTaskCount(), 2u);
}

TEST_F(LoadTasks, RegisteredResourceOrUnreadableFileIsNotQueued)
{
    env.Write("a/x.tt", "x");
    env.manager->AddOneFileToTask(aPath(L"res:a\\x.tt"), kTextKind, L"");
    // Loading first makes "x" a registered resource and empties the queue, so the count of 0 at
    // the end shows that no later request was queued.
    env.manager->LoadTasks(aResManager::LoadAtOnce);
    ASSERT_NE(Loaded(L"x"), nullptr);

    QorvTest::CaptureLog log;
    // The sixth argument, false here, silences the "already exist" message; the seventh, false in
    // the next call, silences the one for an unreadable file. The result is false either way.
    EXPECT_FALSE(env.manager->AddOneFileToTask(aPath(L"res:a\\x.tt"), kTextKind, L"", nullptr, nullptr, false));
    EXPECT_FALSE(env.manager->AddOneFileToTask(aPath(L"res:a\\missing.tt"), kTextKind, L"", nullptr, nullptr, true,
                                               false));
    EXPECT_TRUE(log.errors.empty());
    EXPECT_FALSE(env.manager->AddOneFileToTask(aPath(L"res:a\\x.tt"), kTextKind, L""));
    EXPECT_FALSE(env.manager->AddOneFileToTask(aPath(L"res:a\\missing.tt"), kTextKind, L""));
    // An unregistered kind is refused as well, but adds no line to the expected log, unlike
    // AddOneResourceToTask in the next test.
    EXPECT_FALSE(env.manager->AddOneFileToTask(aPath(L"res:a\\x.tt"), QorvTest::kUnregisteredKind, L""));
    const std::vector<std::wstring> expected{
        L"Qorv::aResManager::AddOneFileToTask(). TestText resource \"x\" already exist!",
        L"Qorv::aResManager::AddOneFileToTask(). Error getting file size: res:a\\missing.tt",
    };
    EXPECT_EQ(log.errors, expected);
    EXPECT_EQ(env.manager->GetTaskCount(), 0u);
}

TEST_F(LoadTasks, OneNamedResourceIsFoundThroughTheKindsMask)
{
    env.Write("t/hall.txt", "t");
    env.Write("t/hall.strings", "k = \"v\"");
    env.Write("t/door.txt", "d");
    QorvTest::CaptureLog log;
    EXPECT_TRUE(env.manager->AddOneResourceToTask(aPath(L"res:t"), L"door", ResKind::String, L""));
    EXPECT_TRUE(log.errors.empty());
    // Both hall.txt and hall.strings match the String kind. That brings a warning but no refusal,
    // and just one of them is queued: door and hall make 2 tasks.
    EXPECT_TRUE(env.manager->AddOneResourceToTask(aPath(L"res:t"), L"hall", ResKind::String, L""));
    EXPECT_EQ(env.manager->GetTaskCount(), 2u);
    // The last argument, false, silences the message for a resource without a matching file; the
    // same request without it is logged.
    EXPECT_FALSE(env.manager->AddOneResourceToTask(aPath(L"res:t"), L"attic", ResKind::String, L"", nullptr,
                                                   nullptr, true, false));
    EXPECT_FALSE(env.manager->AddOneResourceToTask(aPath(L"res:t"), L"attic", ResKind::String, L""));
    EXPECT_FALSE(env.manager->AddOneResourceToTask(aPath(L"res:t"), L"hall", QorvTest::kUnregisteredKind, L""));
    const std::vector<std::wstring> expected{
        L"Qorv::aResManager::AddOneResourceToTask(). Warning, found more than one matchable file for resource: hall",
        L"Qorv::aResManager::AddOneResourceToTask(). Error, can not find matchable file for 'String' resource: attic",
        L"Qorv::aResManager::AddOneResourceToTask(). Unknown resources type: TestNotRegistered",
    };
    EXPECT_EQ(log.errors, expected);
}

TEST_F(LoadTasks, FolderQueuesItsMatchingFilesOnly)
{
    env.Write("d/a.tt", "a");
    env.Write("d/b.tt", "b");
    env.Write("d/c.other", "c");
    env.Write("empty/c.other", "c");
    QorvTest::CaptureLog log;
    EXPECT_TRUE(env.manager->AddDirToTask(aPath(L"res:d"), kTextKind, L""));
    EXPECT_EQ(env.manager->GetTaskCount(), 2u);
    // A folder that exists but holds no matching file counts as success and adds nothing; a folder
    // that does not exist gives false.
    EXPECT_TRUE(env.manager->AddDirToTask(aPath(L"res:empty"), kTextKind, L""));
    EXPECT_EQ(env.manager->GetTaskCount(), 2u);
    EXPECT_FALSE(env.manager->AddDirToTask(aPath(L"res:nowhere"), kTextKind, L"", nullptr, nullptr, true, false));
    EXPECT_TRUE(log.errors.empty());
    EXPECT_FALSE(env.manager->AddDirToTask(aPath(L"res:nowhere"), kTextKind, L""));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], L"Qorv::aResManager::AddDirToTask(). Path \"res:nowhere\" not found!");

    env.manager->ClearTasks();
    EXPECT_EQ(env.manager->GetTaskCount(), 0u);
}

TEST_F(LoadTasks, ArgumentReachesTheKindEvenAfterTheCallersTextIsGone)
{
    env.Write("a/x.tt", "x");
    {
        // The string dies with this block, before LoadTasks runs, so the task must hold its own
        // copy of the text rather than the caller's pointer.
        const std::wstring argument = L"~SFX~";
        env.manager->AddOneFileToTask(aPath(L"res:a\\x.tt"), kTextKind, L"", nullptr, &argument);
    }
    env.manager->LoadTasks(aResManager::LoadAtOnce);
    ASSERT_NE(Loaded(L"x"), nullptr);
    EXPECT_EQ(Loaded(L"x")->receivedArgument, L"~SFX~");
}

TEST_F(LoadTasks, PropertyFileLinesGiveEachFileItsProperties)
{
    const std::string endMark = "\x04\xD0\x92"; // U+0004 U+0412 in UTF-8
    // The byte order mark is a literal of its own because its last hex escape would otherwise take
    // in the "a" of "a.tt". No .tt file is written: properties are looked up by path alone.
    env.Write("p/descript.ion",
              "\xEF\xBB\xBF"
              "a.tt Format16 = 565, Format32=8888; Alpha = 1\n"
              "a.tt More=yes\n"
              "\"b c.tt\" Key=Value with blanks\n"
              "lonely.tt\n"
              "d.tt Good=1, Bad=, =Worse, ignored\n"
              "e.tt Text=line\\nbreak\n"
              "f.tt Mark=kept" + endMark + "\n" +
              endMark + "\n"
              "A.tt Case=other\n");
    QorvTest::CaptureLog log;
    using List = Qorv::aResource::aResPropertyList;
    const auto* a = env.manager->PGetResProperties(aPath(L"res:p\\a.tt"));
    ASSERT_NE(a, nullptr);
    // Both lines for a.tt add to one list, in file order. Commas and semicolons both separate
    // pairs, and blanks around "=" are dropped.
    EXPECT_EQ(*a, (List{{L"Format16", L"565"}, {L"Format32", L"8888"}, {L"Alpha", L"1"}, {L"More", L"yes"}}));
    const auto* bc = env.manager->PGetResProperties(aPath(L"res:p\\b c.tt"));
    ASSERT_NE(bc, nullptr);
    EXPECT_EQ(*bc, (List{{L"Key", L"Value with blanks"}}));
    const auto* d = env.manager->PGetResProperties(aPath(L"res:p\\d.tt"));
    ASSERT_NE(d, nullptr);
    // A faulty pair costs only itself: "Bad=" has no value, "=Worse" no name and "ignored" no "=",
    // yet Good=1 stays. The line is logged once, not once per fault.
    EXPECT_EQ(*d, (List{{L"Good", L"1"}}));
    const auto* e = env.manager->PGetResProperties(aPath(L"res:p\\e.tt"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(*e, (List{{L"Text", L"line\nbreak"}}));
    const auto* f = env.manager->PGetResProperties(aPath(L"res:p\\f.tt"));
    ASSERT_NE(f, nullptr);
    // The end mark is cut off a value it follows, while a line holding nothing else is reported as
    // faulty.
    EXPECT_EQ(*f, (List{{L"Mark", L"kept"}}));
    // A file name without pairs gives null, not an empty list.
    EXPECT_EQ(env.manager->PGetResProperties(aPath(L"res:p\\lonely.tt")), nullptr);
    ASSERT_NE(env.manager->PGetResProperties(aPath(L"res:p\\A.tt")), nullptr);
    EXPECT_EQ(*env.manager->PGetResProperties(aPath(L"res:p\\A.tt")), (List{{L"Case", L"other"}}));
    EXPECT_EQ(env.manager->PGetResProperties(aPath(L"res:elsewhere\\a.tt")), nullptr);

    // Eight lookups in res:p log each faulty line just once, in file order, and the folder without
    // a descript.ion logs nothing.
    const std::vector<std::wstring> expected{
        L"Qorv::aResManager::PGetResProperties(). Error in file properties: lonely.tt",
        L"Qorv::aResManager::PGetResProperties(). Error in file properties: d.tt Good=1, Bad=, =Worse, ignored",
        L"Qorv::aResManager::PGetResProperties(). Error in file properties: \u0004\u0412",
    };
    EXPECT_EQ(log.errors, expected);
}

TEST_F(LoadTasks, LoadedResourceReceivesItsPropertiesAndCaseMattersForFileNames)
{
    // "TWO.tt" is not "two.tt" here, so two.tt loads without properties, although resource names
    // are matched without regard to case.
    env.Write("p/descript.ion", "one.tt Speed = 3\nTWO.tt Speed = 4\n");
    env.Write("p/one.tt", "1");
    env.Write("p/two.tt", "2");
    env.manager->AddDirToTask(aPath(L"res:p"), kTextKind, L"");
    env.manager->LoadTasks(aResManager::LoadAtOnce);
    ASSERT_NE(Loaded(L"one"), nullptr);
    ASSERT_NE(Loaded(L"two"), nullptr);
    EXPECT_EQ(Loaded(L"one")->receivedProperties, (Qorv::aResource::aResPropertyList{{L"Speed", L"3"}}));
    EXPECT_TRUE(Loaded(L"two")->receivedProperties.empty());
    EXPECT_EQ(Loaded(L"one")->text, "1");
}
