#pragma once
// The base of every loadable kind of content, the kind name constants and the process-wide kind
// registry that creates an empty object of a kind from its name.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Qorv::aFileSystem {
class aPath;
class aMemFile;
} // namespace Qorv::aFileSystem

namespace Qorv {

// The kind name constants. The resource registry tells kinds apart by the address of these texts,
// not by their contents: every kind returns its constant from GetTypeName and every caller passes
// the same constant (ResKind::Image, never a literal L"Image").
namespace ResKind {
inline constexpr wchar_t Resource[] = L"Resource";
inline constexpr wchar_t Image[] = L"Image";
inline constexpr wchar_t Font[] = L"Font";
inline constexpr wchar_t String[] = L"String";
inline constexpr wchar_t Cursor[] = L"Cursor";
inline constexpr wchar_t Sound[] = L"Sound";
inline constexpr wchar_t Ambient[] = L"Ambient";
inline constexpr wchar_t ParticleSystem[] = L"ParticleSystem";
inline constexpr wchar_t ParticlesGroup[] = L"ParticlesGroup";
inline constexpr wchar_t AdvAnim[] = L"AdvAnim";
inline constexpr wchar_t Mask[] = L"Mask";
} // namespace ResKind

class aResource {
public:
    // One property of a file from its folder's "descript.ion": name, then value.
    using aResProperty = std::pair<std::wstring, std::wstring>;
    using aResPropertyList = std::vector<aResProperty>;

    aResource() = default;
    aResource(const aResource&) = default;
    aResource& operator=(const aResource&) = default;
    virtual ~aResource();

    // The kind's name constant (a ResKind text); the base answers ResKind::Resource.
    virtual const wchar_t* GetTypeName() const;
    // Wildcard patterns of the kind's files, separated by "|"; a text with static storage (the manager
    // keeps the pointer after the object is gone).
    virtual const wchar_t* GetFileMask() const = 0;
    // Kilobytes of a file with this lower-case extension created per cost unit. The base logs the
    // extension as undefined and answers 200.
    virtual uint32_t GetAvgCreationSpeed(const std::wstring& extension) const;
    // Called once when the file is queued, before the file's own task: queue the resources the file
    // needs (through aResManager::AddOneResourceToTask, searching baseFolder, in the same group) and
    // set waitForPrevious when the file must be created after every task queued ahead of it.
    // False cancels queuing the file. The base answers true.
    virtual bool AddDependenciesToTask(const aFileSystem::aPath& file, const aFileSystem::aPath& baseFolder,
                                       const std::wstring& group, bool& waitForPrevious);
    // Builds the resource from the whole file in memory. May run on a loading thread beside other
    // loads: touch no shared state without a lock, and make no GPU object here (decode into memory;
    // the main thread makes the GPU object at first use). False: the resource is not stored.
    virtual bool Load(aFileSystem::aMemFile& data, const std::wstring& group, const aResPropertyList* properties,
                      const std::wstring* argument) = 0;
    // Reads the file whole and runs Load on it; for resources built outside the manager.
    virtual bool LoadFromFile(const aFileSystem::aPath& path, const std::wstring& group,
                              const aResPropertyList* properties, const std::wstring* argument);
};

// Makes a new, empty object of one kind, owned by the caller; null when it cannot.
using aResourceCreator = std::function<std::unique_ptr<aResource>()>;
// Kind name (exact, case-sensitive) -> creator.
using aResourceCreatorMap = std::map<std::wstring, aResourceCreator>;

// The kind registry, created on first use. Filled during static initialisation (and by tests), read
// afterwards.
aResourceCreatorMap& GetResourceCreators();

// Stores the creator under the kind name; false, changing nothing, when the name is registered.
bool RegisterResourceKind(const std::wstring& kindName, aResourceCreator creator);

// Registers a kind whose class is default-constructible.
template <class T>
bool RegisterResourceKind(const wchar_t* kindName)
{
    return RegisterResourceKind(kindName, [] { return std::unique_ptr<aResource>(new T()); });
}

// New empty object of the kind by exact name; null, silently, for an unknown name.
std::unique_ptr<aResource> CreateResourceOfKindName(const std::wstring& kindName);

} // namespace Qorv
