/*
 * Plays a Theora stream into one image and keeps sound tracks and subtitles in step with it. Open
 * sizes the image, sets its alpha, starts the tracks and converts the first frame. Each Update
 * then advances the stream, by the clock track or by the passed time, gives the resulting step to
 * the subtitles and converts a new frame if there is one. Draw uses the image as the last
 * conversion left it.
 */
#include "qorv/video/a_theora_video.h"

#include "qorv/audio/a_fmod_engine.h"
#include "qorv/log/a_log.h"

#include <algorithm>

namespace Qorv {

// The 1 by 1 image is a placeholder that PrepareImage replaces as soon as an opened video has
// another size.
aTheoraVideo::aTheoraVideo() : mImage(1, 1) {}

aTheoraVideo::~aTheoraVideo()
{
    SetPause(true);
    StopSounds();
    if (mSubtitles) mSubtitles->Clear();
    mSubtitles.reset();
}

bool aTheoraVideo::Open(const aFileSystem::aPath& path, int loop, const std::vector<aFileSystem::aPath>* soundTracks,
                        const aFileSystem::aPath* subtitles, aImage* maskImage, bool useSeekFile,
                        const std::wstring& layout)
{
    mWidth = 0;
    mHeight = 0;
    mVisible = true;
    // Cleared before loading so that LoadSoundTracks picks a track of this open; while it is null,
    // Update passes no sound time.
    mClockTrack = nullptr;
    if (!mStream.Open(path, loop, useSeekFile, layout)) {
        SetPause(true);
        StopSounds();
        if (mSubtitles) mSubtitles->Clear();
        mStream.Close();
        Log::LogMessage(L"Error Open Theora video: " + path.GetText());
        return false;
    }
    mWidth = mStream.GetWidth();
    mHeight = mStream.GetHeight();
    // Needs mWidth and mHeight, and has to precede RenderIntoImage, which does not write into an
    // image smaller than the frame.
    PrepareImage(maskImage);

    // Tracks of an earlier open stay in the list, stopped.
    StopSounds();
    // Has to follow StopSounds, which goes through the whole list and would also stop the tracks
    // started here.
    if (soundTracks) LoadSoundTracks(*soundTracks);

    if (subtitles && !subtitles->IsEmpty()) {
        if (!mSubtitles) mSubtitles = std::make_unique<SubtitleTrack>();
        mSubtitles->Load(*subtitles);
    }
    // Sampled once per open; Update relies on this value and does not ask the engine again.
    mSoundOutput = aSound::GetEngine().IsOutputEnabled();
    if (mVisible) RenderIntoImage();
    return true;
}

void aTheoraVideo::LoadSoundTracks(const std::vector<aFileSystem::aPath>& paths)
{
    const std::wstring group = L"~SFX~";
    for (const aFileSystem::aPath& path : paths) {
        aSound loaded;
        if (!loaded.LoadFromFile(path, std::wstring(), nullptr, &group)) continue;
        // The copy gets its own stream over the same data.
        auto track = std::make_unique<aSound>(loaded);
        track->Play(mStream.IsLooped(), false);
        // A stream that is held after opening gets its tracks paused too, so a later
        // SetPause(false) releases both together.
        track->SetPaused(!mStream.IsPlaying());
        // The first track that loads becomes the clock, even if earlier paths failed. The raw
        // pointer stays valid because the list owns the object and nothing here removes tracks.
        if (!mClockTrack) mClockTrack = track.get();
        mSoundTracks.push_back(std::move(track));
    }
}

void aTheoraVideo::PrepareImage(aImage* maskImage)
{
    // Reopening at the same size keeps both image and mLastMask, so an unchanged mask pointer
    // needs no second copy.
    if (mImage.GetWidth() != mWidth || mImage.GetHeight() != mHeight) {
        mImage.Create(static_cast<uint32_t>(mWidth), static_cast<uint32_t>(mHeight));
        mLastMask = nullptr; // the copied alpha went with the old image
    }
    aImage::LockInfo info;
    if (!mImage.lock(info)) return;
    const int width = info.rect.width;
    const int height = info.rect.height;
    if (!maskImage) {
        // Opaque black, filled row by row because pitch, counted in pixels, can be larger than the
        // width.
        for (int r = 0; r < height; ++r)
            std::fill_n(info.data + static_cast<ptrdiff_t>(r) * info.pitch, width, 0xFF000000u);
        mLastMask = nullptr;
    } else if (maskImage != mLastMask) {
        aImage::LockInfo mask;
        if (maskImage->lock(mask, nullptr, true)) {
            // Only the overlap is copied: a 320x240 mask on a 640x480 picture sets the top left
            // quarter, and the other pixels keep their alpha.
            const int w = std::min<int>(width, mask.rect.width);
            const int h = std::min<int>(height, mask.rect.height);
            for (int r = 0; r < h; ++r) {
                uint32_t* out = info.data + static_cast<ptrdiff_t>(r) * info.pitch;
                const uint32_t* in = mask.data + static_cast<ptrdiff_t>(r) * mask.pitch;
                // Colour stays and alpha is replaced: 0xFF123456 with a mask pixel of 0x80FFFFFF
                // becomes 0x80123456.
                for (int c = 0; c < w; ++c)
                    out[c] = (out[c] & 0x00FFFFFFu) | (in[c] & 0xFF000000u);
            }
            maskImage->unlock();
            // Remembered only after a successful lock, so a mask that could not be locked is tried
            // again at the next open.
            mLastMask = maskImage;
        }
    }
    mImage.unlock();
    // The frames of a video with an alpha half overwrite the copied alpha.
    if (mStream.GetLayout() != aTheoraStream::kLayoutNone) mLastMask = nullptr;
}

void aTheoraVideo::RenderFrame(aImage::LockInfo& info)
{
    // The conversion writes the output size; a smaller image (not re-created) is not written.
    if (info.rect.width < mStream.GetWidth() || info.rect.height < mStream.GetHeight()) return;
    mStream.RenderFrame(info.data, info.pitch);
}

void aTheoraVideo::RenderIntoImage()
{
    // Tested before locking, so an unchanged picture costs no lock.
    if (!mStream.IsNewFrame()) return;
    aImage::LockInfo info;
    if (!mImage.lock(info)) return;
    RenderFrame(info);
    mImage.unlock();
}

void aTheoraVideo::Update(float dt)
{
    // A negative reference means that there is no sound time to follow. Otherwise the track
    // position is scaled by 1/1000, so 1500 becomes 1.5.
    float reference = -1.0f;
    if (mSoundOutput && mClockTrack && mClockTrack->IsPlaying())
        reference = static_cast<float>(mClockTrack->GetPosition()) / 1000.0f;
    const float delta = mStream.Advance(dt, reference);
    // The subtitles take the step the stream reports, not dt, so they follow the same clock as the
    // picture.
    if (mSubtitles) mSubtitles->Advance(delta);
    if (mVisible) RenderIntoImage();
}

void aTheoraVideo::StepFrame()
{
    // Neither the subtitles nor the sound tracks are moved by a single step.
    mStream.Step();
    if (mVisible) RenderIntoImage();
}

void aTheoraVideo::Draw(float x, float y, const aShortRect* source, uint32_t color, const aVector2* scale, float angle,
                        const aVector2* centre, uint32_t flags) const
{
    const aVector2 offset = GetPosition();
    mImage.Draw(x + offset.x, y + offset.y, source, color, scale, angle, centre, flags);
}

void aTheoraVideo::SetVolume(float volume)
{
    // The value is not stored, so tracks loaded by a later Open do not receive it.
    for (auto& track : mSoundTracks) track->SetVolume(volume);
}

void aTheoraVideo::SetPause(bool paused)
{
    for (auto& track : mSoundTracks) track->SetPaused(paused);
    mStream.SetPause(paused);
}

void aTheoraVideo::StopSounds()
{
    for (auto& track : mSoundTracks) track->Stop();
}

void aTheoraVideo::Stop()
{
    SetPause(true);
    StopSounds();
    if (mSubtitles) mSubtitles->Clear();
}

void aTheoraVideo::Close()
{
    Stop();
    mStream.Close();
}

uint8_t aTheoraVideo::GetPixelAlpha(int column, int row)
{
    aImage::LockInfo info;
    if (!mImage.lock(info, nullptr, true)) return 0;
    uint8_t alpha = 0;
    // Tested against the locked area rather than mWidth and mHeight, which are 0 before the first
    // successful open.
    if (column >= 0 && row >= 0 && column < info.rect.width && row < info.rect.height)
        alpha = static_cast<uint8_t>(info.data[static_cast<ptrdiff_t>(row) * info.pitch + column] >> 24);
    mImage.unlock();
    return alpha;
}

const std::vector<std::wstring>* aTheoraVideo::GetSubtitleLines() const
{
    return mSubtitles ? mSubtitles->GetCurrentLines() : nullptr;
}

} // namespace Qorv
