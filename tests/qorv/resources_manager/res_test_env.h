#pragma once
// Shared pieces of the resource manager tests: a file-system core with the assign "res:" on a fresh
// temporary folder, a manager, a notification recorder and small test kinds.
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_mem_file.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "support/temp_dir.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorvTest {

inline constexpr wchar_t kTextKind[] = L"TestText";       // a file's bytes as its text
inline constexpr wchar_t kFailingKind[] = L"TestFailing"; // Load always fails
inline constexpr wchar_t kUnregisteredKind[] = L"TestNotRegistered";

// Reads the file's bytes as its text and keeps the properties it was given.
class TestTextResource : public Qorv::aResource {
public:
    const wchar_t* GetTypeName() const override { return kTextKind; }
    const wchar_t* GetFileMask() const override { return L"*.tt"; }
    uint32_t GetAvgCreationSpeed(const std::wstring&) const override { return 1; }
    bool AddDependenciesToTask(const Qorv::aFileSystem::aPath& file, const Qorv::aFileSystem::aPath& baseFolder,
                               const std::wstring& group, bool& waitForPrevious) override
    {
        return dependencyHook ? dependencyHook(file, baseFolder, group, waitForPrevious) : true;
    }
    bool Load(Qorv::aFileSystem::aMemFile& data, const std::wstring&, const aResPropertyList* properties,
              const std::wstring* argument) override
    {
        const auto* bytes = data.GetData();
        text.assign(bytes, bytes + data.GetSize());
        if (properties) receivedProperties = *properties;
        if (argument) receivedArgument = *argument;
        if (hook) hook(*this);
        return true;
    }

    std::string text;
    aResPropertyList receivedProperties;
    std::wstring receivedArgument;
    // Runs inside Load (on whichever thread creates the resource).
    static inline std::function<void(TestTextResource&)> hook;
    // Runs as the dependency hook when set.
    static inline std::function<bool(const Qorv::aFileSystem::aPath&, const Qorv::aFileSystem::aPath&,
                                     const std::wstring&, bool&)>
        dependencyHook;
};

class TestFailingResource : public Qorv::aResource {
public:
    const wchar_t* GetTypeName() const override { return kFailingKind; }
    const wchar_t* GetFileMask() const override { return L"*.fail"; }
    uint32_t GetAvgCreationSpeed(const std::wstring&) const override { return 10; }
    bool Load(Qorv::aFileSystem::aMemFile&, const std::wstring&, const aResPropertyList*,
              const std::wstring*) override
    {
        return false;
    }
};

inline void RegisterTestKinds()
{
    Qorv::RegisterResourceKind<TestTextResource>(kTextKind);
    Qorv::RegisterResourceKind<TestFailingResource>(kFailingKind);
}

// Records every notification of the manager with its argument.
class NotificationLog : public Qorv::Utils::aEventReceiver {
public:
    void OnEvent(Qorv::aResManager*, int id, void* argument)
    {
        std::lock_guard lock(mutex);
        ids.push_back(id);
        if (id == Qorv::aResManager::NotifyResourceCreated) created.push_back(static_cast<Qorv::aResource*>(argument));
        if (id == Qorv::aResManager::NotifyLoadFinished || id == Qorv::aResManager::NotifyLoadBroken) {
            ended = true;
            endedSignal.notify_all();
        }
    }
    std::vector<int> Ids()
    {
        std::lock_guard lock(mutex);
        return ids;
    }

    std::mutex mutex;
    std::condition_variable endedSignal;
    std::vector<int> ids;
    std::vector<Qorv::aResource*> created;
    bool ended = false;
};

// A file-system core with "res:" on a temporary folder, and a resource manager.
class ResTestEnv {
public:
    ResTestEnv()
    {
        RegisterTestKinds();
        core = std::make_unique<Qorv::aFileSystem::aFSCore>();
        core->Init();
        core->SetAssign(L"res", Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath(dir.Path().string())));
        manager = std::make_unique<Qorv::aResManager>();
    }
    ~ResTestEnv()
    {
        TestTextResource::hook = nullptr;
        TestTextResource::dependencyHook = nullptr;
        manager.reset();
        core.reset();
    }

    // Writes a file below the temporary folder; relative uses '/'.
    void Write(const std::string& relative, const std::string& bytes) const { dir.Write(relative, bytes); }
    void Remove(const std::string& relative) const { std::filesystem::remove(dir.Path() / relative); }

    TempDir dir;
    std::unique_ptr<Qorv::aFileSystem::aFSCore> core;
    std::unique_ptr<Qorv::aResManager> manager;
};

} // namespace QorvTest
