/*
 * Keeps the list of player profiles, stores it in one file and runs the dialogs that choose,
 * create and delete a profile. The selected profile exists twice, as a list entry and as
 * Profile::GetCurrent, and mMode tells which copy counts: the current one while the dialogs are
 * closed, the list entry while they are open. Load fills the list, OneTimeInit binds the widgets
 * and Open starts a dialog. From there the event handlers lead either to Refresh, which redraws
 * the list and saves it, or to ChooseAndClose. Widget tags carry slot indexes and the buttons'
 * answers.
 */
#include "game/SpyGame/Shell/ProfilesManager.h"

#include "game/SpyGame/Shell/KeepAside.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/gui/a_guibuttonbase.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_helpers.h"

#include <algorithm>
#include <memory>

namespace {

using Qorv::aFileSystem::aFileSys;
using Qorv::aFileSystem::aPath;
using Qorv::GUI::Widget;

constexpr uint32_t kKeyEscape = 1;
constexpr uint32_t kKeyEnter = 28;
constexpr uint32_t kKeyPadEnter = 156;

std::wstring UserDataFolder()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetUserDataFolder() : std::wstring();
}

wchar_t FoldLatin(wchar_t c)
{
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// Equal ignoring the case of the letters A to Z only.
bool SameName(const std::wstring& a, const std::wstring& b)
{
    // The sizes must be compared first: std::equal reads as many characters of b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return FoldLatin(x) == FoldLatin(y); });
}

// Strips spaces only, not tabs: "  Ann Lee " has its first other character at 2 and its last at 8,
// so 7 characters remain. A text of spaces alone gives an empty string.
std::wstring TrimBlanks(const std::wstring& text)
{
    const auto first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

// Passes a null parent through, so lookups can be chained and a widget absent from the layout just
// gives null.
Widget* Child(Widget* parent, const wchar_t* name, bool recursive)
{
    return parent ? parent->FindChild(name, recursive) : nullptr;
}

Widget* EventWidget(const Qorv::GUI::EventArgs& args)
{
    const auto* widgetArgs = dynamic_cast<const Qorv::GUI::WidgetEventArgs*>(&args);
    return widgetArgs ? widgetArgs->widget : nullptr;
}

void SetWidgetVisible(Widget* widget, bool visible)
{
    if (widget)
        widget->SetVisible(visible);
}

void Front(Widget* widget)
{
    if (!widget)
        return;
    widget->BringToFront();
    widget->SetVisible(true);
}

template <class Handler>
void Subscribe(Widget* widget, const wchar_t* event, ProfilesManager* manager, Handler handler)
{
    if (widget)
        widget->SubscribeEvent(event, manager, handler);
}

} // namespace

ProfilesManager::ProfilesManager() : aSerializeEntity(L"<profiles>", false) {}

ProfilesManager::~ProfilesManager() = default;

std::wstring ProfilesManager::GetFilePath()
{
    return UserDataFolder() + L"profiles.dat";
}

// The current profile comes first, then the count, then the profiles; reading and writing must
// keep the same order. The version is ignored.
void ProfilesManager::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    Qorv::aSerialize::SerializeChild(unit, Profile::GetCurrent());
    auto count = static_cast<int32_t>(mProfiles.size());
    unit.SerializeInt(count);
    if (unit.IsReading()) {
        mProfiles.clear();
        mProfilesRead = 0;
        // Every profile is a child unit: a count beyond them is damage, not a size to allocate.
        if (count < 0 || static_cast<std::size_t>(count) > unit.GetRemainingChildren())
            throw Qorv::aSerialize::aSerializeException(Qorv::aSerialize::EXC_NO_MORE_CHILDREN);
        for (int32_t i = 0; i < count; ++i) {
            Profile profile;
            Qorv::aSerialize::SerializeChild(unit, profile);
            mProfiles.push_back(profile);
            // Raised only after a profile has been read completely. If the third of five throws,
            // this stays at 2 and Load keeps two.
            mProfilesRead = mProfiles.size();
        }
        return;
    }
    for (Profile& profile : mProfiles)
        Qorv::aSerialize::SerializeChild(unit, profile);
}

// A file that does not exist is no failure: the list and the selection stay as they are. A damaged
// one leaves mLoadFailed set until the next Save.
void ProfilesManager::Load()
{
    mLoadFailed = false;
    const std::wstring path = GetFilePath();
    if (!aFileSys::IsFileExist(aPath(path)))
        return;
    mProfiles.clear();
    mProfilesRead = 0;
    Qorv::aSerialize::aSerializeArchive archive;
    try {
        archive.LoadFromFile(path);
        Qorv::aSerialize::SerializeNamedEntity(archive, *this);
        archive.Close();
    } catch (const Qorv::aSerialize::aSerializeException& e) {
        archive.CancelOperation();
        Qorv::Log::LogError(L"Error loading profiles: " + e.GetText());
        mLoadFailed = true;
        // Only what was read whole is kept; the file itself is kept aside before it is written again.
        mProfiles.resize(mProfilesRead);
        KeepDamagedFile(path);
    }
    if (!mLoadFailed) {
        // The selection is not stored as an index but found again by the current profile's name;
        // -1 when no entry has it.
        mSelected = FindByName(Profile::GetCurrent().GetName());
    }
    Qorv::Log::LogMessage(L"Profiles list");
    for (std::size_t i = 0; i < mProfiles.size(); ++i)
        Qorv::Log::LogMessage((static_cast<int32_t>(i) == mSelected ? L"* " : L"  ") + mProfiles[i].GetName());
}

// Decides whether the profiles file may be written again: yes once a copy exists, no when none
// could be made. The names tried are "profiles.damaged.dat" for 1, "profiles.damaged2.dat" for 2
// and so on.
void ProfilesManager::KeepDamagedFile(const std::wstring& path)
{
    const std::wstring copy = KeepAside(path, [](int n) {
        return UserDataFolder() + L"profiles.damaged" + (n == 1 ? L"" : std::to_wstring(n)) + L".dat";
    });
    if (!copy.empty()) {
        mDamagedCopy = copy;
        mWriteBlocked = false;
        Qorv::Log::LogError(L"ProfilesManager::Load(). The damaged profiles file was kept as \"" +
                            Qorv::aFileSystem::aFileSys::ShownPath(Qorv::aFileSystem::aPath(copy)) + L"\".");
        return;
    }
    mDamagedCopy.clear();
    mWriteBlocked = true;
    Qorv::Log::LogError(L"ProfilesManager::Load(). Error, the damaged profiles file could not be kept aside; it "
                        L"is not written over.");
}

// Brings both copies of the selected profile into line, then writes the file. Without a valid
// selection nothing is copied, but the file is still written.
void ProfilesManager::Save()
{
    mLoadFailed = false;
    if (mSelected >= 0 && mSelected < static_cast<int32_t>(mProfiles.size())) {
        // The direction matters. With a dialog open the player may have picked another entry, so
        // the list is copied out; when closed, the game has been changing the current options, so
        // they are copied in.
        if (mMode != MODE_CLOSED)
            Profile::GetCurrent() = mProfiles[mSelected];
        else
            mProfiles[mSelected] = Profile::GetCurrent();
    }
    Write();
}

void ProfilesManager::Write()
{
    const std::wstring path = GetFilePath();
    // A damaged file that could not be copied aside is the only trace of the player's profiles.
    if (mWriteBlocked)
        return;
    // Serialization errors end here: they are logged and noted in mWriteFailed, not passed on to
    // the caller.
    Qorv::aSerialize::aSerializeArchive archive;
    try {
        archive.StartWriteToFile(path);
        Qorv::aSerialize::SerializeNamedEntity(archive, *this);
        archive.Close();
    } catch (const Qorv::aSerialize::aSerializeException& e) {
        archive.CancelOperation();
        Qorv::Log::LogError(L"Error saving profiles: " + e.GetText());
        mWriteFailed = true;
    }
}

int ProfilesManager::GetCount() const
{
    return static_cast<int>(mProfiles.size());
}

bool ProfilesManager::IsClosed() const
{
    return mMode == MODE_CLOSED;
}

bool ProfilesManager::HasLoadFailed() const
{
    return mLoadFailed;
}

// Returns the first match, or -1. Names that differ only in the case of A to Z count as the same.
int32_t ProfilesManager::FindByName(const std::wstring& name) const
{
    for (std::size_t i = 0; i < mProfiles.size(); ++i)
        if (SameName(mProfiles[i].GetName(), name))
            return static_cast<int32_t>(i);
    return -1;
}

// Falls back to "Unknown" when the string resource gives no text, so the name is not left empty.
void ProfilesManager::SetDefaultName()
{
    std::wstring name = Qorv::GetStringResourceText(L"default_player", L"", false);
    Profile::GetCurrent().SetName(name.empty() ? L"Unknown" : name);
}

// Finds the widgets under root, hides the dialogs and subscribes the handlers. It must run only
// once, because it replaces the slots' tags, which it also uses to recognize them.
void ProfilesManager::OneTimeInit(Widget* root)
{
    if (Profile::GetCurrent().GetName().empty())
        SetDefaultName();
    mFade = Child(root, L"FadeProfileList", false);
    SetWidgetVisible(mFade, false);
    mList = Child(mFade, L"ProfilesData", false);
    mNewButton = Child(mList, L"new_profile", true);
    mDeleteButton = Child(mList, L"del_profile", true);
    Subscribe(mNewButton, L"Click", this, &ProfilesManager::OnNewProfile);
    Subscribe(mDeleteButton, L"Click", this, &ProfilesManager::OnDeleteRequest);
    Subscribe(Child(mList, L"close", true), L"Click", this, &ProfilesManager::OnClose);

    Widget* names = Child(mList, L"ProfileNamesList", false);
    mSelection = Child(names, L"selection", false);
    mSlots.clear();
    if (names) {
        for (Widget* child : names->GetChildren()) {
            // A tag of 0 in the layout marks a child that is not a slot. The tag is then
            // overwritten with the slot's index, which OnSlotDown reads back, so the first slot
            // ends up with 0 itself.
            if (child == mSelection || child->GetTag() == 0)
                continue;
            child->SetTag(static_cast<int32_t>(mSlots.size()));
            child->SetMultiClick(true);
            Subscribe(child, L"MouseDown", this, &ProfilesManager::OnSlotDown);
            // The MouseDown handler has set mSelected by then, so a double click chooses that slot
            // and closes the list.
            Subscribe(child, L"DoubleClick", this, &ProfilesManager::OnClose);
            mSlots.push_back(child);
        }
    }
    if (!mSlots.empty()) {
        // Keeps the highlight's distance from its slot: with the highlight at 12 and the first
        // slot at 10 the offset is 2, so a slot at 40 puts the highlight at 42.
        mHighlightOffset = mSelection ? mSelection->GetY() - mSlots[0]->GetY() : 0;
        if (const auto* button = dynamic_cast<const Qorv::GUI::ButtonBase*>(mSlots[0])) {
            mNormalColour = button->GetTextColor();
            mSelectedColour = button->GetPushedTextColor();
        }
    }

    mCreate = Child(root, L"create_new_profile", false);
    SetWidgetVisible(mCreate, false);
    mOkButton = Child(mCreate, L"btn_ok", true);
    // OK and Cancel share one handler, which tells them apart by their tags; the Yes and No
    // buttons below work the same way.
    Subscribe(mOkButton, L"Click", this, &ProfilesManager::OnCreateButton);
    Subscribe(Child(mCreate, L"btn_cancel", true), L"Click", this, &ProfilesManager::OnCreateButton);
    mExists = Child(mCreate, L"profile_exist", false);
    mNameBox = Child(mCreate, L"name", true);
    Subscribe(mNameBox, L"TextChanged", this, &ProfilesManager::OnNameChanged);
    Subscribe(mNameBox, L"KeyDown", this, &ProfilesManager::OnNameKey);

    mDelete = Child(root, L"confirm_profile_delete", false);
    SetWidgetVisible(mDelete, false);
    Subscribe(Child(mDelete, L"btn_yes", true), L"Click", this, &ProfilesManager::OnDeleteAnswer);
    Subscribe(Child(mDelete, L"btn_no", true), L"Click", this, &ProfilesManager::OnDeleteAnswer);
}

// Returns true when it opened a dialog. With no profiles it goes straight to creating one,
// whatever onlyWhenEmpty says; otherwise onlyWhenEmpty keeps the list from opening.
bool ProfilesManager::Open(bool onlyWhenEmpty)
{
    if (mMode != MODE_CLOSED)
        return false;
    if (mProfiles.empty()) {
        mMode = MODE_FIRST_PROFILE;
        StartCreate();
        return true;
    }
    if (onlyWhenEmpty)
        return false;
    // Options changed while the dialogs were closed exist only in the current profile. They must
    // reach the list before MODE_LIST makes Save copy the other way and overwrite them.
    if (mSelected >= 0)
        mProfiles[mSelected] = Profile::GetCurrent();
    Front(mFade);
    SetWidgetVisible(mList, true);
    Refresh();
    mMode = MODE_LIST;
    return true;
}

// Shows as many profiles as there are slots, then saves. With 3 profiles and 5 slots, three slots
// get names, two are hidden, and both the New and Delete buttons are enabled.
void ProfilesManager::Refresh()
{
    const std::size_t shown = std::min(mProfiles.size(), mSlots.size());
    for (std::size_t i = 0; i < mSlots.size(); ++i) {
        if (i < shown)
            mSlots[i]->SetText(mProfiles[i].GetName());
        mSlots[i]->SetVisible(i < shown);
    }
    if (mSelected >= 0 && static_cast<std::size_t>(mSelected) < shown) {
        Select(mSelected);
        SetWidgetVisible(mSelection, true);
    } else {
        SetWidgetVisible(mSelection, false);
    }
    // Creating stops when the slots are full, so that each new profile has a slot to appear in.
    if (mNewButton)
        mNewButton->SetEnabled(mProfiles.size() < mSlots.size());
    // The last remaining profile cannot be deleted; OnDeleteAnswer checks this again.
    if (mDeleteButton)
        mDeleteButton->SetEnabled(shown > 1);
    Save();
}

// Changes only the look; mSelected is the caller's to set. All slots go back to the normal colour
// first, so the previous choice does not stay marked.
void ProfilesManager::Select(int32_t slot)
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= mSlots.size())
        return;
    for (Widget* each : mSlots)
        if (auto* button = dynamic_cast<Qorv::GUI::ButtonBase*>(each))
            button->SetTextColor(mNormalColour);
    if (mSelection)
        mSelection->SetPosition(mSelection->GetX(), static_cast<int16_t>(mSlots[slot]->GetY() + mHighlightOffset));
    if (auto* button = dynamic_cast<Qorv::GUI::ButtonBase*>(mSlots[slot]))
        button->SetTextColor(mSelectedColour);
}

void ProfilesManager::SetFadeAlphaFromTag()
{
    // The tag is a percentage: 60 gives an alpha of 0.6 while a dialog stands in front of the
    // list. CloseCreate and OnDeleteAnswer set it back to 1.
    if (mFade)
        mFade->SetAlpha(static_cast<float>(mFade->GetTag()) / 100.0f);
}

void ProfilesManager::StartCreate()
{
    Front(mCreate);
    if (mNameBox)
        mNameBox->SetText(L"");
    // The name box starts out empty; OnNameChanged enables the button once there is something
    // other than spaces.
    if (mOkButton)
        mOkButton->SetEnabled(false);
    SetWidgetVisible(mExists, false);
    if (Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr(); gui && mNameBox)
        gui->SetFocus(mNameBox);
    SetFadeAlphaFromTag();
}

// Serves both cancelling and finishing. Refresh also saves, so a new profile reaches the file
// here.
void ProfilesManager::CloseCreate()
{
    Refresh();
    if (mFade)
        mFade->SetAlpha(1.0f);
    SetWidgetVisible(mCreate, false);
}

void ProfilesManager::FinishCreate(const std::wstring& name)
{
    // Saves already under this name belong to nobody else (names map to files one to one); they are
    // left alone rather than deleted, so a mistaken name never costs a game.
    Qorv::Log::LogMessage(L"Created new profile \"" + name + L"\"");
    // For the first profile there is no list to return to, so it becomes current at once. Both
    // steps come before CloseCreate: its Save then runs as closed and copies the current profile
    // into the entry, which already equals it.
    if (mMode == MODE_FIRST_PROFILE) {
        Profile::GetCurrent() = mProfiles[mSelected];
        mMode = MODE_CLOSED;
    }
    CloseCreate();
}

// Handles the keyboard and the dialog's buttons alike; OnCreateButton translates a click into one
// of these keys. Other keys are ignored.
void ProfilesManager::HandleCreateKey(uint32_t scanCode)
{
    if (scanCode == kKeyEnter || scanCode == kKeyPadEnter) {
        // Enter must not get round a disabled OK button.
        if (!mOkButton || !mOkButton->IsEnabled(true) || !mNameBox)
            return;
        const std::wstring name = TrimBlanks(mNameBox->GetText());
        if (name.empty())
            return;
        // With "Ann" in the list, " ANN " is trimmed and refused. The dialog stays open with its
        // notice until the text changes.
        if (FindByName(name) >= 0) {
            SetWidgetVisible(mExists, true);
            return;
        }
        // The new profile takes vertical sync and full screen from the current one and starts with
        // defaults for the rest.
        mProfiles.emplace_back(name, &Profile::GetCurrent());
        mSelected = static_cast<int32_t>(mProfiles.size()) - 1;
        FinishCreate(name);
    } else if (scanCode == kKeyEscape) {
        // Escape simply cancels when there is a list behind the dialog. For the first profile it
        // creates one under the default name instead, so the player still ends up with a profile.
        if (mMode != MODE_FIRST_PROFILE) {
            CloseCreate();
            return;
        }
        SetDefaultName();
        // Unlike the Enter case this copies the whole current profile, with all its options.
        mProfiles.push_back(Profile::GetCurrent());
        mSelected = static_cast<int32_t>(mProfiles.size()) - 1;
        FinishCreate(Profile::GetCurrent().GetName());
    }
}

// Makes the selected entry current and closes the list. Without a valid selection the list stays
// open. The file is not written here.
void ProfilesManager::ChooseAndClose()
{
    if (mSelected < 0 || static_cast<std::size_t>(mSelected) >= mProfiles.size())
        return;
    SetWidgetVisible(mFade, false);
    Profile::GetCurrent() = mProfiles[mSelected];
    mMode = MODE_CLOSED;
}

bool ProfilesManager::OnNewProfile(const Qorv::GUI::EventArgs&)
{
    StartCreate();
    return true;
}

// Only asks: the name is put into the confirmation dialog, and OnDeleteAnswer does the deleting.
bool ProfilesManager::OnDeleteRequest(const Qorv::GUI::EventArgs&)
{
    if (mSelected < 0 || static_cast<std::size_t>(mSelected) >= mProfiles.size())
        return true;
    if (Widget* name = Child(mDelete, L"name", true))
        name->SetText(mProfiles[mSelected].GetName());
    Front(mDelete);
    SetFadeAlphaFromTag();
    return true;
}

bool ProfilesManager::OnClose(const Qorv::GUI::EventArgs&)
{
    ChooseAndClose();
    return true;
}

bool ProfilesManager::OnSlotDown(const Qorv::GUI::EventArgs& args)
{
    Widget* slot = EventWidget(args);
    if (!slot)
        return false;
    mSelected = slot->GetTag();
    Select(mSelected);
    return true;
}

bool ProfilesManager::OnCreateButton(const Qorv::GUI::EventArgs& args)
{
    const Widget* button = EventWidget(args);
    // A tag other than 0 means OK; a tag of 0, or an event without a widget, counts as Cancel.
    HandleCreateKey(button && button->GetTag() != 0 ? kKeyEnter : kKeyEscape);
    return true;
}

bool ProfilesManager::OnNameChanged(const Qorv::GUI::EventArgs&)
{
    if (mOkButton && mNameBox)
        mOkButton->SetEnabled(mNameBox->GetText().find_first_not_of(L' ') != std::wstring::npos);
    // The notice was about the previous text, so any edit removes it.
    SetWidgetVisible(mExists, false);
    return true;
}

bool ProfilesManager::OnNameKey(const Qorv::GUI::EventArgs& args)
{
    const auto* key = dynamic_cast<const Qorv::GUI::KeybEventArgs*>(&args);
    if (key)
        HandleCreateKey(key->scanCode);
    // Returns false even when the key was acted on.
    return false;
}

bool ProfilesManager::OnDeleteAnswer(const Qorv::GUI::EventArgs& args)
{
    const Widget* button = EventWidget(args);
    const bool yes = button && button->GetTag() != 0;
    if (yes && mSelected >= 0 && static_cast<std::size_t>(mSelected) < mProfiles.size() && mProfiles.size() > 1) {
        const std::wstring name = mProfiles[mSelected].GetName();
        // Must come before the erase, as the list of save names goes away with the entry.
        mProfiles[mSelected].DeleteSaves();
        mProfiles.erase(mProfiles.begin() + mSelected);
        // The index now points at the following profile, or past the end if the last one went:
        // deleting entry 2 of 3 selects 1, deleting entry 0 keeps 0.
        if (static_cast<std::size_t>(mSelected) >= mProfiles.size())
            --mSelected;
        Qorv::Log::LogMessage(L"Profile \"" + name + L"\" deleted");
        // The Save inside copies the newly selected entry into the current profile, so the deleted
        // one does not live on as the current options.
        Refresh();
    }
    SetWidgetVisible(mDelete, false);
    if (mFade)
        mFade->SetAlpha(1.0f);
    return true;
}
