#pragma once
// One player profile: name, options (volumes, full screen, vertical sync, effects quality, tips), progress,
// once-only find-all notice flags and the names of the player's saved games. The current player options
// are one process-wide Profile (GetCurrent). Main thread only.
#include "qorv/serialize/a_serialize_entity.h"

#include <cstdint>
#include <set>
#include <string>

class Profile : public Qorv::aSerialize::aClassVersion<Profile, 1> {
public:
    // The defaults; vertical sync and full screen come from the template when one is given.
    explicit Profile(const std::wstring& name = {}, const Profile* templateProfile = nullptr);
    Profile(const Profile&) = default;
    Profile& operator=(const Profile&) = default;

    // The current player options (the name of the profile in use and its options).
    static Profile& GetCurrent();

    // The user-data folder, the encoded name, "_" + suffix when not empty, ".save"; a non-empty suffix
    // joins the save names.
    std::wstring GetSavePath(const std::wstring& suffix);
    // The name as it appears in save file names: letters and digits copied, every other UTF-16 unit
    // escaped ("%" and two hex digits, "%u" and four above 0xFF), a run of escapes opened with "+" and a
    // "+" before the next copied unit. "_" is escaped too, so no two names (nor a name and a name with a
    // suffix) share a file.
    static std::wstring EncodeName(const std::wstring& name);
    // Deletes the saved games of this profile (the path without suffix and one per save name).
    void DeleteSaves();
    // Writes or reads the profile record (the class version byte is the caller's).
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);

    const std::wstring& GetName() const { return mName; }
    void SetName(const std::wstring& name) { mName = name; }
    float GetSoundVolume() const { return mSoundVolume; }
    void SetSoundVolume(float volume) { mSoundVolume = volume; }
    float GetMusicVolume() const { return mMusicVolume; }
    void SetMusicVolume(float volume) { mMusicVolume = volume; }
    float GetAmbientVolume() const { return mAmbientVolume; }
    void SetAmbientVolume(float volume) { mAmbientVolume = volume; }
    uint32_t GetInvestigationsCompleted() const { return mInvestigationsCompleted; }
    void SetInvestigationsCompleted(uint32_t count) { mInvestigationsCompleted = count; }
    bool IsVSync() const { return mVSync; }
    void SetVSync(bool on) { mVSync = on; }
    bool IsHighQualityEffects() const { return mHighQualityEffects; }
    void SetHighQualityEffects(bool on) { mHighQualityEffects = on; }
    bool IsFullscreen() const { return mFullscreen; }
    void SetFullscreen(bool on) { mFullscreen = on; }
    bool IsTipsEnabled() const { return mTipsEnabled; }
    void SetTipsEnabled(bool on) { mTipsEnabled = on; }
    const std::set<std::wstring>& GetSaveNames() const { return mSaveNames; }
    bool IsFindAllUnlocked() const { return mFindAllUnlocked; }
    bool IsFindAllMenuNoticeShown() const { return mFindAllMenuNoticeShown; }
    void SetFindAllMenuNoticeShown(bool shown) { mFindAllMenuNoticeShown = shown; }
    bool IsFindAllRoomNoticeShown() const { return mFindAllRoomNoticeShown; }
    void SetFindAllRoomNoticeShown(bool shown) { mFindAllRoomNoticeShown = shown; }
    bool IsFindAllSecondNoticeShown() const { return mFindAllSecondNoticeShown; }
    void SetFindAllSecondNoticeShown(bool shown) { mFindAllSecondNoticeShown = shown; }
    bool IsFindAllChosen() const { return mFindAllChosen; }
    void SetFindAllChosen(bool chosen) { mFindAllChosen = chosen; }

private:
    std::wstring mName;
    float mSoundVolume = 0.5f;
    float mMusicVolume = 0.6f;
    float mAmbientVolume = 0.7f;
    uint32_t mInvestigationsCompleted = 0;
    bool mVSync = true;
    bool mHighQualityEffects = true;
    bool mFullscreen = true;
    bool mTipsEnabled = true;
    std::set<std::wstring> mSaveNames;
    bool mFindAllUnlocked = false;
    bool mFindAllMenuNoticeShown = false;
    bool mFindAllRoomNoticeShown = false;
    bool mFindAllSecondNoticeShown = false;
    bool mFindAllChosen = true;
};
