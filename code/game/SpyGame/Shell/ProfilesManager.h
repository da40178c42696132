#pragma once
// The player profiles: the list kept in "profiles.dat" in the user-data folder, the current player options
// (Profile::GetCurrent) and the profiles dialog in which the player creates, deletes and chooses profiles.
// A damaged "profiles.dat" is copied aside (never overwritten) before anything is written again.
// Main thread only; the file is read and written synchronously.
#include "game/SpyGame/Shell/Profile.h"
#include "qorv/serialize/a_serialize_entity.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Qorv::GUI {
class Widget;
struct EventArgs;
} // namespace Qorv::GUI

class ProfilesManager : public Qorv::aSerialize::aSerializeEntity {
public:
    // Dialog modes.
    enum Mode : int32_t { MODE_CLOSED = 0, MODE_FIRST_PROFILE = 1, MODE_LIST = 2 };

    ProfilesManager();
    virtual ~ProfilesManager();

    // The current options, the profile count and each profile ("<profiles>" unit).
    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);
    // Builds the dialog under the GUI root widget (after the layouts are loaded).
    virtual void OneTimeInit(Qorv::GUI::Widget* root);
    virtual int GetCount() const;
    // Synchronises the selected profile with the current options and writes "profiles.dat".
    virtual void Save();
    // Reads "profiles.dat" when it exists and selects the profile of the current options' name.
    virtual void Load();
    // Opens the first-profile window when no profile exists, else the list unless onlyWhenEmpty;
    // true when the dialog is now open.
    virtual bool Open(bool onlyWhenEmpty);
    virtual bool IsClosed() const;
    // The last Load met a damaged file.
    virtual bool HasLoadFailed() const;

    // "profiles.dat" in the user-data folder.
    static std::wstring GetFilePath();
    const std::vector<Profile>& GetProfiles() const { return mProfiles; }
    int32_t GetSelected() const { return mSelected; }
    int32_t GetMode() const { return mMode; }
    // Where the last damaged file was copied; empty when none.
    const std::wstring& GetDamagedCopy() const { return mDamagedCopy; }
    // True once after a write of the file failed (the player is to be told).
    bool TakeWriteFailure() { return std::exchange(mWriteFailed, false); }

private:
    void Write();
    // Copies a damaged file aside under a name no file has yet.
    void KeepDamagedFile(const std::wstring& path);
    void SetDefaultName();
    void Refresh();
    void Select(int32_t slot);
    void StartCreate();
    void CloseCreate();
    void FinishCreate(const std::wstring& name);
    void HandleCreateKey(uint32_t scanCode);
    void ChooseAndClose();
    int32_t FindByName(const std::wstring& name) const;
    void SetFadeAlphaFromTag();

    bool OnNewProfile(const Qorv::GUI::EventArgs& args);
    bool OnDeleteRequest(const Qorv::GUI::EventArgs& args);
    bool OnClose(const Qorv::GUI::EventArgs& args);
    bool OnSlotDown(const Qorv::GUI::EventArgs& args);
    bool OnCreateButton(const Qorv::GUI::EventArgs& args);
    bool OnNameChanged(const Qorv::GUI::EventArgs& args);
    bool OnNameKey(const Qorv::GUI::EventArgs& args);
    bool OnDeleteAnswer(const Qorv::GUI::EventArgs& args);

    Qorv::GUI::Widget* mFade = nullptr;
    Qorv::GUI::Widget* mList = nullptr;
    Qorv::GUI::Widget* mCreate = nullptr;
    Qorv::GUI::Widget* mDelete = nullptr;
    Qorv::GUI::Widget* mSelection = nullptr;
    Qorv::GUI::Widget* mNameBox = nullptr;
    Qorv::GUI::Widget* mExists = nullptr;
    Qorv::GUI::Widget* mNewButton = nullptr;
    Qorv::GUI::Widget* mDeleteButton = nullptr;
    Qorv::GUI::Widget* mOkButton = nullptr;
    std::vector<Profile> mProfiles;
    std::vector<Qorv::GUI::Widget*> mSlots;
    int32_t mSelected = -1;
    int32_t mMode = MODE_CLOSED;
    int32_t mHighlightOffset = 0;
    uint32_t mNormalColour = 0xFFFFFFFFu;
    uint32_t mSelectedColour = 0xFFFFFFFFu;
    bool mLoadFailed = false;
    // Profiles read completely so far while loading (a damaged file keeps only these).
    std::size_t mProfilesRead = 0;
    std::wstring mDamagedCopy;
    // A damaged file that could not be copied aside is never written over.
    bool mWriteBlocked = false;
    bool mWriteFailed = false;
};
