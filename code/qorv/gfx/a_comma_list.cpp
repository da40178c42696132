/*
 * Looks up one options key and appends the integers found in its value to the caller's list.
 */
#include "qorv/gfx/a_comma_list.h"

#include "qorv/filesystem/a_options_file.h"
#include "qorv/util/a_text_utils.h"

bool ReadCommaListKeyIfExist(const Qorv::aFileSystem::aOptionsFile& file, const std::wstring& key,
                             std::vector<int32_t>& list, const std::wstring& delimiters)
{
    const std::wstring value = file.GetValue(key); // asked first: the options file logs an absent key
    if (!file.HasKey(key))
        return false;
    // Split into a temporary, so the list's earlier entries outlive the parse.
    std::vector<int> values;
    Qorv::Text::SplitToInts(value, values, delimiters);
    list.insert(list.end(), values.begin(), values.end());
    return true;
}
