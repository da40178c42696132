#pragma once
// Named text properties of the GUI: an object (widget, style, mouse cursor) registers one record per
// property name; a layout sets values by name between BeginFillProperties and EndFillProperties, and the
// object's EndFillProperties applies exactly the records that were set. Names ignore case.
//
// Main thread only.
#include "qorv/util/a_text_utils.h"

#include <map>
#include <string>

namespace Qorv::GUI {

// One property: its value text and whether the current fill has set it.
struct PropertyRecord {
    std::wstring value;
    bool isSet = false;

    void Set(const std::wstring& text)
    {
        value = text;
        isSet = true;
    }
};

class PropertySet {
public:
    PropertySet() = default;
    virtual ~PropertySet();
    PropertySet(const PropertySet&) = delete;
    PropertySet& operator=(const PropertySet&) = delete;

    // Lowers the "set" flag of every registered record.
    virtual void BeginFillProperties();
    // Applies the records that are set; nothing here.
    virtual void EndFillProperties();

    // Registers a record (owned by the caller, normally a member of it) under the name. A null record is
    // ignored; a name already registered is logged and keeps its first record.
    void AddProperty(const std::wstring& name, PropertyRecord* record);
    // Stores the value and raises the record's flag; an unregistered name is logged.
    void Set(const std::wstring& name, const std::wstring& value);
    // The record's value, set in this fill or not; "" for an unregistered name (logged when asked).
    std::wstring Get(const std::wstring& name, bool logMissing = true) const;
    bool HasProperty(const std::wstring& name) const { return mProperties.count(name) != 0; }

private:
    std::map<std::wstring, PropertyRecord*, Text::map_nocase_compare> mProperties;
};

} // namespace Qorv::GUI
