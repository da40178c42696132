/*
 * Resolves property names to records through a map of bare pointers, so each record must stay
 * alive while the set is used. A fill lowers the flags first, then Set writes text and raises
 * them.
 */
#include "qorv/gui/a_guipropertyset.h"

#include "qorv/log/a_log.h"

namespace Qorv::GUI {

PropertySet::~PropertySet() = default;

void PropertySet::BeginFillProperties()
{
    // Only the flag drops; the old text stays and Get still returns it.
    for (auto& [name, record] : mProperties)
        record->isSet = false;
}

void PropertySet::EndFillProperties() {}

void PropertySet::AddProperty(const std::wstring& name, PropertyRecord* record)
{
    if (!record) return;
    // emplace leaves an existing entry alone, so a second record under that name is never filled.
    if (!mProperties.emplace(name, record).second)
        Log::LogError(L"PropertySet::AddProperty - property '" + name + L"' already exists");
}

void PropertySet::Set(const std::wstring& name, const std::wstring& value)
{
    const auto found = mProperties.find(name);
    if (found == mProperties.end()) {
        Log::LogError(L"PropertySet::Set - property '" + name + L"' not found");
        return;
    }
    found->second->Set(value);
}

std::wstring PropertySet::Get(const std::wstring& name, bool logMissing) const
{
    const auto found = mProperties.find(name);
    if (found != mProperties.end()) return found->second->value;
    if (logMissing) Log::LogError(L"PropertySet::Get - property '" + name + L"' not found");
    return {};
}

} // namespace Qorv::GUI
