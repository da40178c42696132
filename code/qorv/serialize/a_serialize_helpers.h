#pragma once
// The composite forms of the save archive, built from the unit's value operations. Each is one
// symmetric operation: the unit's mode decides whether it writes or reads. Reading first sizes or
// empties the container as described, after checking the stored count against the bytes that remain
// (code 6 for a count the data cannot hold), so a corrupt save never asks for a large allocation.
// Floats are saved as their four raw bytes. Writing puts a value that is not finite into the save as the
// nearest finite one (NaN as 0, an infinity as the largest float of its sign) and counts it in the unit, the
// caller's value left as it is; so reading refuses a NaN or an infinity as data the game did not write
// (code 4) and leaves the caller's value as it was. Flags are one byte, 0 or 1; reading refuses any other.
#include "qorv/serialize/a_serialize_entity.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/util/a_vector2.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <list>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace Qorv::aSerialize {

// A wide string: its length in UTF-16 code units as an integer, then the UTF-16LE code units.
inline void SerializeString(aSerializeUnit& unit, std::wstring& text)
{
    unit.SerializeString(text);
}
inline void SerializeString(std::wstring& text, aSerializeUnit& unit)
{
    unit.SerializeString(text);
}
inline void SerializeWString(std::wstring& text, aSerializeUnit& unit)
{
    unit.SerializeString(text);
}
// A wide string: its length as a plain 32-bit value, then the UTF-16LE code units.
inline void SerializeWString(aSerializeUnit& unit, std::wstring& text)
{
    unit.SerializeString32(text);
}

// Count, then each string; reading resizes the vector with empty strings first.
inline void SerializeStringVector(aSerializeUnit& unit, std::vector<std::wstring>& strings)
{
    const std::size_t count = unit.SerializeCount(strings.size(), 2);
    if (unit.IsReading()) strings.assign(count, std::wstring());
    for (auto& text : strings)
        unit.SerializeString(text);
}

namespace Detail {
// Count, then each string in the container's order; reading empties the container, then adds each
// string read at its end (a set puts it in its place).
template <class Container>
void SerializeStringSequence(aSerializeUnit& unit, Container& strings)
{
    const std::size_t count = unit.SerializeCount(strings.size(), 2);
    if (unit.IsReading()) {
        strings.clear();
        for (std::size_t i = 0; i < count; ++i) {
            std::wstring text;
            unit.SerializeString(text);
            strings.insert(strings.end(), std::move(text));
        }
        return;
    }
    for (const auto& entry : strings) {
        std::wstring text = entry;
        unit.SerializeString(text);
    }
}
} // namespace Detail

// Count, then each string; reading empties the list first.
inline void SerializeWStringList(aSerializeUnit& unit, std::list<std::wstring>& strings)
{
    Detail::SerializeStringSequence(unit, strings);
}
inline void SerializeWStringList(std::list<std::wstring>& strings, aSerializeUnit& unit)
{
    SerializeWStringList(unit, strings);
}

// Count, then each string in the set's order; reading empties the set, then inserts each string read.
template <class Compare, class Alloc>
void SerializeStringSet(aSerializeUnit& unit, std::set<std::wstring, Compare, Alloc>& strings)
{
    Detail::SerializeStringSequence(unit, strings);
}
template <class Compare, class Alloc>
void SerializeStringSet(std::set<std::wstring, Compare, Alloc>& strings, aSerializeUnit& unit)
{
    SerializeStringSet(unit, strings);
}

// What a save holds for a float: the value when it is finite, else the nearest finite value (NaN as 0, an
// infinity as the largest float of its sign), counted in the unit.
template <class F>
F NearestFiniteToWrite(aSerializeUnit& unit, F value)
{
    static_assert(std::is_floating_point_v<F>);
    if (std::isfinite(value)) return value;
    unit.CountNonFiniteWritten();
    if (std::isnan(value)) return F(0);
    return value > 0 ? std::numeric_limits<F>::max() : std::numeric_limits<F>::lowest();
}

// A flag as one byte, 0 or 1; reading refuses any other byte (code 4) and leaves the flag as it was.
inline void SerializeFlag(aSerializeUnit& unit, bool& flag)
{
    std::uint8_t byte = flag ? 1 : 0;
    unit.SerializeBytes(&byte, 1);
    if (!unit.IsReading()) return;
    if (byte > 1) throw aSerializeException(EXC_SIZE_TYPE);
    flag = byte == 1;
}

// A float as its four raw bytes; writing takes the nearest finite value, reading refuses a value that is not
// finite (code 4).
inline void SerializeFloat(aSerializeUnit& unit, float& value)
{
    float stored = unit.IsWriting() ? NearestFiniteToWrite(unit, value) : value;
    unit.SerializeBytes(&stored, 4);
    if (!unit.IsReading()) return;
    if (!std::isfinite(stored)) throw aSerializeException(EXC_SIZE_TYPE);
    value = stored;
}

// x, then y, each through SerializeFloat.
inline void SerializeVec2(aSerializeUnit& unit, aVector2& point)
{
    SerializeFloat(unit, point.x);
    SerializeFloat(unit, point.y);
}

// A number or an enumeration as its raw bytes; a floating-point value is written and read back as
// SerializeFloat does it, a bool as SerializeFlag.
template <class T>
void SerializePlain(aSerializeUnit& unit, T& value)
{
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "a number or an enumeration");
    if constexpr (std::is_same_v<T, bool>) {
        SerializeFlag(unit, value);
    } else {
        T stored = value;
        if constexpr (std::is_floating_point_v<T>)
            if (unit.IsWriting()) stored = NearestFiniteToWrite(unit, value);
        unit.SerializeBytes(&stored, sizeof(T));
        if (!unit.IsReading()) return;
        if constexpr (std::is_floating_point_v<T>)
            if (!std::isfinite(stored)) throw aSerializeException(EXC_SIZE_TYPE);
        value = stored;
    }
}

// Count, then each 4-byte value as a raw block (floats through SerializeFloat); reading resizes first.
template <class T, class Alloc>
void SerializeRawVector(aSerializeUnit& unit, std::vector<T, Alloc>& values)
{
    static_assert(sizeof(T) == 4 && std::is_trivially_copyable_v<T>, "a vector of 4-byte values");
    const std::size_t count = unit.SerializeCount(values.size(), 4);
    if (unit.IsReading()) values.resize(count);
    for (auto& value : values)
        SerializePlain(unit, value);
}

// The point count, then x and y of each point through SerializeFloat; reading resizes first.
inline void SerializeVec2Vector(std::vector<aVector2>& points, aSerializeUnit& unit)
{
    const std::size_t count = unit.SerializeCount(points.size(), 8);
    if (unit.IsReading()) points.resize(count);
    for (aVector2& point : points)
        SerializeVec2(unit, point);
}

// Count, then each byte; reading resizes first.
inline void SerializeByteVector(aSerializeUnit& unit, std::vector<std::uint8_t>& bytes)
{
    const std::size_t count = unit.SerializeCount(bytes.size(), 1);
    if (unit.IsReading()) bytes.resize(count);
    unit.SerializeBytes(bytes.data(), bytes.size());
}

// Count, then each element through the caller's operation serializeElement (unit, element&). Reading
// resizes first. Elements may take no data bytes of their own (children), so the count is checked
// against the bytes and unnamed children that remain.
template <class T, class Alloc, class Fn>
void SerializeVector(aSerializeUnit& unit, std::vector<T, Alloc>& elements, Fn&& serializeElement)
{
    std::int32_t count = static_cast<std::int32_t>(elements.size());
    unit.SerializeInt(count);
    if (unit.IsReading()) {
        if (count < 0 || static_cast<std::size_t>(count) > unit.GetRemainingBytes() + unit.GetRemainingChildren())
            throw aSerializeException(EXC_NO_MORE_DATA);
        elements.resize(static_cast<std::size_t>(count));
    }
    for (auto& element : elements)
        serializeElement(unit, element);
}

// The same with each element's own serialize operation: SerializeElement (unit, element&), which the
// element's owner provides next to the element type (found by argument-dependent lookup); for a vector
// of scene-item pointers the item reference SerializeSpyItemRef (unit, item*&) that the game declares
// beside its item class; or else the element's member Serialize (unit).
template <class T, class Alloc>
void SerializeVector(aSerializeUnit& unit, std::vector<T, Alloc>& elements)
{
    SerializeVector(unit, elements, [](aSerializeUnit& elementUnit, T& element) {
        if constexpr (requires { SerializeElement(elementUnit, element); })
            SerializeElement(elementUnit, element);
        else if constexpr (requires { SerializeSpyItemRef(elementUnit, element); })
            SerializeSpyItemRef(elementUnit, element);
        else
            element.Serialize(elementUnit);
    });
}

// The state of an engine object that saves itself into bytes (a trajectory curve's walk):
// object.SaveState (std::uint8_t* or null) -> size, object.LoadState (const std::uint8_t*, size) -> bool.
// Written as the size, then the state as a byte vector (so the size appears twice). Reading hands the
// bytes and the size back to the object; a byte vector whose length differs from the size, or a state the
// object refuses (LoadState false), is code 4. Returns true.
template <class Object>
bool SerializeStateBlob(aSerializeUnit& unit, Object& object)
{
    std::vector<std::uint8_t> state;
    std::int32_t size = 0;
    if (unit.IsWriting()) {
        size = static_cast<std::int32_t>(object.SaveState(nullptr));
        state.resize(static_cast<std::size_t>(size));
        if (size > 0) object.SaveState(state.data());
    }
    unit.SerializeInt(size);
    SerializeByteVector(unit, state);
    if (!unit.IsReading()) return true;
    if (size < 0 || static_cast<std::size_t>(size) != state.size()) throw aSerializeException(EXC_SIZE_TYPE);
    if (!object.LoadState(state.data(), static_cast<std::uint32_t>(size))) throw aSerializeException(EXC_SIZE_TYPE);
    return true;
}

// The same stored form for a state the caller already holds as bytes (or reads back itself): the
// size, then the bytes as a byte vector. Reading replaces the buffer's contents.
inline bool SerializeStateBlob(aSerializeUnit& unit, std::vector<std::uint8_t>& state)
{
    std::int32_t size = static_cast<std::int32_t>(state.size());
    unit.SerializeInt(size);
    SerializeByteVector(unit, state);
    if (unit.IsReading() && (size < 0 || static_cast<std::size_t>(size) != state.size()))
        throw aSerializeException(EXC_SIZE_TYPE);
    return true;
}

// The class version written before an object's data: GetClassVersion () when the class has one
// (aClassVersion), else 0.
template <class T>
std::uint8_t ClassVersionOf(const T& object)
{
    if constexpr (requires { object.GetClassVersion(); })
        return static_cast<std::uint8_t>(object.GetClassVersion());
    else
        return 0;
}

// Opens the child, writes or reads the version byte, runs object.Serialize (child, version) and
// finishes the child. The version handed over when reading is the one read from the save.
template <class T>
void SerializeInChild(aSerializeUnit& unit, const aEntityName& entity, T& object)
{
    const aSerializeUnitPtr child = unit.GetChildSystem(entity);
    if (!child) return;
    std::uint8_t version = ClassVersionOf(object);
    child->SerializeBytes(&version, 1);
    if constexpr (requires { object.Serialize(*child, version); })
        object.Serialize(*child, version);
    else
        object.Serialize(child.get(), version);
    child->Finish();
}

// The entity in the child unit named by its entity name, opened with its static-class flag.
template <class Entity>
void SerializeNamedEntity(aSerializeUnit& unit, Entity& entity)
{
    SerializeInChild(unit, entity.GetEntityId(), entity);
}

// The object in the next unnamed child unit.
template <class T>
void SerializeChild(aSerializeUnit& unit, T& object)
{
    SerializeInChild(unit, EmptyEntityName(), object);
}

// What fn serializes (it gets the child unit), in the next unnamed child unit that begins with the version
// byte 0: the layout of a list element or a record without a class version of its own.
template <class Fn>
void SerializeInUnnamedChild(aSerializeUnit& unit, Fn&& fn)
{
    const aSerializeUnitPtr child = unit.GetChildSystem(EmptyEntityName());
    if (!child) return;
    std::uint8_t version = 0;
    child->SerializeBytes(&version, 1);
    fn(*child);
    child->Finish();
}

} // namespace Qorv::aSerialize
