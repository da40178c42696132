// Widget: construction, the tree and its z-order, area and state, update and render.
#include "qorv/gui/a_guiwidget.h"

#include "qorv/audio/a_sound_fmod.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guiregion.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv/kernel/a_application.h"

#include "platform/display/input.h"
#include "platform/system/text.h"

#include <algorithm>

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"widget", Widget);

namespace {

// Null without an application; Render then draws without touching the clipping region.
aGraphServer* GraphServer()
{
    aApplication* app = aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

} // namespace

Widget::Widget(const std::wstring& name)
    : aSerializeEntity(name, false),
      mName(name),
      mMultiClickTime(static_cast<float>(Platform::DoubleClickTimeMs()) / 1000.0f)
{
    RegisterProperties();
    RegisterEvents();
}

// Raised on every change of a parent link and on every destruction, in whichever tree;
// CachedWidgetSearch compares it to know whether its result still holds.
uint64_t Widget::sTreeGeneration = 0;

Widget::~Widget()
{
    // Raised here as well because a widget with neither parent nor children changes no link when
    // it dies, yet a cached search may still hold its address.
    ++sTreeGeneration;
    DestroyChildren();
    // A widget deleted by code leaves its parent, which would otherwise keep a dangling child.
    if (mParent) mParent->RemoveChild(this);
    if (Server* server = Server::GetSingletonPtr()) {
        server->ReleaseSound(std::move(mSoundClick));
        server->ReleaseSound(std::move(mSoundMove));
        server->WidgetDestroyed(this);
    }
}

const wchar_t* Widget::GetTypeName() const
{
    return L"Widget";
}

bool Widget::IsA(const std::wstring&) const
{
    return false;
}

void Widget::Initialize()
{
    mClickCount = 0;
    mFocused = false;
}

void Widget::Draw() {}

bool Widget::IsFocusable() const
{
    return false;
}

bool Widget::IsTransparentInPos(int32_t, int32_t) const
{
    return false;
}

// ---- Tree ------------------------------------------------------------------------------------------

Widget* Widget::AddChild(Widget* child)
{
    if (!child || child == this) return child;
    // Leaving the old parent first keeps a widget in one child list at a time. Adding a child to
    // the parent it already has moves it to the end of the list.
    if (child->mParent) child->mParent->RemoveChild(child);
    child->mParent = this;
    mChildren.push_back(child);
    ++sTreeGeneration;
    InsertIntoZOrder(child);
    return child;
}

void Widget::RemoveChild(Widget* child)
{
    const auto found = std::find(mChildren.begin(), mChildren.end(), child);
    // Only direct children are removed. The child is detached and not deleted, so whoever removes
    // it decides what becomes of it.
    if (found == mChildren.end()) return;
    RemoveFromZOrder(child);
    mChildren.erase(found);
    child->mParent = nullptr;
    ++sTreeGeneration;
}

void Widget::SetParent(Widget* parent)
{
    // Also covers null against null, so the else branch below can rely on mParent being set.
    if (parent == mParent) return;
    if (parent)
        parent->AddChild(this);
    else
        mParent->RemoveChild(this);
}

void Widget::DestroyChildren()
{
    // Takes the first child anew each time, since a child's destructor may change the list.
    // Detaching before the delete clears the child's mParent, so its destructor does not call back
    // into RemoveChild. A child without mDeleteWithParent lives on with no parent.
    while (!mChildren.empty()) {
        Widget* child = mChildren.front();
        RemoveChild(child);
        if (child->mDeleteWithParent) delete child;
    }
}

Widget* Widget::FindChild(std::wstring_view name, bool recursive) const
{
    // Depth first: a child's whole subtree is searched before its next sibling, so a match deep
    // under the first child wins over a second child of the same name. The widget itself is not
    // tested.
    for (Widget* child : mChildren) {
        if (Platform::EqualNoCase(child->mName, name)) return child;
        if (recursive)
            if (Widget* found = child->FindChild(name, true)) return found;
    }
    return nullptr;
}

Widget* CachedWidgetSearch::Find(const Widget* root)
{
    const uint64_t generation = Widget::GetTreeGeneration();
    // A failed search is remembered too: null is returned without a new walk until the root or the
    // generation changes.
    if (mSearched && root == mRoot && generation == mGeneration) return mFound;
    mFound = root ? root->FindChild(mName, true) : nullptr;
    mRoot = root;
    mGeneration = generation;
    mSearched = true;
    return mFound;
}

// ---- Z-order ---------------------------------------------------------------------------------------

void Widget::InsertIntoZOrder(Widget* child)
{
    if (child->mAlwaysOnTop) {
        mZOrder.push_back(child);
        return;
    }
    // mZOrder keeps the always-on-top children together at its end, and Render draws from the
    // beginning, so later entries cover earlier ones. Inserting c into [a, b, T], with T always on
    // top, gives [a, b, c, T].
    auto position = mZOrder.end();
    while (position != mZOrder.begin() && (*(position - 1))->mAlwaysOnTop)
        --position;
    mZOrder.insert(position, child);
}

void Widget::RemoveFromZOrder(Widget* child)
{
    std::erase(mZOrder, child);
}

void Widget::BringToFront()
{
    if (!mParent) return;
    if (Server* server = Server::GetSingletonPtr())
        if (Widget* hovered = server->GetMouseOverWidget()) {
            // The hovered widget gets a press with no button before the order changes; a handler
            // that checks for the left button, as ThumbTrack::Press does, ignores it.
            MouseEventArgs args(hovered);
            args.button = MouseNone;
            hovered->OnMouseDown(args);
        }
    if (!mParent) return; // a handler may have detached it
    // Removing and reinserting puts the widget last within its own group, so a normal widget still
    // stays below the always-on-top ones.
    mParent->RemoveFromZOrder(this);
    mParent->InsertIntoZOrder(this);
}

void Widget::RiseChain()
{
    // Every flagged widget from this one up to the root is raised among its own siblings. The
    // parent is read after the raise, so the walk ends if a handler detached the widget.
    for (Widget* widget = this; widget; widget = widget->mParent)
        if (widget->mRiseOnClick) widget->BringToFront();
}

// ---- Area ------------------------------------------------------------------------------------------

void Widget::SetArea(int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    // Compared with the limited result, not with the request: a widget already at its maximum of
    // 200 that is asked for 300 raises no size event. The minimum is tested first, and a maximum
    // of 0 means no limit. All four values are stored before either event, so a move handler
    // already sees the new size.
    const aShortRect old = mArea;
    mArea.x = x;
    mArea.y = y;
    if (width < mMinWidth)
        width = mMinWidth;
    else if (mMaxWidth != 0 && width > mMaxWidth)
        width = mMaxWidth;
    if (height < mMinHeight)
        height = mMinHeight;
    else if (mMaxHeight != 0 && height > mMaxHeight)
        height = mMaxHeight;
    mArea.width = width;
    mArea.height = height;
    if (old.x != mArea.x || old.y != mArea.y) {
        WidgetEventArgs args(this);
        OnMoved(args);
    }
    if (old.width != mArea.width || old.height != mArea.height) {
        WidgetEventArgs args(this);
        OnSized(args);
    }
}

void Widget::SetPosition(int16_t x, int16_t y)
{
    SetArea(x, y, mArea.width, mArea.height);
}

void Widget::SetSize(uint16_t width, uint16_t height)
{
    SetArea(mArea.x, mArea.y, width, height);
}

void Widget::SetWidth(uint16_t width)
{
    SetArea(mArea.x, mArea.y, width, mArea.height);
}

void Widget::SetHeight(uint16_t height)
{
    SetArea(mArea.x, mArea.y, mArea.width, height);
}

// Alignment moves the origin to the parent's centre or far edge; the widget's own size is not taken off.
int32_t Widget::GetAlignedX() const
{
    // In a parent 400 wide, a centred widget with x -50 starts at 150; that centres it if it is
    // 100 wide.
    int32_t x = mArea.x;
    if (!mParent) return x;
    if (mHorizontalAlign == AlignCenter) x += mParent->mArea.width / 2;
    if (mHorizontalAlign == AlignRight) x += mParent->mArea.width;
    return x;
}

int32_t Widget::GetAlignedY() const
{
    int32_t y = mArea.y;
    if (!mParent) return y;
    if (mVerticalAlign == AlignMiddle) y += mParent->mArea.height / 2;
    if (mVerticalAlign == AlignBottom) y += mParent->mArea.height;
    return y;
}

int32_t Widget::GetScreenX() const
{
    // Recomputed through all ancestors on each call, so moving a parent needs no update of its
    // children.
    return GetAlignedX() + (mParent ? mParent->GetScreenX() : 0);
}

int32_t Widget::GetScreenY() const
{
    return GetAlignedY() + (mParent ? mParent->GetScreenY() : 0);
}

aShortRect Widget::GetScreenRect() const
{
    return {static_cast<int16_t>(GetScreenX()), static_cast<int16_t>(GetScreenY()), mArea.width, mArea.height};
}

// ---- State -----------------------------------------------------------------------------------------

void Widget::SetEnabled(bool enabled)
{
    if (enabled == mEnabled) return;
    mEnabled = enabled;
    WidgetEventArgs args(this);
    if (enabled)
        OnEnabled(args);
    else
        OnDisabled(args);
}

bool Widget::IsEnabled(bool alone) const
{
    // With alone set, just the widget's own flag counts; otherwise one disabled ancestor disables
    // the whole subtree.
    if (!mEnabled) return false;
    return alone || !mParent || mParent->IsEnabled(false);
}

void Widget::SetVisible(bool visible)
{
    if (visible == mVisible) return;
    mVisible = visible;
    WidgetEventArgs args(this);
    if (visible)
        OnShow(args);
    else
        OnHide(args);
}

bool Widget::IsVisible(bool alone) const
{
    if (!mVisible) return false;
    return alone || !mParent || mParent->IsVisible(false);
}

// Raises the event even when the text is the same, unlike SetFontSize, which ignores an equal
// value.
void Widget::SetText(const std::wstring& text)
{
    mText = text;
    WidgetEventArgs args(this);
    OnTextChanged(args);
}

void Widget::SetFont(aFont* font)
{
    mFont = font;
    WidgetEventArgs args(this);
    OnFontChanged(args);
}

void Widget::SetFontSize(float size)
{
    if (size == mFontSize) return;
    mFontSize = size;
    WidgetEventArgs args(this);
    OnFontChanged(args);
}

aFont* Widget::GetFont(bool alone) const
{
    if (mFont || alone) return mFont;
    return mParent ? mParent->GetFont(false) : nullptr;
}

float Widget::GetFontSize(bool alone) const
{
    // Size 0 means unset. Font and size are looked up separately, so they may come from different
    // ancestors.
    if (mFontSize != 0.0f || alone) return mFontSize;
    return mParent ? mParent->GetFontSize(false) : 0.0f;
}

float Widget::GetAlpha(bool alone) const
{
    // The product runs up the tree until a widget that does not inherit: 0.5 in a parent of 0.8
    // gives 0.4.
    if (alone || !mInheritsAlpha || !mParent) return mAlpha;
    return mAlpha * mParent->GetAlpha(false);
}

// ---- Frame -----------------------------------------------------------------------------------------

void Widget::Update(float dt)
{
    UpdateSelf(dt);
    // By index: an update may add or remove children.
    for (std::size_t i = 0; i < mChildren.size(); ++i)
        mChildren[i]->Update(dt);
}

// The fade is held to 0..1 at both ends: a negative fade time (one near zero makes an infinite step)
// would otherwise carry it past the end it moves away from.
void Widget::UpdateSelf(float dt)
{
    // A fade time of 0 jumps straight to the end and avoids the division. With a fade-in time of
    // 0.5, a dt of 0.1 adds 0.2. The upper limit yields exactly 1, the value StyleButton::Draw
    // compares with.
    if (mHovered)
        mHoverFade = mFadeInTime == 0.0f ? 1.0f : std::max(0.0f, std::min(1.0f, mHoverFade + dt / mFadeInTime));
    else
        mHoverFade = mFadeOutTime == 0.0f ? 0.0f : std::min(1.0f, std::max(0.0f, mHoverFade - dt / mFadeOutTime));
    mMultiClickClock += dt;
}

void Widget::Render()
{
    if (!IsVisible(false)) return;
    aGraphServer* graph = GraphServer();
    // Every change of clipping below is undone to this region, so a child's render leaves its
    // parent's clipping as it found it.
    const aShortRect saved = graph ? graph->GetClippingRegion() : aShortRect{};

    WidgetEventArgs begin(this);
    OnBeginRender(begin);
    Draw();

    bool clipping = false;
    for (std::size_t i = 0; i < mZOrder.size(); ++i) {
        Widget* child = mZOrder[i];
        // The region is switched only where neighbours in the z-order differ in mClipByParent:
        // clipped, clipped, free, clipped takes three switches.
        if (child->mClipByParent != clipping && graph) {
            if (clipping) {
                graph->SetClippingRegion(saved);
            } else {
                aShortRect clip;
                // Intersecting with the saved region means a nested widget can narrow the clipping
                // but not widen it.
                RectIntersection(saved, GetScreenRect(), clip);
                graph->SetClippingRegion(clip);
            }
            clipping = !clipping;
        }
        child->Render();
    }
    if (clipping) graph->SetClippingRegion(saved);

    WidgetEventArgs end(this);
    OnEndRender(end);
}

bool Widget::HitTest(int32_t x, int32_t y) const
{
    if (!IsVisible(false)) return false;
    const int32_t left = GetScreenX();
    const int32_t top = GetScreenY();
    // The right and bottom borders are outside: at left 100 with width 10, x 100 to 109 hits. The
    // transparency test gets coordinates relative to the widget.
    if (x < left || y < top || x >= left + mArea.width || y >= top + mArea.height) return false;
    return !IsTransparentInPos(x - left, y - top);
}

bool Widget::IsPointInside(int32_t x, int32_t y) const
{
    // The rectangle first: scaled in integers, a point just left of or above the widget would land on
    // the region's first column or row.
    if (x < 0 || y < 0 || x >= mArea.width || y >= mArea.height) return false;
    if (!mRegion) return true;
    // Scales the point to the region's own size: in a widget 200 wide with a region of 50, x 199
    // falls on column 49. The rectangle test has already ruled out a zero width or height, so the
    // divisions hold.
    return mRegion->Contains(x * mRegion->GetWidth() / mArea.width, y * mRegion->GetHeight() / mArea.height);
}

void Widget::PlaySound(aSound* sound)
{
    if (sound) sound->Play(false, false);
}

} // namespace Qorv::GUI
