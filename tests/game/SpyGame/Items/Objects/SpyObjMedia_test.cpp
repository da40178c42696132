// The animation, mask, video, go-back, particle and particle-group objects: private copies of their
// resources, hits by mask bit, video pixel or live particles, and what they save.
#include "game/SpyGame/Items/Objects/SpyObjAdvAnim.h"
#include "game/SpyGame/Items/Objects/SpyObjGoBack.h"
#include "game/SpyGame/Items/Objects/SpyObjMask.h"
#include "game/SpyGame/Items/Objects/SpyObjParticles.h"
#include "game/SpyGame/Items/Objects/SpyObjParticlesGroup.h"
#include "game/SpyGame/Items/Objects/SpyObjVideo.h"
#include "qorv/gfx/a_advanim.h"
#include "qorv/gfx/a_mask.h"
#include "qorv/gfx/a_particle_system.h"
#include "qorv/gfx/a_particles_group.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/video/a_theora_video.h"
#include "qorv/video/theora_fixture.h"
#include "support/capture_log.h"
#include "support/mem_file.h"
#include "objects_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Qorv::aVector2;
using Qorv::aSerialize::aSerializeUnit;
using SpyTest::LoadObject;

// Puts scene objects that show media through their whole life: resources are registered with the
// manager or written to a temporary room folder, the object is loaded from key text, InitResources
// takes its resources, Reset brings it to its starting state, and then updates, hits or a save are
// checked. That order matters, because frames, hits and saves are read from the resource the
// object holds. Resources are mostly registered under the name "obj", which the objects look for
// when their keys name none. Saves go through one serialize unit that is written, finished and
// then read back by a second object.
class MediaObjects : public SpyTest::ObjectsEngine {
protected:
    // Parses the text as a resource of type T and files it under the room. The asserts inside end
    // this helper and not the test that called it, so after a failed load the test goes on without
    // the resource.
    template <class T>
    void AddResource(const std::wstring& name, const std::string& text)
    {
        auto resource = std::make_shared<T>();
        auto file = QorvTest::MemFileOf(text);
        QorvTest::CaptureLog quiet;
        ASSERT_TRUE(resource->Load(file, kGroup, nullptr, nullptr));
        ASSERT_TRUE(manager->AddResource(name, SpyTest::kRoom, resource));
    }
    // A 4 x 2 mask whose only set bits are the right-most column.
    void AddMask(const std::wstring& name)
    {
        // Bits are numbered row by row, y * 4 + x, so bit 3 is column 3 of the upper row and bit 7
        // is column 3 of the lower one. The resize to 4 * 2 = 8 bits has to come before the two
        // set calls.
        auto mask = std::make_shared<Qorv::aMask>();
        mask->mMaskWidth = 4;
        mask->mMaskHeight = 2;
        mask->mMask->resize(8);
        mask->mMask->set(3);
        mask->mMask->set(7);
        ASSERT_TRUE(manager->AddResource(name, SpyTest::kRoom, mask));
    }
    // The object saved and loaded into a fresh object of the same keys (its resources taken first).
    template <class T>
    std::unique_ptr<T> SavedAndLoaded(T& object, const std::string& keys, const std::wstring& folder = SpyTest::kRoomFolder)
    {
        aSerializeUnit out(aSerializeUnit::MODE_WRITE);
        object.Serialize(out, 0);
        out.Finish();
        Qorv::aFileSystem::aOptionsFile file;
        SpyTest::MakeSection(file, keys);
        // The fresh object goes through Load, InitResources and Reset before it reads the save. A
        // Reset after the read would put the playback state back to its start and hide what the
        // save had restored.
        auto loaded = std::make_unique<T>();
        loaded->Load(L"obj", SpyTest::kRoom, file, folder);
        loaded->InitResources(true);
        loaded->Reset();
        out.StartRead();
        loaded->Serialize(out, 0);
        return loaded;
    }

    const std::wstring kGroup = SpyTest::kRoom;
};

// Ten frames of 10 x 10 without textures, played at 10 per second.
std::string AnimText(bool autoStart)
{
    // Frame i takes the rectangle starting at x = i * 10, so the ten frames lie side by side from
    // 0 to 90. At 10 per second each lasts 0.1 s, which makes the frame number easy to work out
    // from the time played.
    std::string frames;
    for (int i = 0; i < 10; ++i)
        frames += "Frame=(Rect=" + std::to_string(i * 10) + " 0 10 10)\n";
    return std::string("[_General_]\nWidth=10\nHeight=10\nAutoStart=") + (autoStart ? "1" : "0") + "\n[A]\n" +
           frames + "[_Play_]\nA=(Fps=10)\n";
}

TEST_F(MediaObjects, AnimationObjectsPlayTheirOwnCopiesAndAStillOneWaitsOnItsFirstFrame)
{
    AddResource<Qorv::aAdvAnim>(L"obj", AnimText(false));
    auto first = LoadObject<CSpyObjAdvAnim>("X=5\nY=5");
    auto second = LoadObject<CSpyObjAdvAnim>("X=5\nY=5");
    // Both objects take the same registered animation, yet must end up with different pointers. If
    // they shared one, playing the first would also move the second.
    for (auto* object : {first.get(), second.get()}) {
        object->InitResources(true);
        object->Reset();
    }
    ASSERT_NE(first->GetAnim(), nullptr);
    EXPECT_NE(first->GetAnim(), second->GetAnim());
    EXPECT_EQ(first->GetFrameCount(), 10);
    EXPECT_EQ(first->GetBaseWidth(), 10u);
    EXPECT_FALSE(first->IsAnimPlaying()) << "AutoStart off: paused after the reset";
    // The same 0.35 s is played twice: here while paused, where the frame stays 0, and again after
    // Play, where 0.35 * 10 = 3.5 gives frame 3.
    first->Update(0.35f);
    EXPECT_EQ(first->GetAnim()->GetCurrentFrame(), 0);

    first->Play();
    EXPECT_TRUE(first->IsAnimPlaying());
    first->Update(0.35f);
    second->Update(0.35f);
    EXPECT_EQ(first->GetAnim()->GetCurrentFrame(), 3);
    EXPECT_EQ(second->GetAnim()->GetCurrentFrame(), 0) << "the other copy stands still";

    // A fresh object with these keys stands paused on frame 0, so frame 3 and the playing state
    // can have come from the save alone.
    auto loaded = SavedAndLoaded(*first, "X=5\nY=5");
    EXPECT_EQ(loaded->GetAnim()->GetCurrentFrame(), 3);
    EXPECT_TRUE(loaded->IsAnimPlaying());
}

// The save is made with an animation and read by an object that has none. The reader must still
// consume exactly as much as was written, or whatever follows it in the unit would be read from
// the wrong place.
TEST_F(MediaObjects, ASavedAnimationWithoutItsResourceIsReadPastNotFatal)
{
    AddResource<Qorv::aAdvAnim>(L"obj", AnimText(true));
    auto object = LoadObject<CSpyObjAdvAnim>("X=5\nY=5");
    object->InitResources(true);
    object->Reset();
    aSerializeUnit out(aSerializeUnit::MODE_WRITE);
    object->Serialize(out, 0);
    // A marker written straight after the object. It is read back into a variable that starts at
    // 0, so a read that delivers nothing cannot pass for a match.
    std::uint32_t after = 0xC0FFEE;
    out.SerializeBytes(&after, 4);
    out.Finish();

    manager->DeleteOneResource(L"obj", SpyTest::kRoom, Qorv::ResKind::AdvAnim);
    QorvTest::CaptureLog log;
    // Width=7 differs from the animation's 10, which shows that the width falls back to the key
    // when there is no animation to give it.
    auto bare = LoadObject<CSpyObjAdvAnim>("X=5\nY=5\nWidth=7");
    bare->InitResources(true);
    bare->Reset();
    out.StartRead();
    bare->Serialize(out, 0); // must not throw
    std::uint32_t read = 0;
    out.SerializeBytes(&read, 4);
    EXPECT_EQ(read, 0xC0FFEEu) << "the data after the object still lines up";
    EXPECT_EQ(bare->GetBaseWidth(), 7u);
}

TEST_F(MediaObjects, MaskBitsDecideHitsWithFlipAndZoomAlsoWhenUnscaled)
{
    AddMask(L"m");
    struct Case {
        std::string keys;
        bool unscaled;
        std::int32_t x, y;
        bool hit;
    };
    // The mask covers x 10 to 13 and y 10 to 11 at zoom 1. At zoom 2 the point (17, 13) is 7 / 2 =
    // 3 and 3 / 2 = 1 in the mask, a set bit, while x = 15 gives 5 / 2 = 2, a clear one. Unscaled
    // at zoom 0.5, x = 13 gives 3 / 0.5 = 6, past the 4 columns, and has to count as a miss.
    const std::vector<Case> cases = {
        {"", false, 13, 10, true},
        {"", false, 12, 10, false},
        {"FlipMode=Horz", false, 10, 11, true}, // the left edge reads the right-most column
        {"FlipMode=Horz", false, 13, 11, false},
        {"AlphaClick=0", false, 10, 10, true},  // the whole rectangle
        {"AlphaClick=255", false, 13, 10, false},
        {"ZoomX=2\nZoomY=2", false, 17, 13, true},
        {"ZoomX=2\nZoomY=2", false, 15, 13, false},
        // Unscaled (on the cursor) the rectangle is 1:1 but the mask is still read through the zoom: the
        // right-most column is not reached, and a zoom below 1 is kept from reading outside the mask.
        {"ZoomX=2\nZoomY=2", true, 13, 11, false},
        {"ZoomX=2\nZoomY=2", true, 11, 10, false},
        {"ZoomX=0.5\nZoomY=0.5", true, 13, 10, false},
        {"ZoomX=0.5\nZoomY=0.5", true, 11, 10, false},
        {"ZoomX=0\nZoomY=0", false, 10, 10, false},
    };
    for (const Case& c : cases) {
        auto object = LoadObject<CSpyObjMask>("X=10\nY=10\nImage=m\n" + c.keys);
        object->InitResources(true);
        object->Reset();
        object->SetUnscaled(c.unscaled);
        // Capturing starts after loading and Reset, so the check for errors below concerns the hit
        // test alone, including the rows with zoom 0 and 0.5.
        QorvTest::CaptureLog log;
        EXPECT_EQ(object->HitTest(c.x, c.y), c.hit) << c.keys << " at " << c.x << "," << c.y;
        EXPECT_TRUE(log.errors.empty()) << c.keys;
    }
    // The point (11, 11) lies inside the 4 x 4 rectangle, so the miss is due to the absent mask
    // and not to the position.
    auto missing = LoadObject<CSpyObjMask>("X=10\nY=10\nImage=none\nWidth=4\nHeight=4");
    QorvTest::CaptureLog quiet;
    missing->InitResources(true);
    missing->Reset();
    EXPECT_FALSE(missing->HitTest(11, 11)) << "no mask: never hit";

    // The go-back object needs no resource and is hit by its rectangle. The far edge is outside:
    // 10 + 4 = 14 misses, 13 still hits.
    auto goBack = LoadObject<CSpyObjGoBack>("X=10\nY=10\nWidth=4\nHeight=4");
    goBack->InitResources(true);
    goBack->Reset();
    EXPECT_TRUE(goBack->HitTest(13, 13));
    EXPECT_FALSE(goBack->HitTest(14, 13));
}

TEST_F(MediaObjects, VideoObjectsPlaceRelativeSaveTheirFrameAndResumeThere)
{
    QorvTest::TestVideo video;
    video.frames = 60;
    video.color = [](int frame, int, int) { return QorvTest::Rgb{frame * 4, 0, 0}; };
    temp.Write("room/Video/obj.ogv", QorvTest::EncodeTheora(video));
    const std::wstring folder = Qorv::Platform::FromNativePath((temp.Path() / "room").string()) + L"\\";
    // Builds its own options text instead of using LoadObject, because VideoRelativeObject names a
    // second section that must be in the same file. With two sections present, the object's own
    // has to be made current before Load.
    auto load = [&](const std::string& keys) {
        Qorv::aFileSystem::aOptionsFile file;
        const std::string text = "[obj]\nX=10\nY=5\n" + keys + "\n[Anchor]\nX=100\nY=20\n";
        file.LoadFromBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        file.SetCurrentSection(L"obj");
        auto object = std::make_unique<CSpyObjVideo>();
        object->Load(L"obj", SpyTest::kRoom, file, folder);
        object->InitResources(true);
        object->Reset();
        return object;
    };
    auto relative = load("VideoRelativeObject=Anchor");
    // The anchor's position is added to the object's own: 10 + 100 = 110 and 5 + 20 = 25.
    EXPECT_EQ(relative->GetOrigPos(), aVector2(110, 25));
    EXPECT_EQ(relative->GetBaseWidth(), 64u);
    EXPECT_TRUE(relative->IsAnimPlaying());

    for (int i = 0; i < 40; ++i)
        relative->Update(0.1f);
    // Forty steps of 0.1 s play 4 seconds. The exact frame is taken from the video, and the assert
    // makes sure it is far enough from the start that resuming cannot be confused with beginning
    // again.
    const int frame = relative->GetVideo()->GetCurrentFrame();
    ASSERT_GT(frame, 30);
    aSerializeUnit out(aSerializeUnit::MODE_WRITE);
    relative->Serialize(out, 0);
    out.Finish();
    auto resumed = load("VideoRelativeObject=Anchor");
    out.StartRead();
    resumed->Serialize(out, 0);
    EXPECT_EQ(resumed->GetVideo()->GetCurrentFrame(), frame);
    EXPECT_TRUE(resumed->GetVideo()->IsVisible());

    // A looping video and one chosen by chance keep no frame: their saves are shorter.
    auto sizeOf = [&](const std::string& keys) {
        auto object = load(keys);
        aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
        object->Serialize(unit, 0);
        unit.Finish();
        return unit.GetData().size();
    };
    // Sizes are compared with a plain video's save, so these checks hold even if the part common
    // to all three saves grows.
    const auto plain = sizeOf("");
    EXPECT_EQ(sizeOf("VideoLoop=1"), plain - 4);
    EXPECT_EQ(sizeOf("VideoShowChance=30"), plain - 5);
}

// An emitting system of particles 8 wide that live 1 s, from a 10 x 10 emitter.
const char* const kSparks = "fps=60\nemitter_life=-1 -1\nemit_per_sec=60 60\nparticle_life=1 1\nemitter_size=10 10\n"
                            "size_min=8 8\nsize_mid=8 8\nsize_max=8 8\n";

TEST_F(MediaObjects, ParticleObjectsFollowTheZoomAndAreHitWhereParticlesLive)
{
    AddImage(L"spark", 8, 8, [](int, int) { return 0xFFFFFFFFu; });
    std::string lines = std::string(kSparks) + "texture=spark\n"; // a ".psys" file writes "key value"
    std::replace(lines.begin(), lines.end(), '=', ' ');
    AddResource<Qorv::aParticleSystem>(L"obj", lines);
    auto object = LoadObject<CSpyObjParticles>("X=100\nY=100");
    object->InitResources(true);
    object->Reset();
    Qorv::aParticleSystem* system = object->GetSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(object->IsAnimPlaying());
    // No Update has been called yet, so the particles counted here come from the pre-run. At 60
    // per second and a life of 1 s, about 60 are alive at once, crowded round the small emitter,
    // which the hit at (104, 104) relies on.
    EXPECT_GT(system->GetParticleCount(), 0u) << "seven seconds of pre-run";
    EXPECT_TRUE(object->HitTest(104, 104));
    EXPECT_FALSE(object->HitTest(300, 300));

    // Taken from a living particle, since a zoom must rescale those already in flight as well as
    // the parameters for new ones: 10 becomes 20, 8 becomes 16 and a life of 1 becomes 2.
    const float life = system->GetFirstParticle()->life;
    object->SetZoom({2.0f, 2.0f}, false);
    EXPECT_EQ(system->GetParams().emitterSize, aVector2(20, 20));
    EXPECT_EQ(system->GetParams().sizeMid, aVector2(16, 16));
    EXPECT_EQ(system->GetParams().particleLife, aVector2(2, 2));
    EXPECT_FLOAT_EQ(system->GetFirstParticle()->life, life * 2);

    // A zoom of 0 scales by 0; back from it (a ratio without a value) nothing becomes undefined.
    object->SetZoom({0.0f, 0.0f}, false);
    EXPECT_EQ(system->GetParams().emitterSize, aVector2(0, 0));
    object->SetZoom({1.0f, 1.0f}, false);
    // Returning from 0 to 1 gives the ratio 1 / 0, and 0 times infinity would be NaN. The checks
    // ask for finite numbers, not for the old sizes.
    EXPECT_TRUE(std::isfinite(system->GetParams().emitterSize.x));
    EXPECT_TRUE(std::isfinite(system->GetFirstParticle()->life));

    // The object takes no rotation: its angle stays 0 after being set.
    object->SetAngle(1.0f);
    EXPECT_EQ(object->GetAngle(), 0.0f);
    object->SetAlphaClick(255);
    EXPECT_FALSE(object->HitTest(104, 104));
    object->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(system->GetAlpha(), 0.5f);
}

TEST_F(MediaObjects, ParticleGroupsSpanTheirMembersAndPlaceThemByTheZoom)
{
    AddResource<Qorv::aParticlesGroup>(L"obj", std::string("[ps_A]\npos=0 0\n") + kSparks + "[ps_B]\npos=100 50\n" +
                                                    kSparks);
    auto object = LoadObject<CSpyObjParticlesGroup>("X=10\nY=10\nZoomX=2\nZoomY=2");
    auto other = LoadObject<CSpyObjParticlesGroup>("X=10\nY=10");
    for (auto* o : {object.get(), other.get()}) {
        o->InitResources(true);
        o->Reset();
    }
    // The bounds are kept unzoomed: the second emitter starts at (100, 50) and is 10 x 10, so the
    // group reaches 110 x 60. The zoom enters in GetWidth, 110 * 2 = 220.
    const Qorv::aShortRect& bounds = object->GetBounds();
    EXPECT_EQ(std::vector<int>({bounds.x, bounds.y, bounds.width, bounds.height}), std::vector<int>({0, 0, 110, 60}));
    EXPECT_FLOAT_EQ(object->GetWidth(), 220.0f);

    object->SetPos({50.0f, 60.0f});
    Qorv::aParticleSystem* member = object->GetParticlesGroup()->GetMember(1)->system.get();
    // The member's offset is zoomed and then added to the object's position: 50 + 100 * 2 = 250
    // and 60 + 50 * 2 = 160.
    EXPECT_EQ(member->GetEmitterPosition(), aVector2(250, 160)) << "offset (100, 50) at zoom 2";
    EXPECT_EQ(member->GetParams().emitterSize, aVector2(20, 20));
    EXPECT_EQ(other->GetParticlesGroup()->GetMember(1)->system->GetParams().emitterSize, aVector2(10, 10))
        << "the other object's copy is untouched";
    EXPECT_TRUE(object->IsOptimize());
}

} // namespace
