#pragma once
// A save archive's tree written again with changes, for damaged saves in tests: each unit's name, data and
// unnamed children pass through an edit before they are copied. Main thread.
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace PuzzleTest {

using Qorv::aSerialize::aSerializeArchive;
using Qorv::aSerialize::aSerializeUnit;
using Qorv::aSerialize::aSerializeUnitPtr;

// Sees each unit's name (empty for an unnamed one), data and unnamed children (in order) before they are
// written again.
using UnitEdit =
    std::function<void(const std::wstring& name, std::vector<std::uint8_t>& data, std::vector<aSerializeUnitPtr>& children)>;

inline void CopyUnit(const std::wstring& name, const aSerializeUnit& from, aSerializeUnit& to, const UnitEdit& edit)
{
    std::vector<std::uint8_t> data = from.GetData();
    std::vector<aSerializeUnitPtr> children = from.GetChildren();
    edit(name, data, children);
    if (!data.empty()) to.SerializeBytes(data.data(), data.size());
    for (const aSerializeUnitPtr& child : children)
        CopyUnit(L"", *child, *to.GetChildSystem(Qorv::aSerialize::EmptyEntityName()), edit);
    for (const auto& [childName, child] : from.GetNamedChildren())
        CopyUnit(childName, *child, *to.GetChildSystem(childName, child->IsStaticClass()), edit);
}

inline std::vector<std::uint8_t> Rewrite(std::vector<std::uint8_t> bytes, const UnitEdit& edit)
{
    aSerializeArchive in;
    in.LoadFromBuffer(bytes);
    std::vector<std::uint8_t> out;
    aSerializeArchive archive;
    archive.StartWriteToBuffer(out);
    CopyUnit(L"", in, archive, edit);
    archive.Close();
    in.CancelOperation();
    return out;
}

// The bytes a unit holds for these writes.
inline std::vector<std::uint8_t> Written(const std::function<void(aSerializeUnit&)>& write)
{
    aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
    write(unit);
    return unit.GetData();
}

inline std::vector<std::uint8_t> ItemReference(const std::wstring& room, const std::wstring& item)
{
    return Written([&](aSerializeUnit& unit) {
        std::uint8_t version = 0;
        std::wstring roomName = room, itemName = item;
        unit.SerializeBytes(&version, 1);
        unit.SerializeString(roomName);
        unit.SerializeString(itemName);
    });
}

// The saved reference to that item of the room "Puzzle" made empty, as a damaged save has it.
inline UnitEdit EmptyReference(const std::wstring& item)
{
    const std::vector<std::uint8_t> reference = ItemReference(L"Puzzle", item);
    const std::vector<std::uint8_t> empty = ItemReference(L"", L"");
    return [=](const std::wstring&, std::vector<std::uint8_t>& data, std::vector<aSerializeUnitPtr>&) {
        if (data == reference) data = empty;
    };
}

} // namespace PuzzleTest
