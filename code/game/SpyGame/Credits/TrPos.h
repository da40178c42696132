#pragma once
// Credits trajectories that hold their entry at one point and give it a life in time: "Position"
// (fade up, show, fade down, wait, end), "ZoomPos" (the same with a zoom in three stages),
// "RandomPosition" (a point drawn in a rectangle at every start) and "CascadePosition" (one fade cycle
// per element, each a pause after the one before). Main thread only.
#include "game/SpyGame/Credits/TrajectoryBase.h"

#include <vector>

namespace UC {

class TrPos : public TrajectoryBase {
public:
    std::unique_ptr<TrajectoryBase> Clone(bool forEntry) const override;
    void Load(Qorv::aFileSystem::aOptionsFile& file) override;
    void SetParameter(const std::wstring& key, const std::wstring& value) override;
    void Start() override;
    void GetPosition(float& x, float& y) override;
    int Update(float dt) override;
    uint32_t TransformColor(uint32_t color) override;

    float GetOpacity() const { return mOpacity; }

protected:
    // The four times, from the file or one parameter; false for another key.
    void LoadTimes(Qorv::aFileSystem::aOptionsFile& file);
    bool SetTime(const std::wstring& key, const std::wstring& value);

    float mPositionX = 0.0f;
    float mPositionY = 0.0f;
    float mFadeUpTime = 0.0f;
    float mFadeDnTime = 0.0f;
    float mPeriodShow = 0.0f;
    float mPeriodAfterDn = 0.0f;
    int mPhase = 0; // 0 fading up, 2 showing, 1 fading down, 3 waiting
    bool mFinished = false;
    float mTimer = 0.0f;
    float mOpacity = 1.0f;
};

class TrZoomPos : public TrPos {
public:
    std::unique_ptr<TrajectoryBase> Clone(bool forEntry) const override;
    void Load(Qorv::aFileSystem::aOptionsFile& file) override;
    void SetParameter(const std::wstring& key, const std::wstring& value) override;
    void Start() override;
    int Update(float dt) override;
    Qorv::aVector2 TransformSize(const Qorv::aVector2& size) override;

    float GetZoom() const { return mZoom; }

private:
    // Rate of a zoom stage; 0 when the stage has no time (it then ends at its first update).
    static float Rate(float from, float to, float time);

    float mBeginSize = 0.0f;
    float mStaticSize = 0.0f;
    float mFinalSize = 0.0f;
    int mZoomPhase = 0;
    float mRate = 0.0f;
    float mZoom = 1.0f;
    float mZoomTimer = 0.0f;
    bool mZoomDone = false;
};

class TrRandomPos : public TrPos {
public:
    std::unique_ptr<TrajectoryBase> Clone(bool forEntry) const override;
    void Load(Qorv::aFileSystem::aOptionsFile& file) override;
    void SetParameter(const std::wstring& key, const std::wstring& value) override;
    void Start() override;

    // A coordinate drawn so that a block of the size keeps its centre line inside [low, high).
    static int Draw(int low, int high, float blockSize);

private:
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;
};

class TrCascadePos : public TrajectoryBase {
public:
    std::unique_ptr<TrajectoryBase> Clone(bool forEntry) const override;
    void Load(Qorv::aFileSystem::aOptionsFile& file) override;
    void SetParameter(const std::wstring& key, const std::wstring& value) override;
    void Start() override;
    void GetPosition(float& x, float& y) override;
    int Update(float dt) override;
    void SelectItem(int index) override;
    uint32_t TransformColor(uint32_t color) override;

    // The index of the last cycle that has begun.
    int CurrentCycle() const;

private:
    void Resize(int count);

    float mPositionX = 0.0f;
    float mPositionY = 0.0f;
    int mItemsCount = 1;
    float mPause = 0.0f;
    int mSelectedItem = 0;
    float mElapsed = 0.0f;
    std::vector<TrPos> mItems;
};

} // namespace UC
