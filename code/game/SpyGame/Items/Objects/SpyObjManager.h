#pragma once
// The scene objects of one room: built from "layouts.list" and "objects.ini" through the registry of type
// words, owned, found by name without regard to case, cloned and saved. Main thread only.
#include "qorv/serialize/a_serialize_entity.h"
#include "qorv_base/templates/a_obj_factory.h"
#include "qorv/util/a_text_utils.h"
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

class CSpyObject;

namespace Qorv::aFileSystem {
class aOptionsFile;
}
namespace Qorv::aSerialize {
class aSerializeUnit;
}

// The process-wide registry from type word (exact, case included) to the creator of that object class.
using ObjectTypeRegistry = Qorv::Templates::aObjFactory<CSpyObject, std::less<std::wstring>>;

// Stores the creator of a type word during static initialisation; false (and nothing changed) when the word
// is registered already.
bool RegisterObjectType(const std::wstring& word, ObjectTypeRegistry::Creator creator);

template <class T>
bool RegisterObjectType(const std::wstring& word)
{
    return ObjectTypeRegistry::RegisterType<T>(word);
}

// One per room, embedded in the room's item manager.
class CSpyObjManager : public ObjectTypeRegistry, public Qorv::aSerialize::aSerializeEntity {
public:
    using ObjectPtr = std::shared_ptr<CSpyObject>;
    using ObjectList = std::deque<ObjectPtr>;
    using ObjectNameMap = std::map<std::wstring, CSpyObject*, Qorv::Text::map_nocase_compare>;

    CSpyObjManager();
    virtual ~CSpyObjManager();
    CSpyObjManager(const CSpyObjManager&) = delete;
    CSpyObjManager& operator=(const CSpyObjManager&) = delete;

    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);

    // Builds the room's objects; the room folder ends with a separator.
    void CreateObjects(const std::wstring& roomFolder, const std::wstring& roomName);
    // The object registered under the name (case ignored), or null; with log, a miss is logged.
    CSpyObject* GetObject(const std::wstring& name, bool log) const;
    // A copy of the source object under a new name, added to the room; null when the source is missing or
    // the new name is taken. The caller resets the copy.
    CSpyObject* CloneObject(const std::wstring& sourceName, const std::wstring& newName,
                            const Qorv::aVector2* origPos, const Qorv::aVector2* origZoom,
                            const std::uint32_t* origColor);
    // A new object of the type word's class, or null when the word is not registered.
    ObjectPtr CreateByType(const std::wstring& typeWord) const;
    // Appends the object and registers its name (a name already present keeps its first object).
    void AddObject(const ObjectPtr& object);

    // Every object in creation order.
    const ObjectList& GetObjects() const { return mObjects; }

private:
    // Adds the automatic foreground particle group when the room has one and the definition does not.
    static void AddForegroundEffects(Qorv::aFileSystem::aOptionsFile& definition, const std::wstring& roomFolder);
    // One object per section of the definition, in order.
    void CreateFromDefinition(Qorv::aFileSystem::aOptionsFile& definition, const std::wstring& roomFolder,
                              const std::wstring& roomName);

    ObjectList mObjects;
    ObjectNameMap mNames;
};
