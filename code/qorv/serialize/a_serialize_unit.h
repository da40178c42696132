#pragma once
// One node of a save archive. Every saved object has one serialize operation that runs in write mode
// when saving and in read mode when loading, calling the same value operations in the same order. A
// unit holds its own data bytes, unnamed children taken in order and named children found by name.
// Failures throw aSerializeException (see a_serialize_exception.h).
//
// Integers are coded as a 16-bit header (byte count n in bits 15..12, a 12-bit check over n and the
// four value bytes in bits 11..0, low byte first) followed by the n significant bytes, low byte first.
// Strings are their length in UTF-16 code units as an integer, then the UTF-16LE code units.
#include "qorv/serialize/a_serialize_exception.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Qorv::aSerialize {

// Ordinal order of the names' UTF-16 code units (the order named children are flattened in).
struct Utf16Less {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

// The name and static-class flag a child unit is opened with.
struct aEntityName {
    std::wstring name;
    bool isStaticClass = false;
};

// The empty name and flag false: the next unnamed child.
inline aEntityName EmptyEntityName()
{
    return {};
}

class aSerializeUnit;
using aSerializeUnitPtr = std::shared_ptr<aSerializeUnit>;

class aSerializeUnit {
public:
    enum Mode : int { MODE_NONE = 0, MODE_WRITE = 1, MODE_READ = 2 };
    using NamedChildren = std::map<std::wstring, aSerializeUnitPtr, Utf16Less>;

    explicit aSerializeUnit(int mode = MODE_NONE);
    virtual ~aSerializeUnit();
    aSerializeUnit(const aSerializeUnit&) = delete;
    aSerializeUnit& operator=(const aSerializeUnit&) = delete;

    // Unit life.
    // Code 0 when an operation is open and force is false (the unit is left untouched); otherwise
    // Clear (clearAll) and write mode.
    void StartWrite(bool clearAll = false, bool force = false);
    // Code 0 when an operation is open and force is false; otherwise back to the first byte and the
    // first unnamed child, read mode.
    void StartRead(bool force = false);
    // Code 1 in mode 0. Reading, code 9 when unnamed children were not handed out, then code 7 when
    // bytes are left unread.
    void Finish();
    // Empties the data and the unnamed children; named children go too when clearAll is set, otherwise
    // only those that are not static (static ones keep their whole contents).
    void Clear(bool clearAll = false);
    // Back to mode 0 without any check (after an archive exception).
    void CancelOperation();
    // A position past the end is a hard assertion (logged, Qorv::aException).
    void SetLoadPos(std::size_t pos);

    // Children.
    // The child unit to serialize an entity into: writing, a named child is made or cleared, an empty
    // name appends an unnamed child; reading, a named child is read from its start (code 10 when
    // missing), an empty name hands out the next unnamed child (code 8 when none is left). Null in mode 0.
    aSerializeUnitPtr GetChildSystem(const std::wstring& name, bool isStaticClass = false);
    aSerializeUnitPtr GetChildSystem(const aEntityName& entity);
    bool IsExistSavedEntity(const std::wstring& name) const;

    // Values; each does nothing in mode 0.
    // Writing appends the bytes; reading copies the next count bytes out (code 6 when fewer remain).
    void SerializeBytes(void* buffer, std::size_t count);
    // A flag goes through SerializeFlag (a_serialize_helpers.h): a byte read straight into a bool could be
    // neither false nor true.
    void SerializeBytes(bool* flag, std::size_t count) = delete;
    // Returns the check value. Reading: code 6 when the data ends, code 4 when the header does not
    // check, code 5 when staticSize is set and the value read differs from the one held.
    std::uint16_t SerializeInt(std::int32_t& value, bool staticSize = false);
    std::uint16_t SerializeInt(std::uint32_t& value, bool staticSize = false);
    // Reading checks the length against the bytes that remain before the string is sized (code 6).
    void SerializeString(std::wstring& text);
    // A wide string as a plain 32-bit length (no check header), then its UTF-16 code units; reading
    // checks the length against the bytes that remain (code 6).
    void SerializeString32(std::wstring& text);

    // Reads a count written with SerializeInt (or writes it) and, when reading, checks that
    // count * minBytesEach bytes remain (code 6), so a corrupt count never sizes a container.
    std::size_t SerializeCount(std::size_t count, std::size_t minBytesEach);

    // Flattens this unit into the stream unit's data (stream in write mode) or rebuilds it from the
    // stream (stream in read mode). Rebuilding first drops the named children that are not static.
    void SerializeTree(aSerializeUnit& stream);

    // State.
    int GetMode() const { return mMode; }
    bool IsWriting() const { return mMode == MODE_WRITE; }
    bool IsReading() const { return mMode == MODE_READ; }
    bool IsStaticClass() const { return mIsStaticClass; }
    void SetStaticClass(bool isStatic) { mIsStaticClass = isStatic; }
    // The unit's data and the bytes not yet read.
    const std::vector<std::uint8_t>& GetData() const { return mArchiveContainer; }
    std::size_t GetRemainingBytes() const { return mArchiveContainer.size() - mDataPos; }
    std::size_t GetRemainingChildren() const { return mChildren.size() - mChildPos; }
    const std::vector<aSerializeUnitPtr>& GetChildren() const { return mChildren; }
    const NamedChildren& GetNamedChildren() const { return mNamedChildren; }

    // The 12-bit check over the byte count and the four value bytes, least significant first.
    static std::uint16_t CheckValue(std::uint8_t count, std::uint32_t value);

    // Writing: notes a float that was not finite and went into the save as the nearest finite value. The
    // units of one write share the count: StartWrite starts it at 0, children take their parent's.
    void CountNonFiniteWritten();
    std::size_t GetNonFiniteWritten() const;

protected:
    // Moves the data in and out (the archive's stream).
    std::vector<std::uint8_t>& Data() { return mArchiveContainer; }

private:
    void SerializeTreeLevel(aSerializeUnit& stream, int depth);
    void RequireBytes(std::size_t count) const;

    int mMode;
    std::vector<std::uint8_t> mArchiveContainer;
    std::size_t mDataPos = 0;
    bool mIsStaticClass = false;
    std::vector<aSerializeUnitPtr> mChildren;
    std::size_t mChildPos = 0;
    NamedChildren mNamedChildren;
    std::shared_ptr<std::size_t> mNonFiniteWritten; // made on first use
};

} // namespace Qorv::aSerialize
