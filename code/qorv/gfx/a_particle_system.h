#pragma once
// The "ParticleSystem" kind: one emitter's parameters read from a "*.psys" file (key and value lines)
// or from an ini section (particle groups), and the fixed-step simulation and drawing of its particles.
//
// A loaded system is a prototype: users copy it and start, update and draw the copy. Load and the
// dependency hook may run on a loading thread; everything else runs on the main thread. All systems
// share one vertex and one index buffer, made on the main thread at the first draw.
#include "qorv/gfx/a_particle_interpolator.h"
#include "qorv/resources_manager/a_resource.h"
#include "qorv/util/a_color.h"
#include "qorv/util/a_play_progress.h"
#include "qorv/util/a_text_utils.h"
#include "qorv/util/a_vector2.h"

#include <boost/dynamic_bitset.hpp>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QE_Settings::PARTICLES {
struct Limits;
}

namespace Qorv {

namespace aFileSystem {
class aOptionsFile;
}

class aImage;

class aParticleSystem : public aResource {
public:
    using aBitSet = boost::dynamic_bitset<std::uint32_t>;
    // Key (without regard to case) -> value; the first occurrence of a key wins.
    using aKeyMap = std::map<std::wstring, std::wstring, Text::map_nocase_compare>;

    // At most this many particles live in one system (the size of the shared draw buffers).
    static constexpr std::uint32_t kMaxDrawParticles = 2000;
    // Start's pre-run gives up after this many updates when the effect never settles.
    static constexpr std::uint32_t kMaxPreRunSteps = 3000;
    // One Update runs at most this many steps and drops the rest of the frame time: a step too short
    // to lower the accumulator (a huge "fps"), or a huge frame time, would never end it otherwise.
    static constexpr std::uint32_t kMaxStepsPerUpdate = 10000;
    // The group a texture is looked up in when the loading group has none.
    static constexpr const wchar_t* kParticlesGroup = L"~Particles~";

    // Particle flags.
    enum : std::uint8_t {
        FLAG_SPIN_BY_DIR = 1,
        FLAG_FLIP_X = 4,  // mirror left to right
        FLAG_FLIP_Y = 8,  // mirror top to bottom
        FLAG_ROTATE = 16, // quarter turn
        FLAG_FADING = 32, // hit a fade line
    };

    struct FRect {
        float x = 0, y = 0, width = 0, height = 0;
        bool operator==(const FRect&) const = default;
    };

    struct Particle {
        float life = 0;
        float age = 0;
        float ageStep = 0;
        float frozenAge = 0;
        float forceWeight = 1;
        aVector2 startPoint;
        aVector2 direction;
        float wind = 0, gravity = 0, tangentialAcc = 0, radialAcc = 0;
        float rotation = 0, spin = 0;
        aVector2 velocity, position;
        Math::aFastLinearInterpolator3<float> size;
        Math::aFastLinearInterpolator3<aFColor> color;
        std::uint32_t currentColor = 0;
        aVector2 corners[4]; // top left, top right, bottom left, bottom right
        std::uint8_t flags = 0;
        Particle* next = nullptr;
    };

    struct Force {
        float x = 0, y = 0; // on the screen
        float width = 0, height = 0;
        aVector2 force;
        float relX = 0, relY = 0; // relative to the emitter
        float angleFrom = 0, angleTo = 0;
        float strengthFrom = 0, strengthTo = 0;
        float periodMin = 0, periodMax = 0;
        int flags = 0; // 1: the peak is drawn at random
        float timer = -1;
        float period = 0;
        Math::aFastLinearInterpolator3<float> angleTrack;
        Math::aFastLinearInterpolator3<float> strengthTrack;
    };

    struct Collision {
        aVector2 point;  // on the line (derived)
        aVector2 normal; // unit (derived)
        int type = 0;    // 0 bounce, 1 kill, 2 stick, 3 fade
        float bounce = 0;
        float fadeTime = 0;
        aVector2 first, second;       // on the screen (derived)
        aVector2 relFirst, relSecond; // relative to the emitter

        // Screen points from the emitter position, then the point and the normal.
        void Place(const aVector2& emitter);
        void Derive();
    };

    // The file's parameters (see the file keys), copied with the system.
    struct Params {
        float version = 1.0f;
        std::wstring name;
        std::uint32_t maxParticles = 100;
        std::uint32_t maxpCalc = 0;
        std::uint32_t fps = 0;
        float updateMultiply = 1.0f;
        float startDelay = 0.0f;
        int emitterType = 0;
        aVector2 emitterPosition;
        aVector2 emitterSize;
        float emitterAngle = 0.0f;
        aVector2 emitterLife{10, 10};
        aVector2 emitterRTime{10, 10};
        aVector2 emitPerSec{1, 1};
        aVector2 particleLife{2, 3};
        aVector2 velocity{30, 50};
        aVector2 spread{0.0f, 6.2831855f};
        bool spreadRelative = false;
        aVector2 gravity, wind, radialAcc, tangentialAcc;
        float forceKoefVar = 0.0f;
        float spin[3] = {0, 0, 0};
        bool spinByDir = false;
        aVector2 rotCenter{0.5f, 0.5f};
        aVector2 sizeMin{32, 32}, sizeMid{32, 32}, sizeMax{32, 32};
        float sizeVar = 0.0f;
        std::uint32_t colors[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0x00FFFFFFu};
        float colorVar = 0.0f;
        float alphaVar = 0.0f;
        bool oldColorRnd = false;
        std::wstring texture;
        int blendMode = 0;
        std::uint8_t defFlip = 0;
        std::uint8_t randFlip = 0;
        bool loop = false;
        bool killOffScreen = false;
    };

    aParticleSystem();
    aParticleSystem(const aParticleSystem& other);
    aParticleSystem& operator=(const aParticleSystem& other);
    ~aParticleSystem() override;

    // ---- The kind.
    const wchar_t* GetTypeName() const override { return ResKind::ParticleSystem; }
    const wchar_t* GetFileMask() const override { return L"*.psys"; }
    uint32_t GetAvgCreationSpeed(const std::wstring& extension) const override;
    bool AddDependenciesToTask(const aFileSystem::aPath& file, const aFileSystem::aPath& baseFolder,
                               const std::wstring& group, bool& waitForPrevious) override;
    bool Load(aFileSystem::aMemFile& data, const std::wstring& group, const aResPropertyList* properties,
              const std::wstring* argument) override;
    // Restores the defaults and reads every key of the options file's current section.
    bool LoadFromOptions(aFileSystem::aOptionsFile& options, const std::wstring& group);

    // The key map of "*.psys" lines: the key before the first blank, the value from the first non-blank
    // after it; lines without a value are skipped and the first line of a key counts.
    static aKeyMap ParseLines(const std::deque<std::wstring>& lines);
    // Applies the keys to the parameters and looks the texture up in the group, then in "~Particles~".
    void ReadProperties(const aKeyMap& keys, const std::wstring& group);

    // ---- Running.
    void Start(bool preRun);
    void StartAt(const aVector2& position, bool preRun);
    void Update(float frameTime);
    void Render();
    void Reset();
    // Ends the current run at once; no new run starts until the next Start.
    void StopEmission();
    // The current run goes on to its end, but no new run starts until the next Start.
    void StopRestarts() { mStopped = true; }
    void SetEmitterPosition(const aVector2& position);
    void MoveTo(const aVector2& position);
    void SetAlpha(float alpha) { mAlpha = alpha; }
    float GetAlpha() const { return mAlpha; }
    // The emission rate of the current run (particles per second), drawn by Start from the file's range.
    float GetEmissionRate() const { return mRunRate; }
    void SetEmissionRate(float rate) { mRunRate = rate; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    // Emission areas; the position is read at every test, so the caller keeps it alive meanwhile.
    void SetEmitterImage(const aImage* image, const aVector2* topLeft);
    void SetEmitterMask(const std::shared_ptr<aBitSet>& bits, std::uint32_t width, const aVector2* topLeft);
    void ClearEmitterShape();

    // True when the system's sizes, name or particle count exceed the quality limits.
    bool ExceedsLimits(const QE_Settings::PARTICLES::Limits& limits) const;

    // ---- State for users and tests.
    const Params& GetParams() const { return mParams; }
    Params& GetParams() { return mParams; }
    const std::vector<Force>& GetForces() const { return mForces; }
    const std::vector<Collision>& GetCollisions() const { return mCollisions; }
    std::uint32_t GetParticleCount() const { return mCount; }
    const Particle* GetFirstParticle() const { return mLive; }
    // While on, each step unites the rectangles of the live particles into the bounds.
    void SetTrackBounds(bool track) { mTrackBounds = track; }
    bool IsTrackingBounds() const { return mTrackBounds; }
    const FRect& GetBounds() const { return mBounds; }
    // Every live particle lives factor times as long (its age keeps its fraction) and its sizes scale by it.
    void ScaleLiveParticles(float factor);
    bool IsEmitting() const { return mEmitting; }
    // For a wait on its end: playing while it emits or particles live; advancing while it is started,
    // simulated and heading for an end (an endless emission never ends, nor do particles renewed in place
    // or never ageing once the emission is over, unless the screen's edge kills them and they can leave the
    // screen); a run ends at each emission run it starts by itself.
    aPlayProgress GetPlayProgress() const;
    bool IsEnabled() const { return mEnabled; }
    bool IsStarted() const { return mDelay >= 0.0f; }
    bool HasEmissionArea() const { return mAreaBits || !mOwnArea.empty(); }
    float GetSimulatedTime() const { return mTime; }
    const aImage* GetTexture() const { return mTexture.get(); }
    const aVector2& GetEmitterPosition() const { return mParams.emitterPosition; }
    // Counted atomically: systems are made on loading threads too.
    static int GetInstanceCount();

    // Table sine and cosine (4096 entries), as the quads and the emitter rotation use them.
    static float TableSin(float angle);
    static float TableCos(float angle);

private:
    struct TexCoord {
        float u = 0, v = 0;
    };

    void RestoreDefaults();
    void ClearParticles();   // every live particle to the free list
    void FreeAllRecords();   // frees every record
    void CopyFrom(const aParticleSystem& other);
    // The image found by ReadProperties (an "Image" resource or null) becomes the drawing texture.
    void SetTexture(const aResource* image);
    static void ReleaseSharedBuffers();
    void CopyTexture(const aParticleSystem& other);

    float StepLength() const;
    void Step(float step);
    void Emit(std::uint32_t count);
    bool SpawnParticle(Particle* particle, float baseDirection, float cosAngle, float sinAngle, bool fresh);
    void DrawPosition(Particle& p, float cosAngle, float sinAngle);
    void UpdateParticle(Particle& p, float dt);
    void UpdateCorners(Particle& p);
    void UpdateForce(Force& force, float dt);
    bool IsInsideEmissionArea(const Particle& p) const;
    bool IsOffScreen(const Particle& p) const;
    // Time can take the particle off the screen: it is off already, or it moves or can be moved (a speed, an
    // acceleration or a force area), all in numbers.
    bool CanLeaveScreen(const Particle& p) const;
    static FRect ParticleRect(const Particle& p);

    Params mParams;
    std::vector<Force> mForces;
    std::vector<Collision> mCollisions;

    // Run-time state.
    float mTime = 0;
    float mLastEmission = 0;
    float mRunStart = 0;
    float mAccumulator = 0;
    std::uint32_t mCount = 0;
    bool mEmitting = false;
    bool mStopped = false;
    std::uint32_t mRunsEnded = 0;
    bool mEnabled = true;
    float mDelay = -1; // start-delay countdown; negative: not started
    float mRunLife = 0;
    float mRunRestart = 0;
    float mRunRate = 0;
    aVector2 mPrevEmitterPosition;
    FRect mBounds;
    bool mTrackBounds = false;
    float mAlpha = 1.0f;
    FRect mScreen;

    // Drawing texture, its source size, the coordinate sets per flip (none, x, y, both) and aspect.
    std::shared_ptr<aImage> mTexture;
    std::uint16_t mTexWidth = 0, mTexHeight = 0;
    TexCoord mTexCoords[4][4];
    float mAspect = 1.0f;

    // Emission area: own bits (from an image) or a mask's shared bits.
    aBitSet mOwnArea;
    std::shared_ptr<aBitSet> mAreaBits;
    std::uint32_t mAreaWidth = 0;
    const aVector2* mAreaTopLeft = nullptr;

    // Particle records: all owned here; live and free lists link through Particle::next.
    std::vector<std::unique_ptr<Particle>> mRecords;
    Particle* mLive = nullptr;
    Particle* mFree = nullptr;
};

} // namespace Qorv
