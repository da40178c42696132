#pragma once
// Shared between the render device, its resources and the test hooks (internal to the layer).
#include "platform/display/test_hooks.h"

#include <cstdint>
#include <vector>

namespace Qorv::Platform::Detail {

// A device exists and this is its thread (GL calls are allowed).
bool OnDeviceThread();
// Changes whenever a device is made or destroyed; GL names of another generation are dead.
uint32_t DeviceGeneration();

enum class GLKind { Texture, Buffer, Framebuffer, Renderbuffer };
// Deletes the name now on the device thread, else at the device's next frame.
void DeleteGL(GLKind kind, uint32_t name, uint32_t generation);

struct TestState {
    bool record = false;
    std::vector<Test::DrawCall> draws;
    uint64_t glDraws = 0;
    int32_t forcedCooperativeLevel = 0;
    int32_t failNextCreate = 0;
};
TestState& Tests();

} // namespace Qorv::Platform::Detail
