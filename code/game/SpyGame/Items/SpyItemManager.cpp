/*
 * Merges a room's two item files with its scene objects into one definition, then creates an item
 * from each section whose class is known and whose name is free. The scene objects have to exist
 * first, because the merge walks them and the items bind to them. The manager owns the items
 * through raw pointers in creation order; the draw order, the name map, the groups and the
 * background borrow those pointers and have to be cleared along with them. Scripts reorder only
 * the draw order. Saving refers to items by name, so a load works on items that were already
 * built.
 */
#include "game/SpyGame/Items/SpyItemManager.h"

#include "game/SpyGame/Items/Objects/SpyObject.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/util/a_text_utils.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

using Qorv::aFileSystem::aOptionsFile;

namespace {

const std::wstring kObjectKey = L"Object";
const std::wstring kObjectDelimiters = L", \t";
// Suffixes of the state objects, which never become items of their own.
const wchar_t* const kManagerStateSuffixes[] = {L"_icon", L"_cursor", L"_cursori", L"_hover", L"_pushed", L"_disabled"};

std::wstring Quoted(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}

// Changes only a to z and leaves other characters alone, so item names derived from object names
// do not depend on the locale.
std::wstring AsciiUpper(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return text;
}

// Tests the part from the last underscore on, case-sensitively: "door_hover" gives "_hover" and
// matches, while "door_hover2" and "door_Hover" do not.
bool IsStateObjectName(const std::wstring& name)
{
    const std::size_t underscore = name.rfind(L'_');
    if (underscore == std::wstring::npos) return false;
    const std::wstring tail = name.substr(underscore);
    return std::any_of(std::begin(kManagerStateSuffixes), std::end(kManagerStateSuffixes),
                       [&tail](const wchar_t* suffix) { return tail == suffix; });
}

// The non-empty names of the section's "Object" value.
std::vector<std::wstring> ObjectNames(const aOptionsFile::aSection& section)
{
    std::vector<std::wstring> names;
    const auto entry = section.Find(kObjectKey);
    if (entry != section.GetEntries().end())
        Qorv::Text::SplitStringToTokens(entry->second, names, kObjectDelimiters);
    // Callers compare the number of names with 2 to tell a single-object section from a
    // several-object one, so empty tokens must not be counted.
    names.erase(std::remove(names.begin(), names.end(), std::wstring()), names.end());
    return names;
}

// Equal without regard to case, as the options file compares names.
bool SameName(const std::wstring& a, const std::wstring& b)
{
    // With an ordering as the only comparison at hand, two names are equal when neither sorts
    // before the other.
    const Qorv::Text::map_nocase_compare less;
    return !less(a, b) && !less(b, a);
}

// The section of that name (without regard to case), or null.
const aOptionsFile::aSection* FindSection(const aOptionsFile& file, const std::wstring& name)
{
    for (const aOptionsFile::aSection& section : file.GetSections())
        if (SameName(section.GetName(), name)) return &section;
    return nullptr;
}

// Makes the section current, adding it when absent; an existing one is logged when asked.
void UseSection(aOptionsFile& file, const std::wstring& name, bool logExisting)
{
    // An existing section is reused, not replaced: its keys stay, and later SetValue calls
    // overwrite them one at a time.
    if (file.SetCurrentSection(name)) {
        if (logExisting) Qorv::Log::LogError(L"error create section [" + name + L"].");
        return;
    }
    file.AddSection(name, true);
}

// Copies the keys of the section into the current section of the file, overwriting keys of the same name.
void CopyKeys(aOptionsFile& file, const aOptionsFile::aSection& from, bool withObject)
{
    // Because later copies overwrite earlier ones, the order of the CopyKeys calls decides which
    // source wins. Callers leave out "Object" when the new item stands for just one of the objects
    // the section lists.
    for (const auto& [key, value] : from.GetEntries())
        if (withObject || !SameName(key, kObjectKey)) file.SetValue(key, value);
}

} // namespace

CSpyItemManager::CSpyItemManager() = default;

CSpyItemManager::~CSpyItemManager()
{
    // The items were given a pointer to mObjManager, so they are deleted here, in the destructor's
    // body, before the members are destroyed.
    DeleteAllItems();
}

// ---- Creation ---------------------------------------------------------------------------------------

void CSpyItemManager::CreateItems(ItemRoomView* roomsManager, const std::wstring& roomName,
                                  const std::wstring& roomFolder, const std::wstring& roomDataFolder)
{
    mRoomsManager = roomsManager;
    mRoomName = roomName;
    // The objects come first: BuildItemsDefinition walks them to decide which items exist, and
    // BindObjects runs on the items later.
    mObjManager.CreateObjects(roomFolder, roomName);

    aOptionsFile mainFile;
    aOptionsFile extFile;
    const Qorv::aFileSystem::aPath mainPath(roomFolder + L"items.ini");
    // The file name is appended directly to the folder, so the folder must end with its separator.
    // A missing file leaves its options empty, and the room is then built from the other file and
    // the objects.
    if (Qorv::aFileSystem::aFileSys::IsFileExist(mainPath)) mainFile.Load(mainPath);
    const Qorv::aFileSystem::aPath extPath(roomDataFolder + L"items_ext.ini");
    if (Qorv::aFileSystem::aFileSys::IsFileExist(extPath)) extFile.Load(extPath);

    aOptionsFile result;
    BuildItemsDefinition(mainFile, extFile, result);
    CreateItemsFromDefinition(result);
}

void CSpyItemManager::BuildItemsDefinition(aOptionsFile& mainFile, const aOptionsFile& extFile,
                                           aOptionsFile& result) const
{
    // Every section of items.ini is a hidden-object item; only items_ext.ini can switch that off.
    for (mainFile.FirstSection(); !mainFile.IsSectionsEnd(); mainFile.NextSection())
        mainFile.SetValue(L"IsISpyItem", L"1");

    for (const aOptionsFile::aSection& ext : extFile.GetSections()) {
        if (!mainFile.SetCurrentSection(ext.GetName())) {
            // A section found only in items_ext.ini is added after the loop above, so it has no
            // "IsISpyItem" unless the file sets it.
            mainFile.AddSection(ext.GetName(), true);
            // The object of the same name is only a default. It is set before CopyKeys, so an
            // "Object" key in items_ext.ini replaces it.
            if (const CSpyObject* object = mObjManager.GetObject(ext.GetName(), false))
                mainFile.SetValue(kObjectKey, object->GetName());
        }
        CopyKeys(mainFile, ext, true);
    }

    // Object claims: a several-object section takes an object from any earlier section.
    struct Claim {
        // Points into mainFile, whose sections must not be added or removed while the claims are
        // in use; from here on the method only reads them.
        const aOptionsFile::aSection* section;
        std::size_t count; // names the section lists
    };
    std::map<std::wstring, Claim> claims;
    for (const aOptionsFile::aSection& section : mainFile.GetSections()) {
        if (!section.Has(kObjectKey)) continue;
        const std::vector<std::wstring> names = ObjectNames(section);
        for (const std::wstring& name : names) {
            const auto found = claims.find(name);
            if (found == claims.end())
                claims.emplace(name, Claim{&section, names.size()});
            else if (names.size() >= 2)
                found->second = Claim{&section, names.size()};
        }
    }

    // The walk follows the object manager's order, so that order decides the order in which new
    // result sections appear, and with it the creation order and the first draw order.
    for (const auto& objectPtr : mObjManager.GetObjects()) {
        const std::wstring& name = objectPtr->GetName();
        const auto claim = claims.find(name);
        if (claim == claims.end()) {
            // The suffix test is reached only by unclaimed objects; an object that a section lists
            // by name goes on to the claim handling below.
            if (IsStateObjectName(name)) continue;
            const std::wstring upper = AsciiUpper(name);
            if (!upper.empty() && upper[0] == L'_') {
                // An unclaimed object whose name is an underscore plus a group's name becomes a
                // hidden item with the group's keys. For "_keys" and a section "KEYS" listing two
                // objects, the result is "_KEYS" with Object "_keys" and Visible 0. If "KEYS"
                // lists fewer than two, the object gets no item.
                if (const aOptionsFile::aSection* group = FindSection(mainFile, upper.substr(1))) {
                    if (ObjectNames(*group).size() < 2) continue;
                    UseSection(result, upper, false);
                    CopyKeys(result, *group, false);
                    result.SetValue(kObjectKey, name);
                    result.SetValue(L"Visible", L"0");
                    continue;
                }
            }
            // An object no section mentions still becomes an item, named in upper case and holding
            // just its "Object" key. If the section is already there, this is logged and its
            // "Object" is overwritten.
            UseSection(result, upper, true);
            result.SetValue(kObjectKey, name);
            continue;
        }
        const aOptionsFile::aSection& owner = *claim->second.section;
        // A section with a single object keeps its own name and all its keys, "Object" included.
        if (claim->second.count < 2) {
            UseSection(result, owner.GetName(), false);
            CopyKeys(result, owner, true);
            continue;
        }
        // A several-object section yields one item per object, named after the object: "KEYS" with
        // "key1, key2" gives "KEY1" and "KEY2". The shared keys go in first, then those of a
        // section named like the object, which win. "ISpyGroup" is set last, so neither source can
        // change it.
        const std::wstring upper = AsciiUpper(name);
        UseSection(result, upper, false);
        CopyKeys(result, owner, false);
        result.SetValue(kObjectKey, name);
        if (const aOptionsFile::aSection* own = FindSection(mainFile, upper)) CopyKeys(result, *own, false);
        result.SetValue(L"ISpyGroup", owner.GetName());
    }

    // Sections without objects are items without state objects.
    for (const aOptionsFile::aSection& section : mainFile.GetSections()) {
        // These follow the object loop, so new sections land behind those made from objects. A
        // section that lists names is skipped even if no such object exists, so a misspelt object
        // name does not produce an item here.
        if (!ObjectNames(section).empty()) continue;
        UseSection(result, section.GetName(), true);
        CopyKeys(result, section, true);
    }
}

void CSpyItemManager::CreateItemsFromDefinition(aOptionsFile& result)
{
    for (const aOptionsFile::aSection& section : result.GetSections()) {
        const std::wstring& name = section.GetName();
        // GetValueDef names no section and reads the current one, so the section has to be
        // selected before the class is read and the item loaded.
        result.SetCurrentSection(name);
        const std::wstring classWord = result.GetValueDef(L"Class", L"Item");
        std::unique_ptr<CSpyItem> item = CreateItemByClass(classWord);
        if (!item) {
            Qorv::Log::LogError(L"CSpyObjManager::CreateItems(). Not find class " + Quoted(classWord) + L" for item " +
                                Quoted(mRoomName + L":" + name));
            // An unknown class costs only this one item; the rest of the room is still created.
            continue;
        }
        item->Init({name, mRoomName}, mRoomsManager, this, &mObjManager);
        item->Load(result);
        AddItem(std::move(item));
    }

    // The groups are rebuilt from the whole item list, so they are emptied first; otherwise a
    // second run would list the earlier items twice.
    mGroups.clear();
    mISpyGroups.clear();
    for (CSpyItem* item : mItems) {
        // Binding waits for this second pass, when the items of the definition have been
        // registered and can be found by name.
        item->BindObjects();
        if (!item->GetGroup().empty()) mGroups[item->GetGroup()].push_back(item);
        if (!item->GetISpyGroup().empty()) mISpyGroups[item->GetISpyGroup()].push_back(item);
    }
    // Looked up without logging, since a room may have no background item.
    mBackground = GetItemConst(L"BACKGROUND", false);
}

bool CSpyItemManager::AddItem(std::unique_ptr<CSpyItem> item)
{
    if (!item) return false;
    const std::wstring name = item->GetName();
    // Names compare exactly here, although the options file ignores case. On a clash the
    // unique_ptr still owns the item and deletes it on return.
    if (mNames.count(name)) {
        Qorv::Log::LogError(L"CSpyItemManager::AddItem(). Error, item " + Quoted(name) + L" already exists!");
        return false;
    }
    // An item names the room only while the manager has neither a room name nor items, as when
    // items are added without CreateItems.
    if (mRoomName.empty() && mItems.empty()) mRoomName = item->GetRoomName();
    // Ownership passes to mItems here; from now on DeleteAllItems is what frees the item.
    CSpyItem* raw = item.release();
    mItems.push_back(raw);
    if (!IsInDrawOrder(raw)) mDrawOrder.push_back(raw);
    mNames.emplace(name, raw);
    return true;
}

CSpyItem* CSpyItemManager::GetItemConst(const std::wstring& name, bool log) const
{
    const auto found = mNames.find(name);
    if (found != mNames.end()) return found->second;
    if (log)
        Qorv::Log::LogError(L"CSpyItemManager::GetItemConst(). Cannot find item: " + Quoted(name) + L" from room " +
                            Quoted(mItems.empty() ? std::wstring() : mItems.front()->GetRoomName()));
    return nullptr;
}

bool CSpyItemManager::ItemExists(const std::wstring& name) const
{
    return mNames.count(name) != 0;
}

CSpyItem* CSpyItemManager::CloneItem(const std::wstring& sourceName, const std::wstring& newName,
                                     const Qorv::aVector2* origPos, const Qorv::aVector2* origZoom,
                                     const std::uint32_t* origColor)
{
    if (ItemExists(newName)) {
        Qorv::Log::LogError(L"CSpyItemManager::CloneItem(). Error, item " + Quoted(newName) + L" already exist!");
        return nullptr;
    }
    CSpyItem* source = GetItemConst(sourceName, true);
    if (!source) return nullptr;
    // This is only logged; the copy is still made.
    if (source->GetScrAdapter()) Qorv::Log::LogError(L"CSpyItemManager::CloneItem(). Error, clone item after Reset().");
    std::unique_ptr<CSpyItem> item = CreateItemByClass(source->GetTypeName());
    if (!item) return nullptr;
    item->CloneFrom(*source, newName, origPos, origZoom, origColor);
    CSpyItem* raw = item.get();
    // AddItem takes the item over and deletes it on failure, so raw may be used only after it
    // returns true.
    if (!AddItem(std::move(item))) return nullptr;
    // AddItem does not touch the groups. CreateItemsFromDefinition fills them in its second pass,
    // so a clone has to be entered here.
    if (!raw->GetGroup().empty()) mGroups[raw->GetGroup()].push_back(raw);
    if (!raw->GetISpyGroup().empty()) mISpyGroups[raw->GetISpyGroup()].push_back(raw);
    return raw;
}

const CSpyItemManager::ItemList* CSpyItemManager::FindItemGroup(const ItemGroupMap& groups, const std::wstring& groupName)
{
    const auto found = groups.find(groupName);
    // The pointer leads into the map and goes stale once the groups are cleared, by DeleteAllItems
    // or by a new CreateItemsFromDefinition.
    return found == groups.end() ? nullptr : &found->second;
}

// ---- Frame and life cycle ---------------------------------------------------------------------------

void CSpyItemManager::Update(float dt)
{
    // An item's Update must not lead to AddItem or DeleteAllItems: both change mItems and would
    // invalidate the iterators of this loop.
    for (CSpyItem* item : mItems) item->Update(dt);
}

void CSpyItemManager::Draw(float alphaFactor)
{
    // The draw order must not change while this loop runs, so moving items has to wait until
    // drawing is over.
    for (CSpyItem* item : mDrawOrder) DrawItem(*item, alphaFactor);
}

void CSpyItemManager::DrawItem(CSpyItem& item, float alphaFactor)
{
    // At a factor of exactly 1 the item's alpha is left untouched.
    if (alphaFactor == 1.0f) {
        item.Draw(false);
        return;
    }
    // The item's own alpha is put back after drawing, so the factor does not build up over frames:
    // alpha 0.8 with factor 0.5 draws at 0.4 and returns to 0.8.
    const float alpha = item.GetAlpha();
    item.SetAlpha(alphaFactor * alpha, false);
    item.Draw(false);
    item.SetAlpha(alpha, false);
}

void CSpyItemManager::Reset()
{
    for (CSpyItem* item : mItems) item->Reset();
    // Assigned after the items are reset, so it also overrides order changes made during their
    // Reset. It brings back items that a loaded draw order had left out.
    mDrawOrder = mItems;
}

void CSpyItemManager::InitResources(bool reset)
{
    for (CSpyItem* item : mItems) item->InitResources(reset);
}

void CSpyItemManager::ReleaseItemsNotIn(const ItemList& keep)
{
    // Items are matched by pointer, not by name; an empty list makes every item release its
    // resources.
    for (CSpyItem* item : mItems)
        if (std::find(keep.begin(), keep.end(), item) == keep.end()) item->ClearResources();
}

void CSpyItemManager::DeleteAllItems()
{
    // The list is moved aside and the lookups are emptied before the first delete, so an item's
    // destructor that calls back finds an empty manager, not pointers to deleted items. mRoomName
    // stays as it was.
    ItemList items;
    items.swap(mItems);
    mDrawOrder.clear();
    mNames.clear();
    mGroups.clear();
    mISpyGroups.clear();
    mBackground = nullptr;
    mEnumPos = 0;
    for (CSpyItem* item : items) delete item;
}

// ---- Draw order -------------------------------------------------------------------------------------

bool CSpyItemManager::IsInDrawOrder(const CSpyItem* item) const
{
    return std::find(mDrawOrder.begin(), mDrawOrder.end(), item) != mDrawOrder.end();
}

void CSpyItemManager::RemoveFromDrawOrder(CSpyItem* item)
{
    const auto found = std::find(mDrawOrder.begin(), mDrawOrder.end(), item);
    if (found != mDrawOrder.end()) mDrawOrder.erase(found);
}

bool CSpyItemManager::MoveToFront(CSpyItem* item, bool withLinked)
{
    if (withLinked && item)
        if (CSpyItem* linked = item->GetLinkedItem()) MoveToFront(linked, false);
    if (!item || !IsInDrawOrder(item)) return false;
    RemoveFromDrawOrder(item);
    mDrawOrder.push_back(item);
    return true;
}

bool CSpyItemManager::MoveToFrontItem(const std::wstring& name, bool withLinked)
{
    CSpyItem* item = GetItemConst(name, true);
    return item && MoveToFront(item, withLinked);
}

bool CSpyItemManager::MoveItemAfter(CSpyItem* item, CSpyItem* after, bool withLinked)
{
    if (withLinked && item)
        if (CSpyItem* linked = item->GetLinkedItem()) MoveItemAfter(linked, after, false);
    if (!item || !after || !IsInDrawOrder(item) || !IsInDrawOrder(after)) return false;
    // Has to come before the removal: once the item is taken out, the search for "after" would
    // yield the end, and std::next must not step past it.
    if (item == after) return true;
    RemoveFromDrawOrder(item);
    mDrawOrder.insert(std::next(std::find(mDrawOrder.begin(), mDrawOrder.end(), after)), item);
    return true;
}

bool CSpyItemManager::MoveItemBefore(CSpyItem* item, CSpyItem* before, bool withLinked)
{
    if (!item || !before || !IsInDrawOrder(item) || !IsInDrawOrder(before)) return false;
    RemoveFromDrawOrder(item);
    // The same item: "before itself" is no longer in the order and goes to the end.
    mDrawOrder.insert(std::find(mDrawOrder.begin(), mDrawOrder.end(), before), item);
    // Here the linked item moves second and slips in between: [B, I, L] becomes [I, B, L] and then
    // [I, L, B], so it is again drawn just above the item.
    if (withLinked)
        if (CSpyItem* linked = item->GetLinkedItem()) MoveItemBefore(linked, before, false);
    return true;
}

bool CSpyItemManager::MoveItemAfterItem(const std::wstring& name, const std::wstring& afterName, bool withLinked)
{
    // Both names are looked up before the check, so two wrong names are both logged.
    CSpyItem* item = GetItemConst(name, true);
    CSpyItem* after = GetItemConst(afterName, true);
    return item && after && MoveItemAfter(item, after, withLinked);
}

bool CSpyItemManager::MoveItemBeforeItem(const std::wstring& name, const std::wstring& beforeName, bool withLinked)
{
    CSpyItem* item = GetItemConst(name, true);
    CSpyItem* before = GetItemConst(beforeName, true);
    return item && before && MoveItemBefore(item, before, withLinked);
}

bool CSpyItemManager::ExchangeItemPointers(CSpyItem* first, CSpyItem* second)
{
    const auto a = std::find(mDrawOrder.begin(), mDrawOrder.end(), first);
    const auto b = std::find(mDrawOrder.begin(), mDrawOrder.end(), second);
    if (a == mDrawOrder.end() || b == mDrawOrder.end()) return false;
    // Only the two places in the draw order are swapped; the creation order stays, so Reset undoes
    // the exchange.
    std::iter_swap(a, b);
    return true;
}

bool CSpyItemManager::ExchangeItems(const std::wstring& firstName, const std::wstring& secondName)
{
    CSpyItem* first = GetItemConst(firstName, true);
    CSpyItem* second = GetItemConst(secondName, true);
    return first && second && ExchangeItemPointers(first, second);
}

// ---- Enumeration ------------------------------------------------------------------------------------

void CSpyItemManager::ResetEnum() { mEnumPos = 0; }
void CSpyItemManager::NextEnum()
{
    // The cursor stops at the item count. Being an index, it stays usable when items are added,
    // and those are reached at the end.
    if (mEnumPos < mItems.size()) ++mEnumPos;
}
bool CSpyItemManager::IsEnumEnd() const { return mEnumPos >= mItems.size(); }
CSpyItem* CSpyItemManager::GetEnumItem() const { return IsEnumEnd() ? nullptr : mItems[mEnumPos]; }

// ---- Save -------------------------------------------------------------------------------------------

void CSpyItemManager::SerializeItemRef(Qorv::aSerialize::aSerializeUnit& unit, CSpyItem*& item, bool failOnUnknown)
{
    // A null pointer is stored as an empty name, which a load turns back into null without
    // treating it as unknown.
    std::wstring name = item ? item->GetName() : std::wstring();
    unit.SerializeString(name);
    if (!unit.IsReading()) return;
    item = nullptr;
    if (name.empty()) return;
    // The lookup goes through the name map, so the room's items must be registered before a
    // reference is loaded.
    item = GetItemConst(name, false);
    if (!item && failOnUnknown)
        throw Qorv::aSerialize::aSerializeException(Qorv::aSerialize::EXC_LOAD_OBJECT_NOT_EXIST, name);
}

void CSpyItemManager::Serialize(Qorv::aSerialize::aSerializeUnit& unit)
{
    for (CSpyItem* item : mItems) {
        // An item of an empty section name has no child unit of its own to be found by: not saved.
        if (item->GetName().empty()) continue;
        // An item the save does not know is skipped and keeps its present state.
        if (unit.IsReading() && !unit.IsExistSavedEntity(item->GetName())) continue;
        SerializeSpyItem(unit, *item);
    }

    // The count is checked against the data; entries are read one by one, so a corrupt count never
    // sizes anything, and names no longer known (or named twice) are dropped.
    const std::size_t count = unit.SerializeCount(mDrawOrder.size(), 1);
    if (!unit.IsReading()) {
        for (CSpyItem* item : mDrawOrder) {
            // SerializeItemRef takes its pointer by reference, so it is given a copy and not the
            // list's own entry.
            CSpyItem* entry = item;
            SerializeItemRef(unit, entry, false);
        }
    } else {
        ItemList order;
        std::set<const CSpyItem*> seen;
        for (std::size_t i = 0; i < count; ++i) {
            CSpyItem* entry = nullptr;
            SerializeItemRef(unit, entry, false);
            // Saved names A, B, A, C with C no longer known give the order [A, B]: the second A is
            // already in the set and C resolves to null.
            if (entry && seen.insert(entry).second) order.push_back(entry);
        }
        // Items made after the save was written are not in it: they are not drawn until Reset rebuilds
        // the draw order.
        mDrawOrder.swap(order);
    }

    // Comes last when writing and when reading alike; the sequence of the parts has to be the same
    // in both directions.
    Qorv::aSerialize::SerializeNamedEntity(unit, mObjManager);
}
