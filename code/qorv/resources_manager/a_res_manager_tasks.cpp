// Collecting files into load tasks and reading the folders' property files.
#include "platform/system/text.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_string_file.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"

#include <algorithm>
#include <cstdint>

namespace Qorv {

using aFileSystem::aFileSys;
using aFileSystem::aPath;

namespace {

constexpr wchar_t kPropertyFileName[] = L"descript.ion";

std::wstring ReplaceAll(std::wstring text, const std::wstring& what, const std::wstring& with)
{
    // The search resumes behind the inserted text, so a replacement that holds the searched text
    // is not expanded again. The searched text must not be empty.
    for (std::size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

void LogTaskLine(const wchar_t* function, const wchar_t* kind, const std::wstring& group, const std::wstring& name,
                 const wchar_t* closing)
{
    Log::LogError(std::wstring(function) + L"(). " + kind + L" resource \"" +
                  (group.empty() ? std::wstring() : group + L":") + name + L"\" " + closing);
}

// One line of a property file: the file it describes and its properties. False when the line is
// faulty; the good properties are still appended. The line is left as it reads after its
// end mark and line-feed escapes are replaced.
bool ParsePropertyLine(std::wstring& line, std::wstring& fileName, aResource::aResPropertyList& properties)
{
    if (line.size() >= 3 && line[line.size() - 2] == L'\u0004' && line[line.size() - 1] == L'\u0412')
        line.resize(line.size() - 2);
    line = ReplaceAll(line, L"\\n", L"\n");

    std::size_t restAt = 0;
    if (!line.empty() && line[0] == L'"') {
        const std::size_t close = line.find(L'"', 1);
        // A quoted name may hold blanks, but a blank and at least one more character must follow
        // its closing quote. In "my pic.png" a=1 the quote closes at 11 and the properties start
        // at 13.
        if (close == std::wstring::npos || close + 2 >= line.size() || line[close + 1] != L' ') return false;
        fileName = line.substr(1, close - 1);
        restAt = close + 2;
    } else {
        const std::size_t blank = line.find(L' ');
        if (blank == std::wstring::npos || blank + 1 >= line.size()) return false;
        fileName = line.substr(0, blank);
        restAt = blank + 1;
    }
    if (restAt >= line.size()) return false;

    bool good = true;
    const std::wstring rest = line.substr(restAt);
    std::size_t start = 0;
    // The last piece sets start past the end of the text, which ends the loop: for a=1,b=2 the
    // pieces end at 3 and 7, and start goes 0, 4, 8.
    while (start <= rest.size()) {
        // Line feeds here come only from "\n" escapes, which belong to values, so pieces end at "," and
        // ";" alone.
        const std::size_t end = std::min(rest.find_first_of(L",;", start), rest.size());
        const std::wstring piece = rest.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        const std::size_t equals = piece.find(L'=');
        // A piece without = is passed over and does not make the line faulty, while an empty name
        // or value beside = does. The first = splits, so a=b=c gives the value b=c.
        if (equals == std::wstring::npos) continue;
        std::wstring name = TrimWhiteSpace(piece.substr(0, equals));
        std::wstring value = TrimWhiteSpace(piece.substr(equals + 1));
        if (name.empty() || value.empty()) {
            good = false;
            continue;
        }
        properties.emplace_back(std::move(name), std::move(value));
    }
    return good;
}

} // namespace

// The argument takes no part: the same file, group and kind with another argument is the same
// task. Kinds are compared by address. TaskKey has to follow any change made here.
bool aResManager::CResLoadTask::operator==(const CResLoadTask& other) const
{
    return mPath == other.mPath && mGroup == other.mGroup && mKind == other.mKind;
}

// For the components a and b.png in the group g this gives NUL A NUL B.PNG, then character 1 and
// g, then character 1 and the address in decimal.
std::wstring aResManager::TaskKey(const CResLoadTask& task)
{
    // Equal tasks give equal keys: the path's components folded as CompareNoCase compares them, the
    // group as it is and the kind constant's address, each after a separator no name holds.
    std::wstring key;
    for (int i = 0; i <= task.mPath.GetLastIndex(); ++i) {
        key += L'\0';
        for (wchar_t c : task.mPath.GetComponent(i))
            key += Platform::ToUpperChar(c);
    }
    key += L'\1';
    key += task.mGroup;
    key += L'\1';
    key += std::to_wstring(reinterpret_cast<std::uintptr_t>(task.mKind));
    return key;
}

// Looks the key up in a set kept beside mTasks, which is rebuilt from the queue here when it was
// marked invalid. The lock ends with the call, so the answer describes the queue only at that
// moment.
bool aResManager::PIsTaskQueued(const std::wstring& key)
{
    std::lock_guard lock(mMutex);
    if (!mTaskKeysValid) {
        mTaskKeys.clear();
        for (const CResLoadTask& queued : mTasks)
            mTaskKeys.insert(TaskKey(queued));
        mTaskKeysValid = true;
    }
    return mTaskKeys.contains(key);
}

bool aResManager::PIsQueuingRefused(const wchar_t* function) const
{
    if (!mIsLoading) return false;
    Log::LogError(std::wstring(function) + L"(). Illegal operation while loading process!");
    return true;
}

std::size_t aResManager::GetTaskCount() const
{
    std::lock_guard lock(mMutex);
    return mTasks.size();
}

// The refusals come first, then the empty resource is created and queues its dependencies, and the
// task is appended last. A file already queued answers true, whereas a resource that already
// exists answers false.
bool aResManager::AddOneFileToTask(const aPath& file, const wchar_t* kind, const std::wstring& group,
                                   const aPath* baseFolder, const std::wstring* argument, bool warn,
                                   bool warnOnSize)
{
    static constexpr wchar_t kFunction[] = L"Qorv::aResManager::AddOneFileToTask";
    if (PIsQueuingRefused(kFunction)) return false;
    if (!kind) return false;

    const std::wstring name = file.GetFileTitle();
    if (GetResource(name, group, kind, false)) {
        if (warn) LogTaskLine(kFunction, kind, group, name, L"already exist!");
        return false;
    }

    CResLoadTask task;
    task.mPath = file;
    task.mGroup = group;
    task.mKind = kind;
    if (argument) task.mArgument = *argument;
    const std::wstring key = TaskKey(task);
    if (PIsTaskQueued(key)) {
        if (warn) LogTaskLine(kFunction, kind, group, name, L"already added to task!");
        return true;
    }

    std::uint64_t bytes = 0;
    if (!aFileSys::GetFileSize(file, bytes)) {
        if (warnOnSize) Log::LogError(std::wstring(kFunction) + L"(). Error getting file size: " + file.GetText(true));
        return false;
    }
    task.mFileSize = static_cast<float>(bytes) / 1024.0f;

    std::unique_ptr<aResource> resource = CreateResourceOfKind(kind);
    if (!resource) return false;
    task.mResource = std::move(resource);

    const aPath folder = baseFolder ? *baseFolder : aPath(file.GetDirectory());
    // Dependencies are queued before this file, so they stand ahead of it in mTasks. mMutex is not
    // held here, because they come in through these same methods, which take it themselves. A
    // false answer drops this file's task but not the dependencies already queued.
    if (!task.mResource->AddDependenciesToTask(file, folder, group, task.mWaitForPrevious)) return false;

    const std::uint32_t speed = task.mResource->GetAvgCreationSpeed(ToLower(file.GetExtension()));
    // The divisor is at least 1, so a speed of 0 cannot divide by zero. A 262 KB .txt text with
    // speed 131 costs 2.0.
    task.mCreationCost = task.mFileSize / static_cast<float>(speed == 0 ? 1 : speed);
    task.mLoadState = CResLoadTask::STATE_WaitLoad;
    std::lock_guard lock(mMutex);
    mTasks.push_back(std::move(task));
    // An invalid set needs no insertion: its next rebuild reads the new task from mTasks.
    if (mTaskKeysValid) mTaskKeys.insert(key);
    return true;
}

bool aResManager::AddOneResourceToTask(const aPath& folder, const std::wstring& name, const wchar_t* kind,
                                       const std::wstring& group, const aPath* baseFolder,
                                       const std::wstring* argument, bool warn, bool errorWhenMissing)
{
    static constexpr wchar_t kFunction[] = L"Qorv::aResManager::AddOneResourceToTask";
    if (PIsQueuingRefused(kFunction)) return false;
    if (!kind) return false;

    const wchar_t* mask = PGetResFileMask(kind);
    if (!mask) {
        Log::LogError(std::wstring(kFunction) + L"(). Unknown resources type: " + kind);
        return false;
    }
    // Every * of the mask becomes the name: *.txt|*.strings with menu gives menu.txt|menu.strings.
    const std::wstring patterns = ReplaceAll(mask, L"*", name);
    aFileSystem::PathList found;
    aFileSys::FindFiles(folder, found, patterns, false);
    if (found.size() > 1)
        Log::LogError(std::wstring(kFunction) + L"(). Warning, found more than one matchable file for resource: " +
                      name);
    // The first match is used even when several were logged above. errorWhenMissing goes on as
    // warnOnSize, so a quiet search also stays quiet about an unreadable size.
    if (!found.empty())
        return AddOneFileToTask(folder.Combine(found.front()), kind, group, baseFolder, argument, warn,
                                errorWhenMissing);
    if (errorWhenMissing)
        Log::LogError(std::wstring(kFunction) + L"(). Error, can not find matchable file for '" + kind +
                      L"' resource: " + name);
    return false;
}

bool aResManager::AddDirToTask(const aPath& folder, const wchar_t* kind, const std::wstring& group,
                               const aPath* baseFolder, const std::wstring* argument, bool warn,
                               bool warnWhenMissing)
{
    static constexpr wchar_t kFunction[] = L"Qorv::aResManager::AddDirToTask";
    if (PIsQueuingRefused(kFunction)) return false;
    if (!kind) return false;

    if (!aFileSys::IsDirExist(folder)) {
        if (warnWhenMissing)
            Log::LogError(std::wstring(kFunction) + L"(). Path \"" + folder.GetText(true) + L"\" not found!");
        return false;
    }
    const wchar_t* mask = PGetResFileMask(kind);
    if (!mask) {
        Log::LogError(std::wstring(kFunction) + L"(). Unknown resources type: " + kind);
        return false;
    }
    aFileSystem::PathList found;
    aFileSys::FindFiles(folder, found, mask, false);
    // The result for a single file is dropped: one refused file does not stop the others, and the
    // folder still answers true, also when nothing matched.
    for (const aPath& name : found)
        AddOneFileToTask(folder.Combine(name), kind, group, baseFolder, argument, warn, true);
    return true;
}

void aResManager::ClearTasks()
{
    if (mIsLoading) {
        Log::LogError(L"Qorv::aResManager::ClearTasks(). Illegal operation while loading process!");
        return;
    }
    // Declared before the lock, so it is destroyed after the lock is released: the dropped tasks
    // and what they own are torn down without holding mMutex.
    std::deque<CResLoadTask> dropped;
    std::lock_guard lock(mMutex);
    dropped.swap(mTasks);
    mTaskKeysValid = false;
    mCurrentTask = 0;
}

// Answers from mFileMasks, by the text of the kind and not its address, or asks a temporary
// object. An unknown kind or a null mask is not remembered and is probed again next time.
const wchar_t* aResManager::PGetResFileMask(const std::wstring& kindName)
{
    {
        std::lock_guard lock(mMutex);
        const auto found = mFileMasks.find(kindName);
        if (found != mFileMasks.end()) return found->second;
    }
    // The probe is made and destroyed without the lock: a kind's constructor may take locks of its own.
    std::unique_ptr<aResource> probe = CreateResourceOfKind(kindName);
    if (!probe) return nullptr;
    const wchar_t* mask = probe->GetFileMask();
    probe.reset();
    if (mask) {
        std::lock_guard lock(mMutex);
        // Two threads may probe the same kind at once; emplace keeps the first entry. The pointer
        // outlives the probe, which is why a mask needs static storage.
        mFileMasks.emplace(kindName, mask);
    }
    return mask;
}

void aResManager::PParsePropertyFile(const aPath& file, FilePropertiesMap& into)
{
    aFileSystem::aStringFile lines;
    if (!lines.LoadFromFile(file, true, 0)) return;
    std::lock_guard lock(mMutex);
    for (std::size_t i = 0; i < lines.GetLineCount(); ++i) {
        std::wstring line = lines.GetLine(i);
        std::wstring fileName;
        aResource::aResPropertyList properties;
        const bool good = ParsePropertyLine(line, fileName, properties);
        if (!fileName.empty() && !properties.empty()) {
            auto& list = into[fileName];
            list.insert(list.end(), properties.begin(), properties.end());
        }
        if (!good) Log::LogError(L"Qorv::aResManager::PGetResProperties(). Error in file properties: " + line);
    }
}

// Reads a folder's property file at the first question about a file in it. The returned pointer
// leads into mResPropertiesMap and is not the caller's to free; null means no properties.
const aResource::aResPropertyList* aResManager::PGetResProperties(const aPath& file)
{
    const aPath folder(file.GetDirectory());
    const std::wstring fileName = file.GetFileName();
    auto found = mResPropertiesMap.find(folder);
    if (found == mResPropertiesMap.end()) {
        // The empty entry is stored before the property file is looked for, so a folder without
        // one is remembered too and the disk is not asked again. Changes to the property file go
        // unseen while the entry stays.
        found = mResPropertiesMap.emplace(folder, FilePropertiesMap()).first;
        const aPath propertyFile(folder.Combine(kPropertyFileName));
        if (aFileSys::IsFileExist(propertyFile)) PParsePropertyFile(propertyFile, found->second);
    }
    const auto entry = found->second.find(fileName);
    return entry == found->second.end() ? nullptr : &entry->second;
}

} // namespace Qorv
