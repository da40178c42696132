#pragma once
// The ini reader and writer: sections and keys in file order, found by name without regard to case,
// with a current-section cursor, a key cursor and typed getters with defaults.
#include "qorv/filesystem/a_path.h"
#include "qorv/util/a_text_utils.h"
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Qorv::aFileSystem {

class aMemFile;
class aStringFile;

class aOptionsFile {
public:
    // Orders names without regard to case.
    using NameLess = Text::map_nocase_compare;

    using aEntry = std::pair<std::wstring, std::wstring>; // key, value
    using aEntryList = std::list<aEntry>;

    class aSection {
    public:
        explicit aSection(std::wstring name = L"") : mName(std::move(name)) {}
        aSection(const aSection& other);
        aSection& operator=(const aSection& other);

        const std::wstring& GetName() const { return mName; }
        const aEntryList& GetEntries() const { return mEntries; }
        // The first entry with the key, or the end of the entries.
        aEntryList::iterator Find(const std::wstring& key);
        aEntryList::const_iterator Find(const std::wstring& key) const;
        bool Has(const std::wstring& key) const { return Find(key) != mEntries.end(); }
        // Appends an entry (also when the key is there already) and indexes it.
        void Add(const std::wstring& key, const std::wstring& value);

    private:
        friend class aOptionsFile;
        void Reindex();
        // The first entry with the key takes the value; without one, an entry is appended.
        void Set(const std::wstring& key, const std::wstring& value);

        std::wstring mName;
        aEntryList mEntries;
        std::multimap<std::wstring, aEntryList::iterator, NameLess> mKeyIndex;
    };

    using aSectionList = std::list<aSection>;

    aOptionsFile();
    explicit aOptionsFile(const aPath& path);
    aOptionsFile(const aOptionsFile& other);
    aOptionsFile& operator=(const aOptionsFile& other);
    virtual ~aOptionsFile() = default;

    // Life and files.
    bool Load(const aPath& path);
    bool LoadFromStream(const aMemFile& file);
    // The same over bytes in memory (a whole file).
    bool LoadFromBytes(const std::uint8_t* bytes, std::size_t size);
    // Adds the sections and entries of the file to what is there.
    void Parse(const aMemFile& file);
    void ParseLines(const aStringFile& text);
    // False when the file could not be written whole.
    bool Save(const aPath& path) const;
    void Clear();

    // Cursors.
    void FirstSection();
    void NextSection();
    bool IsSectionsEnd() const;
    bool SetCurrentSection(const std::wstring& name);
    std::wstring GetCurrentSectionName() const;
    bool FirstKey();
    bool NextKey();
    bool IsKeysEnd() const;
    std::wstring GetCurrentKeyName() const;
    std::wstring GetCurrentKeyValue() const;

    // Values as text.
    bool HasKey(const std::wstring& key) const;
    bool HasSectionKey(const std::wstring& section, const std::wstring& key) const;
    std::wstring GetValue(const std::wstring& key) const;
    std::wstring GetSectionValue(const std::wstring& section, const std::wstring& key) const;
    std::wstring GetValueDef(const std::wstring& key, const std::wstring& defaultValue) const;
    bool SetValue(const std::wstring& key, const std::wstring& value);
    bool SetSectionValue(const std::wstring& section, const std::wstring& key, const std::wstring& value);
    bool AddSection(const std::wstring& name, bool makeCurrent);

    // Typed getters of the current section; the default when the key is absent.
    int GetCurrentInt(const std::wstring& key, int defaultValue) const;
    std::uint32_t GetCurrentUInt(const std::wstring& key, std::uint32_t defaultValue) const;
    void GetCurrentHex(const std::wstring& key, std::uint32_t& value, std::uint32_t defaultValue) const;
    float GetCurrentFloat(const std::wstring& key, float defaultValue) const;
    bool GetCurrentBool(const std::wstring& key, bool defaultValue) const;
    aVector2 GetCurrentVec2(const std::wstring& key, const aVector2& defaultValue) const;
    // List getters append the non-empty pieces between any of the delimiter characters; false (after
    // GetValue's message) when the key is absent.
    bool GetCurrentStringList(const std::wstring& key, std::list<std::wstring>& out,
                              const std::wstring& delimiters) const;
    bool GetIntList(const std::wstring& key, std::vector<int>& out, const std::wstring& delimiters) const;
    bool GetFloatList(const std::wstring& key, std::vector<float>& out, const std::wstring& delimiters) const;

    // Typed getters of a named section.
    float GetFloat(const std::wstring& section, const std::wstring& key, float defaultValue) const;
    std::wstring GetString(const std::wstring& section, const std::wstring& key,
                           const std::wstring& defaultValue) const;
    bool GetStringList(const std::wstring& section, const std::wstring& key, std::vector<std::wstring>& out,
                       const std::wstring& delimiters) const;
    // The value as an unsigned decimal number kept to its low 8 bits.
    std::uint8_t GetByteInSection(const std::wstring& section, const std::wstring& key,
                                  std::uint8_t defaultValue) const;
    // Two floats "%f %f"; a component the text does not give keeps the default's value.
    aVector2 GetVector2InSection(const std::wstring& section, const std::wstring& key,
                                 const aVector2& defaultValue) const;
    // The value split at the delimiter characters into integers, appended; false when the key is absent.
    bool GetIntListFromSection(const std::wstring& section, const std::wstring& key, std::vector<int>& out,
                               const std::wstring& delimiters) const;

    // Typed setters of the current section.
    bool SetCurrentValueUInt(const std::wstring& key, std::uint32_t value);
    bool SetCurrentValueFloat(const std::wstring& key, float value);

    const aSectionList& GetSections() const { return mSections; }

private:
    aSectionList::iterator FindSection(const std::wstring& name);
    aSectionList::const_iterator FindSection(const std::wstring& name) const;
    const aSection* Current() const;
    void AppendSection(const std::wstring& name);
    void CopyFrom(const aOptionsFile& other);

    aSectionList mSections;
    std::multimap<std::wstring, aSectionList::iterator, NameLess> mSectionIndex;
    aSectionList::iterator mCurrentSection;
    // The key cursor and the section it walks; a cursor left in another section counts as at its end.
    aSectionList::iterator mKeySection;
    aEntryList::iterator mCurrentKey;
};

// The default when the section lacks the key, else whether the value read as an integer is not 0.
bool ReadIniBool(const aOptionsFile& file, const std::wstring& section, const std::wstring& key, bool defaultValue);

} // namespace Qorv::aFileSystem
