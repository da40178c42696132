#include "game/SpyGame/Puzzles/EraseMaskImage.h"

#include <utility>

void CEraseMaskImage::Prepare(Qorv::aImage* picture, Qorv::aImage* brush, const std::vector<Qorv::aVector2>* outline,
                              const Qorv::aShortRect* rect, int step, int threshold, bool reveal, bool fresh)
{
    std::vector<float> kept = GetAlphaValues();
    const std::int32_t counted = GetCounted();
    SetImages(picture, brush, outline && !outline->empty() ? outline : nullptr);
    Init(rect, step, threshold, reveal);
    if (!fresh) RestoreValues(std::move(kept), counted);
}
