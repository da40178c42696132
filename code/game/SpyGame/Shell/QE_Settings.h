#pragma once
// The game-wide tuning file "gamedata:quest_engine.ini": one process-wide options file loaded once at
// start-up, and one small reader per section returning a plain record. Main thread only: the readers
// share the file's current-section cursor and are not re-entrant.
#include "qorv/gfx/a_particles_limits.h" // QE_Settings::PARTICLES::Limits and GetLimits
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Qorv {
class aImage;
namespace aFileSystem {
class aOptionsFile;
}
} // namespace Qorv

namespace QE_Settings {

// Loads the settings store from the file; a missing file leaves it empty.
void Load(const std::wstring& path);
// The settings store itself, for users that select their own section ("WinMsg", "MouseFreeze", ...).
Qorv::aFileSystem::aOptionsFile& GetIni();

namespace GAME_BUTTONS {
// "GameButtons" / "solveLockTime": 30 by default, 0 when the section is missing.
float GetSolveLockTime();
} // namespace GAME_BUTTONS

namespace ROOM {
// "Room" / "AutoParticles", true by default.
bool GetAutoParticles();
} // namespace ROOM

namespace DYNAMIC_PANEL {
struct Settings {
    float WaitCloseTime = 5.0f;
    float MoveSpeed = 5.0f;
    float MoveVelocity = 5.0f;
};
// "DynamicPanel"; the record is left unchanged when the section is missing.
void GetSettings(Settings& settings);
} // namespace DYNAMIC_PANEL

namespace SURVEY_MODE {
std::wstring GetURL();   // "SurveyMode" / "URL": the exit address
std::wstring GetImage(); // "SurveyMode" / "Image": the end picture
} // namespace SURVEY_MODE

namespace HINT_BUTTON {
struct Settings {
    int32_t CountDefault = 0;
    float HintTime = 1.0f;
};
// "HintButton"; a count of 1 and a hint time of 1 when the section is missing.
void GetSettings(Settings& settings);
} // namespace HINT_BUTTON

namespace MAGIC_STARS {
struct MagicStarsSettings {
    float WaitTime = 0.0f;
    float FlareTime = 0.0f;
    bool DynamicSize = true;
    bool Group = false;
};
// The section of the given name ("MagicStars_" + the item's star name); unchanged when it is missing.
void GetGroupSettings(const std::wstring& section, MagicStarsSettings& settings);
} // namespace MAGIC_STARS

namespace SPEECH {
struct Settings {
    int32_t CoordY = 0;
    int32_t CoordY_CloseUp = 0;
    Qorv::aVector2 PanelTextOffsetLR; // left and right margins
    float LineHeight = 10.0f;
    Qorv::aVector2 TextOffsetXY;
    std::wstring Font;
};
// "Speech"; every field 0 and the font empty when the section is missing.
void GetSettings(Settings& settings);
} // namespace SPEECH

namespace MUSIC {
std::wstring GetMenuMusic();    // "Music" / "Menu"
std::wstring GetCreditsMusic(); // "Music" / "Credits"
} // namespace MUSIC

namespace SPY_PHONE {
struct Settings {
    Qorv::aVector2 DefaultZoom{1.0f, 1.0f};
    uint32_t Color = 0xffffffffu; // ARGB
};
// "SPY_Phone"; unchanged when the section is missing.
void GetSettings(Settings& settings);
} // namespace SPY_PHONE

namespace SPY_TASK {
// Initialised to the key defaults; a caller that wants other values without the section sets them first.
struct Settings {
    float SymbolSpeed = 0.01f;
    float StrikeSpeed = 333.0f;
    float StrikeLineDelta = 0.0f;
    float NextTaskYOffset = 0.0f;
};
// "SPY_Task"; unchanged when the section is missing.
void GetSettings(Settings& settings);
} // namespace SPY_TASK

namespace MOVE_ARROWS {
struct Settings {
    float fadetime = 1.0f; // first float
    float showtime = 0.0f; // second float
};
// "Move_Arrows"; unchanged when the section is missing.
void GetSettings(Settings& settings);
} // namespace MOVE_ARROWS

namespace ROOM_COVER {
struct Settings {
    float Border = 0.0f;
    float BackFade = 0.0f;
};
// "RoomCover"; both 0 when the section is missing.
void GetSettings(Settings& settings);
} // namespace ROOM_COVER

namespace TASK_PANEL {
struct Settings {
    std::wstring ImagesResGroup;
    std::wstring TaskSelectorImage;
    uint32_t TaskSelectorColor = 0xffffffffu; // ARGB
    std::wstring TaskDelImageTemplate;        // printf-style, numbered from 0
    float TaskDelSpeed = 5.0f;
    float TaskDelAccelerator = 0.0f;
    uint32_t TaskDelLineColor = 0xffffffffu; // ARGB
    int32_t TaskMinWidth = 0;
    int32_t TaskMaxWidth = 0;
    int32_t TaskLineSpacing = 4;
    int32_t TaskRowSpacing = 10;
    int32_t BorderSize = 0;
    bool AutoExpandSize = false;
    std::vector<Qorv::aImage*> TaskDelImages; // resource-manager images, filled by CreateTaskDelImagesList
};
// "TaskPanel", then CreateTaskDelImagesList; unchanged and without images when the section is missing.
void GetSettings(Settings& settings);
// Looks up the images named by the delete-image template with 0, 1, 2 ... up to 99, stopping at the first
// missing one.
void CreateTaskDelImagesList(Settings& settings);
} // namespace TASK_PANEL

namespace COLORS_MAP {
using ColorsMap = std::map<std::wstring, uint32_t>; // names compared exactly; ARGB
// "ColorsMap": every key a colour name; the map is emptied first.
void GetColorsMap(ColorsMap& colors);
} // namespace COLORS_MAP

// PARTICLES::Limits and PARTICLES::GetLimits ("HQ_Particle_Limits") come from qorv/gfx/a_particles_limits.h.

} // namespace QE_Settings
