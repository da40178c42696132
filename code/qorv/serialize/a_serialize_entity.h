#pragma once
// The mix-in base of every saved class, and the class-version convention.
#include "qorv/serialize/a_serialize_unit.h"

#include <cstdint>
#include <string>

namespace Qorv::aSerialize {

// An entity name (which names the object's child unit) and the static-class flag passed along when that
// unit is opened. No virtual operations of its own: each saved class has its own virtual
// Serialize (aSerializeUnit&, std::uint8_t version).
class aSerializeEntity {
public:
    explicit aSerializeEntity(std::wstring name = {}, bool isStaticClass = false)
        : mEntityName(std::move(name)), mIsStaticClass(isStaticClass ? 1 : 0)
    {
    }

    const std::wstring& GetEntityName() const { return mEntityName; }
    void SetEntityName(const std::wstring& name) { mEntityName = name; }
    bool IsStaticClassEntity() const { return mIsStaticClass != 0; }
    void SetStaticClassEntity(bool isStatic) { mIsStaticClass = isStatic ? 1 : 0; }
    // The name and flag the entity's child unit is opened with.
    aEntityName GetEntityId() const { return {mEntityName, mIsStaticClass != 0}; }
    // The same for a given entity: unit.GetChildSystem (aSerializeEntity::GetEntityName (entity)).
    static aEntityName GetEntityName(const aSerializeEntity& entity) { return entity.GetEntityId(); }

protected:
    ~aSerializeEntity() = default;
    aSerializeEntity(const aSerializeEntity&) = default;
    aSerializeEntity& operator=(const aSerializeEntity&) = default;

private:
    std::wstring mEntityName;
    std::uint8_t mIsStaticClass;
};

// The version byte written before a class's data; 0 in the base.
template <class T>
class aClassVersionBase {
public:
    virtual ~aClassVersionBase() = default;
    virtual std::uint8_t GetClassVersion() const { return 0; }
};

// class Profile : public aClassVersion<Profile, 1>
template <class T, std::uint8_t Version>
class aClassVersion : public aClassVersionBase<T> {
public:
    std::uint8_t GetClassVersion() const override { return Version; }
};

} // namespace Qorv::aSerialize
