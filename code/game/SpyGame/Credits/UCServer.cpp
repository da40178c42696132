/*
 * Turns a credits script into a list of entries and plays it. Load reads fonts, variables,
 * trajectories and styles first, then applies the keys of [Main] in order: they change a working
 * state of settings, properties and current trajectory, and CloseEntry freezes that state into the
 * next entry. Playing starts with Restart, which arms the first entry; each Update passes time to
 * the entries and uses the flags they return to arm later ones. An entry's place in the list is
 * its identity for labels, links and starting order, so entries must not be reordered after
 * loading.
 */
#include "game/SpyGame/Credits/UCServer.h"

#include "game/SpyGame/Credits/ElementBack.h"
#include "game/SpyGame/Credits/ElementImage.h"
#include "game/SpyGame/Credits/ElementText.h"
#include "game/SpyGame/Credits/ElementSearchMod.h"
#include "game/SpyGame/Credits/TrCamera.h"
#include "game/SpyGame/Credits/TrCurve.h"
#include "game/SpyGame/Credits/TrPos.h"
#include "game/SpyGame/Credits/TrZoomCurve.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/filesystem/a_path.h"
#include "qorv/gfx/a_font.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_text_utils.h"

#include <set>

using Qorv::aFileSystem::aOptionsFile;
using Qorv::aFileSystem::aPath;

namespace UC {

std::wstring& ScriptFolder()
{
    static std::wstring folder;
    return folder;
}

} // namespace UC

namespace {

const std::wstring kSoundGroup = L"~SFX~";

void LogUC(const std::wstring& format, const std::wstring& text)
{
    const std::size_t at = format.find(L"%s");
    Qorv::Log::LogError(format.substr(0, at) + text + format.substr(at + 2));
}

// Every key of the current section in file order.
template <class Visit>
void ForEachKey(aOptionsFile& file, Visit visit)
{
    // The walk uses the file's own cursor, so the visitor must not step through keys or change the
    // section.
    for (bool more = file.FirstKey(); more && !file.IsKeysEnd(); more = file.NextKey())
        visit(file.GetCurrentKeyName(), file.GetCurrentKeyValue());
}

bool IsNoCase(const std::wstring& a, const wchar_t* b)
{
    const Qorv::Text::map_nocase_compare less;
    return !less(a, b) && !less(b, a);
}

} // namespace

UCServer::UCServer(const std::wstring& scriptPath, UC::Camera* camera)
{
    // Load creates objects by kind name, so the kinds must be known first; the camera is set
    // before it because Load ends in Restart, which resets the camera.
    RegisterKinds();
    mCamera = camera;
    Load(scriptPath, camera);
}

UCServer::~UCServer()
{
    while (!mEntries.empty())
        mEntries.pop_back();
    mStyles.clear();
    // The fonts go with the group: nothing may keep pointing at them.
    UC::FontTable().clear();
    if (Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr())
        resources->DeleteGroup(UC::kGroup);
}

// Element names are tested before control words and properties in ApplyKeyAtDepth, so a new
// element kind hides a control word or property of the same name.
void UCServer::RegisterKinds()
{
    mElementKinds.Register<UC::ElementImage>(L"Image");
    mElementKinds.Register<UC::ElementVarImage>(L"VarImage");
    mElementKinds.Register<UC::ElementText>(L"Text");
    mElementKinds.Register<UC::ElementFloatText>(L"FloatText");
    mElementKinds.Register<UC::ElementSearchMod>(L"SearchMod");
    mElementKinds.Register<UC::ElementBack>(L"Back");
    mTrajectoryKinds.Register<UC::TrCurve>(L"Curve");
    mTrajectoryKinds.Register<UC::TrGhostCurve>(L"GhostCurve");
    mTrajectoryKinds.Register<UC::TrZoomCurve>(L"ZoomCurve");
    mTrajectoryKinds.Register<UC::TrPos>(L"Position");
    mTrajectoryKinds.Register<UC::TrZoomPos>(L"ZoomPos");
    mTrajectoryKinds.Register<UC::TrRandomPos>(L"RandomPosition");
    mTrajectoryKinds.Register<UC::TrCascadePos>(L"CascadePosition");
    mTrajectoryKinds.Register<UC::TrCamera>(L"Camera");
}

void UCServer::QueueResources(const std::wstring& folder)
{
    Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
    if (!resources)
        return;
    resources->AddOneResourceToTask(aPath(folder), L"credits", Qorv::ResKind::String, UC::kGroup);
    resources->AddDirToTask(aPath(folder + L"Fonts"), Qorv::ResKind::Font, UC::kGroup);
    resources->AddDirToTask(aPath(folder + L"Sounds"), Qorv::ResKind::Sound, UC::kGroup, nullptr, &kSoundGroup);
    // The pictures the script names are looked up in the group: the script's folder holds them.
    resources->AddDirToTask(aPath(folder), Qorv::ResKind::Image, UC::kGroup);
    resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
}

void UCServer::Load(const std::wstring& scriptPath, UC::Camera*)
{
    const std::wstring folder = aPath(scriptPath).GetDirectory();
    UC::ScriptFolder() = folder;
    mKeyCodes = {{L"Style", KeyStyle},         {L"Trajectory", KeyTrajectory},
                 {L"BlockVert", KeyBlockVert}, {L"BlockHor", KeyBlockHor},
                 {L"BlockEnd", KeyBlockEnd},   {L"Label", KeyLabel},
                 {L"StartFromLabel", KeyStartFromLabel}, {L"StartTime", KeyStartTime},
                 {L"AlignH", KeyAlignH},       {L"AlignV", KeyAlignV},
                 {L"Interval", KeyInterval},   {L"IntervalAsPix", KeyIntervalAsPix},
                 {L"BlendMode", KeyBlendMode}};
    aOptionsFile file;
    // A script that cannot be read leaves the player without entries: it plays nothing.
    file.Load(aPath(scriptPath));
    QueueResources(folder);

    UC::FontTable().clear();
    if (file.SetCurrentSection(L"Fonts")) {
        Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
        ForEachKey(file, [&](const std::wstring& alias, const std::wstring& font) {
            // A resource that is not a font leaves a null pointer under its alias.
            UC::FontTable()[alias] = resources ? dynamic_cast<Qorv::aFont*>(resources->GetResource(
                                                     font, UC::kGroup, Qorv::ResKind::Font, true))
                                               : nullptr;
        });
    }
    if (file.SetCurrentSection(L"Variables"))
        ForEachKey(file, [&](const std::wstring& name, const std::wstring& text) { mVariables[name] = text; });

    // [Main] is applied only after this pass, so it can use trajectories and styles that stand
    // below it in the file. A repeated name replaces the earlier definition.
    for (file.FirstSection(); !file.IsSectionsEnd(); file.NextSection()) {
        const std::wstring section = file.GetCurrentSectionName();
        if (section == L"Trajectory") {
            const std::wstring kind = file.GetValue(L"Class");
            std::shared_ptr<UC::TrajectoryBase> prototype = mTrajectoryKinds.Create(kind);
            if (!prototype) {
                LogUC(L"UC: Trajectory '%s' doesn't exist", kind);
                continue;
            }
            prototype->Load(file);
            mTrajectories[file.GetValue(L"Name")] = std::move(prototype);
        } else if (section == L"Style") {
            // The map sorts the keys, so a style is applied in key order, not file order: Interval
            // comes before Trajectory wherever they stand. A key given twice keeps its last value.
            auto style = std::make_unique<std::map<std::wstring, std::wstring>>();
            ForEachKey(file, [&](const std::wstring& key, const std::wstring& value) {
                if (!IsNoCase(key, L"Name"))
                    (*style)[key] = value;
            });
            mStyles[file.GetValue(L"Name")] = std::move(style);
        }
    }

    mCurrentTrajectory.reset();
    mBlockMode = false;
    mOpenEntry = std::make_unique<UCEntry>();
    if (file.SetCurrentSection(L"Main"))
        ForEachKey(file, [&](const std::wstring& key, const std::wstring& value) { ApplyKey(key, value); });
    // Closes a block left open at the end of the script.
    CloseEntry();
    mOpenEntry.reset();
    mCurrentTrajectory.reset();
    Restart();
}

int UCServer::ParseAlignment(const std::wstring& word)
{
    if (word == L"Left")
        return UCAlignLeft;
    if (word == L"Right")
        return UCAlignRight;
    if (word == L"Top")
        return UCAlignTop;
    if (word == L"Bottom")
        return UCAlignBottom;
    return UCAlignCentre;
}

void UCServer::ApplyKey(const std::wstring& key, const std::wstring& value)
{
    ApplyKeyAtDepth(key, value, 0);
}

// A key is tried as an element kind, then as a control word, then as a trajectory parameter if it
// has a dot, and is otherwise kept as a property for the elements loaded later.
void UCServer::ApplyKeyAtDepth(const std::wstring& key, const std::wstring& rawValue, int depth)
{
    // A variable replaces only a value that equals its name entirely, and its text is not looked
    // up again.
    const auto variable = mVariables.find(rawValue);
    const std::wstring& value = variable == mVariables.end() ? rawValue : variable->second;
    if (std::shared_ptr<UC::ElementBase> probe = mElementKinds.Create(key)) {
        AddElement(key, value);
        return;
    }
    if (const auto code = mKeyCodes.find(key); code != mKeyCodes.end()) {
        ApplyControl(code->second, value, depth);
        return;
    }
    // The word before the first dot is not checked: X.FadeUpTime sets FadeUpTime on the current
    // trajectory whatever X is.
    if (const std::size_t dot = key.find(L'.'); dot != std::wstring::npos) {
        if (mCurrentTrajectory)
            mCurrentTrajectory->SetParameter(key.substr(dot + 1), value);
        else
            LogUC(L"UC: no trajectory for the parameter '%s'!", key);
        return;
    }
    mProperties[key] = value;
}

void UCServer::AddElement(const std::wstring& kind, const std::wstring& value)
{
    if (!mCurrentTrajectory || !mOpenEntry) {
        LogUC(L"UC: no trajectory for the element '%s'!", kind + L"=" + value);
        return;
    }
    std::shared_ptr<UC::ElementBase> element = mElementKinds.Create(kind);
    element->Load(value, mProperties);
    mOpenEntry->AddElement(std::move(element));
    // Outside a block each element becomes an entry of its own.
    if (!mBlockMode)
        CloseEntry();
}

// Settings hold for every entry closed later until a key changes them, and are copied at closing:
// an interval given after a block's elements still counts for that block.
void UCServer::ApplyControl(int code, const std::wstring& value, int depth)
{
    switch (code) {
    case KeyStyle:
        ApplyStyle(value, depth);
        break;
    case KeyTrajectory:
        SelectTrajectory(value);
        break;
    case KeyBlockVert:
    case KeyBlockHor:
        // Closed before the direction changes, so that elements still waiting keep the former one.
        CloseEntry();
        mBlockMode = true;
        mCurrentSettings.horizontal = code == KeyBlockHor;
        break;
    case KeyBlockEnd:
        CloseEntry();
        mBlockMode = false;
        break;
    case KeyLabel:
        // The label names the next entry to be closed: after three entries it is index 3.
        mLabels[value] = static_cast<int>(mEntries.size());
        break;
    case KeyStartFromLabel:
        StartFromLabel(value);
        break;
    case KeyStartTime:
        mCurrentSettings.startTime = UC::ReadFloat(value);
        break;
    case KeyAlignH:
        mCurrentSettings.horizontalAlignment = ParseAlignment(value);
        break;
    case KeyAlignV:
        mCurrentSettings.verticalAlignment = ParseAlignment(value);
        break;
    case KeyInterval:
        mCurrentSettings.interval = UC::ReadFloat(value);
        break;
    case KeyIntervalAsPix:
        mCurrentSettings.intervalAsPixels = Qorv::Text::ToInt(value) != 0;
        break;
    case KeyBlendMode:
        mCurrentSettings.blendMode = Qorv::Text::ToInt(value);
        break;
    default:
        break;
    }
}

void UCServer::ApplyStyle(const std::wstring& name, int depth)
{
    const auto style = mStyles.find(name);
    if (style == mStyles.end()) {
        LogUC(L"UC: style '%s' not found!", name);
        return;
    }
    // Styles may apply other styles, so one that reaches itself again would recurse without end
    // but for this limit.
    if (depth >= kMaxStyleDepth) {
        LogUC(L"UC: style '%s' applies styles too deeply!", name);
        return;
    }
    for (const auto& [key, value] : *style->second)
        ApplyKeyAtDepth(key, value, depth + 1);
}

void UCServer::SelectTrajectory(const std::wstring& name)
{
    // Cleared first, so after an unknown name elements are refused instead of joining the former
    // trajectory. The working copy takes the script's parameters; selecting the name again starts
    // from the loaded values.
    mCurrentTrajectory.reset();
    const auto prototype = mTrajectories.find(name);
    if (prototype == mTrajectories.end()) {
        LogUC(L"UC: trajectory '%s' not found!", name);
        return;
    }
    mCurrentTrajectory = prototype->second->Clone(false);
}

void UCServer::StartFromLabel(const std::wstring& name)
{
    const auto label = mLabels.find(name);
    if (label == mLabels.end()) {
        LogUC(L"UC: label '%s' not found!", name);
        return;
    }
    // Only a closed entry can start another one.
    if (label->second < 0 || label->second >= static_cast<int>(mEntries.size())) {
        LogUC(L"UC: label '%s' names the entry being filled!", name);
        return;
    }
    // The link points at the next entry to be closed and replaces an earlier one of the labelled
    // entry. As long as no entry follows, the index stays out of range and ActivateFrom ignores
    // it.
    mEntries[static_cast<std::size_t>(label->second)]->GetSettings().link = static_cast<int>(mEntries.size());
}

void UCServer::CloseEntry()
{
    if (!mOpenEntry || mOpenEntry->GetElements().empty())
        return;
    // Reached when a block holds elements and a later trajectory name was unknown; the whole block
    // is dropped.
    if (!mCurrentTrajectory) {
        Qorv::Log::LogError(L"UC: an entry without a trajectory is left out!");
        mOpenEntry = std::make_unique<UCEntry>();
        return;
    }
    mOpenEntry->GetSettings() = mCurrentSettings;
    mOpenEntry->SetTrajectory(mCurrentTrajectory->Clone(true));
    mEntries.push_back(std::move(mOpenEntry));
    mOpenEntry = std::make_unique<UCEntry>();
    mCurrentSettings.link = -1;
}

void UCServer::AppendEntry(std::unique_ptr<UCEntry> entry)
{
    if (entry)
        mEntries.push_back(std::move(entry));
}

// Depth first without recursion: a linked entry's chain is armed before the entry after the one that links
// it, through a list of the entries still to arm; each entry is taken once, so a chain of any length or a
// circle of links ends.
void UCServer::ActivateFrom(int index)
{
    const int count = static_cast<int>(mEntries.size());
    std::set<int> taken;
    std::vector<int> pending{index};
    while (!pending.empty()) {
        const int n = pending.back();
        pending.pop_back();
        if (n < 0 || n >= count || !taken.insert(n).second)
            continue;
        UCEntry& entry = *mEntries[static_cast<std::size_t>(n)];
        if (!entry.IsActive() && !entry.IsFinished()) {
            entry.Activate();
            if (entry.IsActive())
                ++mActiveCount;
        }
        // The next entry is armed along with this one unless this one has a delay or the next
        // waits for a release. Start times 0, 0, 2, 0 arm entries 0, 1 and 2; entry 3 follows when
        // the delay of 2 s has run out.
        if (!(entry.GetSettings().startTime > 0.0f) && n + 1 < count &&
            !(mEntries[static_cast<std::size_t>(n + 1)]->GetSettings().startTime < 0.0f))
            pending.push_back(n + 1);
        const int link = entry.GetSettings().link;
        // A linked entry that is armed already has had its chain armed with it.
        if (link >= 0 && link < count && !mEntries[static_cast<std::size_t>(link)]->IsActive() &&
            !mEntries[static_cast<std::size_t>(link)]->IsFinished())
            pending.push_back(link);
    }
}

void UCServer::Restart()
{
    // Every entry is reset before the first is armed, as Activate ignores finished ones. Entry 0
    // is armed whatever its start time; a negative one means no delay.
    for (auto entry = mEntries.rbegin(); entry != mEntries.rend(); ++entry)
        (*entry)->Reset();
    mActiveCount = 0;
    ActivateFrom(0);
    if (mCamera)
        mCamera->Reset();
}

bool UCServer::Update(float dt)
{
    if (mCamera)
        mCamera->Update(dt);
    bool finished = true;
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        const bool wasActive = mEntries[i]->IsActive();
        const int flags = mEntries[i]->Update(dt);
        if (wasActive && !mEntries[i]->IsActive())
            --mActiveCount;
        const bool last = i + 1 == mEntries.size();
        // NextMayStart arms the next entry whatever its start time; an elapsed delay leaves one
        // with a negative start time waiting. Entry i + 1 comes later in this loop, so once armed
        // it gets this same dt.
        if ((flags & UC::NextMayStart) && !last)
            ActivateFrom(static_cast<int>(i + 1));
        else if ((flags & UC::DelayElapsed) && !last && mEntries[i + 1]->GetSettings().startTime >= 0.0f)
            ActivateFrom(static_cast<int>(i + 1));
        // An idle entry and one that loops for ever do not hold the presentation open; the update
        // that ends an entry still counts as running, so true comes with the next one at the
        // earliest.
        if (flags != UC::Idle && flags != (UC::DelayElapsed | UC::Running))
            finished = false;
    }
    return finished;
}

void UCServer::Draw(const Qorv::aVector2& origin)
{
    if (mCamera)
        mCamera->Apply();
    Qorv::aGraphServer* graphics = UC::Graphics();
    // Each entry sets its own blend mode, so the mode found here is restored after the last one;
    // later entries are drawn over earlier ones.
    const uint32_t mode = graphics ? graphics->GetRenderMode() : 0u;
    for (const auto& entry : mEntries)
        entry->Draw(origin);
    if (graphics)
        graphics->SetRenderMode(mode);
}
