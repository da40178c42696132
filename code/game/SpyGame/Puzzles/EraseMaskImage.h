#pragma once
// CEraseMaskImage: the mask brush as the brushing and spraying rooms hold it. Prepare binds the pictures
// and builds the working copy afresh each time the room's pictures are made ready. Saved with the room
// through SerializeChild (an unnamed child unit with a version byte 0); a save read once the pictures are
// ready shows its erased (or revealed) pixels. Main thread only.
#include "game/SpyGame/Rooms/MaskBrush.h"

class CEraseMaskImage : public MaskBrush {
public:
    // Setup and preparation in one: the picture, the brush image, the outline (null or empty: the counted
    // rectangle's corners), the counted rectangle (null: the whole picture), the erase step, the threshold
    // and reveal mode.
    void Prepare(Qorv::aImage* picture, Qorv::aImage* brush, const std::vector<Qorv::aVector2>* outline,
                 const Qorv::aShortRect* rect, int step, int threshold, bool reveal);
};
