/*
 * Turns a profile name into the file names of its saves, deletes those saves, and reads or writes
 * the profile record. GetSavePath and DeleteSaves must build the same paths: the first notes every
 * non-empty suffix in mSaveNames, the second goes through that set. The set is part of the record,
 * so suffixes used in an earlier run are known again after loading.
 */
#include "game/SpyGame/Shell/Profile.h"

#include "qorv/filesystem/a_file_sys.h"
#include "qorv/kernel/a_application.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <cstdio>

namespace {

// Plain ranges, independent of the locale: an accented letter is escaped.
bool IsCopied(uint32_t unit)
{
    return (unit >= L'0' && unit <= L'9') || (unit >= L'A' && unit <= L'Z') || (unit >= L'a' && unit <= L'z');
}

// The UTF-16 units of a text of code points.
std::vector<uint32_t> Utf16Units(const std::wstring& text)
{
    std::vector<uint32_t> units;
    for (const wchar_t c : text) {
        const auto point = static_cast<uint32_t>(c);
        // Code points above 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
        // gives 0xD83D and 0xDE00.
        if (point > 0xFFFF) {
            units.push_back(0xD800 + ((point - 0x10000) >> 10));
            units.push_back(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            units.push_back(point);
        }
    }
    return units;
}

} // namespace

Profile::Profile(const std::wstring& name, const Profile* templateProfile) : mName(name)
{
    // Only these two options are taken over; the others keep their defaults.
    if (templateProfile) {
        mVSync = templateProfile->mVSync;
        mFullscreen = templateProfile->mFullscreen;
    }
}

Profile& Profile::GetCurrent()
{
    static Profile current;
    return current;
}

// For example "Al_1" becomes "Al+%5f+1". A run of escapes at the end of the name gets no closing
// "+".
std::wstring Profile::EncodeName(const std::wstring& name)
{
    std::wstring encoded;
    bool inEscapes = false;
    for (const uint32_t unit : Utf16Units(name)) {
        if (IsCopied(unit)) {
            if (inEscapes)
                encoded += L'+';
            inEscapes = false;
            encoded += static_cast<wchar_t>(unit);
            continue;
        }
        if (!inEscapes)
            encoded += L'+';
        inEscapes = true;
        char digits[16];
        if (unit <= 0xFF)
            std::snprintf(digits, sizeof digits, "%%%2x", unit);
        else
            std::snprintf(digits, sizeof digits, "%%u%04x", unit);
        for (const char* d = digits; *d; ++d)
            encoded += static_cast<wchar_t>(*d);
    }
    return encoded;
}

// Not a plain query: asking for a path with a suffix also registers that suffix for DeleteSaves.
std::wstring Profile::GetSavePath(const std::wstring& suffix)
{
    std::wstring path;
    if (const Qorv::aApplication* app = Qorv::aApplication::GetApplication())
        path = app->GetUserDataFolder();
    path += EncodeName(mName);
    if (!suffix.empty()) {
        mSaveNames.insert(suffix);
        path += L"_" + suffix;
    }
    return path + L".save";
}

void Profile::DeleteSaves()
{
    // The empty suffix stands for the save without one, which mSaveNames does not hold.
    std::vector<std::wstring> suffixes{L""};
    suffixes.insert(suffixes.end(), mSaveNames.begin(), mSaveNames.end());
    for (const std::wstring& suffix : suffixes) {
        std::wstring path;
        if (const Qorv::aApplication* app = Qorv::aApplication::GetApplication())
            path = app->GetUserDataFolder();
        path += EncodeName(mName) + (suffix.empty() ? L"" : L"_" + suffix) + L".save";
        const Qorv::aFileSystem::aPath file(path);
        if (Qorv::aFileSystem::aFileSys::IsFileExist(file))
            Qorv::aFileSystem::aFileSys::DeleteFile(file);
    }
}

// The version is ignored, as there is a single layout.
void Profile::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    Serialize(unit);
}

void Profile::Serialize(Qorv::aSerialize::aSerializeUnit& unit)
{
    // The order of these calls is the file layout for both reading and writing; moving or
    // inserting one makes existing records read wrongly.
    unit.SerializeString(mName);
    Qorv::aSerialize::SerializeFloat(unit, mSoundVolume);
    Qorv::aSerialize::SerializeFloat(unit, mMusicVolume);
    Qorv::aSerialize::SerializeFloat(unit, mAmbientVolume);
    unit.SerializeBytes(&mInvestigationsCompleted, 4);
    SerializeFlag(unit, mVSync);
    SerializeFlag(unit, mHighQualityEffects);
    SerializeFlag(unit, mFullscreen);
    SerializeFlag(unit, mTipsEnabled);
    Qorv::aSerialize::SerializeStringSet(unit, mSaveNames);
    SerializeFlag(unit, mFindAllUnlocked);
    SerializeFlag(unit, mFindAllMenuNoticeShown);
    SerializeFlag(unit, mFindAllRoomNoticeShown);
    SerializeFlag(unit, mFindAllSecondNoticeShown);
    SerializeFlag(unit, mFindAllChosen);
}
