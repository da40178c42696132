/*
 * Holds the two fixed vocabularies of the script language and answers whether a word belongs to
 * one of them. During static initialisation the registration templates in the header look a word
 * up here before they touch a registry; a word that is not found, or that the registry turns down,
 * ends in RefuseScriptWord, which keeps it in a list and logs it. Both tables are built from
 * literals and enum values alone, so they are ready before any registration in another source file
 * runs. The list of refused words is the one piece of state that changes, and it is created on
 * first use.
 */
#include "game/SpyGame/Events/ScriptWords.h"

#include "qorv/log/a_log.h"
#include "qorv/util/a_text_utils.h"

// Registration order; the family tells which "<Family>Commands.cpp" builds the word.
const CommandWord kCommandWords[kCommandWordCount] = {
    {L"AddItemToPickIspyAnimList", false, CommandFamily::ItemAnimation},
    {L"ShowItem", false, CommandFamily::Item},
    {L"HideItem", false, CommandFamily::Item},
    {L"LockItem", false, CommandFamily::Item},
    {L"UnLockItem", false, CommandFamily::Item},
    {L"ShowMagicStars", false, CommandFamily::Item},
    {L"HideMagicStars", false, CommandFamily::Item},
    {L"SetHighlight", false, CommandFamily::Item},
    {L"RemHighlight", false, CommandFamily::Item},
    {L"SetItemColor", false, CommandFamily::Item},
    {L"SetItemCoord", false, CommandFamily::Item},
    {L"SetItemAlphaClick", false, CommandFamily::Item},
    {L"SetItemText", false, CommandFamily::Item},
    {L"SetItemCursor", false, CommandFamily::Item},
    {L"RestoreOrigCoord", false, CommandFamily::Item},
    {L"RestoreOrigColor", false, CommandFamily::Item},
    {L"RestartAnimation", false, CommandFamily::Item},
    {L"SetAnimPause", false, CommandFamily::Item},
    {L"SetItemGroupLock", false, CommandFamily::Item},
    {L"SetPlaceInRoom", false, CommandFamily::Item},
    {L"StartPickAnim", false, CommandFamily::ItemAnimation},
    {L"MagickStarsToMap", true, CommandFamily::Interface},
    {L"MagickExplosionOnMap", false, CommandFamily::Interface},
    {L"EnableHintsByRoom", false, CommandFamily::Room},
    {L"DisableHintsByRoom", false, CommandFamily::Room},
    {L"EnableHintsButton", false, CommandFamily::Room},
    {L"DisableHintsButton", false, CommandFamily::Room},
    {L"AddExtItemForShowHint", false, CommandFamily::Item},
    {L"DelExtItemForShowHint", false, CommandFamily::Item},
    {L"ActionShowHint", false, CommandFamily::Item},
    {L"MoveToFrontItem", false, CommandFamily::Item},
    {L"MoveItemAfterItem", false, CommandFamily::Item},
    {L"MoveItemBeforeItem", false, CommandFamily::Item},
    {L"ExchangeItems", false, CommandFamily::Item},
    {L"SetVisibleGroup", false, CommandFamily::Item},
    {L"SetItemOnCursor", false, CommandFamily::Inventory},
    {L"RemItemOnCursor", false, CommandFamily::Inventory},
    {L"ChangeItemPersInfo", false, CommandFamily::Item},
    {L"AddToInventory", false, CommandFamily::Inventory},
    {L"ReplaceItemInInventory", false, CommandFamily::Inventory},
    {L"PopFromInventory", false, CommandFamily::Inventory},
    {L"ItemFromCursorToInventory", false, CommandFamily::Inventory},
    {L"ItemFromInventoryToCursor", false, CommandFamily::Inventory},
    {L"ShowInventoryPanel", false, CommandFamily::Interface},
    {L"HideInventoryPanel", false, CommandFamily::Interface},
    {L"ResetSubject", false, CommandFamily::Media},
    {L"EnableSubject", false, CommandFamily::Media},
    {L"DisableSubject", false, CommandFamily::Media},
    {L"ExecItemClick", false, CommandFamily::Item},
    {L"PlaySound", false, CommandFamily::Media},
    {L"StopSound", false, CommandFamily::Media},
    {L"WaitSoundEnd", true, CommandFamily::Flow},
    {L"PlayMusic", false, CommandFamily::Media},
    {L"StopMusic", false, CommandFamily::Media},
    {L"WaitTime", true, CommandFamily::Flow},
    {L"WaitRandomTime", true, CommandFamily::Flow},
    {L"WaitAnimPeekItem", true, CommandFamily::ItemAnimation},
    {L"WaitAnimEnd", true, CommandFamily::ItemAnimation},
    {L"WaitComicsShowEnd", true, CommandFamily::Flow},
    {L"WaitRooomAnimEnd", true, CommandFamily::ItemAnimation},
    {L"SetFlashForMap", false, CommandFamily::Interface},
    {L"RemFlashForMap", false, CommandFamily::Interface},
    {L"EnableMapButton", false, CommandFamily::Interface},
    {L"DisableMapButton", false, CommandFamily::Interface},
    {L"LockRoomOnMap", false, CommandFamily::Interface},
    {L"UnLockRoomOnMap", false, CommandFamily::Interface},
    {L"EnableRoomOnMap", false, CommandFamily::Interface},
    {L"DisableRoomOnMap", false, CommandFamily::Interface},
    {L"ZoomRoom", false, CommandFamily::Room},
    {L"JumpRoom", false, CommandFamily::Room},
    {L"GoBack", false, CommandFamily::Room},
    {L"GoMap", false, CommandFamily::Room},
    {L"SetUserParam", false, CommandFamily::Parameter},
    {L"AddTask", false, CommandFamily::Task},
    {L"MarkTaskComplete", false, CommandFamily::Task},
    {L"ClearAllTasks", false, CommandFamily::Task},
    {L"AddRoomAutoTaskFindAll", false, CommandFamily::Task},
    {L"AddRoomAutoTaskGetSparkling", false, CommandFamily::Task},
    {L"AddRoomMustClickItem", false, CommandFamily::Task},
    {L"AddRoomMustUseItem", false, CommandFamily::Task},
    {L"AddRoomMustPickItem", false, CommandFamily::Task},
    {L"AddRoomMustPickGroup", false, CommandFamily::Task},
    {L"EraseRoomTask", false, CommandFamily::Task},
    {L"EraseAllRoomTasks", false, CommandFamily::Task},
    {L"MarkRoomTaskComplete", false, CommandFamily::Task},
    {L"MarkRoomTaskFromOtherRoom", false, CommandFamily::Task},
    {L"AddRoomISpy", false, CommandFamily::Task},
    {L"SetTaskForRoom", false, CommandFamily::Task},
    {L"RunUserFuncFromCode", false, CommandFamily::Room},
    {L"RunUserFuncFromCodeArgs", false, CommandFamily::Room},
    {L"ResetNeedShowSubjDialog", false, CommandFamily::Media},
    {L"PlayVideo", true, CommandFamily::Media},
    {L"InvEnd", false, CommandFamily::Room},
    {L"GameEnd", false, CommandFamily::Room},
    {L"Exit", false, CommandFamily::Flow},
    {L"PlayComics", true, CommandFamily::Media},
    {L"WaitComicsEnd", true, CommandFamily::Flow},
    {L"WaitTaskAnim", true, CommandFamily::Flow},
    {L"ShowTaskPanel", false, CommandFamily::Interface},
    {L"SetRoomZoom", false, CommandFamily::Room},
    {L"SetRoomCoord", false, CommandFamily::Room},
    {L"SetVisibleVideoGroup", false, CommandFamily::Media},
    {L"SetRoomZoomCentered", true, CommandFamily::Room},
    {L"AnimateChangeItemColor", true, CommandFamily::ItemAnimation},
    {L"AnimateRotateItem", true, CommandFamily::ItemAnimation},
    {L"AnimateChangeRoomAlpha", true, CommandFamily::Room},
    {L"AnimateMoveItem", true, CommandFamily::ItemAnimation},
    {L"AnimateItemsByPosAndColor", true, CommandFamily::ItemAnimation},
    {L"AnimateEnterText", true, CommandFamily::ItemAnimation},
    {L"GlobalMessageShow", true, CommandFamily::Media},
    {L"WaitTipEnd", true, CommandFamily::Flow},
    {L"ClearRoomResources", false, CommandFamily::Room},
    {L"EnableSolveButton", false, CommandFamily::Room},
    {L"DisableSolveButton", false, CommandFamily::Room},
    {L"EnableBackButton", false, CommandFamily::Room},
    {L"DisableBackButton", false, CommandFamily::Room},
    {L"HideGamePanel", false, CommandFamily::Interface},
    {L"ShowGamePanel", false, CommandFamily::Interface},
    {L"ShowSurveyDialog", false, CommandFamily::Interface},
    {L"Log", false, CommandFamily::Flow},
    {L"SetLockItemPhysics", false, CommandFamily::Item},
    {L"ShowKeyItems", false, CommandFamily::Interface},
    {L"Speech", false, CommandFamily::Media},
    {L"DlgImage", false, CommandFamily::Media},
    {L"AddAutoHideAnim", false, CommandFamily::ItemAnimation},
    {L"ResetMouseFreeze", false, CommandFamily::Interface},
    {L"AddErrorActionAnim", false, CommandFamily::ItemAnimation},
};

// The condition words carry neither a family nor a waiting flag, so a plain array of names is
// enough. The array length is fixed by kConditionWordCount: one name too many does not compile,
// while one too few leaves a null pointer at the end, which the lookup below would hand to the
// comparison. Change the constant together with the list; the same holds for the command table and
// kCommandWordCount.
const wchar_t* const kConditionWords[kConditionWordCount] = {
    L"IsVisible",
    L"IsLocked",
    L"IsMagicStars",
    L"IsQuestItem",
    L"IsISpyItem",
    L"IsAnimPlaying",
    L"IsAnimPaused",
    L"IsHighlight",
    L"IsSubjectActive",
    L"IsSubjectSpoken",
    L"IsSubjSpokenOrCurr",
    L"IsItemOnCursor",
    L"IsMouseOverItem",
    L"IsItemOnCursorEmpty",
    L"IsMouseOverItemEmpty",
    L"IsTipsEnabled",
    L"IsFlashMapButton",
    L"IsHintHotSpotUnderItem",
    L"IsSoundPlaying",
    L"IsTaskExsist",
    L"IsTaskComplete",
    L"IsRoomTaskExsist",
    L"IsRoomTaskComplete",
    L"IsRoomISpyComplete",
    L"IsAllRoomTasksComplete",
    L"IsRoomCurrent",
    L"IsLocationComplete",
    L"IsLocationVisited",
    L"IsMouseOverWidget",
    L"IsVisibleWidget",
    L"IsVisibleGroup",
    L"IsItemGroupInTaskExist",
    L"IsInInventory",
    L"IsInInventoryOneOf",
};

namespace {

// Equality is derived from the ordering that the registries use as their map key order: two words
// are the same when neither sorts before the other. For "playsound" and "PlaySound" both calls of
// less answer false, so they match; for "PlaySound" and "PlayMusic" one call answers true, so they
// differ. Using the registry's own comparator keeps table and registry in agreement about which
// spellings are one word.
bool SameWord(const std::wstring& a, const wchar_t* b)
{
    // The comparator holds no data, so making one for each comparison costs nothing worth caching.
    const Qorv::Text::map_nocase_compare less;
    return !less(a, b) && !less(b, a);
}

} // namespace

// The result points into the constant table, so it stays valid for the whole run and the caller
// must not free it. Registration uses it merely as a yes or no, but the entry also gives the
// word's family and whether it waits. An entry's spelling is the key: altering it here without
// renaming the class makes that class's registration fail.
const CommandWord* FindCommandWord(const std::wstring& word)
{
    // A linear scan in table order; if two entries differed only in case, the earlier one would be
    // returned. The loop variable has to be a reference, since the address of a copy would dangle
    // once the function returns.
    for (const CommandWord& entry : kCommandWords)
        if (SameWord(word, entry.word)) return &entry;
    // An empty word ends here too, as no entry is empty.
    return nullptr;
}

// The counterpart for conditions returns a plain bool because there is no further data to hand
// back. The two lists are separate: "ShowItem" is a command word and gives false here, "isvisible"
// gives true.
bool IsConditionWord(const std::wstring& word)
{
    for (const wchar_t* entry : kConditionWords)
        if (SameWord(word, entry)) return true;
    return false;
}

namespace {

// The list sits inside a function because refusals arrive while static objects of other source
// files are still being initialised, in an order the language leaves open. A vector at namespace
// scope might not be constructed yet when the first refusal is pushed; a local static is
// constructed by the first call, whichever file makes it.
std::vector<std::wstring>& RefusedWords()
{
    static std::vector<std::wstring> refused;
    return refused;
}

} // namespace

// Gives read access to the same list, in the order the refusals happened. It is a live reference
// and not a snapshot: a later refusal shows up in it and may invalidate iterators taken earlier.
const std::vector<std::wstring>& GetRefusedScriptWords() { return RefusedWords(); }

// Handles both ways a registration can fail, a word outside the tables and a word whose registry
// entry is already taken. If WaitTime is registered twice, the first creator stays in the
// registry, the second attempt lands here and "WaitTime" is added to the list. Nothing is thrown,
// so start-up carries on.
bool RefuseScriptWord(const wchar_t* registry, const wchar_t* word)
{
    // Stores a copy of the text, so the caller's pointer need not outlive the call. Repeated
    // refusals of one word are kept as separate entries.
    RefusedWords().push_back(word);
    // The first piece must be a std::wstring, because two raw wide pointers cannot be joined with
    // +. For the example above the text reads: Refused command word "WaitTime": unknown or
    // registered twice.
    Qorv::Log::LogError(std::wstring(L"RegisterScriptWord(). Refused ") + registry + L" word \"" + word +
                        L"\": unknown or registered twice.");
    // The fixed result lets the registration templates return this call directly as their own
    // failure.
    return false;
}
