/*
 * Carries a group of elements through one run: armed by Activate, it counts down its delay, then
 * each Update moves the elements and the trajectory, reapplies the transforms, measures the block
 * and lays the elements out around the trajectory's point. The trajectory's flags go back to the
 * caller, and Ended closes the run. Only Reset lets a finished entry be armed again.
 */
#include "game/SpyGame/Credits/UCEntry.h"

#include "game/SpyGame/Credits/ElementBase.h"
#include "game/SpyGame/Credits/TrajectoryBase.h"
#include "qorv/graphics/a_graph_server.h"

#include <algorithm>

UCEntry::UCEntry() : mGraphServer(UC::Graphics(L"UC")) {}

UCEntry::~UCEntry()
{
    mTrajectory.reset();
    while (!mElements.empty())
        mElements.pop_back();
}

void UCEntry::AddElement(std::shared_ptr<UC::ElementBase> element)
{
    mElements.push_back(std::move(element));
}

void UCEntry::SetTrajectory(std::unique_ptr<UC::TrajectoryBase> trajectory)
{
    mTrajectory = std::move(trajectory);
}

void UCEntry::Reset()
{
    mActive = false;
    mFinished = false;
}

void UCEntry::ComputeBlockSize()
{
    float along = 0.0f;
    float across = 0.0f;
    float gap = 0.0f;
    for (const auto& element : mElements) {
        const float length = mSettings.horizontal ? element->GetWidth() : element->GetHeight();
        const float depth = mSettings.horizontal ? element->GetHeight() : element->GetWidth();
        // The gap is added only when another element follows, so none trails the block. Heights 20
        // and 30 with a factor of 1.5 give 20 + 10 + 30 = 60. LayOut must space the elements by
        // the same formula.
        along += gap + length;
        gap = mSettings.intervalAsPixels ? mSettings.interval : length * (mSettings.interval - 1.0f);
        across = std::max(across, depth);
    }
    mBlockWidth = mSettings.horizontal ? along : across;
    mBlockHeight = mSettings.horizontal ? across : along;
}

void UCEntry::TransformElement(std::size_t index)
{
    UC::ElementBase& element = *mElements[index];
    // Selected first, since a cascade picks its cycle by this index. The transforms start from the
    // base values, so a fade does not build up from update to update.
    mTrajectory->SelectItem(static_cast<int>(index));
    element.SetColor(mTrajectory->TransformColor(element.GetBaseColor()));
    element.SetAngle(mTrajectory->TransformAngle(element.GetBaseAngle()));
    element.SetSize(mTrajectory->TransformSize(element.GetBaseSize()));
}

void UCEntry::Activate()
{
    if (mActive || mFinished || !mTrajectory)
        return;
    mDelay = mSettings.startTime;
    mActive = true;
    for (auto element = mElements.rbegin(); element != mElements.rend(); ++element)
        (*element)->Activate();
    ComputeBlockSize();
    // The size must be known before Start, because TrRandomPos draws its point from it.
    mTrajectory->SetSize(mBlockWidth, mBlockHeight);
    mTrajectory->Start();
    for (std::size_t i = mElements.size(); i-- > 0;)
        TransformElement(i);
}

int UCEntry::Update(float dt)
{
    if (!mActive)
        return UC::Idle;
    if (mDelay > 0.0f) {
        mDelay -= dt;
        if (mDelay > 0.0f)
            return UC::Running;
        // The update that ends the delay only reports it; movement begins with the next one, and
        // time left over is dropped.
        mDelay = 0.0f;
        return UC::DelayElapsed;
    }
    for (const auto& element : mElements)
        element->Update(dt);
    int flags = mTrajectory->Update(dt);
    for (std::size_t i = 0; i < mElements.size(); ++i)
        TransformElement(i);
    ComputeBlockSize();
    mTrajectory->SetSize(mBlockWidth, mBlockHeight);
    LayOut();
    if (flags & UC::Ended) {
        mActive = false;
        mFinished = true;
    }
    return flags;
}

void UCEntry::LayOut()
{
    float x = 0.0f;
    float y = 0.0f;
    mTrajectory->GetPosition(x, y);
    const bool pixels = mSettings.intervalAsPixels;
    const float interval = mSettings.interval;
    // Along the row the whole block is shifted, across it each element is aligned by itself.
    // Widths 100 and 50 touching, centred on 512, start at 512 - 75 = 437 and at 537.
    if (mSettings.horizontal) {
        if (mSettings.horizontalAlignment == UCAlignRight)
            x -= mBlockWidth;
        else if (mSettings.horizontalAlignment == UCAlignCentre)
            x -= mBlockWidth * 0.5f;
        for (const auto& element : mElements) {
            const float width = element->GetWidth();
            const float height = element->GetHeight();
            const int align = mSettings.verticalAlignment;
            element->SetPosition(x, align == UCAlignBottom   ? y - height
                                    : align == UCAlignCentre ? y - height * 0.5f
                                                             : y);
            x += width + (pixels ? interval : (interval - 1.0f) * width);
        }
        return;
    }
    if (mSettings.verticalAlignment == UCAlignBottom)
        y -= mBlockHeight;
    else if (mSettings.verticalAlignment == UCAlignCentre)
        y -= mBlockHeight * 0.5f;
    for (const auto& element : mElements) {
        const float width = element->GetWidth();
        const float height = element->GetHeight();
        const int align = mSettings.horizontalAlignment;
        element->SetPosition(align == UCAlignRight    ? x - width
                             : align == UCAlignCentre ? x - width * 0.5f
                                                      : x,
                             y);
        y += height + (pixels ? interval : (interval - 1.0f) * height);
    }
}

void UCEntry::Draw(const Qorv::aVector2& origin)
{
    if (!mActive || mDelay > 0.0f)
        return;
    // The mode stays set afterwards; UCServer::Draw puts the former one back after the last entry.
    if (mGraphServer)
        mGraphServer->SetRenderMode(static_cast<uint32_t>(mSettings.blendMode));
    for (auto element = mElements.rbegin(); element != mElements.rend(); ++element)
        (*element)->Draw(origin);
}
