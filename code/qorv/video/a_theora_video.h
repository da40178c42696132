#pragma once
// An Ogg Theora video (".ogv") played into an image that is drawn like any other picture, with
// optional sound tracks (separate sound files played through the "~SFX~" group), subtitles from an
// ".srt" file, per-frame position offsets (".pos") and a ".seek" cache. The alpha channel comes from
// the picture's right ("HRGBA") or bottom ("VRGBA") half, from a mask image, or is opaque.
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_path.h"
#include "qorv/gfx/a_image.h"
#include "qorv/util/a_play_progress.h"
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"
#include "qorv/video/a_subtitle_track.h"
#include "qorv/video/a_theora_stream.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Qorv {

class aTheoraVideo {
public:
    aTheoraVideo();
    virtual ~aTheoraVideo();
    aTheoraVideo(const aTheoraVideo&) = delete;
    aTheoraVideo& operator=(const aTheoraVideo&) = delete;

    // Opens the video and shows its first frame. soundTracks and subtitles may be null; a track
    // that does not load is left out, and tracks of an earlier open stay in the list, stopped. The
    // subtitles are only touched when a path is given. maskImage gives the alpha of layout-less videos
    // (null: opaque).
    bool Open(const aFileSystem::aPath& path, int loop, const std::vector<aFileSystem::aPath>* soundTracks,
              const aFileSystem::aPath* subtitles, aImage* maskImage, bool useSeekFile, const std::wstring& layout);
    // Advances the frame clock (by the progress of the first track of the latest open while it plays, else
    // by dt), the subtitles and the picture.
    void Update(float dt);
    // Decodes the next frame now.
    void StepFrame();
    // Draws the picture at (x, y) plus the current position offset; the rest as aImage::Draw.
    void Draw(float x, float y, const aShortRect* source = nullptr, uint32_t color = 0xFFFFFFFF,
              const aVector2* scale = nullptr, float angle = 0.0f, const aVector2* centre = nullptr,
              uint32_t flags = 0) const;
    aVector2 GetPosition() const { return mStream.GetPosition(); }
    void SetVolume(float volume);
    void SetPause(bool paused);
    void StopSounds();
    void Stop();
    void Close();
    // The alpha byte of that pixel of the picture; 0 outside it or when the image cannot be locked.
    uint8_t GetPixelAlpha(int column, int row);

    bool IsPlaying() const { return mStream.IsPlaying(); }
    bool IsPaused() const { return mStream.IsPaused(); }
    // For a wait on its end: playing while open (held or not), advancing while not held; a run ends at
    // each turn of a looping video back to its start.
    aPlayProgress GetPlayProgress() const
    {
        return {mStream.IsPlaying() || mStream.IsPaused(), mStream.IsPlaying(), mStream.GetLoopsEnded()};
    }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetCurrentFrame() const { return mStream.GetCurrentFrame(); }
    float GetTime() const { return mStream.GetTime(); }
    void SetVisible(bool visible) { mVisible = visible; }
    bool IsVisible() const { return mVisible; }
    // The lines of the subtitle shown now, or null.
    const std::vector<std::wstring>* GetSubtitleLines() const;

    aImage& GetImage() { return mImage; }
    const aTheoraStream& GetStream() const { return mStream; }
    const std::list<std::unique_ptr<aSound>>& GetSoundTracks() const { return mSoundTracks; }
    const SubtitleTrack* GetSubtitleTrack() const { return mSubtitles.get(); }

protected:
    // Converts the new frame (if any) into the locked image.
    void RenderFrame(aImage::LockInfo& info);

private:
    void PrepareImage(aImage* maskImage);
    void RenderIntoImage();
    void LoadSoundTracks(const std::vector<aFileSystem::aPath>& paths);

    aTheoraStream mStream;
    std::list<std::unique_ptr<aSound>> mSoundTracks;
    aSound* mClockTrack = nullptr; // the first track of the latest open, in mSoundTracks; null without one
    std::unique_ptr<SubtitleTrack> mSubtitles;
    aImage mImage;
    const aImage* mLastMask = nullptr;
    bool mVisible = false;
    bool mSoundOutput = false;
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace Qorv
