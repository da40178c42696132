// The sound system: creation, sounds, channel allocation and the handle objects' operations.
#include "platform/audio/audio.h"
#include "platform/audio/detail/system_impl.h"
#include "platform/audio/detail/system_overrides.h"
#include "platform/system/clock.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace Qorv::Platform::Audio {

namespace Detail {
// Function-local static: built on first use, with thread-safe construction, and every caller gets
// the same object.
SystemOverrides& Overrides()
{
    static SystemOverrides overrides;
    return overrides;
}
} // namespace Detail

namespace {
// The result forced on this Init by the testing library, or kOk.
int32_t TakeForcedInitResult()
{
    // fetch_sub returns the value before the subtraction, so with initFailures at 2 the next two
    // calls see 2 and 1 and return initResult, and the third sees 0 and returns kOk.
    Detail::SystemOverrides& o = Detail::Overrides();
    return o.initFailures.fetch_sub(1) > 0 ? o.initResult.load() : int32_t(kOk);
}
} // namespace

// Returns string literals, which the caller must not free or change. Codes without a case of their
// own get the default text.
const char* ResultText(int32_t result)
{
    switch (result) {
    case kOk: return "No errors.";
    case kErrChannelStolen: return "The specified channel has been reused to play another sound. ";
    case kErrChannelAlloc: return "Error trying to allocate a channel. ";
    case kErrBadFile: return "Error loading file. ";
    case kErrFormat: return "Unsupported file or audio format. ";
    case kErrFileNotFound: return "File not found. ";
    case kErrInitialized: return "Cannot call this command after System::init. ";
    case kErrInvalidHandle: return "An invalid object handle was used. ";
    case kErrInvalidParam: return "An invalid parameter was passed to this function. ";
    case kErrMemory: return "Not enough memory or resources. ";
    case kErrOutputInit: return "Error initializing output device. ";
    case kErrUninitialized: return "This command failed because System::init was not called. ";
    default: return "Unknown error.";
    }
}

// ---------------------------------------------------------------------------------------------
// System

SystemImpl::SystemImpl(System* owner) : self(owner)
{
    // The starting output comes from the overrides. Starting as kNoSound also sets `manual`, which
    // keeps AdvanceNoSoundClock from mixing, so frames are then pulled through Mix. SetOutput
    // leaves `manual` alone, so choosing kNoSound there on a system that started otherwise gives
    // the clock-driven output instead.
    output = OutputType(Detail::Overrides().output.load());
    manual = output == OutputType::kNoSound;
    // The master group has no parent and is kept out of `groups`, so the destructor deletes it
    // separately.
    master = new ChannelGroup();
    master->mSystem = owner;
    master->mImpl = std::make_unique<ChannelGroupImpl>();
    master->mImpl->name = "master";
    masterSoundGroup.mSystem = owner;
}

// The system owns the sounds and groups still registered here; releasing one earlier takes it out
// of its set, so nothing is deleted twice. No lock is taken, so the device must already be closed.
SystemImpl::~SystemImpl()
{
    for (Sound* s : sounds)
        delete s;
    for (ChannelGroup* g : groups)
        delete g;
    delete master;
}

System::System() : mImpl(std::make_unique<SystemImpl>(this)) {}
System::~System() = default;

int32_t System::Create(System** system)
{
    if (!system)
        return kErrInvalidParam;
    *system = new System();
    return kOk;
}

// Close comes first so that the device callback can no longer reach the SystemImpl that the delete
// destroys. The object must have come from new, as Create makes it, and neither it nor its handles
// may be used afterwards.
int32_t System::Release()
{
    Close();
    delete this;
    return kOk;
}

int32_t System::GetVersion(uint32_t* version) const
{
    if (!version)
        return kErrInvalidParam;
    // An override of zero means none is set, and the built-in version is reported.
    const uint32_t forced = Detail::Overrides().version.load();
    *version = forced ? forced : kVersion;
    return kOk;
}

// The output can be changed only while the system is not initialized, because Init decides from it
// whether to open a device or prepare the scratch buffer. Close makes a change possible again.
int32_t System::SetOutput(OutputType output)
{
    std::lock_guard lock(mImpl->mutex);
    if (mImpl->initialized)
        return kErrInitialized;
    if (output != OutputType::kAutoDetect && output != OutputType::kNoSound)
        return kErrInvalidParam;
    mImpl->output = output;
    return kOk;
}

int32_t System::GetOutput(OutputType* output) const
{
    if (!output)
        return kErrInvalidParam;
    std::lock_guard lock(mImpl->mutex);
    *output = mImpl->output;
    return kOk;
}

int32_t OpenDevice(SystemImpl& impl); // sdl_output.cpp

// Goes in three steps: check and reset under the lock, open the device without it, then mark the
// system initialized under the lock again. The range check comes before the forced result, so a
// call with a bad channel count does not use up a forced failure.
int32_t System::Init(int maxChannels, uint32_t, void*)
{
    if (maxChannels < 1 || maxChannels > kMaxChannels)
        return kErrInvalidParam;
    if (const int32_t forced = TakeForcedInitResult(); forced != kOk)
        return forced;
    {
        // The lock ends with this block because the device callback takes the same mutex once the
        // device runs.
        std::lock_guard lock(mImpl->mutex);
        if (mImpl->initialized)
            return kErrInitialized;
        mImpl->maxChannels = maxChannels;
        mImpl->mixedFrames = 0;
    }
    // Only kAutoDetect opens a device. If that fails, `initialized` stays false and Init can be
    // called again.
    if (mImpl->output == OutputType::kAutoDetect) {
        const int32_t r = OpenDevice(*mImpl);
        if (r != kOk)
            return r;
    }
    std::lock_guard lock(mImpl->mutex);
    mImpl->initialized = true;
    // The silent clock starts counting here, so time spent before this point is not mixed later.
    mImpl->clockOriginNs = Clock::NowNs();
    mImpl->clockFrames = 0;
    // Only the clock-driven silent output mixes into scratch. It holds two floats for each of
    // kMixBufferFrames frames, the largest block AdvanceNoSoundClock asks for.
    if (mImpl->output == OutputType::kNoSound && !mImpl->manual)
        mImpl->scratch.assign(2 * size_t(kMixBufferFrames), 0.0f);
    return kOk;
}

// Ends what plays but keeps sounds and groups registered, so they stay valid until they are
// released or the system is destroyed. It can be called without a prior Init and more than once.
int32_t System::Close()
{
    mImpl->CloseDevice(); // outside the lock: the device callback takes it
    std::lock_guard lock(mImpl->mutex);
    // Covers the whole slot table rather than maxChannels, so no slot keeps a sound or group
    // pointer whatever count Init was given.
    for (int i = 0; i < kMaxChannels; ++i)
        mImpl->EndSlot(i);
    mImpl->initialized = false;
    return kOk;
}

// Matters for the clock-driven silent output, whose positions advance here and before changes to
// what plays. With a device or manual mixing it only checks that the system is initialized.
int32_t System::Update()
{
    std::lock_guard lock(mImpl->mutex);
    if (!mImpl->initialized)
        return kErrUninitialized;
    mImpl->AdvanceNoSoundClock();
    return kOk;
}

// Clears the sample flag and sets the stream flag, so the result is a stream even if the caller
// asked for a sample.
int32_t System::CreateStream(const void* data, uint32_t mode, const CreateSoundExInfo* exinfo, Sound** sound)
{
    return CreateSound(data, (mode & ~kCreateSample) | kCreateStream, exinfo, sound);
}

namespace {

// Decodes a sample in full into `impl` (without the system lock: this may run on a loading thread).
// The length a header claims only caps the decoding: memory grows with the frames the data really
// gives, so a claim of hours in a small file costs nothing.
void DecodeAll(Decoder& decoder, SoundImpl& impl)
{
    // Works in blocks of 65536 frames. A claim of 200000 frames is read as three full blocks and
    // one of 3392 if the data lasts; if the data ends after 70000 frames, the buffer never grows
    // past about two blocks.
    constexpr uint64_t kBlock = 1 << 16;
    const size_t ch = size_t(impl.channels);
    const uint64_t claimed = impl.length;
    impl.samples.reserve(size_t(std::min(claimed, kBlock)) * ch);
    uint64_t got = 0;
    while (got < claimed) {
        const size_t want = size_t(std::min(claimed - got, kBlock));
        // The buffer must be enlarged before Read writes into it. Resizing can move the storage,
        // so the write address is worked out again on each pass.
        impl.samples.resize(size_t(got + want) * ch);
        const size_t n = decoder.Read(impl.samples.data() + size_t(got) * ch, want);
        // A short read is not the end: the next pass continues from the frames really received.
        // Only a read of zero frames, or reaching the claimed length, stops the loop.
        got += n;
        if (n == 0)
            break;
    }
    // The claimed length is replaced by the decoded one, so later length and position checks match
    // the samples held. The unused tail of the last block is cut off.
    impl.length = got;
    impl.samples.resize(size_t(got) * ch);
    impl.samples.shrink_to_fit();
}

} // namespace

// Accepts only sounds given in memory with a nonzero length. The output pointer is set to null
// early, so later failures leave null there. Decoding runs between two short locks, so mixing and
// other calls are not held up by it.
int32_t System::CreateSound(const void* data, uint32_t mode, const CreateSoundExInfo* exinfo, Sound** sound)
{
    if (!sound)
        return kErrInvalidParam;
    *sound = nullptr;
    if (!(mode & kOpenMemory) || !data || !exinfo || exinfo->length == 0)
        return kErrInvalidParam;
    {
        std::lock_guard lock(mImpl->mutex);
        if (!mImpl->initialized)
            return kErrUninitialized;
    }
    const bool stream = (mode & kCreateStream) != 0;
    std::unique_ptr<SoundImpl> impl;
    try {
        std::unique_ptr<Decoder> decoder;
        // A sample always asks for the accurate length; a stream does so only when the caller sets
        // kAccurateTime.
        const int32_t r = OpenDecoder(static_cast<const uint8_t*>(data), exinfo->length,
                                      stream ? (mode & kAccurateTime) != 0 : true, decoder);
        if (r != kOk)
            return r;
        impl = std::make_unique<SoundImpl>();
        impl->stream = stream;
        impl->mode = mode;
        impl->channels = decoder->Channels();
        impl->rate = decoder->Rate();
        impl->length = decoder->Length();
        // A stream keeps its decoder for later reading, while a sample is decoded completely here
        // and its decoder is dropped on leaving the block.
        if (stream) {
            // Play positions are 32.32 fixed point; a stream whose data ends earlier ends there.
            impl->length = std::min<uint64_t>(impl->length, std::numeric_limits<uint32_t>::max());
            impl->decoder = std::move(decoder);
        } else {
            DecodeAll(*decoder, *impl);
        }
    } catch (const std::bad_alloc&) {
        return kErrMemory;
    }
    // Checked after decoding because a sample's length may have shrunk to the frames really found.
    // A sound of no frames would have no valid position, since SetPosition needs a frame below the
    // length.
    if (impl->length == 0)
        return kErrBadFile;

    Sound* s = new Sound();
    s->mSystem = this;
    s->mImpl = std::move(impl);
    // The sound is registered only when complete. ValidSound is checked against this registration
    // before a sound is played or released.
    std::lock_guard lock(mImpl->mutex);
    mImpl->sounds.insert(s);
    *sound = s;
    return kOk;
}

// Picks a slot (the handle's own, the given index, a free one, or a stolen one), ends what was
// there and starts the sound under a new generation. The handle is written only on success, so a
// failed call leaves the caller's old one as it was.
int32_t System::PlaySound(int channelIndex, Sound* sound, bool paused, Channel* channel)
{
    if (!channel)
        return kErrInvalidParam;
    std::lock_guard lock(mImpl->mutex);
    SystemImpl& im = *mImpl;
    if (!im.initialized)
        return kErrUninitialized;
    if (!sound || !im.ValidSound(sound))
        return kErrInvalidHandle;
    // Must come before the slot search: sounds that ended by now free their slots and need not be
    // counted as busy.
    im.AdvanceNoSoundClock();

    int index = -1;
    // Reuse needs a handle of this system whose generation still matches, even if its sound has
    // already ended. A stale or empty handle falls through to the search for a free slot.
    if (channelIndex == kChannelReuse && channel->mSystem == this && channel->mSlot >= 0 &&
        channel->mSlot < im.maxChannels && im.slots[size_t(channel->mSlot)].generation == channel->mGeneration)
        index = channel->mSlot;
    else if (channelIndex >= 0 && channelIndex < im.maxChannels)
        index = channelIndex;
    else if (channelIndex != kChannelFree && channelIndex != kChannelReuse)
        return kErrInvalidParam;

    if (index < 0) {
        for (int i = 0; i < im.maxChannels && index < 0; ++i)
            if (!im.slots[size_t(i)].active)
                index = i;
    }
    if (index < 0) {
        // Steal the least important: highest priority number, then the oldest start.
        int victim = 0;
        // With priorities 128, 200, 200 and start numbers 5, 9, 7, slot 1 beats slot 0 on
        // priority, then slot 2 beats slot 1 because it started earlier, so slot 2 is taken.
        for (int i = 1; i < im.maxChannels; ++i) {
            const Slot& a = im.slots[size_t(i)];
            const Slot& b = im.slots[size_t(victim)];
            if (a.priority > b.priority || (a.priority == b.priority && a.startSeq < b.startSeq))
                victim = i;
        }
        // The victim has the highest number of all, so a value below 128 means that each slot is
        // protected and the call fails. New channels start at 128 and can therefore be stolen.
        if (im.slots[size_t(victim)].priority < 128)
            return kErrChannelAlloc;
        index = victim;
    }

    SoundImpl& snd = *sound->mImpl;
    // A stream has one decoder and one window of decoded frames, so it can play in only one slot
    // at a time. Playing it again ends its other slot, empties the window and rewinds the decoder.
    if (snd.stream) {
        if (snd.streamSlot >= 0 && snd.streamSlot != index)
            im.EndSlot(snd.streamSlot);
        snd.streamSlot = index;
        snd.winStart = 0;
        snd.winFrames = 0;
        snd.decoder->Seek(0);
    }
    // Ends the old occupant before the slot is overwritten, so that a stream playing here has its
    // streamSlot cleared.
    im.EndSlot(index);
    Slot& slot = im.slots[size_t(index)];
    // The new generation makes handles to the previous sound in this slot resolve to
    // kErrChannelStolen instead of steering the new one.
    slot.generation++;
    slot.active = true;
    slot.sound = sound;
    slot.group = im.master;
    slot.volume = 1.0f;
    slot.pan = 0.0f;
    slot.priority = 128;
    // Only the loop choice is taken from the sound's mode; without kLoopNormal the channel plays
    // once.
    slot.mode = (snd.mode & kLoopNormal) ? kLoopNormal : kLoopOff;
    slot.paused = paused;
    slot.mute = false;
    slot.pos = 0;
    slot.loops = 0;
    slot.startSeq = ++im.playSeq;
    // Set again because EndSlot above resets streamSlot to -1 when this same stream was already
    // playing in this slot.
    if (snd.stream)
        snd.streamSlot = index;
    *channel = Channel(this, index, slot.generation);
    return kOk;
}

// New groups start as children of the master group. A null name is stored as an empty string. The
// group is linked to its parent in both directions and registered under one lock, so the mixer
// cannot see it half attached.
int32_t System::CreateChannelGroup(const char* name, ChannelGroup** group)
{
    if (!group)
        return kErrInvalidParam;
    auto* g = new ChannelGroup();
    g->mSystem = this;
    g->mImpl = std::make_unique<ChannelGroupImpl>();
    g->mImpl->name = name ? name : "";
    std::lock_guard lock(mImpl->mutex);
    g->mImpl->parent = mImpl->master;
    mImpl->master->mImpl->children.push_back(g);
    mImpl->groups.insert(g);
    *group = g;
    return kOk;
}

// Hands out the system's own group, which ChannelGroup::Release refuses to delete. It works before
// Init too.
int32_t System::GetMasterChannelGroup(ChannelGroup** group)
{
    if (!group)
        return kErrInvalidParam;
    if (Detail::Overrides().failMasterGroup)
        return kErrUninitialized;
    *group = mImpl->master;
    return kOk;
}

// The sound group is a member of the system, so the pointer lives as long as the system and must
// not be deleted.
int32_t System::GetMasterSoundGroup(SoundGroup** group)
{
    if (!group)
        return kErrInvalidParam;
    *group = &mImpl->masterSoundGroup;
    return kOk;
}

// Counts active slots, so paused and muted channels are included.
int32_t System::GetChannelsPlaying(int* count) const
{
    if (!count)
        return kErrInvalidParam;
    std::lock_guard lock(mImpl->mutex);
    *count = int(std::count_if(mImpl->slots.begin(), mImpl->slots.end(), [](const Slot& s) { return s.active; }));
    return kOk;
}

// Lets the caller pull the mix instead of a device. The buffer must hold two floats for each
// frame; zero frames is accepted.
int32_t System::Mix(float* out, int frames)
{
    if (!out || frames < 0)
        return kErrInvalidParam;
    std::lock_guard lock(mImpl->mutex);
    if (!mImpl->initialized)
        return kErrUninitialized;
    mImpl->MixLocked(out, frames);
    return kOk;
}

// The count starts again from zero at Init, not at Close.
int32_t System::GetMixedFrames(uint64_t* frames) const
{
    if (!frames)
        return kErrInvalidParam;
    std::lock_guard lock(mImpl->mutex);
    *frames = mImpl->mixedFrames;
    return kOk;
}

// ---------------------------------------------------------------------------------------------
// Internal helpers

// The "no sound" output plays like a device, silently: the frames that came due on the clock since the
// last update or change are mixed and dropped, so positions move, sounds end and loops wrap. At most a
// second is mixed per call; the rest of a longer gap (a stall) is dropped. A clock set back mixes
// nothing and restarts there.
void SystemImpl::AdvanceNoSoundClock()
{
    if (!initialized || output != OutputType::kNoSound || manual)
        return;
    constexpr uint64_t kMaxFramesPerUpdate = kMixRate;
    constexpr uint64_t kNs = Clock::kCountsPerSecond;
    const int64_t now = Clock::NowNs();
    uint64_t due = 0;
    if (now >= clockOriginNs) {
        const uint64_t elapsed = uint64_t(now) - uint64_t(clockOriginNs);
        // Whole seconds and the remainder are converted separately, since multiplying the full
        // nanosecond count by the rate could overflow 64 bits after a long run. For 2.5 seconds
        // this gives 2 * kMixRate plus half of kMixRate. Counting from the origin each time keeps
        // rounding from adding up over many calls.
        due = elapsed / kNs * kMixRate + elapsed % kNs * kMixRate / kNs;
    }
    // The second test catches a clock that went back but is still after the origin: fewer frames
    // are due than were already mixed, and the subtraction below would wrap around.
    if (now < clockOriginNs || due < clockFrames) {
        clockOriginNs = now;
        clockFrames = 0;
        return;
    }
    uint64_t frames = due - clockFrames;
    clockFrames = due;
    // After a five-second stall one second is mixed and the origin moves to now, so the other four
    // are not made up on later calls.
    if (frames > kMaxFramesPerUpdate) {
        frames = kMaxFramesPerUpdate;
        clockOriginNs = now;
        clockFrames = 0;
    }
    while (frames > 0) {
        // Blocks are limited to the size of scratch, and each one overwrites the last because the
        // sound is thrown away.
        const int n = int(std::min<uint64_t>(frames, uint64_t(kMixBufferFrames)));
        MixLocked(scratch.data(), n);
        frames -= uint64_t(n);
    }
}

// Turns a handle into its slot; the caller must hold the lock. The generation is tested before
// `active`, so a slot taken over by another sound gives kErrChannelStolen, while one that simply
// ended gives kErrInvalidHandle.
int32_t SystemImpl::ResolveChannel(const Channel& channel, Slot** slot)
{
    if (channel.mSystem != self || channel.mSlot < 0 || channel.mSlot >= kMaxChannels)
        return kErrInvalidHandle;
    Slot& s = slots[size_t(channel.mSlot)];
    if (s.generation != channel.mGeneration)
        return kErrChannelStolen;
    if (!s.active)
        return kErrInvalidHandle;
    *slot = &s;
    return kOk;
}

// Frees a slot but keeps its generation, so old handles are still recognised until the next
// PlaySound there. Ending an idle slot is harmless, which Close relies on.
void SystemImpl::EndSlot(int index)
{
    Slot& s = slots[size_t(index)];
    // The stream's link is cleared only if it still names this slot, so that ending a slot does
    // not cut off a stream already assigned to another.
    if (s.active && s.sound && s.sound->mImpl->streamSlot == index)
        s.sound->mImpl->streamSlot = -1;
    s.active = false;
    s.sound = nullptr;
    s.group = nullptr;
}

void SystemImpl::StopSound(Sound* sound)
{
    for (int i = 0; i < kMaxChannels; ++i)
        if (slots[size_t(i)].active && slots[size_t(i)].sound == sound)
            EndSlot(i);
}

// Walks up the parent links, and a group counts as part of its own tree. The walk ends at the
// master group, whose parent is null, as long as there are no cycles; AddGroup refuses to create
// them.
bool SystemImpl::InGroupTree(const ChannelGroup* group, const ChannelGroup* root) const
{
    for (const ChannelGroup* g = group; g; g = g->mImpl->parent)
        if (g == root)
            return true;
    return false;
}

// Slots must let go of the sound before it is deleted, since the mixer and the channel calls
// follow slot.sound. The caller holds the lock.
void SystemImpl::ReleaseSound(Sound* sound)
{
    StopSound(sound);
    sounds.erase(sound);
    delete sound;
}

// Removes one group without stopping anything: its channels and child groups move directly under
// the master, even if its parent was another group. The caller must hold the lock and must not
// pass the master itself.
void SystemImpl::ReleaseGroup(ChannelGroup* group)
{
    ChannelGroupImpl& g = *group->mImpl;
    for (Slot& s : slots)
        if (s.active && s.group == group)
            s.group = master;
    for (ChannelGroup* child : g.children) {
        child->mImpl->parent = master;
        master->mImpl->children.push_back(child);
    }
    // The parent's child list must drop the pointer before the delete, or it would be left
    // dangling.
    if (g.parent) {
        auto& siblings = g.parent->mImpl->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), group), siblings.end());
    }
    groups.erase(group);
    delete group;
}

// ---------------------------------------------------------------------------------------------
// Sound

int32_t Sound::GetLength(uint32_t* length, TimeUnit unit) const
{
    // Milliseconds are rounded down: 33075 frames at 22050 Hz give 1500. Multiplying before
    // dividing keeps the part below a second.
    if (!length)
        return kErrInvalidParam;
    std::lock_guard lock(mSystem->Impl().mutex);
    if (!mSystem->Impl().ValidSound(this))
        return kErrInvalidHandle;
    if (unit == TimeUnit::kMs)
        *length = uint32_t(mImpl->length * 1000 / uint64_t(mImpl->rate));
    else if (unit == TimeUnit::kPcm)
        *length = uint32_t(mImpl->length);
    else
        return kErrInvalidParam;
    return kOk;
}

int32_t Sound::GetMode(uint32_t* mode) const
{
    if (!mode)
        return kErrInvalidParam;
    *mode = mImpl->mode;
    return kOk;
}

// Stops each channel that plays the sound, then deletes the object, so the pointer is dead after
// kOk. The silent clock is advanced first, so those channels are mixed up to the moment of
// release.
int32_t Sound::Release()
{
    SystemImpl& im = mSystem->Impl();
    std::lock_guard lock(im.mutex);
    if (!im.ValidSound(this))
        return kErrInvalidHandle;
    im.AdvanceNoSoundClock();
    im.ReleaseSound(this);
    return kOk;
}

// ---------------------------------------------------------------------------------------------
// Channel

namespace {

// Whether an operation changes what plays (starts, stops, pauses, moves a channel or a group): before
// one, the "no sound" output mixes up to now, so the time before the change plays as it was.
enum class Play { kSame, kChanges };

// Runs `op` on the channel's slot under the system lock.
template <typename Op>
int32_t WithSlot(const Channel& channel, System* system, Op op, Play play = Play::kSame)
{
    if (!system)
        return kErrInvalidHandle;
    SystemImpl& im = system->Impl();
    std::lock_guard lock(im.mutex);
    // Must run before the handle is resolved: the mixing can end the channel, and the operation
    // must then report that instead of acting on a finished slot. Plain reads skip it, so on the
    // silent output they show the state at the last advance.
    if (play == Play::kChanges)
        im.AdvanceNoSoundClock();
    Slot* slot = nullptr;
    const int32_t r = im.ResolveChannel(channel, &slot);
    if (r != kOk)
        return r;
    return op(im, *slot);
}

} // namespace

// Leaves the handle's own fields unchanged; later calls through it fail because the slot is no
// longer active.
int32_t Channel::Stop()
{
    return WithSlot(
        *this, mSystem,
        [this](SystemImpl& im, Slot&) {
            im.EndSlot(mSlot);
            return int32_t(kOk);
        },
        Play::kChanges);
}

int32_t Channel::SetPaused(bool paused)
{
    return WithSlot(
        *this, mSystem,
        [&](SystemImpl&, Slot& s) {
            s.paused = paused;
            return int32_t(kOk);
        },
        Play::kChanges);
}

// These setters store the value as given and do not advance the silent clock, so they suit only
// fields that need no range check and do not affect positions.
#define QORV_CHANNEL_SET(Name, Type, field)                                                                 \
    int32_t Channel::Name(Type value)                                                                       \
    {                                                                                                       \
        return WithSlot(*this, mSystem, [&](SystemImpl&, Slot& s) {                                         \
            s.field = value;                                                                                \
            return int32_t(kOk);                                                                            \
        });                                                                                                 \
    }
// The null check comes before the lock and the handle check, so a null pointer gives
// kErrInvalidParam even on a dead handle. On failure the output is left untouched.
#define QORV_CHANNEL_GET(Name, Type, field)                                                                 \
    int32_t Channel::Name(Type* value) const                                                                \
    {                                                                                                       \
        if (!value)                                                                                         \
            return kErrInvalidParam;                                                                        \
        return WithSlot(*this, mSystem, [&](SystemImpl&, Slot& s) {                                         \
            *value = s.field;                                                                               \
            return int32_t(kOk);                                                                            \
        });                                                                                                 \
    }

// A channel that was never assigned a group reports the master, because PlaySound puts it there.
QORV_CHANNEL_GET(GetPaused, bool, paused)
QORV_CHANNEL_SET(SetMute, bool, mute)
QORV_CHANNEL_GET(GetMute, bool, mute)
QORV_CHANNEL_GET(GetVolume, float, volume)
QORV_CHANNEL_GET(GetPan, float, pan)
QORV_CHANNEL_GET(GetPriority, int, priority)
QORV_CHANNEL_GET(GetMode, uint32_t, mode)
QORV_CHANNEL_GET(GetChannelGroup, ChannelGroup*, group)
QORV_CHANNEL_GET(GetCurrentSound, Sound*, sound)
QORV_CHANNEL_GET(GetLoopCount, uint32_t, loops)

#undef QORV_CHANNEL_SET
#undef QORV_CHANNEL_GET

int32_t Channel::SetVolume(float volume)
{
    // NaN has to be refused here because comparisons with it are false and would not limit it
    // reliably. Negative volumes become 0, and there is no upper limit, so values above 1 are
    // kept.
    if (!std::isfinite(volume))
        return kErrInvalidParam;
    return WithSlot(*this, mSystem, [&](SystemImpl&, Slot& s) {
        s.volume = std::max(0.0f, volume);
        return int32_t(kOk);
    });
}

int32_t Channel::SetPan(float pan)
{
    if (!std::isfinite(pan))
        return kErrInvalidParam;
    return WithSlot(*this, mSystem, [&](SystemImpl&, Slot& s) {
        // Out-of-range pans are pulled to the nearest end, so 1.5 is stored as 1.
        s.pan = std::clamp(pan, -1.0f, 1.0f);
        return int32_t(kOk);
    });
}

// A higher number means less important. Below 128 the search in PlaySound never steals the
// channel, though a call naming its index still replaces it.
int32_t Channel::SetPriority(int priority)
{
    if (priority < 0 || priority > 256)
        return kErrInvalidParam;
    return WithSlot(*this, mSystem, [&](SystemImpl&, Slot& s) {
        s.priority = priority;
        return int32_t(kOk);
    });
}

int32_t Channel::SetMode(uint32_t mode)
{
    // Other bits are ignored, but exactly one of the two loop flags must be given: neither or both
    // is an error.
    const uint32_t loop = mode & (kLoopOff | kLoopNormal);
    if (loop == 0 || loop == (kLoopOff | kLoopNormal))
        return kErrInvalidParam;
    return WithSlot(
        *this, mSystem,
        [&](SystemImpl&, Slot& s) {
            s.mode = loop;
            return int32_t(kOk);
        },
        Play::kChanges);
}

int32_t Channel::SetPosition(uint32_t position, TimeUnit unit)
{
    return WithSlot(
        *this, mSystem,
        [&](SystemImpl&, Slot& s) {
            const SoundImpl& snd = *s.sound->mImpl;
            // Widened to 64 bits so that the multiplication by the rate cannot overflow: 1500 ms
            // at 22050 Hz is 33,075,000 / 1000, or frame 33075.
            uint64_t frame = position;
            if (unit == TimeUnit::kMs)
                frame = uint64_t(position) * uint64_t(snd.rate) / 1000;
            else if (unit != TimeUnit::kPcm)
                return int32_t(kErrInvalidParam);
            // The last valid position is length - 1; seeking exactly to the end is refused, and
            // the channel keeps its old position.
            if (frame >= snd.length)
                return int32_t(kErrInvalidParam);
            // The frame goes in the upper 32 bits, and the fraction starts at zero.
            s.pos = frame << 32;
            return int32_t(kOk);
        },
        Play::kChanges);
}

int32_t Channel::GetPosition(uint32_t* position, TimeUnit unit) const
{
    if (!position)
        return kErrInvalidParam;
    return WithSlot(*this, mSystem, [&](SystemImpl&, Slot& s) {
        // Drops the fraction, so the position is the whole frame already reached. Milliseconds are
        // rounded down as well, so a position set in ms may read back one lower.
        const uint64_t frame = s.pos >> 32;
        if (unit == TimeUnit::kMs)
            *position = uint32_t(frame * 1000 / uint64_t(s.sound->mImpl->rate));
        else if (unit == TimeUnit::kPcm)
            *position = uint32_t(frame);
        else
            return int32_t(kErrInvalidParam);
        return int32_t(kOk);
    });
}

// Never writes false: a finished or stolen channel returns an error and leaves the output
// untouched, so the caller must check the result. A paused channel still counts as playing.
int32_t Channel::IsPlaying(bool* playing) const
{
    if (!playing)
        return kErrInvalidParam;
    return WithSlot(*this, mSystem, [&](SystemImpl&, Slot&) {
        *playing = true;
        return int32_t(kOk);
    });
}

// A null group means the master. An unknown group is refused and the channel stays where it was.
int32_t Channel::SetChannelGroup(ChannelGroup* group)
{
    return WithSlot(
        *this, mSystem,
        [&](SystemImpl& im, Slot& s) {
            if (group && !im.ValidGroup(group))
                return int32_t(kErrInvalidHandle);
            s.group = group ? group : im.master;
            return int32_t(kOk);
        },
        Play::kChanges);
}

// ---------------------------------------------------------------------------------------------
// ChannelGroup

namespace {

// The group counterpart of WithSlot: takes the lock, checks that the group is registered, then
// runs `op`. Operations run under the lock and so must not call public methods that take it again.
template <typename Op>
int32_t WithGroup(const ChannelGroup* group, System* system, Op op, Play play = Play::kSame)
{
    SystemImpl& im = system->Impl();
    std::lock_guard lock(im.mutex);
    if (!im.ValidGroup(group))
        return kErrInvalidHandle;
    if (play == Play::kChanges)
        im.AdvanceNoSoundClock();
    return op(im);
}

} // namespace

// Also stops channels in groups nested below this one, by walking up from each channel's group.
// The groups themselves remain.
int32_t ChannelGroup::Stop()
{
    return WithGroup(
        this, mSystem,
        [this](SystemImpl& im) {
            for (int i = 0; i < kMaxChannels; ++i)
                if (im.slots[size_t(i)].active && im.InGroupTree(im.slots[size_t(i)].group, this))
                    im.EndSlot(i);
            return int32_t(kOk);
        },
        Play::kChanges);
}

// Sets only this group's own flag; the flags of its channels and child groups keep their values.
int32_t ChannelGroup::SetPaused(bool paused)
{
    return WithGroup(
        this, mSystem,
        [&](SystemImpl&) {
            mImpl->paused = paused;
            return int32_t(kOk);
        },
        Play::kChanges);
}

// Like the channel setters, these store the value without advancing the silent clock.
#define QORV_GROUP_SET(Name, Type, field)                                                                   \
    int32_t ChannelGroup::Name(Type value)                                                                  \
    {                                                                                                       \
        return WithGroup(this, mSystem, [&](SystemImpl&) {                                                  \
            mImpl->field = value;                                                                           \
            return int32_t(kOk);                                                                            \
        });                                                                                                 \
    }
#define QORV_GROUP_GET(Name, Type, field)                                                                   \
    int32_t ChannelGroup::Name(Type* value) const                                                           \
    {                                                                                                       \
        if (!value)                                                                                         \
            return kErrInvalidParam;                                                                        \
        return WithGroup(this, mSystem, [&](SystemImpl&) {                                                  \
            *value = mImpl->field;                                                                          \
            return int32_t(kOk);                                                                            \
        });                                                                                                 \
    }

// Each getter returns the group's own setting, not one combined with its parents.
QORV_GROUP_GET(GetPaused, bool, paused)
QORV_GROUP_SET(SetMute, bool, mute)
QORV_GROUP_GET(GetMute, bool, mute)
QORV_GROUP_GET(GetVolume, float, volume)
QORV_GROUP_GET(GetPitch, float, pitch)

#undef QORV_GROUP_SET
#undef QORV_GROUP_GET

int32_t ChannelGroup::SetVolume(float volume)
{
    if (!std::isfinite(volume))
        return kErrInvalidParam;
    return WithGroup(this, mSystem, [&](SystemImpl&) {
        mImpl->volume = std::max(0.0f, volume);
        return int32_t(kOk);
    });
}

// Accepts 0 to 16 inclusive and refuses the rest rather than clamping it. The silent clock is
// advanced first, so time already past is mixed at the old pitch.
int32_t ChannelGroup::SetPitch(float pitch)
{
    if (!std::isfinite(pitch) || pitch < 0.0f || pitch > 16.0f)
        return kErrInvalidParam;
    return WithGroup(
        this, mSystem,
        [&](SystemImpl&) {
            mImpl->pitch = pitch;
            return int32_t(kOk);
        },
        Play::kChanges);
}

// Moves a group with everything below it under this one. The master cannot be moved, since it must
// stay the root.
int32_t ChannelGroup::AddGroup(ChannelGroup* group)
{
    return WithGroup(
        this, mSystem,
        [&](SystemImpl& im) {
            if (!group || group == im.master || !im.ValidGroup(group))
                return int32_t(kErrInvalidHandle);
            // If A contains B, then B.AddGroup(A) finds A while walking up from B and is refused.
            // Adding a group to itself is caught the same way.
            if (im.InGroupTree(this, group))
                return int32_t(kErrInvalidParam); // would make a cycle
            ChannelGroupImpl& child = *group->mImpl;
            // A group must be in only one child list, the one of its parent; ReleaseGroup removes
            // it from that list alone.
            if (child.parent) {
                auto& siblings = child.parent->mImpl->children;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), group), siblings.end());
            }
            child.parent = this;
            mImpl->children.push_back(group);
            return int32_t(kOk);
        },
        Play::kChanges);
}

int32_t ChannelGroup::GetName(char* name, int size) const
{
    if (!name || size <= 0)
        return kErrInvalidParam;
    return WithGroup(this, mSystem, [&](SystemImpl&) {
        // One byte is kept for the terminator: "music" with size 4 copies three characters and
        // gives "mus". A cut name is still reported as kOk.
        const size_t n = std::min(mImpl->name.size(), size_t(size - 1));
        std::memcpy(name, mImpl->name.data(), n);
        name[n] = '\0';
        return int32_t(kOk);
    });
}

// Counts only channels placed directly in this group, not those in child groups, unlike Stop,
// which covers the whole tree.
int32_t ChannelGroup::GetNumChannels(int* count) const
{
    if (!count)
        return kErrInvalidParam;
    return WithGroup(this, mSystem, [&](SystemImpl& im) {
        *count = int(std::count_if(im.slots.begin(), im.slots.end(),
                                   [this](const Slot& s) { return s.active && s.group == this; }));
        return int32_t(kOk);
    });
}

int32_t ChannelGroup::Release()
{
    SystemImpl& im = mSystem->Impl();
    std::lock_guard lock(im.mutex);
    if (this == im.master || !im.ValidGroup(this))
        return kErrInvalidHandle;
    // The mixing must happen before the move, so that time already past is played with this
    // group's settings and not the master's.
    im.AdvanceNoSoundClock(); // its channels move to the master group
    im.ReleaseGroup(this);
    return kOk;
}

// ---------------------------------------------------------------------------------------------
// SoundGroup

int32_t SoundGroup::SetVolume(float volume)
{
    if (!std::isfinite(volume))
        return kErrInvalidParam;
    std::lock_guard lock(mSystem->Impl().mutex);
    // The volume is kept in the system, not in this object, under the same lock that the mixer
    // runs under. Negative values become 0.
    mSystem->Impl().masterSoundVolume = std::max(0.0f, volume);
    return kOk;
}

int32_t SoundGroup::GetVolume(float* volume) const
{
    if (!volume)
        return kErrInvalidParam;
    std::lock_guard lock(mSystem->Impl().mutex);
    *volume = mSystem->Impl().masterSoundVolume;
    return kOk;
}

} // namespace Qorv::Platform::Audio
