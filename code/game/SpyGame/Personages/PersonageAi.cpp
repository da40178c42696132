// CPersonage: reading the ".ai" script files (one ini file per personage and room).
#include "game/SpyGame/Personages/Personage.h"

#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/log/a_log.h"
#include "qorv/util/a_text_utils.h"

#include <algorithm>

using Qorv::aFileSystem::aOptionsFile;

namespace {

const std::wstring kListDelimiters = L", ";
const std::wstring kQuote = L"\"";

// The value of the key in the section (found without regard to case), or an empty text.
std::wstring ValueOf(const aOptionsFile::aSection& section, const std::wstring& key)
{
    // A missing key and a key with an empty value look the same to the caller.
    const auto entry = section.Find(key);
    return entry == section.GetEntries().end() ? std::wstring() : entry->second;
}

std::vector<std::wstring> SplitList(const std::wstring& value)
{
    std::vector<std::wstring> pieces;
    Qorv::Text::SplitToList(value, pieces, kListDelimiters);
    return pieces;
}

// One optional part of a change entry: marker, text, ":". Found from pos; without a later ":" the part is
// the rest of the entry and the search for the next part starts again at the beginning.
std::wstring TakeMarkedPart(const std::wstring& entry, wchar_t marker, std::size_t& pos)
{
    // With marker "@" and pos 0, "@Hero:About:x" has its colon at 5, so "Hero" is returned and pos
    // becomes 6. When the marker is absent, pos does not move and the next part is sought from the
    // same place.
    const std::size_t at = entry.find(marker, pos);
    if (at == std::wstring::npos) return {};
    const std::size_t colon = entry.find(L':', at + 1);
    if (colon == std::wstring::npos) {
        pos = 0;
        return entry.substr(at + 1);
    }
    pos = colon + 1;
    return entry.substr(at + 1, colon - at - 1);
}

// Only the item part is compared; a room in the key makes no difference.
bool IsSpecialTarget(const ItemKey& key)
{
    return key.item == kUseToOneself || key.item == kUseToNone;
}

} // namespace

// Fills initial values only, so Reset has to run before the texts can be used. An empty personage
// name or a missing file returns false with nothing changed.
bool CPersonage::LoadRoomAiData(const std::wstring& folder, const std::wstring& room)
{
    if (mName.empty()) return false;
    // The parts are joined as they stand, so folder must end with its own separator: "rooms/hall/"
    // and "Hero" give "rooms/hall/Hero.ai".
    const Qorv::aFileSystem::aPath path(folder + mName + L".ai");
    if (!Qorv::aFileSystem::aFileSys::IsFileExist(path)) return false;
    aOptionsFile file;
    file.Load(path);

    for (const aOptionsFile::aSection& section : file.GetSections()) {
        const std::wstring& name = section.GetName();
        if (name == L"INVESTIGATION") {
            ReadInvestigationSection(section.GetEntries());
            continue;
        }
        if (name == L"ROOM") {
            // The room info is made only when the file has this section, and it is updated in
            // place: fields whose keys are absent keep their values.
            ReadRoomSection(section.GetEntries(), mRoomInfos[room]);
            continue;
        }

        // Any other section describes one scene item, and the section name is the item name.
        PersonageItemInfo info;
        info.aboutInitial = ValueOf(section, L"About");
        info.clickUseInitial = ValueOf(section, L"ClickUse");
        info.successApplyInitial = ValueOf(section, L"SuccessApply");
        info.badUseInitial = ValueOf(section, L"BadUse");
        const std::wstring useTo = ValueOf(section, L"UseTo");
        for (const std::wstring& target : SplitList(useTo))
            info.useToInitial.push_back(ItemKey::FromText(target));
        // The special words are meant to stand alone. ONESELF listed together with Lamp is logged,
        // yet both targets are kept.
        if (info.useToInitial.size() > 1 &&
            std::any_of(info.useToInitial.begin(), info.useToInitial.end(), IsSpecialTarget))
            Qorv::Log::LogError(L"CPersonage::LoadRoomAiData(). Error in expression: " + kQuote + useTo + kQuote);
        ParseChangeItemInfo(ValueOf(section, L"ChangeItemInfoAtUse"), info.changesAtUse);
        ParseChangeItemInfo(ValueOf(section, L"ChangeItemInfoAtPick"), info.changesAtPick);
        ParseChangeState(ValueOf(section, L"ChangeStateAtUse"), info.stateChanges);
        info.scoreOnPick = Qorv::Text::ToInt(ValueOf(section, L"AddScoreOnPick"));
        info.scoreOnApply = Qorv::Text::ToInt(ValueOf(section, L"AddScoreOnApplyItem"));
        // The whole entry is replaced, including current texts and both counters. A save must
        // therefore be loaded after the scripts, or the progress of these items is lost.
        mItemInfos[ItemKey(name, room)] = std::move(info);
    }
    return true;
}

// The investigation belongs to the personage, not to a room: this section in every room file feeds
// the same title and list, and the last title read wins. Keys must match in case here, unlike in
// ValueOf, and unknown ones are ignored.
void CPersonage::ReadInvestigationSection(const std::list<std::pair<std::wstring, std::wstring>>& entries)
{
    // A plain entry is a named record without items (marked by a script), but in "MustApplyItems", where
    // it is a single-item task.
    for (const auto& [key, value] : entries) {
        if (key == L"InvTask")
            mInvTask = value;
        else if (key == L"MustClickItems")
            ParseTaskList(value, mInvTaskList, TASK_CLICK, false);
        else if (key == L"MustUseItems")
            ParseTaskList(value, mInvTaskList, TASK_USE, false);
        else if (key == L"MustPickItems")
            ParseTaskList(value, mInvTaskList, TASK_PICK, false);
        else if (key == L"MustApplyItems")
            ParseTaskList(value, mInvTaskList, TASK_APPLY, true);
    }
}

// Tasks go into the template, not into the room's working list, so reading a file does not itself
// change what roomTasks holds.
void CPersonage::ReadRoomSection(const std::list<std::pair<std::wstring, std::wstring>>& entries,
                                 PersonageRoomInfo& info)
{
    for (const auto& [key, value] : entries) {
        // Plain "MustApplyItems" entries are parsed with singleMode off here, while the
        // investigation section turns it on. The difficulty level is capped, so 9 becomes 5; being
        // unsigned, it needs no lower bound.
        if (key == L"FirstEnter")
            info.firstEnterInitial = value;
        else if (key == L"EnterToRoom")
            info.enterToRoomInitial = value;
        else if (key == L"RoomTask")
            info.roomTaskInitial = value;
        else if (key == L"MustClickItems")
            ParseTaskList(value, info.taskTemplate, TASK_CLICK, false);
        else if (key == L"MustUseItems")
            ParseTaskList(value, info.taskTemplate, TASK_USE, false);
        else if (key == L"MustApplyItems")
            ParseTaskList(value, info.taskTemplate, TASK_APPLY, false);
        else if (key == L"MustPickItems")
            ParseTaskList(value, info.taskTemplate, TASK_PICK, false);
        else if (key == L"ISpyItemsCount")
            info.iSpyItemsCount = Qorv::Text::StringToULong(value);
        else if (key == L"ISpyDiffLevel")
            info.iSpyDiffLevel = std::min<std::uint32_t>(Qorv::Text::StringToULong(value), 5);
        else if (key == L"ShuffleTasks")
            info.shuffleTasks = Qorv::Text::ToInt(value) != 0;
    }
}

// An entry reads as optional personage, room and item parts, then type and value.
// "@Hero:#Hall:$Lamp:About:CLS" moves pos to 6, 12 and 18, takes "About" as the type and ends with
// an empty value.
void CPersonage::ParseChangeItemInfo(const std::wstring& value, std::vector<ItemInfoChange>& out) const
{
    out.clear();
    for (const std::wstring& entry : SplitList(value)) {
        ItemInfoChange change;
        std::size_t pos = 0;
        if (entry.find(L'@') != std::wstring::npos) change.personage = TakeMarkedPart(entry, L'@', pos);
        // The order of the parts matters, as each search starts behind the previous part. In
        // "$Lamp:#Hall:About:x" the room moves pos to 12, past the item marker, and the item stays
        // empty.
        change.room = TakeMarkedPart(entry, L'#', pos);
        change.item = TakeMarkedPart(entry, L'$', pos);
        const std::size_t colon = entry.find(L':', pos);
        if (colon == std::wstring::npos) {
            // An entry without a type is logged but still stored, with its type empty and the
            // remaining text as the value.
            change.value = entry.substr(pos);
            Qorv::Log::LogError(L"CPersonage::ParseKey_ChangeItemInfo(). [" + mName + L"] Not found type in script " +
                                kQuote + entry + kQuote);
        } else {
            change.type = entry.substr(pos, colon - pos);
            // Only the first colon after the type splits, so "About:a:b" keeps "a:b" as its value.
            // A colon at the very end gives an empty value, since substr accepts a start equal to
            // the length.
            change.value = entry.substr(colon + 1);
        }
        // CLS is the script's word for clearing a text; it is turned into an empty value here, so
        // code that applies the change never sees the word.
        if (change.value == L"CLS") change.value.clear();
        out.push_back(std::move(change));
    }
}

void CPersonage::ParseChangeState(const std::wstring& value, std::vector<ItemStateChange>& out) const
{
    out.clear();
    for (const std::wstring& entry : SplitList(value)) {
        ItemStateChange change;
        std::size_t pos = 0;
        // Here "@" marks the item, whereas in ParseChangeItemInfo it marks a personage.
        // "@Lamp:Open:1" moves pos to 6 and gives item "Lamp", state "Open" and value "1".
        change.item = TakeMarkedPart(entry, L'@', pos);
        const std::size_t colon = entry.find(L':', pos);
        if (colon == std::wstring::npos) {
            // As with item changes, the incomplete entry is logged and kept, with an empty state.
            change.value = entry.substr(pos);
            Qorv::Log::LogError(L"CPersonage::ChangeState(). [" + mName + L"] Not found type in script " + kQuote +
                                entry + kQuote);
        } else {
            change.state = entry.substr(pos, colon - pos);
            change.value = entry.substr(colon + 1);
        }
        out.push_back(std::move(change));
    }
}
