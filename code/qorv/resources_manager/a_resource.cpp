/*
 * Holds the fallback behaviour of the resource base and the kind registry: a creator is stored
 * under its kind name, and making an object copies that creator out and runs it.
 */
#include "qorv/resources_manager/a_resource.h"

#include "qorv/filesystem/a_mem_file.h"
#include "qorv/log/a_log.h"

#include <mutex>

namespace Qorv {

namespace {
// A function-local static, like the creator map below, exists from its first use, so kinds can
// register from the static initialisers of other files in any order.
std::mutex& CreatorsMutex()
{
    static std::mutex mutex;
    return mutex;
}
} // namespace

aResource::~aResource() = default;

const wchar_t* aResource::GetTypeName() const
{
    return ResKind::Resource;
}

uint32_t aResource::GetAvgCreationSpeed(const std::wstring& extension) const
{
    Log::LogError(L"Qorv::aResource::GetAvgCreationSpeed(). Not defined creation speed for type [" + extension +
                  L"] !");
    return 200;
}

bool aResource::AddDependenciesToTask(const aFileSystem::aPath&, const aFileSystem::aPath&, const std::wstring&,
                                      bool&)
{
    return true;
}

bool aResource::LoadFromFile(const aFileSystem::aPath& path, const std::wstring& group,
                             const aResPropertyList* properties, const std::wstring* argument)
{
    aFileSystem::aMemFile data;
    if (!data.Load(path)) return false;
    return Load(data, group, properties, argument);
}

aResourceCreatorMap& GetResourceCreators()
{
    static aResourceCreatorMap creators;
    return creators;
}

bool RegisterResourceKind(const std::wstring& kindName, aResourceCreator creator)
{
    std::lock_guard lock(CreatorsMutex());
    return GetResourceCreators().emplace(kindName, std::move(creator)).second;
}

std::unique_ptr<aResource> CreateResourceOfKindName(const std::wstring& kindName)
{
    // The creator is copied and runs after the lock is released, so a constructor may itself use
    // the registry. An empty creator counts as an unknown kind.
    aResourceCreator creator;
    {
        std::lock_guard lock(CreatorsMutex());
        const auto& creators = GetResourceCreators();
        const auto found = creators.find(kindName);
        if (found == creators.end() || !found->second) return nullptr;
        creator = found->second;
    }
    return creator();
}

} // namespace Qorv
