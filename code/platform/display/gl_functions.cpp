/*
 * Defines the GL function pointers as null, then fills them from SDL for the current context, so
 * no GL call may go through them before Load has run.
 */
#include "platform/display/detail/gl_functions.h"

#include "platform/system/last_error.h"

#include <SDL.h>

namespace Qorv::Platform::GL {

#define QORV_GL_DEFINE(type, name) type name = nullptr;
QORV_GL_FUNCTIONS(QORV_GL_DEFINE)
#undef QORV_GL_DEFINE
PFNGLCLIPCONTROLPROC ClipControl = nullptr;

bool Load()
{
    // A missing entry point clears this but loading goes on, so every pointer is still assigned.
    bool ok = true;
#define QORV_GL_LOAD(type, name)                                                                       \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                                  \
    if (!name) {                                                                                       \
        SetLastError("GL entry point gl" #name " missing");                                          \
        ok = false;                                                                                    \
    }
    QORV_GL_FUNCTIONS(QORV_GL_LOAD)
#undef QORV_GL_LOAD
    ClipControl = SDL_GL_ExtensionSupported("GL_ARB_clip_control")
                      ? reinterpret_cast<PFNGLCLIPCONTROLPROC>(SDL_GL_GetProcAddress("glClipControl"))
                      : nullptr;
    // ClipControl is optional: without its extension it is null and the result is unaffected.
    return ok;
}

} // namespace Qorv::Platform::GL
