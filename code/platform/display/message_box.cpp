#include "platform/display/message_box.h"

#include "platform/display/detail/display_state.h"
#include "platform/display/window.h"
#include "platform/system/crash_handler.h"
#include "platform/system/text.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

namespace Qorv::Platform {

namespace {

std::mutex gMutex;
std::optional<bool> gHeadlessOverride;
std::vector<RecordedBox> gRecorded;

// Headless, the crash box is written to standard error: the box process's recordings end with it.
void ShowCrashBox(const std::string& caption, const std::string& text)
{
    if (IsHeadless())
        std::fprintf(stderr, "MessageBox (error) %s: %s\n", caption.c_str(), text.c_str());
    else
        ShowMessageBox(nullptr, FromUtf8(text), FromUtf8(caption), BoxIcon::Error);
}

// A program that shows boxes can show the box of its own crash from a second process; in that process
// this shows the box and ends before anything else of the program runs.
const bool gCrashBoxes = [] {
    CrashHandler::RunBoxProcessIfAsked(&ShowCrashBox);
    return true;
}();

} // namespace

bool IsHeadless()
{
    {
        std::lock_guard lock(gMutex);
        if (gHeadlessOverride) return *gHeadlessOverride;
    }
    const char* env = std::getenv("QORV_HEADLESS");
    return env && std::strcmp(env, "0") != 0 && *env != '\0';
}

void SetHeadless(bool headless)
{
    std::lock_guard lock(gMutex);
    gHeadlessOverride = headless;
}

void ShowMessageBox(Window* parent, const std::wstring& text, const std::wstring& caption, BoxIcon icon)
{
    const std::string utfText = ToUtf8(text);
    const std::string utfCaption = ToUtf8(caption);
    if (IsHeadless()) {
        std::lock_guard lock(gMutex);
        gRecorded.push_back({text, caption, icon});
        return;
    }
    Uint32 flags = SDL_MESSAGEBOX_ERROR;
    if (icon == BoxIcon::Warning) flags = SDL_MESSAGEBOX_WARNING;
    else if (icon == BoxIcon::Information) flags = SDL_MESSAGEBOX_INFORMATION;
    SDL_Window* owner = (parent && parent->IsCreated()) ? static_cast<SDL_Window*>(parent->NativeHandle()) : nullptr;
    if (SDL_ShowSimpleMessageBox(flags, utfCaption.c_str(), utfText.c_str(), owner) != 0 && owner)
        SDL_ShowSimpleMessageBox(flags, utfCaption.c_str(), utfText.c_str(), nullptr);
}

std::vector<RecordedBox> RecordedBoxes()
{
    std::lock_guard lock(gMutex);
    return gRecorded;
}

void ClearRecordedBoxes()
{
    std::lock_guard lock(gMutex);
    gRecorded.clear();
}

} // namespace Qorv::Platform
