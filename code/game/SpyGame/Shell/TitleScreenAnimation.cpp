/*
 * Sways the branches of the title screen. Load reads the layout list and passes it to LoadLines,
 * which builds one element per picture and then gives each its swing ranges from the settings and
 * its pivot from a matching "@p_" line. Each frame Update advances the elements, which move their
 * angle along a smooth curve between two random extremes, and Draw paints them turned about their
 * pivots. Elements without a settings section stay still.
 */
#include "game/SpyGame/Shell/TitleScreenAnimation.h"

#include "qorv/util/a_random.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/filesystem/a_string_file.h"
#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_text_utils.h"

#include <cwchar>
#include <map>
#include <sstream>

namespace {

using Qorv::aFileSystem::aOptionsFile;
using Qorv::aFileSystem::aPath;
using Qorv::aFileSystem::aStringFile;

constexpr float kDegrees = 3.1415927f / 180.0f;
// Half swings shorter than this are taken as this long: a period of 0 or less has no curve position.
constexpr float kShortestPeriod = 0.001f;

std::wstring Trim(const std::wstring& text)
{
    const auto first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return {};
    const auto last = text.find_last_not_of(L" \t\r\n");
    return text.substr(first, last - first + 1);
}

// As the C library's wtof: the longest leading number, 0 when none or not finite.
float ToFloat(const std::wstring& text)
{
    return Qorv::Text::ToFloat(text);
}

struct PivotRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// Reads the text between the first opening and the last closing brace: "branch1 {X=10, Y=20}"
// gives X 10 and Y 20. Without a closing brace after the opening one, the rest of the line is
// taken. A piece without "=" becomes a key with the value 0, and of a repeated key the first value
// stays.
std::map<std::wstring, float> Parameters(const std::wstring& line)
{
    std::map<std::wstring, float> values;
    const auto open = line.find(L'{');
    if (open == std::wstring::npos)
        return values;
    const auto close = line.rfind(L'}');
    const std::wstring text =
        line.substr(open + 1, close == std::wstring::npos || close < open ? std::wstring::npos : close - open - 1);
    std::wstringstream pieces(text);
    std::wstring piece;
    while (std::getline(pieces, piece, L',')) {
        piece = Trim(piece);
        if (piece.empty())
            continue;
        const auto equals = piece.find(L'=');
        const std::wstring key = Trim(piece.substr(0, equals));
        const std::wstring value = equals == std::wstring::npos ? L"" : Trim(piece.substr(equals + 1));
        values.emplace(key, ToFloat(value));
    }
    return values;
}

float Value(const std::map<std::wstring, float>& values, const wchar_t* key)
{
    const auto found = values.find(key);
    return found == values.end() ? 0.0f : found->second;
}

// The numbers of a text separated by commas and/or blanks.
std::vector<float> TitleNumbers(const std::wstring& text)
{
    // Commas become blanks, so "3,5", "3 5" and "3,,5" all give 3 and 5. A word that is no number
    // still takes its place as 0.
    std::wstring spaced = text;
    for (wchar_t& c : spaced)
        if (c == L',')
            c = L' ';
    std::wstringstream in(spaced);
    std::vector<float> numbers;
    std::wstring word;
    while (in >> word)
        numbers.push_back(ToFloat(word));
    return numbers;
}

const Qorv::aImage* TitleImage(const std::wstring& name)
{
    Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
    return resources ? static_cast<const Qorv::aImage*>(
                           resources->GetResource(name, L"TitleScreen", Qorv::ResKind::Image, false))
                     : nullptr;
}

} // namespace

float TitleScreenRandom(float a, float b)
{
    return Qorv::RandomInRange(a, b);
}

// Starts at the negative extreme, heading for the positive one. The ranges must be set beforehand,
// as the period and both extremes are drawn from them.
void TitleScreenElement::Reset()
{
    time = 0.0f;
    direction = 1;
    period = TitleScreenRandom(periodMin, periodMax);
    knot0 = -TitleScreenRandom(amplitudeMin, amplitudeMax);
    knot1 = TitleScreenRandom(amplitudeMin, amplitudeMax);
}

// A cubic that equals knot0 at 0 and knot1 at 1 and is flat at both ends, so the swing slows
// before it turns. With knots -2 and 4, the middle t = 0.5 weighs both by 0.5 and gives 1.
float TitleScreenElement::CurveAt(float t) const
{
    t = std::fmin(std::fmax(t, 0.0f), 1.0f);
    const float t2 = t * t;
    const float t3 = t2 * t;
    return knot0 * (2.0f * t3 - 3.0f * t2 + 1.0f) + knot1 * (3.0f * t2 - 2.0f * t3);
}

void TitleScreenElement::Advance(float d)
{
    if (isStatic)
        return;
    if (direction == 1) {
        time += updateMult * d;
        if (time >= period) {
            // The new period must be drawn before the time is set to it, so that time / period
            // stays 1 and the angle does not jump.
            period = TitleScreenRandom(periodMin, periodMax);
            direction = 0;
            time = period;
            // Only the far extreme is redrawn: at this end the curve gives knot0 no weight, so the
            // change cannot be seen. The other branch redraws knot1 at time 0 for the same reason.
            knot0 = -TitleScreenRandom(amplitudeMin, amplitudeMax);
        }
    } else {
        time -= updateMult * d;
        if (time <= 0.0f) {
            period = TitleScreenRandom(periodMin, periodMax);
            direction = 1;
            time = 0.0f;
            knot1 = TitleScreenRandom(amplitudeMin, amplitudeMax);
        }
    }
    angle = CurveAt(time / std::fmax(period, kShortestPeriod));
}

TitleScreenAnimation::TitleScreenAnimation() = default;

TitleScreenAnimation::~TitleScreenAnimation() = default;

void TitleScreenAnimation::Load(aOptionsFile& settings)
{
    // Cleared before the file is read, so a failed load leaves nothing to draw instead of the
    // former elements.
    elements.clear();
    aStringFile layout;
    const aPath path(L"gamedata:TitleScreen/Images/layout.list");
    if (!layout.LoadFromFile(path, false, 0))
        return; // a missing file is named by the loader
    LoadLines(layout, settings);
}

void TitleScreenAnimation::LoadLines(const aStringFile& layout, aOptionsFile& settings)
{
    elements.clear();
    // Set back to 1 so that a second load without the key does not keep the earlier speed.
    updateMult = 1.0f;
    if (settings.SetCurrentSection(L"General") && settings.HasKey(L"UpdateMult"))
        updateMult = ToFloat(settings.GetValue(L"UpdateMult"));

    // Pivots are collected first and matched after the loop, because a pivot line may stand before
    // or after its element.
    std::map<std::wstring, PivotRect> pivots;
    for (const std::wstring& line : layout.GetLines()) {
        const std::wstring name = Trim(line.substr(0, line.find(L'{')));
        const bool wanted = name.find(L"branch") != std::wstring::npos || name.find(L"tree") != std::wstring::npos ||
                            (!name.empty() && name[0] == L'@');
        if (!wanted)
            continue;
        const std::map<std::wstring, float> values = Parameters(line);
        // A name starting with "@p_" is a pivot for the element named by the rest: "@p_branch1"
        // belongs to "branch1". Other names starting with "@" become elements.
        if (name.rfind(L"@p_", 0) == 0) {
            pivots.emplace(name.substr(3), PivotRect{Value(values, L"X"), Value(values, L"Y"),
                                                     Value(values, L"Width"), Value(values, L"Height")});
            continue;
        }
        auto element = std::make_unique<TitleScreenElement>();
        element->name = name;
        element->image = TitleImage(name);
        // Only the exact name "tree" is fixed here; a name such as "tree2" may still swing.
        element->isStatic = name == L"tree";
        element->x = Value(values, L"X");
        element->y = Value(values, L"Y");
        elements.push_back(std::move(element));
    }

    for (const auto& element : elements) {
        if (settings.SetCurrentSection(element->name)) {
            // Without "Angle" the range is 0 0; only a missing "PeriodTime" is reported by the reader.
            const std::vector<float> angle =
                settings.HasKey(L"Angle") ? TitleNumbers(settings.GetValue(L"Angle")) : std::vector<float>{};
            // With "2 5" each swing ends between 2 and 5 degrees to either side, kept in radians.
            element->amplitudeMin = (angle.size() > 0 ? angle[0] : 0.0f) * kDegrees;
            element->amplitudeMax = (angle.size() > 1 ? angle[1] : 0.0f) * kDegrees;
            const std::vector<float> period = TitleNumbers(settings.GetValue(L"PeriodTime"));
            // One number fixes the period and two give its range; any other count leaves the
            // element's initial values.
            if (period.size() == 1) {
                element->periodMin = element->periodMax = period[0];
            } else if (period.size() == 2) {
                element->periodMin = period[0];
                element->periodMax = period[1];
            }
            element->updateMult = settings.HasKey(L"UpdateMult") ? ToFloat(settings.GetValue(L"UpdateMult")) : 1.0f;
        } else {
            element->isStatic = true;
        }
        if (const auto pivot = pivots.find(element->name); pivot != pivots.end()) {
            // The pivot is the centre of the rectangle: X 100 with a width of 20 gives 110.
            element->pivotX = pivot->second.x + pivot->second.width * 0.5f;
            element->pivotY = pivot->second.y + pivot->second.height * 0.5f;
            // Has to follow the reading of the ranges above, since Reset draws the first swing
            // from them.
            element->Reset();
        }
    }
}

void TitleScreenAnimation::Update(float frameSeconds)
{
    // The common factor multiplies the element's own one in Advance: 2 here and 0.5 there give
    // normal speed.
    for (const auto& element : elements)
        element->Advance(frameSeconds * updateMult);
}

void TitleScreenAnimation::Draw(const Qorv::aVector2& origin)
{
    Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    Qorv::aGraphServer* graphics = app ? app->GetGraphServer() : nullptr;
    if (!graphics)
        return;
    // Elements are drawn in layout order, so later lines cover earlier ones.
    for (const auto& element : elements) {
        if (!element->image)
            continue;
        // Layout positions become positions inside the image: a pivot at 110 for an image at 90
        // lies 20 pixels from its left edge.
        const Qorv::aVector2 centre(element->pivotX - element->x, element->pivotY - element->y);
        graphics->DrawImage(element->image, origin.x + element->x, origin.y + element->y, nullptr, 0xFFFFFFFFu,
                            nullptr, element->isStatic ? 0.0f : element->angle, &centre, 0);
    }
}
