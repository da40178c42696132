/*
 * Holds saved data as a tree of units, each with a byte container, unnamed children kept in order
 * and named children found by name. The mode decides whether a Serialize call appends to the
 * container or reads from a cursor, so reading has to repeat the calls in the order of writing.
 * GetChildSystem opens a child in its parent's mode, and Finish closes a unit, insisting after a
 * read that its bytes and unnamed children were used up. SerializeTree flattens such a tree into
 * the bytes of another unit or rebuilds it from them.
 */
#include "qorv/serialize/a_serialize_unit.h"

#include "platform/system/text.h"
#include "qorv/log/a_log.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>

namespace Qorv::aSerialize {

namespace {

// The check is CRC-12 (generator x^12 + x^11 + x^3 + x^2 + x + 1), most significant bit first, with the
// register starting at all ones so that zeroed bytes do not pass as an integer 0.
constexpr std::uint16_t kCheckGenerator = 0x80F;
constexpr std::uint16_t kCheckStart = 0xFFF;

// A flattened unit takes at least its flag byte and three integers 0; a named one adds its name.
constexpr std::size_t kMinFlatUnitBytes = 7;
// An integer 0 is just its two header bytes, so a unit takes at least 1 + 3 * 2 = 7 bytes, and an
// empty name adds 2 more. Reading uses these minimums to refuse impossible child counts; a minimum
// above the real size would refuse good saves.
constexpr std::size_t kMinFlatNamedUnitBytes = kMinFlatUnitBytes + 2;
// Deeper trees only come from corrupt streams; the limit keeps rebuilding off the end of the stack.
constexpr int kMaxTreeDepth = 1024;

// Entry i is the remainder of byte i placed in the top eight of the twelve register bits and
// shifted out bit by bit. For i = 1 the register starts at 0x010, reaches 0x800 after seven
// shifts, and the eighth folds in the generator, giving 0x80F.
const std::array<std::uint16_t, 256>& CheckTable()
{
    static const std::array<std::uint16_t, 256> table = [] {
        std::array<std::uint16_t, 256> t{};
        for (unsigned i = 0; i < 256; ++i) {
            unsigned r = i << 4;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x800) ? ((r << 1) ^ kCheckGenerator) & 0xFFF : (r << 1) & 0xFFF;
            t[i] = static_cast<std::uint16_t>(r);
        }
        return t;
    }();
    return table;
}

// UTF-16 code units of a code point as the sort key: surrogate pairs sort above U+D7FF and below U+E000.
std::uint32_t Utf16Key(wchar_t c)
{
    const auto u = static_cast<std::uint32_t>(c);
    if (u < 0xD800) return u;
    // Units from U+D800 to U+FFFF move above the last code point: U+E000 becomes 0x20E000, greater
    // than 0x10FFFF. With a 16-bit wchar_t the surrogates move up by the same amount, so the order
    // is the same on either width.
    if (u <= 0xFFFF) return u + 0x200000;
    return u;
}

} // namespace

bool Utf16Less::operator()(const std::wstring& a, const std::wstring& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](wchar_t x, wchar_t y) { return Utf16Key(x) < Utf16Key(y); });
}

aSerializeUnit::aSerializeUnit(int mode) : mMode(mode) {}

aSerializeUnit::~aSerializeUnit() = default;

void aSerializeUnit::StartWrite(bool clearAll, bool force)
{
    if (!force && mMode != MODE_NONE) throw aSerializeException(EXC_OPERATION_NOT_FINISHED);
    Clear(clearAll);
    // A new counter instead of zeroing the old one, which units from an earlier write may still
    // share.
    mNonFiniteWritten = std::make_shared<std::size_t>(0);
    mMode = MODE_WRITE;
}

// Only the cursors are rewound; bytes and children stay, so a unit can be read more than once.
void aSerializeUnit::StartRead(bool force)
{
    if (!force && mMode != MODE_NONE) throw aSerializeException(EXC_OPERATION_NOT_FINISHED);
    mDataPos = 0;
    mChildPos = 0;
    mMode = MODE_READ;
}

void aSerializeUnit::Finish()
{
    if (mMode == MODE_NONE) throw aSerializeException(EXC_NO_OPERATION);
    if (mMode == MODE_READ) {
        // A failed check throws before the mode changes, so the unit stays in read mode until
        // CancelOperation or a forced start. Named children that were never opened are not
        // checked, since they are looked up by name and have no cursor.
        if (mChildPos < mChildren.size()) throw aSerializeException(EXC_CHILDREN_NOT_CLAIMED);
        if (mDataPos < mArchiveContainer.size()) throw aSerializeException(EXC_DATA_NOT_CLAIMED);
    }
    mMode = MODE_NONE;
}

void aSerializeUnit::Clear(bool clearAll)
{
    mArchiveContainer.clear();
    mDataPos = 0;
    mChildren.clear();
    mChildPos = 0;
    if (clearAll) {
        mNamedChildren.clear();
        return;
    }
    // A static child survives with its contents untouched, so it is still in the tree when the
    // next write does not open it.
    std::erase_if(mNamedChildren, [](const auto& entry) { return !entry.second->mIsStaticClass; });
}

void aSerializeUnit::CancelOperation()
{
    mMode = MODE_NONE;
}

void aSerializeUnit::SetLoadPos(std::size_t pos)
{
    QORV_VERIFY(pos <= mArchiveContainer.size());
    mDataPos = pos;
}

// Unnamed children match by order alone, named ones by name in any order. With no operation open
// the result is null, which callers must test for.
aSerializeUnitPtr aSerializeUnit::GetChildSystem(const std::wstring& name, bool isStaticClass)
{
    QORV_ASSERT(!(isStaticClass && name.empty()));
    if (mMode == MODE_WRITE) {
        aSerializeUnitPtr child;
        if (name.empty()) {
            child = std::make_shared<aSerializeUnit>(MODE_WRITE);
            mChildren.push_back(child);
        } else if (auto found = mNamedChildren.find(name); found != mNamedChildren.end()) {
            child = found->second;
            // Opening a name again replaces what it held, also within one write; only its own
            // static children remain. The mode is set directly because StartWrite would give the
            // child a counter of its own.
            child->Clear(false);
            child->mMode = MODE_WRITE;
        } else {
            child = std::make_shared<aSerializeUnit>(MODE_WRITE);
            mNamedChildren.emplace(name, child);
        }
        child->mIsStaticClass = isStaticClass;
        if (!mNonFiniteWritten) mNonFiniteWritten = std::make_shared<std::size_t>(0);
        // The whole tree shares one counter, so a value counted in a grandchild shows up in the
        // root's GetNonFiniteWritten.
        child->mNonFiniteWritten = mNonFiniteWritten;
        return child;
    }
    if (mMode == MODE_READ) {
        aSerializeUnitPtr child;
        if (name.empty()) {
            if (mChildPos >= mChildren.size()) throw aSerializeException(EXC_NO_MORE_CHILDREN);
            child = mChildren[mChildPos++];
        } else {
            const auto found = mNamedChildren.find(name);
            if (found == mNamedChildren.end()) throw aSerializeException(EXC_ENTITY_NOT_FOUND, name);
            child = found->second;
        }
        // Forced, so a child still open from before is rewound instead of refused. The
        // isStaticClass argument plays no part in reading; the child keeps the flag it has.
        child->StartRead(true);
        return child;
    }
    return nullptr;
}

aSerializeUnitPtr aSerializeUnit::GetChildSystem(const aEntityName& entity)
{
    return GetChildSystem(entity.name, entity.isStaticClass);
}

// Lets a reader test for a name before GetChildSystem, which throws code 10 for a missing one.
// Static children kept from before a load count as well.
bool aSerializeUnit::IsExistSavedEntity(const std::wstring& name) const
{
    if (!QORV_ASSERT(!name.empty())) return false;
    return mNamedChildren.count(name) != 0;
}

void aSerializeUnit::CountNonFiniteWritten()
{
    if (!mNonFiniteWritten) mNonFiniteWritten = std::make_shared<std::size_t>(0);
    ++*mNonFiniteWritten;
}

std::size_t aSerializeUnit::GetNonFiniteWritten() const
{
    return mNonFiniteWritten ? *mNonFiniteWritten : 0;
}

void aSerializeUnit::RequireBytes(std::size_t count) const
{
    // Comparing with what remains, instead of adding count to the cursor, cannot overflow for a
    // huge count.
    if (count > GetRemainingBytes()) throw aSerializeException(EXC_NO_MORE_DATA);
}

void aSerializeUnit::SerializeBytes(void* buffer, std::size_t count)
{
    if (mMode == MODE_WRITE) {
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        if (count) mArchiveContainer.insert(mArchiveContainer.end(), bytes, bytes + count);
    } else if (mMode == MODE_READ) {
        // Checked before anything is copied, so on code 6 the buffer and the cursor are unchanged.
        // The count tests around the copies matter because an empty vector may hand over a null
        // pointer.
        RequireBytes(count);
        if (count) std::memcpy(buffer, mArchiveContainer.data() + mDataPos, count);
        mDataPos += count;
    }
}

// Covers the length and all four value bytes, including the zero ones that are not stored, so a
// changed length nibble is caught too.
std::uint16_t aSerializeUnit::CheckValue(std::uint8_t count, std::uint32_t value)
{
    const auto& table = CheckTable();
    const std::uint8_t bytes[5] = {count, static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    unsigned reg = kCheckStart;
    // The register's top eight bits, combined with the next byte, pick the table entry; its low
    // four bits move up to the top.
    for (const std::uint8_t b : bytes)
        reg = ((reg << 8) & 0xFFF) ^ table[((reg >> 4) & 0xFF) ^ b];
    return static_cast<std::uint16_t>(reg);
}

// Stores a header of two bytes, low byte first, with the byte count in the top four bits and the
// check in the other twelve, then only the value bytes needed. 300 is 0x12C, so it takes two value
// bytes, 2C 01, and four in all; 0 takes two, and a negative number always takes six.
std::uint16_t aSerializeUnit::SerializeInt(std::int32_t& value, bool staticSize)
{
    if (mMode == MODE_WRITE) {
        const auto u = static_cast<std::uint32_t>(value);
        const std::uint8_t n = u == 0 ? 0 : u <= 0xFF ? 1 : u <= 0xFFFF ? 2 : u <= 0xFFFFFF ? 3 : 4;
        const std::uint16_t check = CheckValue(n, u);
        const std::uint16_t header = static_cast<std::uint16_t>(n << 12 | check);
        std::uint8_t out[6] = {static_cast<std::uint8_t>(header), static_cast<std::uint8_t>(header >> 8)};
        for (int i = 0; i < n; ++i)
            out[2 + i] = static_cast<std::uint8_t>(u >> (8 * i));
        SerializeBytes(out, 2u + n);
        return check;
    }
    if (mMode != MODE_READ) return 0;

    // Kept for the staticSize comparison, as value is zeroed next. After a throw the caller finds
    // 0 or the decoded number, not the old value.
    const std::int32_t held = value;
    value = 0;
    std::uint8_t headerBytes[2];
    SerializeBytes(headerBytes, 2);
    const auto header = static_cast<std::uint16_t>(headerBytes[0] | headerBytes[1] << 8);
    const auto n = static_cast<std::uint8_t>(header >> 12);
    const std::uint16_t stored = header & 0xFFF;
    if (n > 4) throw aSerializeException(EXC_SIZE_TYPE);
    std::uint8_t valueBytes[4] = {};
    SerializeBytes(valueBytes, n);
    const std::uint32_t u = valueBytes[0] | valueBytes[1] << 8 | valueBytes[2] << 16 |
                            static_cast<std::uint32_t>(valueBytes[3]) << 24;
    value = static_cast<std::int32_t>(u);
    // Comes before the check, so an integer that fails both is reported as code 5.
    if (staticSize && value != held) throw aSerializeException(EXC_STATIC_SIZE);
    const std::uint16_t check = CheckValue(n, u);
    if (check != stored) throw aSerializeException(EXC_SIZE_TYPE);
    return check;
}

std::uint16_t aSerializeUnit::SerializeInt(std::uint32_t& value, bool staticSize)
{
    auto signedValue = static_cast<std::int32_t>(value);
    const std::uint16_t check = SerializeInt(signedValue, staticSize);
    // Not reached when the signed form throws, so here the caller's value stays as it was.
    value = static_cast<std::uint32_t>(signedValue);
    return check;
}

std::size_t aSerializeUnit::SerializeCount(std::size_t count, std::size_t minBytesEach)
{
    std::int32_t value = count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())
                             ? std::numeric_limits<std::int32_t>::max()
                             : static_cast<std::int32_t>(count);
    SerializeInt(value);
    if (mMode != MODE_READ) return count;
    if (value < 0) throw aSerializeException(EXC_NO_MORE_DATA);
    const auto read = static_cast<std::size_t>(value);
    // Dividing avoids an overflowing product. With 10 bytes left and 4 per element, a count of 2
    // passes and 3 is refused; a minimum of 0 turns this test off.
    if (minBytesEach != 0 && read > GetRemainingBytes() / minBytesEach) throw aSerializeException(EXC_NO_MORE_DATA);
    return read;
}

void aSerializeUnit::SerializeString(std::wstring& text)
{
    if (mMode == MODE_WRITE) {
        std::string units = Platform::ToUtf16(text, false);
        SerializeCount(units.size() / 2, 2);
        SerializeBytes(units.data(), units.size());
    } else if (mMode == MODE_READ) {
        // The argument 0 is ignored when reading. A bad count throws before the text is cleared.
        const std::size_t length = SerializeCount(0, 2);
        text.clear();
        if (length == 0) return;
        std::string units(length * 2, '\0');
        SerializeBytes(units.data(), units.size());
        text = Platform::FromUtf16(units, false);
    }
}

void aSerializeUnit::SerializeString32(std::wstring& text)
{
    if (mMode == MODE_WRITE) {
        std::string units = Platform::ToUtf16(text, false);
        std::uint32_t length = static_cast<std::uint32_t>(units.size() / 2);
        SerializeBytes(&length, sizeof(length));
        SerializeBytes(units.data(), units.size());
    } else if (mMode == MODE_READ) {
        std::uint32_t length = 0;
        SerializeBytes(&length, sizeof(length));
        // This length carries no check bits, so this bound alone stops a damaged one from causing
        // a huge allocation. The form differs from SerializeString: "ab" takes 4 + 4 bytes here
        // and 3 + 4 there.
        if (length > GetRemainingBytes() / 2) throw aSerializeException(EXC_NO_MORE_DATA);
        text.clear();
        if (length == 0) return;
        std::string units(static_cast<std::size_t>(length) * 2, '\0');
        SerializeBytes(units.data(), units.size());
        text = Platform::FromUtf16(units, false);
    }
}

void aSerializeUnit::SerializeTree(aSerializeUnit& stream)
{
    SerializeTreeLevel(stream, 0);
}

// The stream's mode picks the direction; this unit's own mode is not consulted. Both halves must
// keep the same field order.
void aSerializeUnit::SerializeTreeLevel(aSerializeUnit& stream, int depth)
{
    if (stream.IsWriting()) {
        std::uint8_t flag = mIsStaticClass ? 1 : 0;
        stream.SerializeBytes(&flag, 1);
        stream.SerializeCount(mArchiveContainer.size(), 1);
        stream.SerializeBytes(mArchiveContainer.data(), mArchiveContainer.size());
        stream.SerializeCount(mChildren.size(), kMinFlatUnitBytes);
        for (const auto& child : mChildren)
            child->SerializeTreeLevel(stream, depth + 1);
        stream.SerializeCount(mNamedChildren.size(), kMinFlatNamedUnitBytes);
        for (const auto& [name, child] : mNamedChildren) {
            std::wstring text = name;
            stream.SerializeString(text);
            child->SerializeTreeLevel(stream, depth + 1);
        }
        return;
    }
    if (!stream.IsReading()) return;
    if (depth > kMaxTreeDepth) throw aSerializeException(EXC_SIZE_TYPE);

    std::uint8_t flag = 0;
    stream.SerializeBytes(&flag, 1);
    if (flag > 1) throw aSerializeException(EXC_SIZE_TYPE);
    mIsStaticClass = flag == 1;
    mArchiveContainer.resize(stream.SerializeCount(0, 1));
    stream.SerializeBytes(mArchiveContainer.data(), mArchiveContainer.size());
    mDataPos = 0;

    // The count is bounded by the bytes left, so 70 bytes allow at most 10 children. The null
    // entries are replaced one by one below.
    mChildren.assign(stream.SerializeCount(0, kMinFlatUnitBytes), nullptr);
    mChildPos = 0;
    for (auto& child : mChildren) {
        child = std::make_shared<aSerializeUnit>();
        child->SerializeTreeLevel(stream, depth + 1);
    }

    // Named children the stream does not list must not keep contents from before the load, unless they
    // are static.
    std::erase_if(mNamedChildren, [](const auto& entry) { return !entry.second->mIsStaticClass; });
    const std::size_t named = stream.SerializeCount(0, kMinFlatNamedUnitBytes);
    for (std::size_t i = 0; i < named; ++i) {
        std::wstring name;
        stream.SerializeString(name);
        // A static child that survived the erase is refilled in place, so pointers to it stay
        // good. A name listed twice ends as one child with the later data.
        auto& child = mNamedChildren[name];
        if (!child) child = std::make_shared<aSerializeUnit>();
        child->SerializeTreeLevel(stream, depth + 1);
    }
}

} // namespace Qorv::aSerialize
