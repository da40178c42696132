#pragma once
// The player profiles: the list kept in "profiles.dat" in the user-data folder, the current player options
// (Profile::GetCurrent) and the profiles dialog in which the player creates, deletes and chooses profiles.
// Main thread only; the file is read and written synchronously.
#include "qorv/serialize/a_serialize_entity.h"

#include <cstdint>

namespace Qorv::GUI {
class Widget;
}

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
};
