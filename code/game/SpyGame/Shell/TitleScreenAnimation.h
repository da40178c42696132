#pragma once
// The swaying tree of the main menu's title screen: the elements of "gamedata:TitleScreen/Images/
// layout.list", each an image that swings around its own pivot with random amplitudes and periods.
// Main thread only.
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Qorv {
class aImage;
namespace aFileSystem {
class aOptionsFile;
class aStringFile;
} // namespace aFileSystem
} // namespace Qorv

// One swinging picture: it swings from knot 0 to knot 1 (direction 1) and back (direction 0), each half
// swing over its own period along a smoothstep curve.
struct TitleScreenElement {
    std::wstring name;
    const Qorv::aImage* image = nullptr; // "Image" resource of the group "TitleScreen"; not owned
    int32_t direction = 1;
    float angle = 0.0f; // radians
    float time = 0.0f;
    float period = 10.0f;
    bool isStatic = false;
    float x = 0.0f;
    float y = 0.0f;
    float pivotX = 0.0f;
    float pivotY = 0.0f;
    float periodMin = 1.0f;
    float periodMax = 1.0f;
    float amplitudeMin = 0.0f;
    float amplitudeMax = 0.0f;
    float updateMult = 1.0f;
    float knot0 = 0.0f;
    float knot1 = 0.0f;

    // Time 0, direction 1, a new period and both end angles drawn anew.
    void Reset();
    // One step of the swing by d seconds (already scaled by the animation's multiplier).
    void Advance(float d);
    // The smoothstep between the knots at curve position t (0..1).
    float CurveAt(float t) const;
};

struct TitleScreenAnimation {
    TitleScreenAnimation();
    TitleScreenAnimation(const TitleScreenAnimation&) = delete;
    TitleScreenAnimation& operator=(const TitleScreenAnimation&) = delete;
    ~TitleScreenAnimation();

    // Reads "layout.list" and the elements' sections of the title screen's settings file.
    void Load(Qorv::aFileSystem::aOptionsFile& settings);
    // The same over the lines of a layout list already read.
    void LoadLines(const Qorv::aFileSystem::aStringFile& layout, Qorv::aFileSystem::aOptionsFile& settings);
    void Update(float frameSeconds);
    // Draws every element relative to the origin (the menu window's absolute position).
    void Draw(const Qorv::aVector2& origin);

    std::vector<std::unique_ptr<TitleScreenElement>> elements;
    float updateMult = 1.0f;
};

// a + r (b - a) / 32767 with r from the platform's rand(); exactly a when a equals b.
float TitleScreenRandom(float a, float b);
