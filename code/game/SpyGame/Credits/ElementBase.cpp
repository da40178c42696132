/*
 * Holds what the credits elements share: the current position, angle and colour, the base values
 * they start from, and lookups for properties, pictures and the graph server. LoadColorAndAngle
 * sets base and current values together; the setters later change only the current ones, so the
 * base getters still give what was loaded. The lookups can return null, which callers must check.
 */
#include "game/SpyGame/Credits/ElementBase.h"

#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_text_utils.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace UC {

void ElementBase::SetPosition(float x, float y)
{
    mX = x;
    mY = y;
}

// The size is dropped here; an element that can be scaled overrides this.
void ElementBase::SetSize(const Qorv::aVector2&) {}

void ElementBase::SetAngle(float angle)
{
    mAngle = angle;
}

void ElementBase::SetColor(uint32_t color)
{
    mColor = color;
}

float ElementBase::GetBaseAngle() const
{
    return mBaseAngle;
}

uint32_t ElementBase::GetBaseColor() const
{
    return mBaseColor;
}

void ElementBase::LoadColorAndAngle(const Properties& properties)
{
    mBaseColor = 0xFFFFFFFFu;
    if (const std::wstring* color = FindProperty(properties, L"Color")) {
        unsigned int value = 0;
        // The number is used as it is, with alpha in the top byte: "80FF0000" is half transparent
        // red, while "FF0000" has alpha 0.
        if (std::swscanf(color->c_str(), L"%x", &value) == 1)
            mBaseColor = value;
    }
    const std::wstring* angle = FindProperty(properties, L"Angle");
    mBaseAngle = angle ? ReadFloat(*angle) : 0.0f;
    mColor = mBaseColor;
    mAngle = mBaseAngle;
}

const std::wstring* FindProperty(const Properties& properties, const std::wstring& key)
{
    const auto found = properties.find(key);
    return found == properties.end() ? nullptr : &found->second;
}

float ReadFloat(const std::wstring& text)
{
    return Qorv::Text::ToFloat(text);
}

Qorv::aGraphServer* Graphics(const wchar_t* logPrefix)
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    if (!app) {
        if (logPrefix)
            Qorv::Log::LogError(std::wstring(logPrefix) + L". Error, aApplication object not created!");
        return nullptr;
    }
    if (!app->GetGraphServer() && logPrefix)
        Qorv::Log::LogError(std::wstring(logPrefix) + L". Error, aGraphServer object not created!");
    return app->GetGraphServer();
}

Qorv::aImage* FindImage(const std::wstring& name)
{
    Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
    if (!resources)
        return nullptr;
    return dynamic_cast<Qorv::aImage*>(resources->GetResource(name, kGroup, Qorv::ResKind::Image, true));
}

uint32_t ScaleAlpha(uint32_t color, float factor)
{
    const float alpha = static_cast<float>(color >> 24) * factor;
    // A factor that is not a number gives no alpha.
    const uint32_t scaled = std::min(Qorv::Math::SaturatingCast<uint32_t>(alpha), 255u);
    // Alpha 128 with factor 0.5 gives 64. With factor 3 it would be 384, which the limit cuts to
    // 255; unlimited, the shift would lose its top bit and leave 128.
    return (color & 0x00FFFFFFu) | (scaled << 24);
}

} // namespace UC
