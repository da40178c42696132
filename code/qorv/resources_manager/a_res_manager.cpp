/*
 * Keeps shared resources in a three-level map, from group to kind to name, guarded by one mutex.
 * Helpers ending in Locked rely on the caller holding that mutex; the public methods take it and
 * then call them. Removal moves entries into a local that outlives the lock, so the registry's
 * references are dropped after unlocking. The destructor stops loading and joins the threads
 * before it empties the map and the task queue.
 */
#include "qorv/resources_manager/a_res_manager.h"

#include "platform/system/system_info.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_string_resource.h"


namespace Qorv {

namespace {

// The quoted location of a registry line: "group:name", or "name" in the empty group.
std::wstring LocationText(const std::wstring& group, const std::wstring& name)
{
    return L"\"" + (group.empty() ? std::wstring() : group + L":") + name + L"\"";
}

void LogRegistryLine(const wchar_t* function, const wchar_t* kind, const std::wstring& group,
                     const std::wstring& name, const wchar_t* closing)
{
    // A null kind is printed as nothing, because building a wide string from a null pointer is
    // undefined.
    Log::LogError(std::wstring(function) + L"(). " + (kind ? kind : L"") + L" resource " + LocationText(group, name) +
                  L" " + closing);
}

} // namespace

const wchar_t* aResManager::LoadModeName(int32_t mode)
{
    switch (mode) {
    case LoadAtOnce: return L"AtOnce";
    case LoadBatch: return L"Batch";
    case LoadThreadBackground: return L"Thread_Background";
    // The mode arrives as a plain integer, so a number outside the named modes must still yield
    // printable text.
    default: return L"Unknown";
    }
}

const wchar_t* aResManager::AccelerationModeName(int32_t mode)
{
    switch (mode) {
    case AccelNone: return L"None";
    case AccelSpeedUp: return L"SpeedUp";
    case AccelMaxSpeed: return L"MaxSpeed";
    default: return L"Unknown";
    }
}

aResManager::aResManager()
{
    const uint32_t processors = Platform::ProcessorCount();
    // A platform that reports 0 processors is counted as having one, which keeps the stored count
    // at 1 or more.
    mProcessorCount = processors == 0 ? 1 : processors;
    RegisterStringResourceKind();
}

aResManager::~aResManager()
{
    // A load still running is asked to break and its thread is joined; if the loading flag is set
    // even then, the load is finished here, on the destroying thread.
    if (mIsLoading) {
        PRequestBreak();
        if (mLoadingThread.joinable()) mLoadingThread.join();
        if (mIsLoading) PFinishLoading();
    }
    // Also covers a thread that ended its work but was not joined yet: destroying a joinable
    // std::thread terminates the program.
    if (mLoadingThread.joinable()) mLoadingThread.join();
    PJoinExtraThreads();
    // Locals die in reverse order, so the lock, declared last, is released before the swapped-out
    // tasks and resources are destroyed. Keep this order of declarations.
    GroupMap resources; // released without the lock: a resource's destructor may call in
    std::deque<CResLoadTask> tasks;
    std::lock_guard lock(mMutex);
    resources.swap(mResources);
    tasks.swap(mTasks);
}

std::unique_ptr<aResource> aResManager::CreateResourceOfKind(const std::wstring& kindName)
{
    return CreateResourceOfKindName(kindName);
}

aResManager::NameMap* aResManager::PFindNamesLocked(const std::wstring& group, const wchar_t* kind)
{
    // Uses find and not operator[], so asking for an unknown group or kind leaves no empty map
    // behind.
    const auto groupIt = mResources.find(group);
    if (groupIt == mResources.end()) return nullptr;
    const auto kindIt = groupIt->second.find(kind);
    return kindIt == groupIt->second.end() ? nullptr : &kindIt->second;
}

aResource* aResManager::PFindResourceLocked(const std::wstring& name, const std::wstring& group, const wchar_t* kind)
{
    NameMap* names = PFindNamesLocked(group, kind);
    if (!names) return nullptr;
    const auto nameIt = names->find(name);
    return nameIt == names->end() ? nullptr : nameIt->second.get();
}

// The returned pointer does not own the resource and is used after the lock is gone, so it is good
// only while the registry or another owner keeps the resource.
aResource* aResManager::GetResource(const std::wstring& name, const std::wstring& group, const wchar_t* kind,
                                    bool log)
{
    {
        std::lock_guard lock(mMutex);
        if (aResource* found = PFindResourceLocked(name, group, kind)) return found;
    }
    if (log) LogRegistryLine(L"Qorv::aResManager::GetResource", kind, group, name, L"not found!");
    return nullptr;
}

aResManager::ResourcePtr aResManager::PAddResourceLocked(const std::wstring& name, const std::wstring& group,
                                                         ResourcePtr resource, bool skipCheck,
                                                         const wchar_t* function)
{
    // The kind comes from the resource itself, so the pointer must not be null; both callers test
    // that first. The next line creates a missing group or kind.
    const wchar_t* kind = resource->GetTypeName();
    NameMap& names = mResources[group][kind];
    const auto place = names.lower_bound(name); // one walk down the tree for the test and the insert
    // The place found is the first key not less than the name, so the name is taken exactly when
    // it is not less than that key. With "a" and "c" stored, "b" lands on "c" and is new, while
    // "c" lands on itself and is a duplicate.
    if (place != names.end() && !names.key_comp()(name, place->first)) {
        if (!skipCheck) {
            LogRegistryLine(function, kind, group, name, L"already exist!");
            return nullptr;
        }
        // With skipCheck the resource already stored wins and is returned, and the new one is not
        // kept. AddResource therefore reports true for a duplicate here, and false without
        // skipCheck.
        return place->second;
    }
    names.emplace_hint(place, name, resource);
    return resource;
}

bool aResManager::AddResource(const std::wstring& name, const std::wstring& group, ResourcePtr resource,
                              bool skipCheck)
{
    if (!resource) return false;
    std::lock_guard lock(mMutex);
    return PAddResourceLocked(name, group, std::move(resource), skipCheck, L"Qorv::aResManager::AddResource") !=
           nullptr;
}

std::size_t aResManager::AddResources(const NamedResources& entries, const std::wstring& group, bool skipCheck)
{
    std::size_t stored = 0;
    // The lock is held for the whole batch, so other callers see the registry before or after it,
    // not halfway. For one new entry, one null and one duplicate the result is 2 with skipCheck
    // and 1 without.
    std::lock_guard lock(mMutex);
    for (const auto& [name, resource] : entries)
        if (resource && PAddResourceLocked(name, group, resource, skipCheck, L"Qorv::aResManager::AddResource"))
            ++stored;
    return stored;
}

bool aResManager::DeleteOneResource(const std::wstring& name, const std::wstring& group, const wchar_t* kind,
                                    bool log)
{
    ResourcePtr removed; // released after the lock
    {
        std::lock_guard lock(mMutex);
        if (NameMap* names = PFindNamesLocked(group, kind)) {
            const auto nameIt = names->find(name);
            if (nameIt != names->end()) {
                removed = std::move(nameIt->second);
                // Only the name goes; its kind's map stays even when empty, so GetResourceNames
                // still returns true for it, with no names.
                names->erase(nameIt);
                return true;
            }
        }
    }
    if (log) LogRegistryLine(L"Qorv::aResManager::DeleteOneResource", kind, group, name, L"not exist!");
    return false;
}

bool aResManager::DeleteResourcesOfType(const std::wstring& group, const wchar_t* kind)
{
    // Declared before the lock so that it is destroyed after it on the early returns too; the swap
    // empties the stored map before the erase, which leaves no resource to die under the lock.
    NameMap removed;
    std::unique_lock lock(mMutex);
    const auto groupIt = mResources.find(group);
    if (groupIt == mResources.end()) return false;
    const auto kindIt = groupIt->second.find(kind);
    if (kindIt == groupIt->second.end()) return false;
    removed.swap(kindIt->second);
    groupIt->second.erase(kindIt);
    lock.unlock();
    return true;
}

void aResManager::DeleteGroup(const std::wstring& group)
{
    KindMap removed;
    std::unique_lock lock(mMutex);
    const auto groupIt = mResources.find(group);
    if (groupIt == mResources.end()) return;
    // Takes over all kinds of the group in one swap; the resources are released when the function
    // returns, after the unlock.
    removed.swap(groupIt->second);
    mResources.erase(groupIt);
    lock.unlock();
}

bool aResManager::GetResourceNames(std::vector<std::wstring>* names, const std::wstring& group,
                                   const wchar_t* kind)
{
    std::lock_guard lock(mMutex);
    const NameMap* found = PFindNamesLocked(group, kind);
    if (!found) return false;
    // Names are appended in the map's order and the vector is not cleared first. A null vector
    // turns the call into a test of whether the kind's map exists.
    if (names)
        for (const auto& entry : *found)
            names->push_back(entry.first);
    return true;
}

bool aResManager::IsSoundExist(const std::wstring& name, const std::wstring& group)
{
    return GetResource(name, group, ResKind::Sound, false) != nullptr;
}

std::wstring aResManager::GetStringText(const std::wstring& name, const std::wstring& group, bool log)
{
    {
        std::lock_guard lock(mMutex);
        if (const aResource* found = PFindResourceLocked(name, group, ResKind::String)) {
            // The text is copied while the lock is held, so a removal by another thread cannot
            // interrupt the copy. An entry that is not an aStringResource gives an empty text
            // without a log line.
            const auto* text = dynamic_cast<const aStringResource*>(found);
            return text ? text->mText : std::wstring();
        }
    }
    if (log) LogRegistryLine(L"Qorv::aResManager::GetResource", ResKind::String, group, name, L"not found!");
    return std::wstring();
}

} // namespace Qorv
