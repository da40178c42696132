/*
 * Serves the game's tuning values out of one process-wide options store. Load fills the store; a
 * reader then selects its section and pulls out the keys, passing a default for an absent one. The
 * selected section is state of the shared store, so key reads must directly follow the reader's
 * own selection, with no other selection in between. Readers differ on a missing section: some
 * leave the caller's record untouched, others write fixed values. The task panel reader goes
 * further and expands a numbered name template into a list of images.
 */
#include "game/SpyGame/Shell/QE_Settings.h"

#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_image.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_text_utils.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace QE_Settings {

namespace {

// Built on the first call, so code that runs during static initialisation does not depend on the
// order in which source files are initialised.
Qorv::aFileSystem::aOptionsFile& Store()
{
    static Qorv::aFileSystem::aOptionsFile store;
    return store;
}

// Moves the shared section cursor. The key helpers below read from whichever section was selected
// last, so they may be called only after this has returned true.
bool Enter(const wchar_t* section)
{
    return Store().SetCurrentSection(section);
}

float Float(const wchar_t* key, float defaultValue)
{
    return Store().GetCurrentFloat(key, defaultValue);
}

int32_t Int(const wchar_t* key, int32_t defaultValue)
{
    return Store().GetCurrentInt(key, defaultValue);
}

bool Bool(const wchar_t* key, bool defaultValue)
{
    return Store().GetCurrentBool(key, defaultValue);
}

uint32_t Colour(const wchar_t* key, uint32_t defaultValue)
{
    uint32_t value = 0;
    Store().GetCurrentHex(key, value, defaultValue);
    return value;
}

Qorv::aVector2 Vec2(const wchar_t* key, const Qorv::aVector2& defaultValue)
{
    return Store().GetCurrentVec2(key, defaultValue);
}

// A missing section and a missing key both give an empty string, so callers cannot tell the two
// apart.
std::wstring Text(const wchar_t* section, const wchar_t* key)
{
    if (!Enter(section))
        return {};
    return Store().GetValueDef(key, L"");
}

// One printf conversion of an integer, checked: flags, a width and a precision of at most three digits
// each (no "*"), the length modifiers h, hh, l, ll, j, z, t, and one of d i u o x X. The returned directive holds
// the flags, width, precision and conversion only, for an int argument; nothing for anything else.
std::optional<std::string> ReadIntConversion(const std::wstring& pattern, std::size_t& i)
{
    // On entry i stands just past the "%"; on success it is left on the conversion letter, which
    // the caller's loop increment then steps over. "%05ld" comes back as "%05d".
    std::string directive = "%";
    // Takes the whole run of digits before judging its length. A run of none passes, so the width
    // may be left out and a bare "." is accepted.
    auto digits = [&]() {
        int count = 0;
        for (; i < pattern.size() && pattern[i] >= L'0' && pattern[i] <= L'9'; ++i, ++count)
            directive += static_cast<char>(pattern[i]);
        // Three digits cap width and precision at 999. With a sign or "0x" in front the output
        // still fits the 1024-character buffer of FormatDeleteImageName.
        return count <= 3;
    };
    // Leading zeros are consumed here as flags and do not count towards the three digits: "%0005d"
    // has a width of 5.
    for (; i < pattern.size() && std::wstring_view(L"-+ #0").find(pattern[i]) != std::wstring_view::npos; ++i)
        directive += static_cast<char>(pattern[i]);
    if (!digits())
        return std::nullopt;
    if (i < pattern.size() && pattern[i] == L'.') {
        directive += '.';
        ++i;
        if (!digits())
            return std::nullopt;
    }
    while (i < pattern.size() && std::wstring_view(L"hljzt").find(pattern[i]) != std::wstring_view::npos)
        ++i; // the number is an int whatever the size named
    // A pattern that ends before its conversion letter, such as "del%", is also refused here.
    if (i >= pattern.size() || std::wstring_view(L"diuoxX").find(pattern[i]) == std::wstring_view::npos)
        return std::nullopt;
    directive += static_cast<char>(pattern[i]);
    return directive;
}

// The template formatted as a printf pattern with the number as its one argument ("%%" stands for one
// "%"); nothing for a pattern that would read no argument, another one, or one of another kind: the text
// comes from the data and is never handed to printf as it stands.
std::optional<std::wstring> FormatDeleteImageName(const std::wstring& pattern, int number)
{
    // Copies plain characters and expands the single conversion in place: "del_%02d" with 7 gives
    // "del_07".
    std::wstring name;
    int conversions = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != L'%') {
            name += pattern[i];
            continue;
        }
        ++i;
        // An escaped percent sign does not count as a conversion, so "%%" alone still fails the
        // final check.
        if (i < pattern.size() && pattern[i] == L'%') {
            name += L'%';
            continue;
        }
        const std::optional<std::string> directive = ReadIntConversion(pattern, i);
        // Only one number is supplied, so a second conversion, as in "%d_%d", rejects the whole
        // pattern.
        if (!directive || ++conversions > 1)
            return std::nullopt;
        char text[1024];
        const int length = std::snprintf(text, sizeof text, directive->c_str(), number);
        if (length < 0)
            return std::nullopt;
        // snprintf returns the length the full text would have had, so it is capped to what the
        // buffer can hold. The negative case must be excluded first, because it would turn into a
        // huge size here.
        name += Qorv::Text::ToWide(std::string(text, std::min<std::size_t>(length, sizeof text - 1)));
    }
    // Without a conversion each number would give the same name, and CreateTaskDelImagesList would
    // collect one image up to 100 times.
    if (conversions != 1)
        return std::nullopt;
    return name;
}

} // namespace

void Load(const std::wstring& path)
{
    // Emptied first, so keys of a file loaded earlier do not survive into the new settings.
    Store().Clear();
    Store().Load(Qorv::aFileSystem::aPath(path));
}

Qorv::aFileSystem::aOptionsFile& GetIni()
{
    return Store();
}

float GAME_BUTTONS::GetSolveLockTime()
{
    if (!Enter(L"GameButtons"))
        return 0.0f;
    return Float(L"solveLockTime", 30.0f);
}

bool ROOM::GetAutoParticles()
{
    // Asks by section and key instead of going through Enter. The value is read as a number: 0
    // turns the particles off, any other number turns them on.
    if (!Store().HasSectionKey(L"Room", L"AutoParticles"))
        return true;
    return Qorv::Text::ToInt(Store().GetSectionValue(L"Room", L"AutoParticles")) != 0;
}

void DYNAMIC_PANEL::GetSettings(Settings& settings)
{
    if (!Enter(L"DynamicPanel"))
        return;
    settings.WaitCloseTime = Float(L"WaitCloseTime", 5.0f);
    settings.MoveSpeed = Float(L"MoveSpeed", 5.0f);
    settings.MoveVelocity = Float(L"MoveVelocity", 5.0f);
}

std::wstring SURVEY_MODE::GetURL()
{
    return Text(L"SurveyMode", L"URL");
}

std::wstring SURVEY_MODE::GetImage()
{
    return Text(L"SurveyMode", L"Image");
}

void HINT_BUTTON::GetSettings(Settings& settings)
{
    // The count depends on what is missing: no section gives 1, a section without the key gives 0.
    if (!Enter(L"HintButton")) {
        settings.CountDefault = 1;
        settings.HintTime = 1.0f;
        return;
    }
    settings.CountDefault = Int(L"CountDefault", 0);
    settings.HintTime = Float(L"HintTime", 1.0f);
}

void MAGIC_STARS::GetGroupSettings(const std::wstring& section, MagicStarsSettings& settings)
{
    if (!Store().SetCurrentSection(section))
        return;
    settings.FlareTime = Float(L"FlareTime", 0.0f);
    settings.WaitTime = Float(L"WaitTime", 0.0f);
    settings.DynamicSize = Bool(L"DynamicSize", true);
    settings.Group = Bool(L"Group", false);
}

void SPEECH::GetSettings(Settings& settings)
{
    // The reset alone would leave LineHeight at its member default of 10, hence the separate
    // assignment of 0.
    if (!Enter(L"Speech")) {
        settings = Settings{};
        settings.LineHeight = 0.0f;
        return;
    }
    settings.CoordY = Int(L"CoordY", 0);
    settings.CoordY_CloseUp = Int(L"CoordY_CloseUp", 0);
    settings.PanelTextOffsetLR = Vec2(L"PanelTextOffsetLR", Qorv::aVector2(0.0f, 0.0f));
    settings.LineHeight = Float(L"LineHeight", 10.0f);
    settings.TextOffsetXY = Vec2(L"TextOffsetXY", Qorv::aVector2(0.0f, 0.0f));
    settings.Font = Store().GetValueDef(L"Font", L"");
}

std::wstring MUSIC::GetMenuMusic()
{
    return Text(L"Music", L"Menu");
}

std::wstring MUSIC::GetCreditsMusic()
{
    return Text(L"Music", L"Credits");
}

void SPY_PHONE::GetSettings(Settings& settings)
{
    if (!Enter(L"SPY_Phone"))
        return;
    settings.DefaultZoom = Vec2(L"DefaultZoom", Qorv::aVector2(1.0f, 1.0f));
    settings.Color = Colour(L"Color", 0xffffffffu);
}

void SPY_TASK::GetSettings(Settings& settings)
{
    if (!Enter(L"SPY_Task"))
        return;
    settings.SymbolSpeed = Float(L"SymbolSpeed", 0.01f);
    settings.StrikeSpeed = Float(L"StrikeSpeed", 333.0f);
    settings.StrikeLineDelta = Float(L"StrikeLineDelta", 0.0f);
    settings.NextTaskYOffset = Float(L"NextTaskYOffset", 0.0f);
}

void MOVE_ARROWS::GetSettings(Settings& settings)
{
    if (!Enter(L"Move_Arrows"))
        return;
    settings.fadetime = Float(L"fadetime", 1.0f);
    settings.showtime = Float(L"showtime", 0.0f);
}

void ROOM_COVER::GetSettings(Settings& settings)
{
    if (!Enter(L"RoomCover")) {
        settings.Border = 0.0f;
        settings.BackFade = 0.0f;
        return;
    }
    settings.Border = Float(L"Border", 0.0f);
    settings.BackFade = Float(L"BackFade", 0.0f);
}

void TASK_PANEL::GetSettings(Settings& settings)
{
    if (!Enter(L"TaskPanel"))
        return;
    settings.ImagesResGroup = Store().GetValueDef(L"ImagesResGroup", L"");
    settings.TaskSelectorImage = Store().GetValueDef(L"TaskSelectorImage", L"");
    settings.TaskSelectorColor = Colour(L"TaskSelectorColor", 0xffffffffu);
    settings.TaskDelImageTemplate = Store().GetValueDef(L"TaskDelImageTemplate", L"");
    settings.TaskDelSpeed = Float(L"TaskDelSpeed", 5.0f);
    settings.TaskDelAccelerator = Float(L"TaskDelAccelerator", 0.0f);
    settings.TaskDelLineColor = Colour(L"TaskDelLineColor", 0xffffffffu);
    settings.TaskMinWidth = Int(L"TaskMinWidth", 0);
    settings.TaskMaxWidth = Int(L"TaskMaxWidth", 0);
    settings.TaskLineSpacing = Int(L"TaskLineSpacing", 4);
    settings.TaskRowSpacing = Int(L"TaskRowSpacing", 10);
    settings.BorderSize = Int(L"BorderSize", 0);
    settings.AutoExpandSize = Bool(L"AutoExpandSize", false);
    // A width of 0 switches the check off, so a minimum of 300 with a maximum of 0 passes. A
    // reversed pair is only logged; the values stay in the record as read.
    if (settings.TaskMinWidth != 0 && settings.TaskMaxWidth != 0 && settings.TaskMinWidth > settings.TaskMaxWidth)
        Qorv::Log::LogError(L"Error in task panel settings, TaskMinWidth > TaskMaxWidth!");
    // Must come after the template and the resource group have been read, since the image names
    // and lookups are built from them.
    CreateTaskDelImagesList(settings);
}

void TASK_PANEL::CreateTaskDelImagesList(Settings& settings)
{
    static const std::wstring kFunction = L"QE_Settings::TASK_PANEL::CreateTaskDelImagesList";
    // Expects a record without images. Calling GetSettings again on a filled record refreshes the
    // other fields but keeps the old images and logs an error.
    if (!settings.TaskDelImages.empty()) {
        Qorv::Log::LogError(kFunction + L"(). Images list already created!");
        return;
    }
    // No template means that no images are wanted, so this is not logged as an error.
    if (settings.TaskDelImageTemplate.empty())
        return;
    Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
    // Without a resource manager the loop does not run at all, and the empty list is reported
    // below.
    for (int number = 0; number < 100 && resources; ++number) {
        const std::optional<std::wstring> name = FormatDeleteImageName(settings.TaskDelImageTemplate, number);
        // Whether the pattern is valid does not depend on the number, so a bad template already
        // stops at 0 and is reported once.
        if (!name) {
            Qorv::Log::LogError(kFunction + L"(). Bad image name template \"" + settings.TaskDelImageTemplate +
                                L"\": it must hold one integer conversion such as %d.");
            break;
        }
        // The cast gives null for a missing resource and for one that is not an image. Either ends
        // the list, so the numbering must have no gaps: with 0, 1 and 3 present, two images are
        // kept.
        auto* image = dynamic_cast<Qorv::aImage*>(
            resources->GetResource(*name, settings.ImagesResGroup, Qorv::ResKind::Image, false));
        if (!image)
            break;
        settings.TaskDelImages.push_back(image);
    }
    if (settings.TaskDelImages.empty())
        Qorv::Log::LogError(kFunction + L"(). Not Found images for task delete!");
}

void COLORS_MAP::GetColorsMap(ColorsMap& colors)
{
    colors.clear();
    if (!Enter(L"ColorsMap"))
        return;
    // The walk uses the store's own key cursor, so the loop body must not select a section or
    // start another walk.
    for (Store().FirstKey(); !Store().IsKeysEnd(); Store().NextKey()) {
        const std::wstring name = Qorv::Text::TrimWhiteSpace(Store().GetCurrentKeyName());
        if (name.empty())
            continue;
        // Names are compared after trimming, so two keys that differ only in outer blanks share
        // one entry and the later one wins.
        colors[name] = Qorv::Text::HexStringToULong(Store().GetCurrentKeyValue());
    }
}

} // namespace QE_Settings
