/*
 * Turns ini text into a list of sections, each with a list of entries, and answers lookups through
 * a name index kept beside each list. The indexes and cursors hold list iterators, which stay
 * valid while items are appended; copying therefore rebuilds them and clearing resets them.
 * Loading replaces the content and puts the section cursor on the first section, while parsing
 * adds to what is there and leaves the cursors alone. Getters without a section name work on the
 * section under the cursor, so it has to be placed first. The typed getters test for the key, then
 * convert the text that the plain getters return.
 */
#include "qorv/filesystem/a_options_file.h"

#include "qorv/filesystem/a_mem_file.h"
#include "qorv/filesystem/a_string_file.h"
#include "qorv/log/a_log.h"


namespace Qorv::aFileSystem {

namespace {

const std::wstring kQuote = L"\"";

int ToInt(const std::wstring& text)
{
    return Text::ToInt(text);
}

float ToFloat(const std::wstring& text)
{
    return Text::ToFloat(text);
}

// Reads the current section's value of the key (GetValue logs a missing key) and hands it to split;
// false when the key is missing.
template <class Split>
bool SplitCurrentValue(const aOptionsFile& file, const std::wstring& key, Split split)
{
    // A missing key and an empty value both come back as empty text, so the text cannot tell them
    // apart and HasKey has to decide.
    const std::wstring value = file.GetValue(key);
    if (!file.HasKey(key))
        return false;
    split(value);
    return true;
}

} // namespace

// ---- aSection ----

aOptionsFile::aSection::aSection(const aSection& other) : mName(other.mName), mEntries(other.mEntries)
{
    // The index is not copied: its iterators would point into the other section's entry list.
    Reindex();
}

aOptionsFile::aSection& aOptionsFile::aSection::operator=(const aSection& other)
{
    if (this != &other) {
        mName = other.mName;
        mEntries = other.mEntries;
        Reindex();
    }
    return *this;
}

// Walks the entries in file order. A multimap puts an equal key behind those already there, so the
// first duplicate in the list is also the first in the index, which Find relies on.
void aOptionsFile::aSection::Reindex()
{
    mKeyIndex.clear();
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
        mKeyIndex.emplace(it->first, it);
}

aOptionsFile::aEntryList::iterator aOptionsFile::aSection::Find(const std::wstring& key)
{
    // lower_bound: the first of equal names, the one added first.
    const auto found = mKeyIndex.lower_bound(key);
    // lower_bound gives the first name that is not less than the key, which need not be equal.
    // With "a" and "c" indexed, "b" lands on "c"; "b" orders before "c", so the key is absent.
    if (found == mKeyIndex.end() || NameLess()(key, found->first))
        return mEntries.end();
    return found->second;
}

aOptionsFile::aEntryList::const_iterator aOptionsFile::aSection::Find(const std::wstring& key) const
{
    // The cast lets both overloads share one search; the search itself changes nothing.
    return const_cast<aSection*>(this)->Find(key);
}

// List and index must grow together, since Find sees the index alone. The new entry is the last of
// the list, hence the step back from the end.
void aOptionsFile::aSection::Add(const std::wstring& key, const std::wstring& value)
{
    mEntries.emplace_back(key, value);
    mKeyIndex.emplace(key, std::prev(mEntries.end()));
}

void aOptionsFile::aSection::Set(const std::wstring& key, const std::wstring& value)
{
    const auto entry = Find(key);
    if (entry != mEntries.end())
        entry->second = value;
    else
        Add(key, value);
}

// ---- life and files ----

aOptionsFile::aOptionsFile() : mCurrentSection(mSections.end()), mKeySection(mSections.end()) {}

aOptionsFile::aOptionsFile(const aPath& path) : aOptionsFile()
{
    Load(path);
}

// The delegated constructor puts both cursors at the end first, a state CopyFrom builds on.
aOptionsFile::aOptionsFile(const aOptionsFile& other) : aOptionsFile()
{
    CopyFrom(other);
}

aOptionsFile& aOptionsFile::operator=(const aOptionsFile& other)
{
    // Without this test a self-assignment would clear the source before it is copied.
    if (this != &other) {
        Clear();
        CopyFrom(other);
    }
    return *this;
}

// Expects an empty object with its cursors at the end, as both callers provide. Each section is
// copied with its own key index, and the section index is built anew over the new list.
void aOptionsFile::CopyFrom(const aOptionsFile& other)
{
    for (const auto& section : other.mSections) {
        mSections.push_back(section);
        mSectionIndex.emplace(section.mName, std::prev(mSections.end()));
    }
    // The cursors follow to the same positions in the copy.
    mCurrentSection = mSections.end();
    auto mine = mSections.begin();
    // Iterators of two lists cannot be carried over, so both lists are walked in step until the
    // source reaches its cursor. If the source key cursor stands on the third entry, the copy
    // steps forward twice from its first. A section cursor at the end matches nothing and stays at
    // the end here too.
    for (auto theirs = other.mSections.begin(); theirs != other.mSections.end(); ++theirs, ++mine) {
        if (theirs == aSectionList::const_iterator(other.mCurrentSection))
            mCurrentSection = mine;
        if (theirs == aSectionList::const_iterator(other.mKeySection)) {
            mKeySection = mine;
            mCurrentKey = mine->mEntries.begin();
            for (auto e = theirs->mEntries.begin(); e != theirs->mEntries.end() &&
                                                    e != aEntryList::const_iterator(other.mCurrentKey);
                 ++e)
                ++mCurrentKey;
        }
    }
}

bool aOptionsFile::Load(const aPath& path)
{
    aMemFile file;
    if (!file.Load(path))
        return false; // the content read before stays
    return LoadFromStream(file);
}

bool aOptionsFile::LoadFromStream(const aMemFile& file)
{
    return LoadFromBytes(file.GetData(), file.GetData() ? file.GetSize() : 0);
}

// Parsing has no failure of its own: lines that do not fit are passed over and the result is true.
// Null bytes with size 0, as an empty file gives, leave no sections and the cursor at the end.
bool aOptionsFile::LoadFromBytes(const std::uint8_t* bytes, std::size_t size)
{
    Clear();
    aStringFile text;
    text.LoadFromBytes(bytes, size, false, 0);
    ParseLines(text);
    FirstSection();
    return true;
}

// On a fresh object the section cursor is still at the end afterwards, so call FirstSection or
// SetCurrentSection before using the getters of the current section.
void aOptionsFile::Parse(const aMemFile& file)
{
    aStringFile text;
    text.LoadFromStream(file, false, 0);
    ParseLines(text);
}

// Works on one trimmed line at a time. A repeated header opens another section of that name
// instead of joining the first; lookups by name then find the first, and the later one is reached
// by stepping the section cursor.
void aOptionsFile::ParseLines(const aStringFile& text)
{
    // Starts null on each call, so entries ahead of the first header are dropped and do not fall
    // into a section parsed earlier. The pointer stays good while sections are appended, because
    // list nodes do not move.
    aSection* section = nullptr;
    for (const auto& raw : text.GetLines()) {
        const std::wstring line = TrimWhiteSpace(raw);
        if (line.empty() || line[0] == L';' || line[0] == L'/')
            continue;
        if (line[0] == L'[') {
            // For "[video] x" the bracket is at 6, so 5 characters from index 1 give "video".
            // Without a closing bracket the rest of the line is the name.
            const auto close = line.find(L']', 1);
            AppendSection(line.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1));
            section = &mSections.back();
            continue;
        }
        if (!section)
            continue;
        // The first equals sign splits the line, so "a=b=c" gives key "a" and value "b=c". A line
        // without one is skipped.
        const auto equals = line.find(L'=');
        if (equals == std::wstring::npos)
            continue;
        // A semicolon after the equals sign ends the value. In "speed = 10 ; fast" the signs are
        // at 6 and 11, so 11 - 6 - 1 = 4 characters are taken, " 10 ", and trimmed to "10".
        const auto comment = line.find(L';', equals + 1);
        const std::wstring value =
            line.substr(equals + 1, comment == std::wstring::npos ? std::wstring::npos : comment - equals - 1);
        section->Add(TrimWhiteSpace(line.substr(0, equals)), TrimWhiteSpace(value));
    }
}

// Writes from the lists and not the indexes, so file order and duplicates are kept. Comments and
// skipped lines of the source were not stored and do not come back.
bool aOptionsFile::Save(const aPath& path) const
{
    aStringFile text;
    for (auto it = mSections.begin(); it != mSections.end(); ++it) {
        if (it != mSections.begin())
            text.AddLine(L"");
        text.AddLine(L"[" + it->mName + L"]");
        for (const auto& [key, value] : it->mEntries)
            text.AddLine(key + L"=" + value);
    }
    return text.SaveToFile(path, true);
}

void aOptionsFile::Clear()
{
    mSectionIndex.clear();
    mSections.clear();
    // Clearing the list invalidates iterators to its sections, so both cursors move to the end.
    // The key cursor itself may stay stale, because IsKeysEnd answers true before looking at it.
    mCurrentSection = mSections.end();
    mKeySection = mSections.end();
}

// Adds a section even when the name exists; the index keeps equal names in the order they were
// added.
void aOptionsFile::AppendSection(const std::wstring& name)
{
    mSections.emplace_back(name);
    mSectionIndex.emplace(name, std::prev(mSections.end()));
}

aOptionsFile::aSectionList::iterator aOptionsFile::FindSection(const std::wstring& name)
{
    const auto found = mSectionIndex.lower_bound(name);
    if (found == mSectionIndex.end() || NameLess()(name, found->first))
        return mSections.end();
    return found->second;
}

aOptionsFile::aSectionList::const_iterator aOptionsFile::FindSection(const std::wstring& name) const
{
    return const_cast<aOptionsFile*>(this)->FindSection(name);
}

// Null stands for a cursor at the end, which must not be dereferenced. Getters test for it instead
// of comparing iterators themselves.
const aOptionsFile::aSection* aOptionsFile::Current() const
{
    return mCurrentSection == mSections.end() ? nullptr : &*mCurrentSection;
}

// ---- cursors ----

void aOptionsFile::FirstSection()
{
    mCurrentSection = mSections.begin();
}

void aOptionsFile::NextSection()
{
    if (mCurrentSection != mSections.end())
        ++mCurrentSection;
}

bool aOptionsFile::IsSectionsEnd() const
{
    return mCurrentSection == mSections.end();
}

// An unknown name leaves the cursor where it was. The key cursor is not moved, so call FirstKey
// before walking the keys of the new section.
bool aOptionsFile::SetCurrentSection(const std::wstring& name)
{
    const auto found = FindSection(name);
    if (found == mSections.end())
        return false;
    mCurrentSection = found;
    return true;
}

std::wstring aOptionsFile::GetCurrentSectionName() const
{
    const aSection* section = Current();
    return section ? section->mName : std::wstring();
}

// Returns true for a section without entries as well. A walk over the keys has to test IsKeysEnd
// before it reads the first one.
bool aOptionsFile::FirstKey()
{
    if (mCurrentSection == mSections.end())
        return false;
    mKeySection = mCurrentSection;
    mCurrentKey = mKeySection->mEntries.begin();
    return true;
}

// The step onto the end still returns true; the next call is the one that returns false. Use
// IsKeysEnd as the loop condition.
bool aOptionsFile::NextKey()
{
    if (IsKeysEnd())
        return false;
    ++mCurrentKey;
    return true;
}

// The section test comes first because the key iterator may be compared with the end of its own
// list only. After a change of section the walk counts as finished, and going back to the old
// section makes the cursor valid again.
bool aOptionsFile::IsKeysEnd() const
{
    if (mCurrentSection == mSections.end() || mKeySection != mCurrentSection)
        return true;
    return mCurrentKey == mKeySection->mEntries.end();
}

std::wstring aOptionsFile::GetCurrentKeyName() const
{
    return IsKeysEnd() ? std::wstring() : mCurrentKey->first;
}

std::wstring aOptionsFile::GetCurrentKeyValue() const
{
    return IsKeysEnd() ? std::wstring() : mCurrentKey->second;
}

// ---- values as text ----

bool aOptionsFile::HasKey(const std::wstring& key) const
{
    const aSection* section = Current();
    return section && section->Has(key);
}

bool aOptionsFile::HasSectionKey(const std::wstring& sectionName, const std::wstring& key) const
{
    const auto section = FindSection(sectionName);
    return section != mSections.end() && section->Has(key);
}

// Logs when the section or key is missing. The typed getters ask HasKey first, so an optional key
// falls back to its default without a message.
std::wstring aOptionsFile::GetValue(const std::wstring& key) const
{
    const aSection* section = Current();
    if (!section) {
        Log::LogError(L"Error get key " + kQuote + key + kQuote + L" from unspecified current section!");
        return {};
    }
    const auto entry = section->Find(key);
    if (entry == section->mEntries.end()) {
        Log::LogError(L"Cannot find key " + kQuote + key + kQuote + L" in section [" + section->mName + L"] !");
        return {};
    }
    return entry->second;
}

std::wstring aOptionsFile::GetSectionValue(const std::wstring& sectionName, const std::wstring& key) const
{
    const auto section = FindSection(sectionName);
    if (section == mSections.end()) {
        Log::LogError(L"section [" + sectionName + L"] not find.");
        return {};
    }
    const auto entry = section->Find(key);
    if (entry == section->mEntries.end()) {
        Log::LogError(L"key " + kQuote + key + kQuote + L" in section [" + sectionName + L"] not find.");
        return {};
    }
    return entry->second;
}

// The quiet form of GetValue. A key that is present with an empty value returns that empty text,
// not the default.
std::wstring aOptionsFile::GetValueDef(const std::wstring& key, const std::wstring& defaultValue) const
{
    const aSection* section = Current();
    if (!section)
        return defaultValue;
    const auto entry = section->Find(key);
    return entry == section->mEntries.end() ? defaultValue : entry->second;
}

// Creates a missing key but never a section; without a current section it logs and returns false.
bool aOptionsFile::SetValue(const std::wstring& key, const std::wstring& value)
{
    if (mCurrentSection == mSections.end()) {
        Log::LogError(L"error create section key '" + key + L"=" + value + L"'.");
        return false;
    }
    mCurrentSection->Set(key, value);
    return true;
}

bool aOptionsFile::SetSectionValue(const std::wstring& sectionName, const std::wstring& key,
                                   const std::wstring& value)
{
    const auto section = FindSection(sectionName);
    if (section == mSections.end()) {
        Log::LogError(L"error create key '" + key + L"' in section [" + sectionName + L"].");
        return false;
    }
    section->Set(key, value);
    return true;
}

// The cursor is set by name, so with a repeated name it goes to the first section so called.
bool aOptionsFile::AddSection(const std::wstring& name, bool makeCurrent)
{
    AppendSection(name);
    return makeCurrent ? SetCurrentSection(name) : true;
}

// ---- typed getters ----

int aOptionsFile::GetCurrentInt(const std::wstring& key, int defaultValue) const
{
    // The default stands in for an absent key only. A key with an empty value is present, and its
    // empty text goes to the conversion; the other typed getters follow the same rule.
    return HasKey(key) ? ToInt(GetValue(key)) : defaultValue;
}

std::uint32_t aOptionsFile::GetCurrentUInt(const std::wstring& key, std::uint32_t defaultValue) const
{
    return HasKey(key) ? Text::StringToULong(GetValue(key)) : defaultValue;
}

void aOptionsFile::GetCurrentHex(const std::wstring& key, std::uint32_t& value, std::uint32_t defaultValue) const
{
    value = HasKey(key) ? Text::HexStringToULong(GetValue(key)) : defaultValue;
}

float aOptionsFile::GetCurrentFloat(const std::wstring& key, float defaultValue) const
{
    return HasKey(key) ? ToFloat(GetValue(key)) : defaultValue;
}

bool aOptionsFile::GetCurrentBool(const std::wstring& key, bool defaultValue) const
{
    return HasKey(key) ? ToInt(GetValue(key)) != 0 : defaultValue;
}

aVector2 aOptionsFile::GetCurrentVec2(const std::wstring& key, const aVector2& defaultValue) const
{
    if (!HasKey(key))
        return defaultValue;
    // A component the text does not give keeps the default's value.
    aVector2 result = defaultValue;
    Text::ParseVec2(GetValue(key), result);
    return result;
}

bool aOptionsFile::GetCurrentStringList(const std::wstring& key, std::list<std::wstring>& out,
                                        const std::wstring& delimiters) const
{
    return SplitCurrentValue(*this, key, [&](const std::wstring& value) { Text::SplitToList(value, out, delimiters); });
}

bool aOptionsFile::GetIntList(const std::wstring& key, std::vector<int>& out, const std::wstring& delimiters) const
{
    return SplitCurrentValue(*this, key, [&](const std::wstring& value) { Text::SplitToInts(value, out, delimiters); });
}

bool aOptionsFile::GetFloatList(const std::wstring& key, std::vector<float>& out,
                                const std::wstring& delimiters) const
{
    return SplitCurrentValue(*this, key,
                             [&](const std::wstring& value) { Text::SplitToFloats(value, out, delimiters); });
}

float aOptionsFile::GetFloat(const std::wstring& section, const std::wstring& key, float defaultValue) const
{
    return HasSectionKey(section, key) ? ToFloat(GetSectionValue(section, key)) : defaultValue;
}

std::wstring aOptionsFile::GetString(const std::wstring& section, const std::wstring& key,
                                     const std::wstring& defaultValue) const
{
    return HasSectionKey(section, key) ? GetSectionValue(section, key) : defaultValue;
}

bool aOptionsFile::GetStringList(const std::wstring& section, const std::wstring& key,
                                 std::vector<std::wstring>& out, const std::wstring& delimiters) const
{
    // Fetched before the key test so that a missing section or key is logged.
    // GetIntListFromSection tests first and returns false silently.
    const std::wstring value = GetSectionValue(section, key);
    if (!HasSectionKey(section, key))
        return false;
    Text::SplitStringToTokens(value, out, delimiters);
    return true;
}

std::uint8_t aOptionsFile::GetByteInSection(const std::wstring& section, const std::wstring& key,
                                            std::uint8_t defaultValue) const
{
    if (!HasSectionKey(section, key))
        return defaultValue;
    // The mask wraps larger numbers instead of limiting them: 300 becomes 300 - 256 = 44.
    return static_cast<std::uint8_t>(Text::StringToULong(GetSectionValue(section, key)) & 0xFFu);
}

aVector2 aOptionsFile::GetVector2InSection(const std::wstring& section, const std::wstring& key,
                                           const aVector2& defaultValue) const
{
    aVector2 result = defaultValue;
    if (HasSectionKey(section, key))
        Text::ParseVec2(GetSectionValue(section, key), result);
    return result;
}

bool aOptionsFile::GetIntListFromSection(const std::wstring& section, const std::wstring& key,
                                         std::vector<int>& out, const std::wstring& delimiters) const
{
    if (!HasSectionKey(section, key))
        return false;
    Text::SplitToInts(GetSectionValue(section, key), out, delimiters);
    return true;
}

bool ReadIniBool(const aOptionsFile& file, const std::wstring& section, const std::wstring& key, bool defaultValue)
{
    return file.HasSectionKey(section, key) ? ToInt(file.GetSectionValue(section, key)) != 0 : defaultValue;
}

int aOptionsFile::GetIntInSection(const std::wstring& section, const std::wstring& key, int defaultValue) const
{
    return HasSectionKey(section, key) ? ToInt(GetSectionValue(section, key)) : defaultValue;
}

// Stores the number as text, since entries hold strings alone. Like SetValue, it returns false
// without a current section.
bool aOptionsFile::SetCurrentValueUInt(const std::wstring& key, std::uint32_t value)
{
    return SetValue(key, Text::UIntToWString(value));
}

bool aOptionsFile::SetCurrentValueFloat(const std::wstring& key, float value)
{
    return SetValue(key, Text::FloatToWString(value));
}

} // namespace Qorv::aFileSystem
