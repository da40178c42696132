/*
 * Tests the registry without loading files: kinds created by name, entries added, looked up,
 * listed and deleted by name, group and kind, and the free string lookups built on them. A manager
 * is a local of its test because only one may exist at a time, so it must be gone before the next
 * test makes its own. Kind registration is separate from that lifetime and is not repeated for a
 * kind already known. Many checks compare whole log lines, so a change of wording breaks them.
 */
#include "qorv/log/a_exception.h"
#include "res_test_env.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

using Qorv::aResManager;
using Qorv::aStringResource;
namespace ResKind = Qorv::ResKind;

namespace {
std::shared_ptr<aStringResource> Text(const std::wstring& text)
{
    return std::make_shared<aStringResource>(text);
}
std::wstring TextOf(Qorv::aResource* resource)
{
    auto* text = dynamic_cast<aStringResource*>(resource);
    return text ? text->mText : L"<none>";
}
} // namespace

TEST(KindRegistry, StringKindAnswersItsOneConstantAndIsRegisteredOnce)
{
    aResManager manager; // registers "String" (again)
    auto a = aResManager::CreateResourceOfKind(L"String");
    auto b = aResManager::CreateResourceOfKind(L"String");
    ASSERT_TRUE(a && b);
    // This compares pointers, not characters: a String resource must answer with the very constant
    // that lookups use to tell kinds apart. The mask below is wrapped in a wstring precisely to
    // compare its text.
    EXPECT_EQ(a->GetTypeName(), ResKind::String);
    EXPECT_EQ(a->GetTypeName(), b->GetTypeName());
    EXPECT_EQ(std::wstring(a->GetFileMask()), L"*.txt|*.strings");

    EXPECT_FALSE(Qorv::RegisterResourceKind<aStringResource>(ResKind::String));
    EXPECT_EQ(aResManager::CreateResourceOfKind(L"string"), nullptr); // kind names are exact
    EXPECT_EQ(aResManager::CreateResourceOfKind(L"NoSuchKind"), nullptr);
}

TEST(KindRegistry, UndefinedCreationSpeedLogsTheExtensionAndGives200)
{
    QorvTest::CaptureLog log;
    aStringResource text;
    EXPECT_EQ(text.GetAvgCreationSpeed(L"txt"), 131u);
    EXPECT_EQ(text.GetAvgCreationSpeed(L"strings"), 364u);
    EXPECT_TRUE(log.errors.empty());
    // Extensions are matched by exact case, so "TXT" misses the entry for "txt", falls back to 200
    // and logs one line.
    EXPECT_EQ(text.GetAvgCreationSpeed(L"TXT"), 200u);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], L"Qorv::aResource::GetAvgCreationSpeed(). Not defined creation speed for type [TXT] !");
}

TEST(Registry, NamesIgnoreCaseWhileGroupsAndKindConstantsDoNot)
{
    QorvTest::CaptureLog log;
    aResManager manager;
    ASSERT_TRUE(manager.AddResource(L"hall", L"Room1", Text(L"h")));
    EXPECT_EQ(TextOf(manager.GetResource(L"Hall", L"Room1", ResKind::String, false)), L"h");
    EXPECT_EQ(manager.GetResource(L"hall", L"room1", ResKind::String, false), nullptr);
    static const wchar_t otherStringText[] = L"String"; // same text, another constant
    EXPECT_EQ(manager.GetResource(L"hall", L"Room1", otherStringText, false), nullptr);
    EXPECT_TRUE(log.errors.empty());
}

TEST(Registry, MissingEntryLogsItsQuotedLocation)
{
    QorvTest::CaptureLog log;
    aResManager manager;
    EXPECT_EQ(manager.GetResource(L"x", L"", ResKind::String, true), nullptr);
    EXPECT_EQ(manager.GetResource(L"x", L"G", ResKind::Image, true), nullptr);
    EXPECT_EQ(manager.GetResource(L"x", L"G", ResKind::Image, false), nullptr);
    // Three lookups missed but only two asked for a log line. With an empty group the quoted
    // location is the bare name; otherwise it is the group, a colon and the name.
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_EQ(log.errors[0], L"Qorv::aResManager::GetResource(). String resource \"x\" not found!");
    EXPECT_EQ(log.errors[1], L"Qorv::aResManager::GetResource(). Image resource \"G:x\" not found!");
}

TEST(Registry, DuplicateNameKeepsTheFirstResource)
{
    QorvTest::CaptureLog log;
    aResManager manager;
    ASSERT_TRUE(manager.AddResource(L"a", L"g", Text(L"first")));
    EXPECT_FALSE(manager.AddResource(L"A", L"g", Text(L"second")));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], L"Qorv::aResManager::AddResource(). String resource \"g:A\" already exist!");
    // The extra argument makes a duplicate acceptable: the call returns true and logs nothing, yet
    // "first" stays stored and "third" is not used.
    EXPECT_TRUE(manager.AddResource(L"a", L"g", Text(L"third"), true));
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(TextOf(manager.GetResource(L"a", L"g", ResKind::String, false)), L"first");
}

TEST(Registry, DeletingEntriesKindsAndGroups)
{
    QorvTest::CaptureLog log;
    aResManager manager;
    manager.AddResource(L"b", L"g", Text(L"b"));
    manager.AddResource(L"C", L"g", Text(L"c"));
    manager.AddResource(L"a", L"g", Text(L"a"));
    std::vector<std::wstring> names{L"keep"};
    EXPECT_TRUE(manager.GetResourceNames(&names, L"g", ResKind::String));
    // "keep" shows that names are appended to the caller's list. The order ignores case: b, C and
    // a come back as a, b, C, where plain character order would put C first.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"keep", L"a", L"b", L"C"}));

    EXPECT_FALSE(manager.DeleteOneResource(L"zz", L"g", ResKind::String, false));
    EXPECT_TRUE(log.errors.empty());
    EXPECT_FALSE(manager.DeleteOneResource(L"zz", L"g", ResKind::String, true));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], L"Qorv::aResManager::DeleteOneResource(). String resource \"g:zz\" not exist!");

    for (const wchar_t* name : {L"A", L"b", L"c"})
        EXPECT_TRUE(manager.DeleteOneResource(name, L"g", ResKind::String, true));
    names.clear();
    EXPECT_TRUE(manager.GetResourceNames(&names, L"g", ResKind::String)); // the empty kind entry stays
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(manager.DeleteResourcesOfType(L"g", ResKind::String));
    // After the kind entry itself is deleted the answer is false, unlike the true with no names
    // returned for an entry that is merely empty.
    EXPECT_FALSE(manager.GetResourceNames(&names, L"g", ResKind::String));
    EXPECT_FALSE(manager.DeleteResourcesOfType(L"g", ResKind::String));

    manager.AddResource(L"x", L"room", Text(L"x"));
    manager.DeleteGroup(L"room");
    manager.DeleteGroup(L"no such group");
    EXPECT_EQ(manager.GetResource(L"x", L"room", ResKind::String, false), nullptr);
}

TEST(Registry, LookupPointerStaysValidWhileAnotherHandleHoldsTheResource)
{
    aResManager manager;
    auto text = Text(L"kept");
    manager.AddResource(L"k", L"", text);
    Qorv::aResource* found = manager.GetResource(L"k", L"", ResKind::String, false);
    manager.DeleteGroup(L"");
    // A count of 1 shows that the registry gave up its share. The raw pointer is still usable
    // below only because the local handle keeps the object alive.
    EXPECT_EQ(text.use_count(), 1);
    EXPECT_EQ(TextOf(found), L"kept");
}

TEST(Registry, SecondManagerFailsTheSingletonAssertion)
{
    QorvTest::CaptureLog log;
    aResManager manager;
    EXPECT_THROW(aResManager second, Qorv::aException);
    EXPECT_TRUE(log.HasError(L"!refObject"));
    // The failed constructor must not have replaced or cleared the pointer to the first manager.
    EXPECT_EQ(aResManager::GetSingletonPtr(), &manager);
}

TEST(StringLookups, TextAndPresenceOfStringResources)
{
    QorvTest::CaptureLog log;
    // This has to run before the manager is built: without one the lookup gives empty text and
    // logs nothing.
    EXPECT_EQ(Qorv::GetStringResourceText(L"x", L""), L""); // no manager
    aResManager manager;
    manager.AddResource(L"npc.Anna", L"inv", Text(L"Anna"));
    EXPECT_TRUE(Qorv::HasStringResource(L"NPC.anna", L"inv"));
    EXPECT_FALSE(Qorv::HasStringResource(L"npc.Anna", L""));
    EXPECT_EQ(Qorv::GetStringResourceText(L"npc.anna", L"inv"), L"Anna");
    EXPECT_TRUE(log.errors.empty());
    // The third argument adds only the log line. The value is empty text either way, so a caller
    // that must tell a missing string from an empty one needs HasStringResource.
    EXPECT_EQ(Qorv::GetStringResourceText(L"missing", L"inv", true), L"");
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], L"Qorv::aResManager::GetResource(). String resource \"inv:missing\" not found!");
}
