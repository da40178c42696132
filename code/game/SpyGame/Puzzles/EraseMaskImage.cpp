/*
 * Binds the pictures before Init sets up the erasing, and passes an empty outline on as null.
 */
#include "game/SpyGame/Puzzles/EraseMaskImage.h"

void CEraseMaskImage::Prepare(Qorv::aImage* picture, Qorv::aImage* brush, const std::vector<Qorv::aVector2>* outline,
                              const Qorv::aShortRect* rect, int step, int threshold, bool reveal)
{
    SetImages(picture, brush, outline && !outline->empty() ? outline : nullptr);
    Init(rect, step, threshold, reveal);
}
