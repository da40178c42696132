#pragma once
// The one GUI server of the program. It reads ".agui" layout files into widget trees under its root
// widget "__root__", keeps the named objects layouts define (fonts, regions, styles, mouse cursors,
// templates), hands out images and sound instances by "name:group", holds the keyboard focus and the
// widget under the pointer, routes mouse and keyboard to the widgets every frame and renders the GUI.
//
//     server.Load (aPath (L"gui:index.agui"));  server.InitializeWidgets ();
//     every frame: server.Update (dt); ... server.Render ();
//
// Create it after the graphics server, the resource manager and the input server; find widgets with
// GetRoot ()->FindChild (name, true). Main thread only.
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_script_file.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/util/a_text_utils.h"
#include "qorv_base/templates/a_singleton.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Qorv {
class aFont;
class aImage;
class aInputServer;
} // namespace Qorv

namespace Qorv::GUI {

class MouseCursor;
class PropertySet;
class Region;
class Style;
class Widget;

class Server : public Templates::aSingleton<Server>, public aFileSystem::aScriptFile {
public:
    // An ordered list of (property name, value text) pairs.
    using Template = std::vector<std::pair<std::wstring, std::wstring>>;

    Server();
    ~Server() override;

    // Loading: Load (path) from the reader, then InitializeWidgets. Named objects accumulate across
    // files; the widgets of every file hang under the same root.
    using aScriptFile::Load;
    // Initialize of every widget (parents before children), then the routing state starts afresh.
    void InitializeWidgets();

    // Per frame: input routing, then the widget tree's Update. Render draws the tree.
    void Update(float dt);
    void Render();

    Widget* GetRoot() const { return mRoot.get(); }

    // Look-ups by name, ignoring case; a miss is logged and gives null.
    aFont* GetFont(const std::wstring& name) const;
    Region* GetRegion(const std::wstring& name) const;
    Style* GetStyle(const std::wstring& name) const;
    // A missing cursor named exactly "default" is not logged.
    MouseCursor* GetMouseCursor(const std::wstring& name) const;
    // "name" or "name:group": the "Image" resource (not owned), or null.
    aImage* GetImage(const std::wstring& text) const;
    // "name" or "name:group": a new instance of the "Sound" resource for the caller, or null.
    std::unique_ptr<aSound> NewSound(const std::wstring& text) const;
    void ReleaseSound(std::unique_ptr<aSound> sound);
    // Sets every pair of the template on the property set, in order.
    void ApplyTemplate(const std::wstring& name, PropertySet& properties) const;

    // Keyboard focus. A widget that is not focusable is refused; otherwise FocusLost to the old one,
    // key states cleared, FocusGain to the new one (also when it is the same).
    void SetFocus(Widget* widget);
    Widget* GetFocusedWidget() const { return mFocusedWidget; }
    // Hover: MouseLeave down the old chain and MouseEnter down the new one (shared ancestors get
    // nothing). Null clears the hover; the next Update looks again.
    void SetMouseOverWidget(Widget* widget);
    Widget* GetMouseOverWidget() const { return mMouseOverWidget; }
    // Makes the named GUI cursor current (activating it while cursor switching is on).
    void SetCursor(const std::wstring& name);
    MouseCursor* GetCurrentCursor() const { return mCurrentCursor; }
    // Forgets a widget that is being destroyed.
    void WidgetDestroyed(Widget* widget);

    // The modifier bits read this frame and the button whose press is held (3: none).
    uint32_t GetModifiers() const { return mModifiers; }
    int32_t GetPressedButton() const { return mPressedButton; }

protected:
    void OnBeginParse(const aFileSystem::aPath& path) override;
    void OnEndParse(const aFileSystem::aPath& path) override;
    BlockHandle OnBlockBegin(BlockHandle parent, const Tokens& tokens) override;
    void OnBlockEnd(BlockHandle block) override;
    void OnLine(BlockHandle block, const Tokens& tokens) override;

private:
    enum class BlockKind : std::uintptr_t { None = 0, FontList, RegionList, Style, Cursor, Template, Widget };
    static BlockHandle ToHandle(BlockKind kind) { return reinterpret_cast<BlockHandle>(kind); }
    static BlockKind ToKind(BlockHandle handle) { return static_cast<BlockKind>(reinterpret_cast<std::uintptr_t>(handle)); }

    BlockKind BeginTopLevelBlock(const Tokens& tokens);
    BlockKind BeginStyle(const Tokens& tokens);
    BlockKind BeginCursor(const Tokens& tokens);
    BlockKind BeginTemplate(const Tokens& tokens);
    BlockKind BeginWidget(const Tokens& tokens);
    void AddFont(const Tokens& tokens);
    void AddRegion(const Tokens& tokens);

    // Input routing, once per frame.
    void ReadPointer();
    void RouteButtons();
    void RouteKeys();
    void RouteRepeat(float dt);
    void RouteHover();
    MouseEventArgs MakeMouseArgs(Widget* widget, int32_t button) const;
    KeybEventArgs MakeKeybArgs(Widget* widget, uint32_t scanCode) const;

    template <class T>
    using NameMap = std::map<std::wstring, T, Text::map_nocase_compare>;
    NameMap<std::unique_ptr<Template>> mTemplates;
    NameMap<std::unique_ptr<Style>> mStyles;
    NameMap<std::unique_ptr<Region>> mRegions;
    NameMap<aFont*> mFonts;
    NameMap<std::unique_ptr<MouseCursor>> mMouseCursors;
    std::deque<Widget*> mWidgetStack;
    aInputServer* mInputServer = nullptr;
    uint32_t mAutoNameCounter = 0;
    std::unique_ptr<Widget> mRoot;
    Widget* mCurrentWidget = nullptr;
    Style* mCurrentStyle = nullptr;
    Template* mCurrentTemplate = nullptr;
    MouseCursor* mCurrentCursorBlock = nullptr;

    // Routing state.
    uint32_t mModifiers = 0;
    int32_t mRepeatKey = -1;
    float mRepeatClock = 0.0f;
    bool mRepeating = false;
    std::array<uint8_t, 256> mKeyDown{};
    int32_t mPressedButton = MouseNone;
    bool mCursorSwitching = true;
    MouseCursor* mCurrentCursor = nullptr;
    int32_t mLastX = 0;
    int32_t mLastY = 0;
    // This frame's pointer.
    int32_t mMouseX = 0;
    int32_t mMouseY = 0;
    int32_t mMouseDx = 0;
    int32_t mMouseDy = 0;
    float mWheel = 0.0f;

    Widget* mMouseOverWidget = nullptr;
    Widget* mFocusedWidget = nullptr;
};

} // namespace Qorv::GUI
