/*
 * Simulates a particle effect in steps of fixed length. Loading turns keyed text into parameters,
 * force areas and collision lines; Start draws the life and rate of a run, and Update cuts frame
 * time into whole steps. A step first ages, renews or retires the live particles, then emits new
 * ones, and last refreshes the forces that the next step will feel. Particle records belong to one
 * vector and move between a live and a free chain. Force areas and collision lines are stored
 * relative to the emitter and get their places from StartAt, so Start alone does not position
 * them.
 */
#include "qorv/gfx/a_particle_system.h"

#include "qorv/filesystem/a_mem_file.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/filesystem/a_string_file.h"
#include "qorv/gfx/a_particles_limits.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_random.h"
#include "qorv/util/a_text_numbers.h"

#include "platform/system/rand.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cwchar>
#include <iterator>

namespace Qorv {

namespace {

// The registration is a side effect of initialising this constant.
const bool gParticleSystemRegistered = RegisterResourceKind<aParticleSystem>(ResKind::ParticleSystem);

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;

// Counts the living systems; the destructor that brings it to 0 releases the shared buffers.
std::atomic<int> gInstances{0};

const std::array<float, 4096>& SineTable()
{
    // Built once, by the first caller. The constructor calls this function, so the cost does not
    // fall into the first simulated step.
    static const std::array<float, 4096> table = [] {
        std::array<float, 4096> t{};
        for (int k = 0; k < 4096; ++k)
            t[k] = std::sin(static_cast<float>(k) * kTwoPi / 4096.0f);
        return t;
    }();
    return table;
}

// Truncation toward zero that stays defined for huge values and non-numbers (they give 0 or the bound).
int TruncToInt(float value)
{
    constexpr float kBound = 1073741824.0f; // 2^30: the sine index may still add 16384
    // A non-number is the one value that differs from itself. Both bound checks below would let it
    // through to the cast, which is undefined for it.
    if (!(value == value)) return 0;
    if (value >= kBound) return static_cast<int>(kBound);
    if (value <= -kBound) return -static_cast<int>(kBound);
    return static_cast<int>(value);
}

// a + r (b - a) / 32767 with the platform's Windows-compatible rand(); a itself when a equals b. Drawn in
// double, so a range as wide as the floats go still draws a finite value between its ends.
float RandomFloat(float a, float b)
{
    return RandomInRange(a, b);
}

float RandomRange(const aVector2& range) { return RandomFloat(range.x, range.y); }

// The packed order from the top byte down is alpha, red, green, blue: 0x80FF0000 gives red 1 and
// alpha 128 / 255, about 0.5.
aFColor ToFColor(std::uint32_t argb)
{
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

// Cuts the fraction and keeps the low byte without clamping: 0.5 gives 127, but 1.01 gives 257 and
// wraps to 1, so channels have to stay within 0 to 1.
std::uint32_t ChannelByte(float value)
{
    const int v = TruncToInt(value * 255.0f);
    return static_cast<std::uint32_t>(v) & 0xFFu;
}

std::uint32_t ToArgb(const aFColor& c)
{
    return (ChannelByte(c.a) << 24) | (ChannelByte(c.r) << 16) | (ChannelByte(c.g) << 8) | ChannelByte(c.b);
}

std::wstring Trim(const std::wstring& text)
{
    const auto first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos) return {};
    const auto last = text.find_last_not_of(L" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Far edges are compared, not sizes: x 0 with width 10 joined to x 5 with width 10 gives x 0 with
// width 15.
aParticleSystem::FRect Union(const aParticleSystem::FRect& a, const aParticleSystem::FRect& b)
{
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    const float right = std::max(a.x + a.width, b.x + b.width);
    const float bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// The minus turns angles counter-clockwise on a screen whose y grows downwards: a quarter turn at
// strength 2 gives about (0, -2). A strength that is zero, negative or not a number gives no
// force.
aVector2 Polar(float angle, float strength)
{
    if (!(strength > 0.0f)) return {};
    return {strength * std::cos(angle), -strength * std::sin(angle)};
}

// ---- Key readers: a formatted scan sets only the fields it reads.

void ReadPair(const std::wstring& value, aVector2& out, const wchar_t* format = L"%f %f")
{
    Text::ScanFinite(value.c_str(), format, &out.x, &out.y);
}

bool ReadBool(const std::wstring& value) { return ToInt(value) != 0; }

// Keeps the low eight bits of the number, so 257 reads as 1.
std::uint8_t ReadByte(const std::wstring& value) { return static_cast<std::uint8_t>(Text::StringToULong(value)); }

// Calls read (item) for each '#'-separated item of the value that is not blank, trimmed.
template <class Read>
void ForEachItem(const std::wstring& value, Read read)
{
    std::vector<std::wstring> items;
    Text::SplitString(value, items, L"#");
    for (const std::wstring& raw : items) {
        const std::wstring item = Trim(raw);
        if (!item.empty()) read(item);
    }
}

// Appends, so the list has to be cleared beforehand, which RestoreDefaults does. An item with too
// few numbers is still added and keeps the record's defaults for the rest.
void ReadCollisions(const std::wstring& value, std::vector<aParticleSystem::Collision>& out)
{
    ForEachItem(value, [&out](const std::wstring& item) {
        aParticleSystem::Collision c;
        Text::ScanFinite(item.c_str(), L"%f %f %f %f %d %g %g", &c.relFirst.x, &c.relFirst.y, &c.relSecond.x,
                         &c.relSecond.y, &c.type, &c.bounce, &c.fadeTime);
        out.push_back(c);
    });
}

// Appends like ReadCollisions. The position read here is relative to the emitter; the containment
// tests use x and y, which StartAt derives from it.
void ReadForces(const std::wstring& value, std::vector<aParticleSystem::Force>& out)
{
    ForEachItem(value, [&out](const std::wstring& item) {
        aParticleSystem::Force f;
        Text::ScanFinite(item.c_str(), L"%f %f %f %f %g %g %g %g %g %g %d", &f.relX, &f.relY, &f.width, &f.height,
                         &f.angleFrom, &f.angleTo, &f.strengthFrom, &f.strengthTo, &f.periodMin, &f.periodMax,
                         &f.flags);
        out.push_back(f);
    });
}

} // namespace

// ---- Records ---------------------------------------------------------------------------------------

void aParticleSystem::Collision::Place(const aVector2& emitter)
{
    first = relFirst + emitter;
    second = relSecond + emitter;
    Derive();
}

// The normal is the line's direction turned by a quarter, so the order of the ends decides which
// side is free: from (0, 0) to (10, 0) it is (0, -1), and particles below the line count as having
// crossed it. A line without length gets a fixed normal instead of a division by zero. Has to run
// after each change of the ends.
void aParticleSystem::Collision::Derive()
{
    const aVector2 d = second - first;
    const float length = d.Length();
    normal = length > 0.0f ? aVector2(d.y, -d.x) / length : aVector2(0.0f, 1.0f);
    point = first;
}

// ---- Life --------------------------------------------------------------------------------------------

aParticleSystem::aParticleSystem()
{
    ++gInstances;
    SineTable();
    // Fallback for a system built while there is no application or graph server.
    mScreen = {0.0f, 0.0f, 1024.0f, 768.0f};
    if (aApplication* app = aApplication::GetApplication())
        if (const aGraphServer* graph = app->GetGraphServer())
            mScreen = {0.0f, 0.0f, static_cast<float>(graph->GetScreenWidth()),
                       static_cast<float>(graph->GetScreenHeight())};
}

// Delegating to the default constructor counts the copy in gInstances. Without that the destructor
// would take off more than was added, and the shared buffers would go while other systems still
// live.
aParticleSystem::aParticleSystem(const aParticleSystem& other) : aParticleSystem()
{
    CopyFrom(other);
}

aParticleSystem& aParticleSystem::operator=(const aParticleSystem& other)
{
    // Assigning a system to itself has to do nothing, since ClearParticles would drop its live
    // particles.
    if (this != &other) {
        ClearParticles();
        CopyFrom(other);
    }
    return *this;
}

aParticleSystem::~aParticleSystem()
{
    FreeAllRecords();
    mTexture.reset();
    if (--gInstances == 0) ReleaseSharedBuffers();
}

int aParticleSystem::GetInstanceCount()
{
    return gInstances.load();
}

// Copies the description of the effect, not its particles or the state of its run: an assigned
// system keeps its own clock, delay and emitting flag.
void aParticleSystem::CopyFrom(const aParticleSystem& other)
{
    mParams = other.mParams;
    mForces = other.mForces;
    mCollisions = other.mCollisions;
    mEnabled = other.mEnabled;
    CopyTexture(other);
}

// Needed before each load: a key that is absent leaves its field alone, so the value of the
// previous effect would otherwise shine through.
void aParticleSystem::RestoreDefaults()
{
    FreeAllRecords();
    mParams = Params{};
    mForces.clear();
    mCollisions.clear();
    mTexture.reset();
    mTexWidth = mTexHeight = 0;
    mAspect = 1.0f;
    mPrevEmitterPosition = {};
}

// Moves the live records onto the free chain without releasing memory; SpawnParticle takes them
// from there before it allocates.
void aParticleSystem::ClearParticles()
{
    while (mLive) {
        Particle* p = mLive;
        mLive = p->next;
        p->next = mFree;
        mFree = p;
    }
    mCount = 0;
}

// Both chains point into mRecords, so their heads are cleared along with it. Pointers to particles
// held from before are dead after this.
void aParticleSystem::FreeAllRecords()
{
    mLive = mFree = nullptr;
    mCount = 0;
    mRecords.clear();
}

uint32_t aParticleSystem::GetAvgCreationSpeed(const std::wstring& extension) const
{
    return extension == L"psys" ? 310 : aResource::GetAvgCreationSpeed(extension);
}

// ---- Reading -----------------------------------------------------------------------------------------

aParticleSystem::aKeyMap aParticleSystem::ParseLines(const std::deque<std::wstring>& lines)
{
    aKeyMap keys;
    for (const std::wstring& line : lines) {
        // The key ends at the first space and the value starts at the next character that is not
        // one: "spin   1 2 0" gives the key "spin" and the value "1 2 0". Tabs do not separate,
        // and a line without a space or a value is skipped.
        const auto blank = line.find(L' ');
        if (blank == std::wstring::npos) continue;
        const auto valueStart = line.find_first_not_of(L' ', blank + 1);
        if (valueStart == std::wstring::npos) continue;
        keys.emplace(line.substr(0, blank), line.substr(valueStart));
    }
    return keys;
}

bool aParticleSystem::Load(aFileSystem::aMemFile& data, const std::wstring& group, const aResPropertyList*,
                           const std::wstring*)
{
    aFileSystem::aStringFile text;
    // Read before RestoreDefaults, so a stream that cannot be read leaves the present effect as it
    // was.
    if (!text.LoadFromStream(data, false, 0)) return false;
    RestoreDefaults();
    ReadProperties(ParseLines(text.GetLines()), group);
    return true;
}

bool aParticleSystem::LoadFromOptions(aFileSystem::aOptionsFile& options, const std::wstring& group)
{
    RestoreDefaults();
    aKeyMap keys;
    // The keys are gathered first because ReadProperties looks them up by name in an order of its
    // own, whatever their order in the file.
    for (bool more = options.FirstKey(); more && !options.IsKeysEnd(); more = options.NextKey())
        keys.emplace(options.GetCurrentKeyName(), options.GetCurrentKeyValue());
    ReadProperties(keys, group);
    return true;
}

void aParticleSystem::ReadProperties(const aKeyMap& keys, const std::wstring& group)
{
    Params& p = mParams;
    // Runs the reader only for a key that is present. Some later lines combine several fields, so
    // they have to stay behind the readers of those fields.
    auto has = [&](const wchar_t* key, auto&& apply) {
        const auto found = keys.find(key);
        if (found != keys.end()) apply(found->second);
    };
    has(L"version", [&](const std::wstring& v) { p.version = ToFloat(v); });
    has(L"name", [&](const std::wstring& v) { p.name = v; });
    has(L"max_particles", [&](const std::wstring& v) { p.maxParticles = Text::StringToULong(v); });
    has(L"maxp_calc", [&](const std::wstring& v) { p.maxpCalc = Text::StringToULong(v); });
    has(L"fps", [&](const std::wstring& v) { p.fps = Text::StringToULong(v); });
    has(L"update_multiply", [&](const std::wstring& v) { p.updateMultiply = ToFloat(v); });
    has(L"start_delay", [&](const std::wstring& v) { p.startDelay = ToFloat(v); });
    has(L"emitter_type", [&](const std::wstring& v) { p.emitterType = ToInt(v); });
    has(L"emitter_position", [&](const std::wstring& v) { ReadPair(v, p.emitterPosition); });
    has(L"emitter_size", [&](const std::wstring& v) { ReadPair(v, p.emitterSize); });
    has(L"emitter_angle", [&](const std::wstring& v) { p.emitterAngle = ToFloat(v); });
    has(L"emitter_life", [&](const std::wstring& v) { ReadPair(v, p.emitterLife); });
    has(L"emitter_rtime", [&](const std::wstring& v) { ReadPair(v, p.emitterRTime, L"%g %g"); });
    has(L"emit_per_sec", [&](const std::wstring& v) { ReadPair(v, p.emitPerSec); });
    has(L"particle_life", [&](const std::wstring& v) { ReadPair(v, p.particleLife); });
    has(L"velocity", [&](const std::wstring& v) { ReadPair(v, p.velocity); });
    has(L"spread", [&](const std::wstring& v) { ReadPair(v, p.spread); });
    has(L"spread_relative", [&](const std::wstring& v) { p.spreadRelative = ReadBool(v); });
    has(L"gravity", [&](const std::wstring& v) { ReadPair(v, p.gravity); });
    has(L"wind", [&](const std::wstring& v) { ReadPair(v, p.wind); });
    has(L"radial_acc", [&](const std::wstring& v) { ReadPair(v, p.radialAcc); });
    has(L"tangential_acc", [&](const std::wstring& v) { ReadPair(v, p.tangentialAcc); });
    has(L"force_koef_var", [&](const std::wstring& v) { p.forceKoefVar = ToFloat(v); });
    has(L"spin", [&](const std::wstring& v) { Text::ScanFinite(v.c_str(), L"%f %f %f", &p.spin[0], &p.spin[1], &p.spin[2]); });
    has(L"spin_by_dir", [&](const std::wstring& v) { p.spinByDir = ReadBool(v); });
    has(L"rotcenter", [&](const std::wstring& v) { ReadPair(v, p.rotCenter); });
    has(L"size_min", [&](const std::wstring& v) { ReadPair(v, p.sizeMin); });
    has(L"size_mid", [&](const std::wstring& v) { ReadPair(v, p.sizeMid); });
    has(L"size_max", [&](const std::wstring& v) { ReadPair(v, p.sizeMax); });
    has(L"size_var", [&](const std::wstring& v) { Text::ScanFinite(v.c_str(), L"%f", &p.sizeVar); });
    has(L"color", [&](const std::wstring& v) {
        // The scan writes unsigned integers, so it goes through temporaries. They start with the
        // current colours, so that a value naming one colour leaves the other two unchanged.
        unsigned c[3] = {p.colors[0], p.colors[1], p.colors[2]};
        Text::ScanFinite(v.c_str(), L"%x %x %x %f %f", &c[0], &c[1], &c[2], &p.colorVar, &p.alphaVar);
        for (int i = 0; i < 3; ++i) p.colors[i] = c[i];
    });
    has(L"oldcolornd", [&](const std::wstring& v) { p.oldColorRnd = ReadBool(v); });
    has(L"blend_mode", [&](const std::wstring& v) { p.blendMode = ToInt(v); });
    has(L"def_flip", [&](const std::wstring& v) {
        p.defFlip = ReadByte(v);
        // A plain 1 stands for the horizontal flip; other values are taken as flag bits as they
        // are.
        if (p.defFlip == 1) p.defFlip = FLAG_FLIP_X;
    });
    has(L"rand_flip", [&](const std::wstring& v) { p.randFlip = ReadByte(v); });
    has(L"loop_ps", [&](const std::wstring& v) { p.loop = ReadBool(v); });
    has(L"killoffscr", [&](const std::wstring& v) { p.killOffScreen = ReadBool(v); });
    has(L"collision_data", [&](const std::wstring& v) { ReadCollisions(v, mCollisions); });
    has(L"forces_data", [&](const std::wstring& v) { ReadForces(v, mForces); });
    // Uses three keys and so follows their readers. SpawnParticle can only take a flip away at
    // random, never add one, so the flag has to be set here for rand_flip 1 to have an effect.
    if (p.version == 1.0f && p.randFlip == 1) p.defFlip |= FLAG_FLIP_X;
    // Equal positions mean no movement, so a relative spread does not take the jump from the
    // default place for motion.
    mPrevEmitterPosition = p.emitterPosition;

    has(L"texture", [&](const std::wstring& v) { p.texture = Trim(v); });
    if (p.texture.empty()) return;
    aResManager* manager = aResManager::GetSingletonPtr();
    if (!manager) return;
    // The effect's own group is asked first and the common particle group second, so an image of
    // the same name in the own group wins.
    aResource* image = manager->GetResource(p.texture, group, ResKind::Image, false);
    if (!image) image = manager->GetResource(p.texture, kParticlesGroup, ResKind::Image, true);
    SetTexture(image);
}

bool aParticleSystem::AddDependenciesToTask(const aFileSystem::aPath& file, const aFileSystem::aPath& baseFolder,
                                            const std::wstring& group, bool& waitForPrevious)
{
    // Fails only when the file cannot be read. An effect without a texture line, without a name on
    // it or without a resource manager simply has nothing to queue and counts as success.
    aFileSystem::aStringFile text;
    if (!text.LoadFromFile(file, false, 0)) return false;
    // The first line that mentions "texture" names the image, from its first blank on.
    const auto& lines = text.GetLines();
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [](const std::wstring& l) { return l.find(L"texture") != std::wstring::npos; });
    if (line == lines.end()) return true;
    // Set as soon as a texture line is found, even if the image turns out to be available already.
    waitForPrevious = true;
    const auto blank = line->find(L' ');
    if (blank == std::wstring::npos) return true;
    const std::wstring name = Trim(line->substr(blank));
    aResManager* manager = aResManager::GetSingletonPtr();
    if (!manager) return true;
    if (manager->GetResource(name, group, ResKind::Image, false) ||
        manager->GetResource(name, kParticlesGroup, ResKind::Image, false))
        return true;
    const aFileSystem::aPath folder(file.GetDirectory());
    const bool sameFolder = folder == baseFolder;
    // The folder of the effect is tried first. If that queues nothing and the base folder is a
    // different one, the image is sought there and filed under the common particle group; with
    // equal folders a second try would repeat the first.
    if (!manager->AddOneResourceToTask(folder, name, ResKind::Image, group, nullptr, nullptr, true, sameFolder) &&
        !sameFolder)
        manager->AddOneResourceToTask(baseFolder, name, ResKind::Image, kParticlesGroup, nullptr, nullptr, true, true);
    return true;
}

bool aParticleSystem::ExceedsLimits(const QE_Settings::PARTICLES::Limits& limits) const
{
    const Params& p = mParams;
    const float w = std::max({p.sizeMin.x, p.sizeMid.x, p.sizeMax.x});
    const float h = std::max({p.sizeMin.y, p.sizeMid.y, p.sizeMax.y});
    // An area equal to the limit already exceeds it: 10 by 10 against 100 gives true. The negated
    // form also catches an area that is not a number. Width and height are separate maxima and may
    // come from different knots.
    if (!(limits.Square > w * h)) return true;
    if (std::find(limits.Names.begin(), limits.Names.end(), p.name) != limits.Names.end()) return true;
    return p.maxpCalc >= limits.MaxParticles;
}

// ---- Tables ------------------------------------------------------------------------------------------

float aParticleSystem::TableSin(float angle)
{
    // The factor is 65536 / (2 pi), so a full turn has 65536 units, and dropping four bits leaves
    // one of 4096 entries. An angle of 1 gives 10430 and entry 651. The mask wraps other turns and
    // negative angles: -1 gives -10430, then -652, then entry 3444.
    const int i = TruncToInt(angle * 10430.378f);
    return SineTable()[static_cast<std::size_t>((i >> 4) & 4095)];
}

float aParticleSystem::TableCos(float angle)
{
    const int i = TruncToInt(angle * 10430.378f);
    // The cosine is the sine a quarter turn ahead, and a quarter of 65536 units is 16384.
    return SineTable()[static_cast<std::size_t>(((i + 16384) >> 4) & 4095)];
}

// ---- Running -----------------------------------------------------------------------------------------

float aParticleSystem::StepLength() const
{
    // Without steps per second nothing is simulated; a zero step keeps spawns at Start finite.
    return mParams.fps ? 1.0f / static_cast<float>(mParams.fps) : 0.0f;
}

void aParticleSystem::Reset()
{
    ClearParticles();
    mEmitting = mStopped = false;
    mTime = 0;
    mAccumulator = 0;
    mBounds = {};
    // A negative delay marks a system that has not been started: Update returns at once until
    // Start sets the delay.
    mDelay = -1;
}

// Live particles play on to their end. mStopped is what keeps Step from launching the next run
// after the restart pause.
void aParticleSystem::StopEmission()
{
    mEmitting = false;
    mStopped = true;
}

// Moves the emitter alone; particles, force areas and collision lines stay where they are. The old
// place is kept until the next step ends, because Emit takes the direction of movement from the
// two positions.
void aParticleSystem::SetEmitterPosition(const aVector2& position)
{
    mPrevEmitterPosition = mParams.emitterPosition;
    mParams.emitterPosition = position;
}

// Shifts the whole effect as one rigid picture, with its particles, force areas and collision
// lines. The corners are shifted as well because they are otherwise recomputed only when a
// particle is next updated.
void aParticleSystem::MoveTo(const aVector2& position)
{
    const aVector2 old = mParams.emitterPosition;
    const aVector2 delta = position - old;
    for (Particle* p = mLive; p; p = p->next) {
        p->position += delta;
        p->startPoint += delta;
        for (aVector2& corner : p->corners) corner += delta;
    }
    for (Force& f : mForces) {
        f.x += delta.x;
        f.y += delta.y;
    }
    for (Collision& c : mCollisions) {
        c.first += delta;
        c.second += delta;
        // The shift leaves the normal as it was, but the point has to follow the first end, since
        // the hit test measures from it.
        c.Derive();
    }
    mPrevEmitterPosition = old;
    mParams.emitterPosition = position;
}

void aParticleSystem::StartAt(const aVector2& position, bool preRun)
{
    // Setting both positions alike keeps the jump to the new place from counting as movement in a
    // relative spread.
    mParams.emitterPosition = mPrevEmitterPosition = position;
    for (Force& f : mForces) {
        f.x = f.relX + position.x;
        f.y = f.relY + position.y;
    }
    for (Collision& c : mCollisions) c.Place(position);
    Start(preRun);
}

void aParticleSystem::Start(bool preRun)
{
    const Params& p = mParams;
    mDelay = p.startDelay;
    // One negative bound is enough for an endless run. The life of -1 keeps Step from ending the
    // emission, and the restart of -1 rules out a following run.
    if (p.emitterLife.x < 0.0f || p.emitterLife.y < 0.0f) {
        mRunLife = mRunRestart = -1.0f;
    } else {
        mRunLife = RandomRange(p.emitterLife);
        mRunRestart = RandomRange(p.emitterRTime);
    }
    mRunRate = RandomRange(p.emitPerSec);
    // A life of exactly 0 is a burst: the rate is taken as a number of particles, so 50 emits 50
    // at once, and the emitting flag is not raised.
    if (mRunLife == 0.0f) {
        const int n = TruncToInt(mRunRate);
        Emit(n > 0 ? static_cast<std::uint32_t>(n) : 0u);
    } else if (!mEmitting) {
        // A run that is already emitting keeps its start time, so starting again does not prolong
        // it from now.
        mEmitting = true;
        mRunStart = mTime;
    }
    mLastEmission = mTime;
    mStopped = false;
    if (!preRun) return;

    // The box starts from the emitter's position and size and grows by the bounds of the steps
    // below until it stops changing.
    FRect remembered{p.emitterPosition.x, p.emitterPosition.y, p.emitterSize.x, p.emitterSize.y};
    const bool tracking = mTrackBounds;
    mTrackBounds = false;
    // Counts steps that neither raise the highest particle number nor widen the box. Five of them
    // end the pre-run; they need not follow each other, as the count is not set back.
    std::uint32_t settled = 0;
    std::uint32_t largest = 0;
    // Capped: an effect whose particles never settle would otherwise never end the pre-run.
    for (std::uint32_t steps = 0; settled < 5 && steps < kMaxPreRunSteps; ++steps) {
        Update(StepLength());
        if (mCount > largest) {
            largest = mCount;
        } else if (!mTrackBounds) {
            // Bounds are gathered only once the number of particles has stopped rising, so they
            // first become available in the following step.
            mTrackBounds = true;
        } else {
            const FRect joined = Union(remembered, mBounds);
            if (joined == remembered) ++settled;
            else remembered = joined;
        }
    }
    // Gives back the caller's setting, which the pre-run switched for its own use.
    mTrackBounds = tracking;
}

void aParticleSystem::Update(float frameTime)
{
    if (mDelay < 0.0f || !(mParams.updateMultiply > 0.0f)) return;
    // A disabled system emits nothing new but is still stepped while particles or a running
    // emission remain.
    if (!mEnabled && !mLive && !mEmitting) return;
    // Without steps per second the step length is 0, and the loop below could never bring the
    // accumulator under it.
    if (mParams.fps == 0) {
        mAccumulator = 0;
        return;
    }
    // A frame time that is not a finite number would stay in the accumulator for good: it is ignored.
    const float scaled = frameTime * mParams.updateMultiply;
    if (!std::isfinite(scaled)) return;
    const float step = StepLength();
    // The part shorter than a step is carried to the next call: with 50 steps per second a frame
    // of 0.05 s runs two steps of 0.02 s and leaves about 0.01 s.
    mAccumulator += scaled;
    for (std::uint32_t steps = 0; mAccumulator >= step; ++steps) {
        // After a long stall the remaining time is dropped, so one call has a bounded cost and
        // later calls do not inherit the backlog.
        if (steps == kMaxStepsPerUpdate) {
            mAccumulator = 0;
            break;
        }
        mTime += step;
        Step(step);
        mAccumulator -= step;
    }
}

// Tells whether waiting will bring the effect to its end or to its next run; advancing stays false
// where it could play on for good. The cases follow the rules of Update and Step and have to
// change along with them.
aPlayProgress aParticleSystem::GetPlayProgress() const
{
    aPlayProgress progress{mCount > 0 || mEmitting, false, mRunsEnded};
    if (!progress.playing || mDelay < 0.0f || mParams.fps == 0 || !(mParams.updateMultiply > 0.0f) ||
        !std::isfinite(mParams.updateMultiply))
        return progress;
    if (mEmitting) {
        // A run of life 0 (a burst) never turns the emission off either.
        progress.advancing = mRunLife > 0.0f;
        return progress;
    }
    if (!mStopped && mRunRestart >= 0.0f) {
        progress.advancing = true; // the next run starts by itself
        return progress;
    }
    // Once the emission is over: renewed particles, and particles whose age does not grow, live for good
    // unless the screen's edge kills them, and then as long as they stay on the screen.
    if (!mParams.killOffScreen) {
        if (mParams.loop && mEnabled) return progress;
        for (const Particle* p = mLive; p; p = p->next)
            if (!(p->ageStep > 0.0f)) return progress;
    } else {
        for (const Particle* p = mLive; p; p = p->next) {
            // The same condition under which Step renews a particle: a fading one is retired even
            // in a looping effect.
            const bool renewed = mParams.loop && mEnabled && !(p->flags & FLAG_FADING);
            if ((renewed || !(p->ageStep > 0.0f)) && !CanLeaveScreen(*p)) return progress;
        }
    }
    progress.advancing = true;
    return progress;
}

bool aParticleSystem::CanLeaveScreen(const Particle& p) const
{
    // Whether the particle may leave is judged by the presence of motion alone, not by its
    // direction, so true means possible and not certain.
    const float motion[] = {p.velocity.x, p.velocity.y, p.wind, p.gravity, p.radialAcc, p.tangentialAcc};
    const bool finite = std::isfinite(p.position.x) && std::isfinite(p.position.y) &&
                        std::all_of(std::begin(motion), std::end(motion), [](float v) { return std::isfinite(v); });
    // A place that is not a number is never off the screen, nor one that a motion not in numbers reaches.
    if (!finite) return false;
    if (IsOffScreen(p)) return true;
    if (std::any_of(std::begin(motion), std::end(motion), [](float v) { return v != 0.0f; })) return true;
    // Force areas stay where the emitter put them: one that holds the particle may move it.
    return std::any_of(mForces.begin(), mForces.end(), [&p](const Force& f) {
        return f.x <= p.position.x && p.position.x < f.x + f.width && f.y <= p.position.y &&
               p.position.y < f.y + f.height;
    });
}

aParticleSystem::FRect aParticleSystem::ParticleRect(const Particle& p)
{
    float left = p.corners[0].x, top = p.corners[0].y;
    // Starting one unit wide and high gives the box at least that size, even when a particle has
    // shrunk to a point.
    float right = left + 1.0f, bottom = top + 1.0f;
    for (int i = 1; i < 4; ++i) {
        left = std::min(left, p.corners[i].x);
        top = std::min(top, p.corners[i].y);
        right = std::max(right, p.corners[i].x);
        bottom = std::max(bottom, p.corners[i].y);
    }
    return {left, top, right - left, bottom - top};
}

bool aParticleSystem::IsOffScreen(const Particle& p) const
{
    const FRect r = ParticleRect(p);
    // Touching counts as outside: a box whose right edge lies exactly on the screen's left edge is
    // off the screen.
    return r.x + r.width <= mScreen.x || r.y + r.height <= mScreen.y || r.x >= mScreen.x + mScreen.width ||
           r.y >= mScreen.y + mScreen.height;
}

void aParticleSystem::ScaleLiveParticles(float factor)
{
    if (!(factor > 0.0f)) return;
    for (Particle* p = mLive; p; p = p->next) {
        // Life and age step change in opposite ways, so the age, a fraction of the life, stays
        // where it is: a factor of 2 doubles the life and halves the step. Particles spawned later
        // follow the parameters and are not scaled.
        p->life *= factor;
        p->ageStep /= factor;
        for (int knot = 0; knot < 3; ++knot) p->size[knot] *= factor;
    }
}

void aParticleSystem::Step(float step)
{
    mBounds = {};
    bool firstBounds = true;
    // The chain is linked one way, so the last particle that stayed is remembered to unlink the
    // one after it.
    Particle* previous = nullptr;
    Particle* p = mLive;
    while (p) {
        // Taken now because renewing or freeing the particle overwrites its link.
        Particle* next = p->next;
        const bool offScreen = mParams.killOffScreen && IsOffScreen(*p);
        // Looks one step ahead, so a particle is retired before its age would pass the end of the
        // tracks.
        if (p->age + p->ageStep >= 1.0f || offScreen) {
            (previous ? previous->next : mLive) = next;
            if (mParams.loop && !offScreen && !(p->flags & FLAG_FADING) && mEnabled) {
                // Renewal draws a new life, size and colour, while position, velocity, rotation
                // and flags go on. The record never left the count, so mCount stays. It is not
                // updated again in this step.
                SpawnParticle(p, 0.0f, 1.0f, 0.0f, false);
                // Without this a later removal would take mLive for the link to change and lose
                // the renewed particle.
                if (!previous) previous = p; // renewed at the front, ahead of next
            } else {
                p->next = mFree;
                mFree = p;
                --mCount;
            }
        } else {
            UpdateParticle(*p, step);
            if (mTrackBounds) {
                const FRect r = ParticleRect(*p);
                // The first box replaces the empty one, which would otherwise stretch the union to
                // the origin.
                mBounds = firstBounds ? r : Union(mBounds, r);
                firstBounds = false;
            }
            previous = p;
        }
        p = next;
    }

    if (mDelay > 0.0f) {
        mDelay -= step;
        if (mDelay <= 0.0f) {
            // The clocks of the run start when the delay ends, so the time spent waiting yields no
            // particles.
            mRunStart = mLastEmission = mTime;
            mDelay = 0.0f;
        }
    } else {
        const float elapsed = mTime - mRunStart;
        if (mEmitting) {
            // No rate means nothing to emit and nothing to divide by; the emission time just
            // follows the clock.
            if (mRunRate == 0.0f) {
                mLastEmission = mTime;
            } else {
                // Only whole particles are emitted, and the emission time moves on by just what
                // they account for. At 25 per second, 0.1 s gives 2.5, so 2 are emitted and 2 / 25
                // = 0.08 s is booked; the remaining 0.02 s counts in the next step.
                const int n = TruncToInt((mTime - mLastEmission) * mRunRate);
                mLastEmission += static_cast<float>(n) / mRunRate;
                Emit(n > 0 ? static_cast<std::uint32_t>(n) : 0u);
            }
            // The test for a life above 0 leaves endless runs, marked by -1, emitting.
            if (mRunLife > 0.0f && mRunLife <= elapsed) mEmitting = false;
        } else if (!mStopped && mRunRestart >= 0.0f && mRunRestart <= mTime - mLastEmission - mDelay) {
            // The pause before a new run is measured from the last emission. Start sets the start
            // delay again, and it is cleared right after, so later runs begin without it.
            Start(false);
            mDelay = 0.0f;
            ++mRunsEnded;
        }
    }
    // Has to come after Emit, which compares the two positions.
    mPrevEmitterPosition = mParams.emitterPosition;
    for (Force& f : mForces) UpdateForce(f, step);
}

void aParticleSystem::Emit(std::uint32_t count)
{
    if (count == 0 || !mEnabled) return;
    // Particles beyond the limit are given up, not saved for a later step.
    const std::uint32_t limit = std::min(mParams.maxParticles, kMaxDrawParticles);
    float cosAngle = 1.0f, sinAngle = 0.0f;
    if (mParams.emitterType != 0) {
        cosAngle = TableCos(mParams.emitterAngle);
        sinAngle = TableSin(mParams.emitterAngle);
    }
    float base = 0.0f;
    if (mParams.spreadRelative) {
        const aVector2 d = mParams.emitterPosition - mPrevEmitterPosition;
        // The half turn points the spread against the movement: an emitter moving right gets the
        // base angle pi, so its particles trail behind it.
        base = std::atan2(d.y, d.x) + kPi;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (mCount >= limit) break;
        // An attempt that finds no place uses up one of the requested particles without raising
        // mCount.
        if (SpawnParticle(nullptr, base, cosAngle, sinAngle, true)) ++mCount;
    }
}

void aParticleSystem::DrawPosition(Particle& p, float cosAngle, float sinAngle)
{
    const aVector2 e = mParams.emitterPosition;
    const aVector2 size = mParams.emitterSize;
    switch (mParams.emitterType) {
    case 1: {
        // The sizes are half extents: (10, 5) covers 20 by 10 around the emitter, turned by the
        // emitter angle.
        const float u = RandomFloat(-size.x, size.x);
        const float w = RandomFloat(-size.y, size.y);
        p.position = {e.x - u * cosAngle + w * sinAngle, e.y - u * sinAngle - w * cosAngle};
        p.startPoint = p.position;
        break;
    }
    case 2: {
        // A line along the emitter angle that reaches size.x behind the emitter and size.y ahead
        // of it: (10, 30) is 40 long.
        const float u = RandomFloat(-size.x, size.y);
        p.position = e + aVector2(cosAngle, sinAngle) * u;
        p.startPoint = p.position;
        break;
    }
    default:
        // The size is a range of distances along the particle's own direction, so the direction
        // has to be set before. The start point stays at the emitter, so the direction is later
        // measured from there.
        p.position = e + p.direction * RandomFloat(size.x, size.y);
        p.startPoint = e;
        break;
    }
}

bool aParticleSystem::SpawnParticle(Particle* particle, float baseDirection, float cosAngle, float sinAngle,
                                    bool fresh)
{
    const Params& prm = mParams;
    // A renewal passes its own record. Otherwise the free chain is used first, and memory is
    // allocated only when that is empty.
    if (!particle) {
        if (mFree) {
            particle = mFree;
            mFree = particle->next;
        } else {
            mRecords.push_back(std::make_unique<Particle>());
            particle = mRecords.back().get();
            // A new record has no earlier motion to carry on, so the fresh part has to run.
            fresh = true;
        }
    }
    Particle& p = *particle;

    p.life = RandomRange(prm.particleLife);
    // Age runs from 0 to 1 over the life: 2 s at 50 steps per second gives 0.01 a step. A life of
    // 0 or less gives a particle that does not age.
    p.ageStep = p.life > 0.0f ? StepLength() / p.life : 0.0f;
    // One step below 0, because UpdateParticle adds the step before it reads the tracks; the first
    // update therefore sees age 0.
    p.age = -p.ageStep;
    // A variation of 0.3 gives a weight between 0.7 and 1; with 0 it is exactly 1 and no random
    // number is drawn.
    p.forceWeight = 1.0f - prm.forceKoefVar;
    if (p.forceWeight != 1.0f) p.forceWeight = RandomFloat(p.forceWeight, 1.0f);

    if (fresh) {
        p.radialAcc = RandomRange(prm.radialAcc);
        p.tangentialAcc = RandomRange(prm.tangentialAcc);
        p.wind = RandomRange(prm.wind);
        p.gravity = RandomRange(prm.gravity);
        p.flags = prm.defFlip;
        // Each pair holds a bit of rand_flip and the flag it governs. A flag is cleared in about
        // half of the cases and only if def_flip had set it.
        static constexpr std::uint8_t kPairs[3][2] = {{1, FLAG_FLIP_X}, {4, FLAG_FLIP_Y}, {2, FLAG_ROTATE}};
        for (const auto& pair : kPairs)
            if ((prm.randFlip & pair[0]) && (p.flags & pair[1]) && Platform::Rand() % 2 == 0)
                p.flags = static_cast<std::uint8_t>(p.flags & ~pair[1]);
    }

    float sizes[3] = {prm.sizeMin.x, prm.sizeMid.x, prm.sizeMax.x};
    if (prm.sizeVar != 0.0f) {
        // In a looping effect only the middle size varies. The ends stay as given, so successive
        // renewals do not jump between random end sizes; the colours below follow the same rule.
        if (!prm.loop) sizes[0] *= 1.0f - RandomFloat(0.0f, prm.sizeVar);
        sizes[1] *= 1.0f - RandomFloat(0.0f, prm.sizeVar);
        if (!prm.loop) sizes[2] *= 1.0f - RandomFloat(0.0f, prm.sizeVar);
    }
    p.size.Set(sizes[0], sizes[1], sizes[2]);

    aFColor c0 = ToFColor(prm.colors[0]), c1 = ToFColor(prm.colors[1]), c2 = ToFColor(prm.colors[2]);
    auto factor = [](float variation) {
        const float low = 1.0f - variation;
        return low == 1.0f ? 1.0f : RandomFloat(low, 1.0f);
    };
    if (prm.oldColorRnd) {
        // One draw serves both shifts, and the order counts: the middle colour moves towards the
        // last, then the first moves towards the already shifted middle.
        const float v = RandomFloat(0.0f, prm.colorVar);
        c1.r += (c2.r - c1.r) * v;
        c1.g += (c2.g - c1.g) * v;
        c1.b += (c2.b - c1.b) * v;
        if (!prm.loop) {
            c0.r += (c1.r - c0.r) * v;
            c0.g += (c1.g - c0.g) * v;
            c0.b += (c1.b - c0.b) * v;
        }
    } else {
        c1.MultiplyAlpha(factor(prm.alphaVar));
        c1.MultiplyRgb(factor(prm.colorVar));
        if (!prm.loop) {
            c0.MultiplyAlpha(factor(prm.alphaVar));
            c2.MultiplyAlpha(factor(prm.alphaVar));
            c0.MultiplyRgb(factor(prm.colorVar));
            c2.MultiplyRgb(factor(prm.colorVar));
        }
    }
    p.color.Set(c0, c1, c2);
    // A renewed particle is not updated in this step, so its visible colour has to be set here.
    p.currentColor = ToArgb(c0);

    if (fresh) {
        // The direction comes first, since the velocity and the default emitter's position are
        // both built on it.
        const float d = RandomRange(prm.spread) + baseDirection;
        p.direction = {std::cos(d), std::sin(d)};
        const float speed = RandomRange(prm.velocity);
        p.velocity = p.direction * speed;
        const bool area = HasEmissionArea();
        bool inside = false;
        // With an emission area up to five places are drawn until one lies inside; without one the
        // first is taken.
        for (int attempt = 0; attempt < (area ? 5 : 1) && !inside; ++attempt) {
            DrawPosition(p, cosAngle, sinAngle);
            inside = !area || IsInsideEmissionArea(p);
        }
        // The record goes back to the free chain and false tells Emit not to count it. It was not
        // yet in the live chain, so nothing has to be unlinked.
        if (!inside) {
            p.next = mFree;
            mFree = &p;
            return false;
        }
        if (prm.spinByDir) {
            p.flags |= FLAG_SPIN_BY_DIR;
        } else {
            p.rotation = 0.0f;
            p.spin = RandomFloat(prm.spin[0], prm.spin[1]);
            // The third value is the share of particles that turn the other way: 0.25 reverses
            // about a quarter.
            if (RandomFloat(0.0f, 1.0f) <= prm.spin[2]) p.spin = -p.spin;
        }
        // Brings the age to 0 and fills the corners, so the particle can be drawn before its first
        // regular step; it has already moved by one step then.
        UpdateParticle(p, StepLength());
    }
    // Particles join at the front. The caller keeps mCount, since a renewal must not raise it.
    p.next = mLive;
    mLive = &p;
    return true;
}

void aParticleSystem::UpdateParticle(Particle& p, float dt)
{
    // The direction points away from the start point, so this acceleration drives outwards, or
    // inwards when negative; the next one acts at a right angle to it.
    p.velocity += p.direction * (p.radialAcc * dt);
    p.velocity += aVector2(-p.direction.y, p.direction.x) * (p.tangentialAcc * dt);
    p.velocity += aVector2(p.wind * dt, p.gravity * dt);
    p.age += p.ageStep;
    p.currentColor = ToArgb(p.color.Evaluate(p.age));

    if (!mForces.empty()) {
        aVector2 sum;
        for (const Force& f : mForces)
            if (f.x <= p.position.x && p.position.x < f.x + f.width && f.y <= p.position.y &&
                p.position.y < f.y + f.height)
                sum += f.force * p.forceWeight;
        p.velocity += sum * dt;
    }
    // Uses the velocity just changed, so the accelerations already act in the step in which they
    // are added.
    p.position += p.velocity * dt;

    if (!mCollisions.empty() && !(p.flags & FLAG_FADING)) {
        for (const Collision& c : mCollisions) {
            // Only the distance along the normal is measured, so a line acts beyond its two ends
            // as well. A positive value means the particle is behind it; the small margin ignores
            // contact within rounding.
            const aVector2 toLine = c.point - p.position;
            if (!(c.normal.x * toLine.x + c.normal.y * toLine.y > 0.001f)) continue;
            switch (c.type) {
            case 0: {
                const float along = c.normal.x * p.velocity.x + c.normal.y * p.velocity.y;
                // Removes the part along the normal and adds it back reversed, scaled by the
                // bounce. A speed of 10 into the line with bounce 0.5 leaves 5 away from it;
                // bounce 0 leaves just the sliding part.
                p.velocity -= c.normal * ((1.0f + c.bounce) * along);
                // Later directions are measured from the place of the bounce, not from the first
                // start point.
                p.startPoint = p.position;
                break;
            }
            case 1:
                if (mParams.loop) break;
                // The record cannot be unlinked here, as Step is walking the chain; the full age
                // makes its next pass retire it.
                p.age = 1.0f;
                return;
            case 2:
                // Removes the speed gathered so far and the two accelerations tied to the
                // direction; wind, gravity and force areas are left in place.
                p.velocity = {};
                p.tangentialAcc = p.radialAcc = 0.0f;
                break;
            case 3:
                p.flags |= FLAG_FADING;
                // UpdateCorners reads the size at this age, so the particle keeps its size while
                // the colour runs on to its end.
                p.frozenAge = p.age;
                if (!(c.fadeTime > 0.0f)) {
                    p.age = 1.0f;
                    return;
                }
                // Ageing is only ever sped up. From age 0.499 with a fade time of 0.5 s at 50
                // steps per second, the step becomes 0.5 / 25 = 0.02; a particle with less life
                // left than that keeps its own pace.
                if (c.fadeTime < (0.999f - p.age) * p.life)
                    p.ageStep = (0.999f - p.age) / (c.fadeTime * static_cast<float>(mParams.fps));
                break;
            default:
                break;
            }
        }
    }

    const aVector2 away = p.position - p.startPoint;
    const float length = away.Length();
    // A particle still on its start point keeps its former direction instead of dividing by zero.
    if (length != 0.0f) p.direction = away / length;

    if (p.flags & FLAG_SPIN_BY_DIR) {
        p.rotation = std::atan2(p.direction.y, p.direction.x);
    } else {
        p.rotation += p.spin * dt;
        // Keeps the angle within half a turn either way. One correction is enough as long as a
        // step turns by no more than a full circle.
        if (p.rotation > kPi) p.rotation -= kTwoPi;
        else if (p.rotation < -kPi) p.rotation += kTwoPi;
    }
    if (mTexture) UpdateCorners(p);
}

void aParticleSystem::UpdateCorners(Particle& p)
{
    const float s = p.size.Evaluate((p.flags & FLAG_FADING) ? p.frozenAge : p.age);
    float width = s, height = s * mAspect;
    // The size applies to the longer side of the texture and mAspect scales the other one, so a
    // tall texture swaps the two roles.
    if (mAspect != 1.0f && mTexWidth < mTexHeight) {
        width = s * mAspect;
        height = s;
    }
    const aVector2 pivot = mParams.rotCenter;
    // The pivot is a fraction of the size and is mirrored with the picture: 0.25 becomes 0.75 when
    // flipped.
    const float left = width * ((p.flags & FLAG_FLIP_X) ? 1.0f - pivot.x : pivot.x);
    const float right = width - left;
    const float top = height * ((p.flags & FLAG_FLIP_Y) ? 1.0f - pivot.y : pivot.y);
    const float bottom = height - top;
    const float t = (p.flags & FLAG_ROTATE) ? kPi / 2.0f - p.rotation : -p.rotation;
    // Corner offsets from the pivot, in the order top left, top right, bottom left, bottom right.
    const aVector2 local[4] = {{-left, -top}, {right, -top}, {-left, bottom}, {right, bottom}};
    // Without a turn the corners are plain offsets and the table lookups are skipped.
    if (t == 0.0f) {
        for (int i = 0; i < 4; ++i) p.corners[i] = p.position + local[i];
        return;
    }
    const float c = TableCos(t), sn = TableSin(t);
    for (int i = 0; i < 4; ++i)
        p.corners[i] = {p.position.x + local[i].x * c + local[i].y * sn,
                        p.position.y - local[i].x * sn + local[i].y * c};
}

void aParticleSystem::UpdateForce(Force& f, float dt)
{
    if (f.angleFrom == f.angleTo && f.strengthFrom == f.strengthTo) {
        f.force = Polar(f.angleFrom, f.strengthFrom);
        return;
    }
    // Without a period the force is drawn anew in each step.
    if (f.periodMin == 0.0f && f.periodMax == 0.0f) {
        const float strength = RandomFloat(f.strengthFrom, f.strengthTo);
        const float angle = RandomFloat(f.angleFrom, f.angleTo);
        f.force = Polar(angle, strength);
        return;
    }
    // A negative timer asks for a new swing: the period is drawn and the tracks run from the base
    // values to a peak and back.
    if (f.timer < 0.0f) {
        f.timer = 0.0f;
        f.period = RandomFloat(f.periodMin, f.periodMax);
        float anglePeak = f.angleTo, strengthPeak = f.strengthTo;
        // With this bit set the peak is drawn anew for each swing; otherwise it is the far end of
        // both ranges.
        if (f.flags & 1) {
            anglePeak = RandomFloat(f.angleFrom, f.angleTo);
            strengthPeak = RandomFloat(f.strengthFrom, f.strengthTo);
        }
        f.angleTrack.Set(f.angleFrom, anglePeak, f.angleFrom);
        f.strengthTrack.Set(f.strengthFrom, strengthPeak, f.strengthFrom);
    } else {
        f.timer += dt;
    }
    // The end of the track is used in the last step of a swing, which brings the force back to its
    // base value; the timer then asks for a new swing. A period of 0 ends here at once.
    float x = 1.0f;
    if (f.period > f.timer) {
        x = f.timer / f.period;
    } else {
        f.timer = -1.0f;
    }
    f.force = Polar(f.angleTrack.Evaluate(x), f.strengthTrack.Evaluate(x));
}

// ---- Emission areas ----------------------------------------------------------------------------------

void aParticleSystem::SetEmitterMask(const std::shared_ptr<aBitSet>& bits, std::uint32_t width,
                                     const aVector2* topLeft)
{
    // The former shape goes first, so passing no bits or an empty set removes the area.
    ClearEmitterShape();
    if (!bits || bits->empty()) return;
    mAreaBits = bits;
    mAreaWidth = width;
    // The corner is borrowed and read anew at each test, so the area follows its owner when that
    // moves; the pointer has to stay valid until the shape is replaced or cleared.
    mAreaTopLeft = topLeft;
}

void aParticleSystem::ClearEmitterShape()
{
    mOwnArea.clear();
    mAreaBits.reset();
    mAreaWidth = 0;
    mAreaTopLeft = nullptr;
}

bool aParticleSystem::IsInsideEmissionArea(const Particle& p) const
{
    const aVector2 origin = mAreaTopLeft ? *mAreaTopLeft : aVector2();
    // The half rounds to the nearest pixel: 10.6 from the origin gives column 11.
    const int x = TruncToInt(p.position.x - origin.x + 0.5f);
    const int y = TruncToInt(p.position.y - origin.y + 0.5f);
    // An area of the system's own takes precedence over a shared mask.
    const aBitSet* bits = !mOwnArea.empty() ? &mOwnArea : mAreaBits.get();
    if (!bits || x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= mAreaWidth) return false;
    // The product is formed in 64 bits so a large y cannot wrap round to a valid bit. No height is
    // stored; the size check below catches rows past the end.
    const std::uint64_t index = static_cast<std::uint64_t>(x) + static_cast<std::uint64_t>(y) * mAreaWidth;
    return index < bits->size() && bits->test(static_cast<std::size_t>(index));
}

} // namespace Qorv
