#pragma once
// The node of the retained-mode GUI: a named rectangle in a tree of widgets, with named text properties
// that layouts fill (PropertySet), named events that code subscribes to (EventSet), a z-order among its
// siblings, hover fading, multi-click detection, hotkeys and a saved state. Every widget class derives
// from it; the GUI server builds the trees from ".agui" layouts and routes input to the On... operations.
//
// A widget class: derive, register further properties (AddProperty) and events (AddEvent) in the
// constructor, override GetTypeName/IsA, EndFillProperties (call Widget's first), Initialize and Draw,
// and register the class word with QORV_GUI_REGISTER_WIDGET (a_guiwidgetfactory.h).
//
// Ownership: a parent deletes, when it is destroyed, the children whose delete-with-parent flag is up
// (the default). Game code never deletes widgets it finds with FindChild.
// Main thread only.
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guipropertyset.h"
#include "qorv/serialize/a_serialize_entity.h"
#include "qorv/util/a_short_rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Qorv {
class aFont;
class aSound;
} // namespace Qorv

namespace Qorv::GUI {

class Region;

class Widget : public PropertySet, public EventSet, public aSerialize::aSerializeEntity {
public:
    enum Align : int32_t { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };
    enum VAlign : int32_t { AlignTop = 0, AlignMiddle = 1, AlignBottom = 2 };

    explicit Widget(const std::wstring& name);
    ~Widget() override;

    // ---- Virtual operations (widget classes add theirs after these).
    // Applies the set properties; classes call this first, then apply their own.
    void EndFillProperties() override;
    // "Widget"; each class returns its own type word.
    virtual const wchar_t* GetTypeName() const;
    // True for the class's own type word and those of its bases below Widget (exact case); never "Widget".
    virtual bool IsA(const std::wstring& typeWord) const;
    // Once after the layout is loaded: click count 0, not focused; classes bind their parts here.
    virtual void Initialize();
    // UpdateSelf, then every child's Update in creation order.
    virtual void Update(float dt);
    // Draw and the children in z-order, clipped by this widget where a child asks (ClipByParent).
    virtual void Render();
    virtual void Draw();
    // Hover fade and multi-click clock.
    virtual void UpdateSelf(float dt);
    virtual bool IsFocusable() const;
    // Position relative to the widget; true lets hits through.
    virtual bool IsTransparentInPos(int32_t x, int32_t y) const;
    // Screen point inside the visible widget, where it is not transparent.
    virtual bool HitTest(int32_t x, int32_t y) const;

    // Each fires the event of its name; the extra actions are noted.
    virtual void OnMouseEnter(WidgetEventArgs& e);  // plays the move sound, hovered
    virtual void OnMouseLeave(WidgetEventArgs& e);  // not hovered
    virtual void OnMouseMove(MouseEventArgs& e);    // switches the GUI cursor; ends a multi-click sequence
    virtual void OnMouseDown(MouseEventArgs& e);    // then multi-click counting and the focus request
    virtual void OnMouseUp(MouseEventArgs& e);      // then Click for a single left click inside
    virtual void OnMouseWheel(MouseEventArgs& e);
    virtual void OnClick(MouseEventArgs& e);        // plays the click sound
    virtual void OnDoubleClick(MouseEventArgs& e);  // plays the click sound
    virtual void OnTripleClick(MouseEventArgs& e);
    virtual void OnFocusGain(WidgetEventArgs& e);   // focused
    virtual void OnFocusLost(WidgetEventArgs& e);   // not focused
    virtual void OnKeyDown(KeybEventArgs& e);
    virtual void OnKeyUp(KeybEventArgs& e);
    virtual void OnKeyPress(KeybEventArgs& e);
    virtual void OnEnabled(WidgetEventArgs& e);
    virtual void OnDisabled(WidgetEventArgs& e);
    virtual void OnShow(WidgetEventArgs& e);
    virtual void OnHide(WidgetEventArgs& e);        // first clears the server's focus inside this subtree
    virtual void OnTextChanged(WidgetEventArgs& e);
    virtual void OnFontChanged(WidgetEventArgs& e);
    virtual void OnMoved(WidgetEventArgs& e);
    virtual void OnSized(WidgetEventArgs& e);
    virtual void OnBeginRender(WidgetEventArgs& e); // fired only with NotifyRender
    virtual void OnEndRender(WidgetEventArgs& e);   // fired only with NotifyRender

    // ---- Name and tree.
    const std::wstring& GetName() const { return mName; }
    Widget* GetParent() const { return mParent; }
    const std::vector<Widget*>& GetChildren() const { return mChildren; }
    // Bottom first.
    const std::vector<Widget*>& GetZOrder() const { return mZOrder; }
    // Takes the child from its current parent, appends it and puts it on top of the z-order. The new
    // parent owns it when its delete-with-parent flag is up. Returns the child.
    Widget* AddChild(Widget* child);
    // Leaves the child to the caller; nothing for a widget that is not a child.
    void RemoveChild(Widget* child);
    // Null detaches the widget from its parent (its owner is then the caller).
    void SetParent(Widget* parent);
    // Removes every child, deleting those whose delete-with-parent flag is up.
    void DestroyChildren();
    void SetDeleteWithParent(bool on) { mDeleteWithParent = on; }
    bool IsDeleteWithParent() const { return mDeleteWithParent; }
    // The child of that name (ignoring case), in creation order; depth first through subtrees when recursive.
    Widget* FindChild(std::wstring_view name, bool recursive) const;
    // Changes whenever any widget gains or loses a child or is destroyed (names never change), so a
    // search result kept with the value it had is still the answer while the value is the same.
    static uint64_t GetTreeGeneration() { return sTreeGeneration; }

    // ---- Z-order.
    // An always-on-top child goes topmost, any other just below the run of always-on-top children.
    void InsertIntoZOrder(Widget* child);
    void RemoveFromZOrder(Widget* child);
    // Moves the widget to the top of its siblings (below the always-on-top ones).
    void BringToFront();
    // BringToFront of this widget and each ancestor whose RiseOnClick is up.
    void RiseChain();

    // ---- Hit search and hotkeys.
    // The topmost visible descendant at the point (relative to this widget); never this widget. A visible
    // modal child stops the search below it.
    Widget* FindWidgetAt(int32_t x, int32_t y, bool recursive, bool skipStatic);
    // Offers a key to the subtree, top of the z-order first; true when a hotkey clicked a widget.
    bool DispatchHotkey(uint32_t scanCode, uint32_t modifiers);
    // Inside the widget's rectangle, or its region stretched over it (relative coordinates).
    bool IsPointInside(int32_t x, int32_t y) const;

    // ---- Area, in screen pixels; x and y relative to the parent's alignment point.
    const aShortRect& GetArea() const { return mArea; }
    int16_t GetX() const { return mArea.x; }
    int16_t GetY() const { return mArea.y; }
    uint16_t GetWidth() const { return mArea.width; }
    uint16_t GetHeight() const { return mArea.height; }
    // Sizes are clamped to the minimum and maximum sizes; Moved and Sized fire on change.
    void SetArea(int16_t x, int16_t y, uint16_t width, uint16_t height);
    void SetPosition(int16_t x, int16_t y);
    void SetSize(uint16_t width, uint16_t height);
    void SetWidth(uint16_t width);
    void SetHeight(uint16_t height);
    // Position relative to the parent's top-left corner (alignment applied), and on screen.
    int32_t GetAlignedX() const;
    int32_t GetAlignedY() const;
    int32_t GetScreenX() const;
    int32_t GetScreenY() const;
    aShortRect GetScreenRect() const;

    // ---- State. `alone` false also asks every ancestor.
    void SetEnabled(bool enabled);
    bool IsEnabled(bool alone) const;
    void SetVisible(bool visible);
    bool IsVisible(bool alone) const;
    // Stores the text and fires TextChanged (also for the same text).
    void SetText(const std::wstring& text);
    const std::wstring& GetText() const { return mText; }
    // Stores the font (not owned) and fires FontChanged (also for the same font).
    void SetFont(aFont* font);
    // Stores a different size and fires FontChanged.
    void SetFontSize(float size);
    // Without `alone`, a widget with no font (or size 0) takes the nearest ancestor's.
    aFont* GetFont(bool alone) const;
    float GetFontSize(bool alone) const;
    // Multiplied by the parent's when inherits-alpha is up, unless alone.
    float GetAlpha(bool alone) const;
    void SetAlpha(float alpha) { mAlpha = alpha; }
    float GetHoverFade() const { return mHoverFade; }
    bool IsFocused() const { return mFocused; }
    bool IsHovered() const { return mHovered; }
    bool IsStatic() const { return mStatic; }
    bool IsModal() const { return mModal; }
    bool IsAlwaysOnTop() const { return mAlwaysOnTop; }
    bool IsClipByParent() const { return mClipByParent; }
    void SetClipByParent(bool on) { mClipByParent = on; }
    bool IsMouseAutoRepeat() const { return mMouseAutoRepeat; }
    void SetMouseAutoRepeat(bool on) { mMouseAutoRepeat = on; }
    float GetFadeInTime() const { return mFadeInTime; }
    float GetFadeOutTime() const { return mFadeOutTime; }
    float GetAutoRepeatRate() const { return mAutoRepeatRate; }
    float GetAutoRepeatDelay() const { return mAutoRepeatDelay; }
    void SetNotifyRender(bool on) { mNotifyRender = on; }
    void SetMultiClick(bool on) { mMultiClick = on; }
    int32_t GetTag() const { return mTag; }
    void SetTag(int32_t tag) { mTag = tag; }
    Region* GetRegion() const { return mRegion; }
    const std::wstring& GetCursor() const { return mCursor; }
    int32_t GetHorizontalAlign() const { return mHorizontalAlign; }
    int32_t GetVerticalAlign() const { return mVerticalAlign; }
    int32_t GetClickCount() const { return mClickCount; }
    uint32_t GetHotkeyKey() const { return mHotkeyKey; }
    uint32_t GetHotkeyModifiers() const { return mHotkeyModifiers; }

    // Saves or loads (as the unit's mode says) the base state of the widget and its subtree, in one
    // pass. Loading throws aSerializeException code 4 on a child-count mismatch; the fields read before
    // it keep their new values (a damaged save is refused by its checksum earlier). It fires no events.
    void Serialize(aSerialize::aSerializeUnit& unit);

    // Hotkey text ("ctrl|shift|f5", "alt s") -> key scan code (0 when none) and modifier bits.
    struct Hotkey {
        uint32_t key = 0;
        uint32_t modifiers = 0;
    };
    static Hotkey StringToHotkey(const std::wstring& text);

protected:
    // Replaces the text without firing TextChanged (editing widgets fire it themselves when they are done).
    void StoreText(std::wstring text) { mText = std::move(text); }
    // Writes the area as it is: no size clamping, no Moved or Sized event (sizes taken from a picture
    // while the layout is read).
    void SetAreaSilently(const aShortRect& area) { mArea = area; }

    // Sizes SetArea clamps to; a maximum of 0 means none.
    uint16_t mMinWidth = 0;
    uint16_t mMaxWidth = 0;
    uint16_t mMinHeight = 0;
    uint16_t mMaxHeight = 0;

private:
    static uint64_t sTreeGeneration;

    void RegisterProperties();
    void RegisterEvents();
    void ApplyBehaviourProperties();
    void ApplyLookProperties();
    void ApplyText(const std::wstring& value);
    void PlaySound(aSound* sound);

    std::wstring mName;
    bool mEnabled = true;
    bool mVisible = true;
    Widget* mParent = nullptr;
    bool mStatic = false;
    bool mMouseAutoRepeat = false;
    float mAutoRepeatRate = 0.05f;
    float mAutoRepeatDelay = 0.3f;
    bool mAlwaysOnTop = false;
    float mFadeInTime = 0.0f;
    float mFadeOutTime = 0.0f;
    float mHoverFade = 0.0f;
    float mAlpha = 1.0f;
    bool mInheritsAlpha = true;
    bool mDeleteWithParent = true;
    bool mNotifyRender = false;
    bool mFocused = false;
    bool mRiseOnClick = false;
    int32_t mClickCount = 0;
    float mMultiClickClock = 0.0f;
    float mMultiClickTime;
    bool mMultiClick = false;
    bool mModal = false;
    bool mClipByParent = true;
    std::wstring mCursor = L"default";
    aFont* mFont = nullptr;
    float mFontSize = 1.0f;
    std::unique_ptr<aSound> mSoundMove;
    std::unique_ptr<aSound> mSoundClick;
    aShortRect mArea{0, 0, 1, 1};
    int32_t mTag = 0;
    bool mHovered = false;
    Region* mRegion = nullptr;
    std::vector<Widget*> mChildren;
    std::vector<Widget*> mZOrder;
    int32_t mVerticalAlign = AlignTop;
    int32_t mHorizontalAlign = AlignLeft;
    std::wstring mText;
    uint32_t mHotkeyKey = 0;
    uint32_t mHotkeyModifiers = 0;
    Event* mBeginRenderEvent = nullptr;
    Event* mEndRenderEvent = nullptr;

    struct Properties {
        PropertyRecord AreaRect, Region, Visible, Enabled, Static, MouseAutoRepeat, AutoRepeatRate,
            AutoRepeatDelay, FadeInTime, FadeOutTime, SoundMove, SoundClick, Parent, Font, FontSize, Text, Alpha,
            InheritsAlpha, AlwaysOnTop, RiseOnClick, NotifyRender, MultiClick, MultiClickTime, HorizontalAlign,
            VerticalAlign, Modal, Cursor, ClipByParent, Tag, Hotkey;
    } mProps;
};

// A recursive FindChild under a root, repeated only when the widget tree has changed since the last
// search (or the root is another one). For a name looked up every frame.
class CachedWidgetSearch {
public:
    explicit CachedWidgetSearch(std::wstring name) : mName(std::move(name)) {}
    Widget* Find(const Widget* root);

private:
    std::wstring mName;
    const Widget* mRoot = nullptr;
    uint64_t mGeneration = 0;
    Widget* mFound = nullptr;
    bool mSearched = false;
};

} // namespace Qorv::GUI
