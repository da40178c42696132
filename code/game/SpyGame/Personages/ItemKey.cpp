/*
 * Converts between a key and its "room:item" text; a key with an empty room becomes ":lamp" and
 * reads back unchanged.
 */
#include "game/SpyGame/Personages/ItemKey.h"

ItemKey ItemKey::FromText(const std::wstring& text)
{
    const std::size_t colon = text.find(L':');
    if (colon == std::wstring::npos) return ItemKey(text, L"");
    return ItemKey(text.substr(colon + 1), text.substr(0, colon));
}

std::wstring ItemKey::ToText() const
{
    return room + L":" + item;
}
