#pragma once
// The glints of a dark room ("BLIK" + j + k) and the light that drives their alpha: finding the glint items
// and setting a CLighter up from the room's [LIGHTER] settings. Main thread only.
#include <vector>

class CLighter;
class CRoomBase;
class CSpyItem;

// The items "BLIK<j><k>" (j, k from 1 to 10, no leading zeros) in that order; within a j the first missing
// k ends the row.
std::vector<CSpyItem*> FindGlints(CRoomBase& room);

// Initialises the lighter from "LightAlpha", "LightDelay" and "LightSpeed" of [LIGHTER] in the room's
// "room_ext.ini" (the first two numbers of each; a single number stands for both ends, an empty or missing
// key for 0, 0). Without the section every range is 0, 0. Returns whether the section exists.
bool InitLighterFromSettings(CRoomBase& room, CLighter& lighter);
