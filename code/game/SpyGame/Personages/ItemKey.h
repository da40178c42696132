#pragma once
// ItemKey: a scene item named by its item name and its room name, the key of the personages' item maps
// and of the rooms' hint maps. A plain value; main thread only, like the rest of the game.
#include <string>

struct ItemKey {
    std::wstring item;
    std::wstring room;

    ItemKey() = default;
    ItemKey(std::wstring itemName, std::wstring roomName) : item(std::move(itemName)), room(std::move(roomName)) {}

    // Built from "room:item": split at the first ":"; a text without one is all item name.
    static ItemKey FromText(const std::wstring& text);
    // "room:item", the form log texts and change entries use.
    std::wstring ToText() const;

    // Room name first, then item name; both exact (ordinal, case-sensitive).
    bool operator<(const ItemKey& other) const
    {
        return room != other.room ? room < other.room : item < other.item;
    }
    bool operator==(const ItemKey& other) const { return item == other.item && room == other.room; }
};
