/*
 * Turns a room's two definition files into live objects and keeps them for lookup, cloning and
 * saving. CreateObjects merges the files into one definition, may add a foreground particle
 * section, then creates one object per section through the type registry. The deque owns the
 * objects and sets their order; the name map holds plain pointers into it. Cloning goes through
 * the same registry by the source's type name, so GetTypeName of a class must return the word it
 * was registered under.
 */
#include "game/SpyGame/Items/Objects/SpyObjManager.h"

#include "game/SpyGame/Items/Objects/ObjectsFiles.h"
#include "game/SpyGame/Items/Objects/SpyObject.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/filesystem/a_string_file.h"
#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_helpers.h"

namespace {

const std::wstring kForegroundEffects = L"foreground_effects";

std::wstring Quoted(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}

} // namespace

bool RegisterObjectType(const std::wstring& word, ObjectTypeRegistry::Creator creator)
{
    return ObjectTypeRegistry::Register(word, std::move(creator));
}

CSpyObjManager::CSpyObjManager() = default;

CSpyObjManager::~CSpyObjManager()
{
    // The map points at objects the deque owns, so it is emptied first and never holds dangling
    // pointers.
    mNames.clear();
    mObjects.clear();
}

void CSpyObjManager::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    for (const ObjectPtr& object : mObjects) {
        if (unit.IsReading() && !unit.IsExistSavedEntity(object->GetEntityName()))
            continue; // added after the save was made: keeps its reset state
        // An object that is not serializable writes nothing, and each saved one goes under its
        // entity name, which the check above relies on when reading.
        if (object->IsSerializable())
            Qorv::aSerialize::SerializeNamedEntity(unit, *object);
    }
}

void CSpyObjManager::CreateObjects(const std::wstring& roomFolder, const std::wstring& roomName)
{
    // The room name is part of the entity name, which keeps the managers of different rooms apart
    // in a save.
    SetEntityName(L"<SpyObjManager: " + roomName + L">");

    Qorv::aFileSystem::aStringFile layouts;
    const Qorv::aFileSystem::aPath layoutsPath(roomFolder + L"layouts.list");
    // Either file may be absent; its container then stays empty and the merge works with the other
    // one.
    if (Qorv::aFileSystem::aFileSys::IsFileExist(layoutsPath))
        layouts.LoadFromFile(layoutsPath, false, 0);
    Qorv::aFileSystem::aOptionsFile objects;
    const Qorv::aFileSystem::aPath objectsPath(roomFolder + L"objects.ini");
    if (Qorv::aFileSystem::aFileSys::IsFileExist(objectsPath))
        objects.Load(objectsPath);

    Qorv::aFileSystem::aOptionsFile definition;
    CObjectsFiles::Merge(layouts, objects, definition);
    // Must come after the merge, to see whether the room defines this section itself, and before
    // the creation loop, which turns the added section into an object.
    AddForegroundEffects(definition, roomFolder);
    CreateFromDefinition(definition, roomFolder, roomName);
}

void CSpyObjManager::AddForegroundEffects(Qorv::aFileSystem::aOptionsFile& definition, const std::wstring& roomFolder)
{
    if (!QE_Settings::ROOM::GetAutoParticles())
        return;
    const Qorv::aFileSystem::aPath file(roomFolder + L"ParticleGroups/" + kForegroundEffects + L".psys_group");
    if (!Qorv::aFileSystem::aFileSys::IsFileExist(file) || definition.SetCurrentSection(kForegroundEffects))
        return;
    // A particle group over the whole room that is never hit.
    definition.AddSection(kForegroundEffects, true);
    // These calls name no section and so write to the current one, which has to be the section
    // just added.
    definition.SetValue(L"Class", L"particles_group");
    definition.SetValue(L"X", L"0");
    definition.SetValue(L"Y", L"0");
    definition.SetValue(L"AlphaClick", L"255");
}

void CSpyObjManager::CreateFromDefinition(Qorv::aFileSystem::aOptionsFile& definition, const std::wstring& roomFolder,
                                          const std::wstring& roomName)
{
    // The loop's position is the definition's current section, which Load also reads its keys
    // from. A Load that moved to another section and did not return would make this loop skip or
    // repeat objects.
    for (definition.FirstSection(); !definition.IsSectionsEnd(); definition.NextSection()) {
        const std::wstring section = definition.GetCurrentSectionName();
        // A section without a "Class" key becomes a plain "object".
        const std::wstring typeWord = definition.GetValueDef(L"Class", L"object");
        const ObjectPtr object = CreateByType(typeWord);
        if (!object) {
            Qorv::Log::LogError(L"CSpyObjManager::CreateObjects(). Not find class " + Quoted(typeWord) +
                                L" for object " + Quoted(section) + L":" + Quoted(roomFolder));
            // An unknown type word costs only this object; the sections after it are still
            // created.
            continue;
        }
        object->Load(section, roomName, definition, roomFolder);
        // Added after Load, because AddObject files the object under the name it has at that
        // moment.
        AddObject(object);
    }
}

CSpyObject* CSpyObjManager::GetObject(const std::wstring& name, bool log) const
{
    const auto found = mNames.find(name);
    if (found != mNames.end())
        return found->second;
    if (log)
        Qorv::Log::LogError(L"CSpyObjManager::GetObject(). Cannot find object: " + Quoted(name));
    return nullptr;
}

CSpyObject* CSpyObjManager::CloneObject(const std::wstring& sourceName, const std::wstring& newName,
                                        const Qorv::aVector2* origPos, const Qorv::aVector2* origZoom,
                                        const std::uint32_t* origColor)
{
    const CSpyObject* source = GetObject(sourceName, true);
    // The name map ignores case, so "Door" is refused when "door" exists. This check matters
    // because AddObject would accept the duplicate but leave it unreachable by name.
    if (!source || mNames.count(newName) != 0)
        return nullptr;
    const ObjectPtr object = CreateByType(source->GetTypeName());
    if (!object)
        return nullptr;
    object->InitFrom(*source, newName, origPos, origZoom, origColor);
    AddObject(object);
    // The plain pointer stays valid after the local shared pointer goes, as the deque now holds
    // the object.
    return object.get();
}

CSpyObjManager::ObjectPtr CSpyObjManager::CreateByType(const std::wstring& typeWord) const
{
    return ObjectPtr(ObjectTypeRegistry::Create(typeWord));
}

void CSpyObjManager::AddObject(const ObjectPtr& object)
{
    if (!object)
        return;
    mObjects.push_back(object);
    // For a duplicate name emplace changes nothing: the later object is still owned, listed and
    // saved, but GetObject keeps returning the first.
    mNames.emplace(object->GetName(), object.get());
}
