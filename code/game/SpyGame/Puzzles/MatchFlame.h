#pragma once
// The match that burns over a room (the burning-match lamp, the drain grating): the matches ("MATCHES")
// or the burning match ("MATCH") on the cursor over the room are lit, off the room put out, and a dropped
// burning match returns the matches to the inventory. The flame item stays hidden except while it is
// updated or drawn over the cursor. Main thread only.
#include <string>

class CRoomBase;
class CSpyItem;

// After the base's held-item update: lights the held matches over the room (the sound once, the cursor
// item becomes the room's "MATCH", the flame follows it) or puts the match out off the room (the
// inventory's "MATCHES" back on the cursor). Missing items are logged by their lookups and skipped.
// Answers what changed in this call.
enum class MatchChange { None, Lit, PutOut };
MatchChange LightHeldMatch(CRoomBase& room, bool& lit, CSpyItem* flame, const std::wstring& firingSound);
// Before the base's SetHeldItem(null): when the burning match is held it is dropped, the flame hidden, the
// match unlit and the inventory's "MATCHES" added to the current character's inventory, with the strip's
// sound or silently.
void DropBurningMatch(CRoomBase& room, bool& lit, CSpyItem* flame, bool withSound);
// Shows the item, advances it by dt and hides it again (nothing without the item).
void UpdateHiddenItem(CSpyItem* item, float dt);
// Shows the item, draws it and hides it again (nothing without the item).
void DrawHiddenItem(CSpyItem* item);
