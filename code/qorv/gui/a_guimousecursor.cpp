#include "qorv/gui/a_guimousecursor.h"

#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/kernel/a_application.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv/util/a_vector2.h"

namespace Qorv::GUI {

namespace {

// Truncated toward zero; values beyond the 32-bit range (and NaN) cannot be converted and give 0.
int32_t TruncateToInt(float value)
{
    return value > -2.0e9f && value < 2.0e9f ? static_cast<int32_t>(value) : 0;
}

} // namespace

MouseCursor::MouseCursor()
{
    AddProperty(L"NumFrames", &mProps.NumFrames);
    AddProperty(L"FrameSize", &mProps.FrameSize);
    AddProperty(L"FPS", &mProps.FPS);
    AddProperty(L"Image", &mProps.Image);
    AddProperty(L"ImageRect", &mProps.ImageRect);
    AddProperty(L"HotSpot", &mProps.HotSpot);
}

MouseCursor::~MouseCursor() = default;

void MouseCursor::EndFillProperties()
{
    // The frame properties have no effect; the image is still looked up so a missing one is reported.
    if (mProps.Image.isSet)
        if (const Server* server = Server::GetSingletonPtr()) server->GetImage(mProps.Image.value);
    if (mProps.HotSpot.isSet) {
        aVector2 hotSpot;
        StringToVector2(mProps.HotSpot.value, hotSpot);
        mHotSpotX = TruncateToInt(hotSpot.x);
        mHotSpotY = TruncateToInt(hotSpot.y);
    }
    if (mActive) SetActive(true);
}

void MouseCursor::SetActive(bool active)
{
    mActive = active;
    aApplication* app = aApplication::GetApplication();
    if (aGraphServer* graph = app ? app->GetGraphServer() : nullptr) graph->UseSystemAnalogCursor(!active);
}

} // namespace Qorv::GUI
