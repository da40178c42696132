// GUI server: construction, named objects and the ".agui" layout reader.
#include "qorv/gui/a_guiserver.h"

#include "qorv/audio/a_sound_fmod.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gfx/a_font.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guimousecursor.h"
#include "qorv/gui/a_guiregion.h"
#include "qorv/gui/a_guistyle.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"

#include "platform/system/text.h"

namespace Qorv::GUI {

namespace {

// The screen when there is no graphics server (tools and tests without a window).
constexpr uint16_t kDefaultScreenWidth = 1024;
constexpr uint16_t kDefaultScreenHeight = 768;

// The tokens after the first, joined with single blanks.
std::wstring JoinValue(const aFileSystem::aScriptFile::Tokens& tokens)
{
    // A line with a single token gives an empty value; the tokens "Text", "two", "words" give "two
    // words".
    std::wstring value;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        if (i > 1) value += L' ';
        value += tokens[i];
    }
    return value;
}

bool IsWord(const std::wstring& token, const wchar_t* word)
{
    return Platform::CompareNoCase(token, word) == 0;
}

// "name:group" -> (name, group); the empty group without a colon.
std::pair<std::wstring, std::wstring> NameAndGroup(const std::wstring& text)
{
    // The split is at the first colon, so "a:b:c" gives the name "a" and the group "b:c".
    const std::size_t colon = text.find(L':');
    if (colon == std::wstring::npos) return {text, std::wstring()};
    return {text.substr(0, colon), text.substr(colon + 1)};
}

// The object of a "style", "cursor" or "template" block, stored under the header's second token. A
// missing name, or one defined before (the first definition wins), is logged and gives null: the block
// is then skipped whole.
template <class Map>
typename Map::mapped_type::pointer NewNamed(Map& map, const aFileSystem::aScriptFile::Tokens& tokens,
                                            const wchar_t* noName, const wchar_t* kind)
{
    if (tokens.size() < 2) {
        Log::LogError(noName);
        return nullptr;
    }
    // The maps compare names without case, so "Main" is refused once "main" exists.
    if (map.count(tokens[1])) {
        Log::LogError(L"Server - " + std::wstring(kind) + L" '" + tokens[1] + L"' already exists");
        return nullptr;
    }
    using Object = typename Map::mapped_type::element_type;
    // The map owns the object. Later insertions into a std::map do not move it, so the raw pointer
    // stays valid while the block is being filled.
    return map.emplace(tokens[1], std::make_unique<Object>()).first->second.get();
}

} // namespace

Server::Server()
{
    const aApplication* app = aApplication::GetApplication();
    // A null input server is allowed here: Update asks the application for it again on each frame
    // until there is one.
    mInputServer = app ? app->GetInputServer() : nullptr;
    const aGraphServer* graph = app ? app->GetGraphServer() : nullptr;
    mRoot = std::make_unique<Widget>(L"__root__");
    mRoot->SetArea(0, 0, graph ? graph->GetScreenWidth() : kDefaultScreenWidth,
                   graph ? graph->GetScreenHeight() : kDefaultScreenHeight);
    mCurrentWidget = mRoot.get();
}

Server::~Server()
{
    // Widgets are destroyed before the fonts, styles and regions they may have looked up. The
    // fonts map holds plain pointers, so clearing it deletes no font, and the current cursor is
    // dropped before the map that owns the cursors frees them.
    mRoot.reset();
    mFonts.clear();
    mTemplates.clear();
    mStyles.clear();
    mRegions.clear();
    mCurrentCursor = nullptr;
    mMouseCursors.clear();
}

// ---- Named objects ---------------------------------------------------------------------------------

aFont* Server::GetFont(const std::wstring& name) const
{
    const auto found = mFonts.find(name);
    if (found != mFonts.end()) return found->second;
    Log::LogError(L"Server::GetFont - font '" + name + L"' not found!");
    return nullptr;
}

Region* Server::GetRegion(const std::wstring& name) const
{
    const auto found = mRegions.find(name);
    if (found != mRegions.end()) return found->second.get();
    Log::LogError(L"Server::GetRegion - region '" + name + L"' not found!");
    return nullptr;
}

Style* Server::GetStyle(const std::wstring& name) const
{
    const auto found = mStyles.find(name);
    if (found != mStyles.end()) return found->second.get();
    Log::LogError(L"Server::GetStyle - style '" + name + L"' not found!");
    return nullptr;
}

MouseCursor* Server::GetMouseCursor(const std::wstring& name) const
{
    const auto found = mMouseCursors.find(name);
    if (found != mMouseCursors.end()) return found->second.get();
    // This comparison respects case although the look-up does not, so a missing "Default" is still
    // logged.
    if (name != L"default") Log::LogError(L"Server::GetMouseCursor - mouse cursor '" + name + L"' not found!");
    return nullptr;
}

aImage* Server::GetImage(const std::wstring& text) const
{
    const auto [name, group] = NameAndGroup(text);
    aResManager* manager = aResManager::GetSingletonPtr();
    auto* image = manager ? static_cast<aImage*>(manager->GetResource(name, group, ResKind::Image, true)) : nullptr;
    if (!image) Log::LogError(L"GUI::Server::GetImage - image \"" + text + L"\" not found!");
    return image;
}

std::unique_ptr<aSound> Server::NewSound(const std::wstring& text) const
{
    const auto [name, group] = NameAndGroup(text);
    aResManager* manager = aResManager::GetSingletonPtr();
    aResource* resource = manager ? manager->GetResource(name, group, ResKind::Sound, false) : nullptr;
    // The cast gives null both for a missing resource and for one that is not a sound, so both end
    // in the error below. A found sound is copied, and the caller owns the copy while the
    // manager's resource stays as it was.
    if (const auto* sound = dynamic_cast<const aSound*>(resource)) return std::make_unique<aSound>(*sound);
    Log::LogError(L"Server::NewSound - sound '" + text + L"' not found!");
    return nullptr;
}

void Server::ReleaseSound(std::unique_ptr<aSound> sound)
{
    sound.reset();
}

void Server::ApplyTemplate(const std::wstring& name, PropertySet& properties) const
{
    const auto found = mTemplates.find(name);
    if (found == mTemplates.end()) {
        Log::LogError(L"Server::ApplyTemplate - template '" + name + L"' not found");
        return;
    }
    // Pairs are set in the order they were written, so for a property listed twice the later value
    // is set last.
    for (const auto& [property, value] : *found->second)
        properties.Set(property, value);
}

// ---- Loading ---------------------------------------------------------------------------------------

void Server::OnBeginParse(const aFileSystem::aPath& path)
{
    Log::LogMessage(L"GUI script '" + path.GetText() + L"' parsing started");
    // Starting again from the root makes the top-level widgets of this file its children, even if
    // an earlier parse ended inside a block.
    mWidgetStack.clear();
    mCurrentWidget = mRoot.get();
}

void Server::OnEndParse(const aFileSystem::aPath& path)
{
    Log::LogMessage(L"GUI script '" + path.GetText() + L"' parsing finished");
}

aFileSystem::aScriptFile::BlockHandle Server::OnBlockBegin(BlockHandle parent, const Tokens& tokens)
{
    if (tokens.empty()) return ToHandle(BlockKind::None);
    if (!parent) return ToHandle(BeginTopLevelBlock(tokens));
    // A widget is the one block kind that takes nested blocks, and these go straight to
    // BeginWidget. The word "style" inside a widget is therefore looked up as a widget class, and
    // a block inside a style or a font list gets None.
    if (ToKind(parent) == BlockKind::Widget) return ToHandle(BeginWidget(tokens));
    return ToHandle(BlockKind::None);
}

Server::BlockKind Server::BeginTopLevelBlock(const Tokens& tokens)
{
    // The reserved words are tested first, without case; whatever else stands at the top level is
    // taken for a widget class.
    const std::wstring& word = tokens[0];
    if (IsWord(word, L"fontlist")) return BlockKind::FontList;
    if (IsWord(word, L"regionlist")) return BlockKind::RegionList;
    if (IsWord(word, L"style")) return BeginStyle(tokens);
    if (IsWord(word, L"cursor")) return BeginCursor(tokens);
    if (IsWord(word, L"template")) return BeginTemplate(tokens);
    return BeginWidget(tokens);
}

Server::BlockKind Server::BeginStyle(const Tokens& tokens)
{
    mCurrentStyle = NewNamed(mStyles, tokens, L"Server - style name not specified in section header", L"style");
    if (!mCurrentStyle) return BlockKind::None;
    // The lines of the block arrive through OnLine between this call and the EndFillProperties in
    // OnBlockEnd.
    mCurrentStyle->BeginFillProperties();
    return BlockKind::Style;
}

Server::BlockKind Server::BeginCursor(const Tokens& tokens)
{
    mCurrentCursorBlock =
        NewNamed(mMouseCursors, tokens, L"Server - mouse cursor name not specified in section header", L"mouse cursor");
    if (!mCurrentCursorBlock) return BlockKind::None;
    mCurrentCursorBlock->BeginFillProperties();
    return BlockKind::Cursor;
}

Server::BlockKind Server::BeginTemplate(const Tokens& tokens)
{
    // A template stays a list of text pairs and needs no fill bracket: its values reach a property
    // set when ApplyTemplate runs for a widget.
    mCurrentTemplate = NewNamed(mTemplates, tokens, L"Server. Template name not specified section header", L"template");
    return mCurrentTemplate ? BlockKind::Template : BlockKind::None;
}

// class word [name] [<template> ...]; a missing name, one of a single character or one in angle
// brackets gives "auto%04d". Templates apply before the block's own lines, so the lines win.
Server::BlockKind Server::BeginWidget(const Tokens& tokens)
{
    std::size_t next = 1;
    std::wstring name;
    // In "button <big>" the second token is no name, so next stays 1 and the loop below reads
    // "<big>" as a template.
    if (tokens.size() > 1 && tokens[1].size() >= 2 && tokens[1][0] != L'<') {
        name = tokens[1];
        next = 2;
    } else {
        // The counter is not reset between files, which keeps generated names distinct under the
        // shared root. It also advances when the factory then makes no widget.
        name = FormatWString(L"auto%04u", mAutoNameCounter++);
    }
    std::unique_ptr<Widget> widget = WidgetFactory::Get().NewWidget(tokens[0], name);
    // Leaving before the push keeps the stack balanced, because OnBlockEnd pops nothing for a None
    // block.
    if (!widget) return BlockKind::None;

    // The enclosing widget is remembered for OnBlockEnd to restore. The new one is released to its
    // parent, and the pointer AddChild returns is what the following lines and nested blocks work
    // on.
    mWidgetStack.push_back(mCurrentWidget);
    mCurrentWidget = mCurrentWidget->AddChild(widget.release());
    // The fill is opened before the templates run, so their values and the block's own lines
    // belong to the same fill.
    mCurrentWidget->BeginFillProperties();
    for (std::size_t i = next; i < tokens.size(); ++i) {
        const std::wstring& token = tokens[i];
        if (token.size() > 2 && token.front() == L'<' && token.back() == L'>')
            ApplyTemplate(token.substr(1, token.size() - 2), *mCurrentWidget);
        else
            Log::LogError(L"Server - invalid template parameter " + std::to_wstring(i - next + 1));
    }
    return BlockKind::Widget;
}

void Server::OnLine(BlockHandle block, const Tokens& tokens)
{
    if (tokens.empty()) return;
    // The handle carries just the kind; the target is the matching mCurrent pointer. It is set by
    // then, since the Begin methods return Style, Cursor or Template only for a non-null object.
    switch (ToKind(block)) {
    case BlockKind::FontList: AddFont(tokens); break;
    case BlockKind::RegionList: AddRegion(tokens); break;
    case BlockKind::Style: mCurrentStyle->Set(tokens[0], JoinValue(tokens)); break;
    case BlockKind::Cursor: mCurrentCursorBlock->Set(tokens[0], JoinValue(tokens)); break;
    case BlockKind::Widget: mCurrentWidget->Set(tokens[0], JoinValue(tokens)); break;
    case BlockKind::Template: mCurrentTemplate->emplace_back(tokens[0], JoinValue(tokens)); break;
    case BlockKind::None: break;
    }
}

void Server::AddFont(const Tokens& tokens)
{
    if (tokens.size() < 2) return;
    if (mFonts.count(tokens[0])) {
        Log::LogError(L"Server - font with name '" + tokens[0] + L"' already exists");
        return;
    }
    aResManager* manager = aResManager::GetSingletonPtr();
    // A font the manager cannot supply is not entered, so a later line may still define the same
    // name. The map does not own the font.
    if (aFont* font = manager ? manager->GetFont(tokens[1], std::wstring(), true) : nullptr)
        mFonts.emplace(tokens[0], font);
}

// The region is kept even when its bitmap cannot be read (it then contains no point).
void Server::AddRegion(const Tokens& tokens)
{
    if (tokens.size() < 2) return;
    if (mRegions.count(tokens[0])) {
        Log::LogError(L"Server - region with name '" + tokens[0] + L"' already exists");
        return;
    }
    auto region = std::make_unique<Region>();
    region->load(aFileSystem::aPath(tokens[1]));
    // Unlike with a font, the name is taken even after a failed load, and a later line that
    // repeats it is refused.
    mRegions.emplace(tokens[0], std::move(region));
}

void Server::OnBlockEnd(BlockHandle block)
{
    switch (ToKind(block)) {
    case BlockKind::Style: mCurrentStyle->EndFillProperties(); break;
    case BlockKind::Cursor: mCurrentCursorBlock->EndFillProperties(); break;
    case BlockKind::Widget:
        // The fill is closed while mCurrentWidget still points at this block's widget; after that
        // the parent becomes current again, so its remaining lines reach it and not the child.
        mCurrentWidget->EndFillProperties();
        if (!mWidgetStack.empty()) {
            mCurrentWidget = mWidgetStack.back();
            mWidgetStack.pop_back();
        }
        break;
    default: break;
    }
}

// Parents before children; the children of one parent in reverse creation order, each subtree whole.
void Server::InitializeWidgets()
{
    // An explicit stack replaces recursion. A root with children A and B, where B holds C, is
    // initialized as root, B, C, A. Children are read after their parent's Initialize, so those it
    // adds are visited too.
    std::vector<Widget*> stack{mRoot.get()};
    while (!stack.empty()) {
        Widget* widget = stack.back();
        stack.pop_back();
        widget->Initialize();
        for (Widget* child : widget->GetChildren())
            stack.push_back(child);
    }
    // The fields are cleared directly, so no FocusLost or MouseLeave event is sent. This comes
    // after the whole walk: focus or a cursor set from within an Initialize does not survive it.
    mFocusedWidget = nullptr;
    mMouseOverWidget = nullptr;
    mPressedButton = MouseNone;
    // The next ReadPointer measures movement from here, so a pointer at (300, 200) first reports a
    // move of 300 and 200.
    mLastX = mLastY = 0;
    mCurrentCursor = nullptr;
    mCursorSwitching = true;
    mRepeatKey = -1;
}

void Server::Render()
{
    mRoot->Render();
}

} // namespace Qorv::GUI
