#pragma once
// MaskBrush: a picture whose alpha the player rubs away or paints back with a brush image, with a count
// of how much of a chosen area is done. A room member: SetImages, then Init once the room's pictures are
// ready; Erase or Paint per stamp while the player drags; DrawImageAlpha every frame; Serialize with the
// room's save. Main thread only (it draws and locks images).
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Qorv {
class aImage;
namespace aSerialize {
class aSerializeUnit;
}
} // namespace Qorv

class MaskBrush {
public:
    // Alpha values of pixels already counted: rubbed away, and painted back to the source alpha.
    static constexpr float kRubbedCounted = -1.0f;
    static constexpr float kPaintedCounted = 300.0f;

    MaskBrush();
    ~MaskBrush();
    MaskBrush(const MaskBrush&) = delete;
    MaskBrush& operator=(const MaskBrush&) = delete;

    // Stores both images (not owned) and replaces the counting polygon with the given points, if any.
    void SetImages(Qorv::aImage* source, Qorv::aImage* brush, const std::vector<Qorv::aVector2>* polygon);
    // Builds the working image and the pixel arrays and counts the pixels that can be done; reveal mode
    // starts the picture invisible.
    void Init(const Qorv::aShortRect* rect, int strength, int threshold, bool reveal);
    // One stamp that lowers alpha; true when the counted share reached the fraction.
    bool Erase(const Qorv::aVector2& position, const Qorv::aVector2& centre, float fraction, bool count);
    // One stamp that raises alpha; true when the counted share reached the fraction.
    bool Paint(const Qorv::aVector2& position, const Qorv::aVector2& centre, float scale, float fraction, bool count);
    // Draws the working image (alpha 0-1), scaled when a scale is given (a room's zoom); false when there is
    // none.
    bool DrawImageAlpha(const Qorv::aVector2& position, const Qorv::aShortRect* sourceRect, float alpha,
                        const Qorv::aVector2* scale = nullptr);
    // A saved mask whose pixel count differs from the picture's is dropped and the picture starts afresh.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);
    // The brush in an unnamed child unit of its own that begins with a version byte 0: how rooms save it.
    static void SerializeChild(Qorv::aSerialize::aSerializeUnit& unit, MaskBrush& brush);

    // Ray-crossing test; fewer than two points contain nothing.
    static bool PointInPolygon(const std::vector<Qorv::aVector2>& polygon, float px, float py);

    Qorv::aImage* GetWorkingImage() const { return mWorking.get(); }
    const std::vector<float>& GetAlphaValues() const { return mAlpha; }
    std::int32_t GetCounted() const { return mCounted; }
    float GetInverseTotal() const { return mInverseTotal; }
    const std::vector<Qorv::aVector2>& GetPolygon() const { return mPolygon; }
    // The flag byte that Serialize saves (no behaviour of its own).
    std::uint8_t GetFlag() const { return mReserved; }
    void ClearFlag() { mReserved = 0; }

private:
    // Copies the source into the working image (alpha 0 in reveal mode), sets the alpha values and the
    // total; counted starts at 0.
    void FillFromSource();
    void CopyBrushAlpha();
    // The brush rectangle limited to the picture, and its offset; false when nothing of it is left.
    bool BrushRect(const Qorv::aVector2& position, const Qorv::aVector2& centre, Qorv::aShortRect& rect, int& x0,
                   int& y0) const;
    std::uint8_t BrushAlphaAt(int x, int y, int x0, int y0) const;
    bool InTotal(std::size_t index, int x, int y) const;
    // The alpha byte a value stands for: counted rub-aways 0, counted paint-backs the source alpha.
    std::uint8_t AlphaByte(std::size_t index) const;
    // Writes the alpha bytes of the rectangle's pixels that pass the filter.
    template <class Filter>
    void WriteAlpha(const Qorv::aShortRect& rect, Filter&& filter);
    bool Reached(float fraction) const;
    // Rewrites every working pixel's alpha byte from its value.
    void WriteAllAlpha();

    std::unique_ptr<Qorv::aImage> mWorking;
    Qorv::aImage* mSource = nullptr;
    Qorv::aImage* mBrush = nullptr;
    std::vector<float> mAlpha;
    std::vector<std::uint8_t> mSourceAlpha;
    std::vector<std::uint8_t> mBrushAlpha;
    int mBrushWidth = 0;
    int mBrushHeight = 0;
    std::vector<Qorv::aVector2> mPolygon;
    std::int32_t mThreshold = 0;
    std::int32_t mStrength = 1;
    float mInverseTotal = 0.0f;
    std::int32_t mCounted = 0;
    Qorv::aShortRect mClip;
    bool mReveal = false;
    std::uint8_t mReserved = 0;
    int mWidth = 0;
    int mHeight = 0;
};
