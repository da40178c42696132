/*
 * These tests check that profile names become save paths that do not collide, and that the
 * profiles file brings back the current options and the stored profiles unchanged. Sample makes a
 * profile with known values, Written and Read pass a manager through an archive, and ExpectSame
 * compares two profiles getter by getter. The two file tests lay out the bytes by hand, so the
 * reader is held to a fixed layout and not just to what the manager writes. Profile::GetCurrent()
 * is shared between tests: reading a file fills it, so both file tests end by setting it back to a
 * default profile.
 */
#include "game/SpyGame/Shell/Profile.h"
#include "game/SpyGame/Shell/ProfilesManager.h"

#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Qorv::aSerialize::aSerializeArchive;

// A "+" switches between plain runs and escaped runs, and a name starts in a plain run. "Ann Lee"
// gives "Ann", "+", "%20", "+", "Lee", while two spaces share one escaped run. The hex of a low
// character is padded with a space to two places, so a tab is "% 9". Larger ones take "%u" and
// four digits, and a character beyond 16 bits is written as its two UTF-16 halves.
TEST(ProfileSavePath, NamesAreEncodedOneToOne)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* encoded;
    };
    const Case cases[] = {
        {L"Ann Lee", L"Ann+%20+Lee"},
        {L"Ann\tLee", L"Ann+% 9+Lee"},
        {L"A  b", L"A+%20%20+b"},
        {L"Zoe!", L"Zoe+%21"},         // a run at the end stays open
        {L"Ann_auto", L"Ann+%5f+auto"}, // "_" separates the suffix, so it is escaped in names
        {L"An\u0120Lee", L"An+%u0120+Lee"},
        {L"\U0001F600", L"+%ud83d%ude00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Profile::EncodeName(c.name), c.encoded);

    // Names a low-byte escape or a copied "_" would give one file get two, with or without a suffix.
    std::set<std::wstring> paths;
    // U+0120 has the low byte 20, the same as a space, so the first two names would meet if the
    // high byte were dropped. "Ann_auto" without a suffix gives "Ann+%5f+auto.save", while "Ann"
    // with the suffix "auto" gives "Ann_auto.save".
    for (const auto& [name, suffix] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"Ann Lee", L""}, {L"Ann\u0120Lee", L""}, {L"Ann_auto", L""}, {L"Ann", L"auto"}, {L"Ann", L""}}) {
        Profile profile(name);
        paths.insert(profile.GetSavePath(suffix));
    }
    EXPECT_EQ(paths.size(), 5u);

    Profile ann(L"Ann");
    EXPECT_EQ(ann.GetSavePath(L"auto"), L"Ann_auto.save"); // no application: no user-data folder in front
    EXPECT_EQ(ann.GetSavePath(L""), L"Ann.save");
    // Asking for a path records its suffix as a save name; the empty suffix is not recorded.
    EXPECT_EQ(ann.GetSaveNames(), (std::set<std::wstring>{L"auto"}));
}

// The flags take a mix of the given value and its opposite, so reading one flag in place of
// another with the opposite value shows up in ExpectSame.
Profile Sample(const std::wstring& name, float sound, bool flags)
{
    Profile p(name);
    p.SetSoundVolume(sound);
    p.SetMusicVolume(0.25f);
    p.SetAmbientVolume(0.125f);
    p.SetInvestigationsCompleted(3);
    p.SetVSync(!flags);
    p.SetHighQualityEffects(flags);
    p.SetFullscreen(flags);
    p.SetTipsEnabled(!flags);
    p.SetFindAllMenuNoticeShown(flags);
    p.SetFindAllRoomNoticeShown(!flags);
    p.SetFindAllSecondNoticeShown(flags);
    p.SetFindAllChosen(!flags);
    // Called for its side effect: it adds "auto" to the save names, so the set that is stored is
    // not empty.
    p.GetSavePath(L"auto");
    return p;
}

void ExpectSame(const Profile& a, const Profile& b)
{
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetSoundVolume(), b.GetSoundVolume());
    EXPECT_EQ(a.GetMusicVolume(), b.GetMusicVolume());
    EXPECT_EQ(a.GetAmbientVolume(), b.GetAmbientVolume());
    EXPECT_EQ(a.GetInvestigationsCompleted(), b.GetInvestigationsCompleted());
    EXPECT_EQ(a.IsVSync(), b.IsVSync());
    EXPECT_EQ(a.IsHighQualityEffects(), b.IsHighQualityEffects());
    EXPECT_EQ(a.IsFullscreen(), b.IsFullscreen());
    EXPECT_EQ(a.IsTipsEnabled(), b.IsTipsEnabled());
    EXPECT_EQ(a.GetSaveNames(), b.GetSaveNames());
    EXPECT_EQ(a.IsFindAllUnlocked(), b.IsFindAllUnlocked());
    EXPECT_EQ(a.IsFindAllMenuNoticeShown(), b.IsFindAllMenuNoticeShown());
    EXPECT_EQ(a.IsFindAllRoomNoticeShown(), b.IsFindAllRoomNoticeShown());
    EXPECT_EQ(a.IsFindAllSecondNoticeShown(), b.IsFindAllSecondNoticeShown());
    EXPECT_EQ(a.IsFindAllChosen(), b.IsFindAllChosen());
}

// The archive is closed before the return, so it is no longer open on the buffer when the bytes
// leave the function.
std::vector<std::uint8_t> Written(ProfilesManager& manager)
{
    std::vector<std::uint8_t> bytes;
    aSerializeArchive archive;
    archive.StartWriteToBuffer(bytes);
    Qorv::aSerialize::SerializeNamedEntity(archive, manager);
    archive.Close();
    return bytes;
}

// The same SerializeNamedEntity call writes in Written and reads here; the way the archive was
// opened decides the direction. An exception from a damaged buffer passes through to the caller.
void Read(ProfilesManager& manager, std::vector<std::uint8_t>& bytes)
{
    aSerializeArchive archive;
    archive.LoadFromBuffer(bytes);
    Qorv::aSerialize::SerializeNamedEntity(archive, manager);
    archive.Close();
}

TEST(ProfilesFile, CurrentOptionsAndEveryProfileComeBackWithTheirFlags)
{
    // The written form of the file: the current options first, then the count and each profile.
    const Profile current = Sample(L"Bea", 0.75f, true);
    const std::vector<Profile> three{Sample(L"Ann Lee", 0.1f, false), current, Sample(L"Cy", 1.0f, true)};
    Profile::GetCurrent() = current;

    std::vector<std::uint8_t> profilesOnly;
    {
        aSerializeArchive archive;
        archive.StartWriteToBuffer(profilesOnly);
        const auto unit = archive.GetChildSystem(L"<profiles>");
        std::uint8_t version = 0;
        unit->SerializeBytes(&version, 1);
        // A copy is serialised, so current stays the untouched reference for the comparison after
        // reading.
        Profile options = current;
        Qorv::aSerialize::SerializeChild(*unit, options);
        int32_t count = 3;
        unit->SerializeInt(count);
        for (Profile p : three)
            Qorv::aSerialize::SerializeChild(*unit, p);
        unit->Finish();
        archive.Close();
    }
    // Blanks the shared profile first, so a match with current below proves that Read filled it.
    Profile::GetCurrent() = Profile();
    ProfilesManager manager;
    Read(manager, profilesOnly);
    ASSERT_EQ(manager.GetCount(), 3);
    ExpectSame(Profile::GetCurrent(), current);
    for (int i = 0; i < 3; ++i)
        ExpectSame(manager.GetProfiles()[i], three[i]);

    // Written again, the manager gives the same bytes.
    EXPECT_EQ(Written(manager), profilesOnly);
    Profile::GetCurrent() = Profile();
}

// The unit claims 2000000000 profiles but holds one. Reading must fail with an exception when the
// data runs out, and the manager must stay empty instead of keeping the one profile that could be
// read.
TEST(ProfilesFile, ACountBeyondTheStoredProfilesIsDamageNotAnAllocation)
{
    std::vector<std::uint8_t> bytes;
    {
        aSerializeArchive archive;
        archive.StartWriteToBuffer(bytes);
        const auto unit = archive.GetChildSystem(L"<profiles>");
        std::uint8_t version = 0;
        unit->SerializeBytes(&version, 1);
        Profile options(L"Ann");
        Qorv::aSerialize::SerializeChild(*unit, options);
        int32_t count = 2000000000;
        unit->SerializeInt(count);
        Profile one(L"Ann");
        Qorv::aSerialize::SerializeChild(*unit, one);
        unit->Finish();
        archive.Close();
    }
    ProfilesManager manager;
    EXPECT_THROW(Read(manager, bytes), Qorv::aSerialize::aSerializeException);
    EXPECT_EQ(manager.GetCount(), 0);
    // The options come before the count in the unit, so the shared profile may already hold them
    // when the read fails.
    Profile::GetCurrent() = Profile();
}

} // namespace
