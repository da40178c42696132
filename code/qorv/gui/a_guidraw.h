#pragma once
// Image drawing shared by the widgets and the styles: a source rectangle stretched over, or repeated
// across, a destination rectangle, through the graphics server; the current frame of a sprite stretched
// likewise; the images a widget holds for its states; the colour conversions and the pixel test of the
// widgets. Nothing is drawn without an image or with a colour whose alpha byte is 0. Main thread (GL).
#include "qorv/util/a_color.h"
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <memory>

namespace Qorv {
class aGDI;
class aImage;
class aSprite;
} // namespace Qorv

namespace Qorv::GUI {

struct PropertyRecord;

// The source rectangle drawn at the destination's corner, scaled to its size, tinted, turned by the
// angle (radians) about the centre (null: the rectangle's middle).
void DrawImageStretched(const aImage* image, const aShortRect& source, const aShortRect& destination,
                        uint32_t color, float angle = 0.0f, const aVector2* centre = nullptr);
// The current frame of the sprite (or animation) scaled from the frame's size to the destination's.
void DrawSpriteStretched(const aSprite* sprite, const aShortRect& destination, uint32_t color, float angle = 0.0f,
                         const aVector2* centre = nullptr);
// The source rectangle repeated unscaled over the destination, row by row from its top-left corner;
// the last column and row take only the left or top part of the source that still fits. Tiles that lie
// wholly outside the graphics server's clipping region are left out.
void DrawImageTiled(const aImage* image, const aShortRect& source, const aShortRect& destination, uint32_t color);

// Assigns a state image of a widget. A different image replaces the held copy (which shares the
// image's texture) and null frees it. The held rectangle becomes the given one; without one the whole
// image, or for no image the origin 0, 0 with the size kept. Nothing without a slot or rectangle.
void SetWidgetImage(const aImage* image, const aShortRect* source, std::unique_ptr<aImage>* slot,
                    aShortRect* heldSource);
// SetWidgetImage from an image property ("name" or "name:group", looked up by the GUI server) and its
// rectangle property, the rectangle only when it is set.
void SetWidgetImage(const PropertyRecord& image, const PropertyRecord& source, std::unique_ptr<aImage>& slot,
                    aShortRect& heldSource);

// The pixel test of image widgets: whether the point (x, y) of a widget of width x height showing the
// source rectangle of the image is transparent, i.e. the pixel's alpha times the widget's alpha lies
// below the threshold (a widget alpha that is not a number counts as 0). The point is scaled into the
// source rectangle's size and the pixel counted from the image's top-left corner (the rectangle's origin
// is not added). A point that falls outside the image is logged, as the assertion of `function`, and
// counts as opaque.
bool IsImageTransparentAt(const aImage& image, const aShortRect& source, uint16_t width, uint16_t height, int32_t x,
                          int32_t y, float widgetAlpha, uint32_t threshold, const char* function);

// Colours of widget properties: ARGB with alpha in the top byte <-> four floats (byte / 255).
aFColor ColorFromArgb(uint32_t argb);
// Each channel clamped to 0..1, times 255, plus 0.5, truncated; a channel that is not a number gives 0.
uint32_t ArgbFromColor(const aFColor& color);
// An alpha (0..1, clamped) as a byte by the same rule (not a number: 0, nothing drawn).
uint32_t AlphaByte(float alpha);
// The colour with its alpha multiplied by the widget's, as ARGB.
uint32_t Faded(const aFColor& color, float alpha);
// Degrees to radians, for the widgets' rotation angles.
inline constexpr float kDegrees = 3.1415927f / 180.0f;

// The immediate drawing object shared by the GUI (shapes, edit box selections), made on first use for
// the current graphics server; null without one.
aGDI* SharedGDI();

} // namespace Qorv::GUI
