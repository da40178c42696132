/*
 * Owns the six transitions and takes one at a time through start, frame updates, drawing and stop.
 * Init gives them their owner, through which they reach the dialogs. Start first finishes the
 * running transition, and an Update that answers false leaves it current until StopCurrent or the
 * next Start. Serialize goes through all six and then the index of the current one.
 */
#include "game/SpyGame/Rooms/RoomShowAnimationSet.h"

#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomShowAnimations.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/serialize/a_serialize_unit.h"

using namespace CRoomShowAnimations;

RoomShowAnimationSet::RoomShowAnimationSet()
{
    // The order must match the index constants: SetGlobalMessage casts slot 5 to its class, and
    // saves store the index.
    mAnimations.push_back(std::make_unique<CZoomRoomShow>());
    mAnimations.push_back(std::make_unique<CZoomRoomHide>());
    mAnimations.push_back(std::make_unique<CJumpRoomShow>());
    mAnimations.push_back(std::make_unique<CJumpRoomHide>());
    mAnimations.push_back(std::make_unique<CJumpRoomHide>());
    mAnimations.push_back(std::make_unique<CRoomGlobalMessageShow>());
}

RoomShowAnimationSet::~RoomShowAnimationSet() = default;

void RoomShowAnimationSet::Init(TransitionDialogs* owner)
{
    for (const auto& animation : mAnimations)
        animation->Init(owner, this);
}

bool RoomShowAnimationSet::Start(CRoomBase* room, unsigned index, bool)
{
    StopCurrent();
    // None is 255 and lands here, so Start with it just stops the running transition.
    if (index >= mAnimations.size()) return false;
    mCurrent = mAnimations[index].get();
    if (index == ZoomShow) {
        const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
        const Qorv::aInputServer* input = app ? app->GetInputServer() : nullptr;
        if (input) {
            const Qorv::aInputServer::Point mouse = input->GetMousePoint();
            const Qorv::aVector2 centre(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
            mAnimations[ZoomShow]->SetCentre(centre);
            // The hide gets the same point, so a later close shrinks back to where the zoom
            // opened.
            mAnimations[ZoomHide]->SetCentre(centre);
        }
    }
    mCurrent->Start();
    // The zero-time update makes a zoom take its path's ends from the room before it moves.
    return room ? mCurrent->Update(room, 0.0f) : false;
}

bool RoomShowAnimationSet::Update(CRoomBase* room, float dt)
{
    if (!mCurrent) return false;
    const unsigned index = GetCurrentIndex();
    if (room && (index == ZoomShow || index == ZoomHide)) room->Update(dt, true);
    return mCurrent->Update(room, dt);
}

void RoomShowAnimationSet::StopCurrent()
{
    if (!mCurrent) return;
    mCurrent->Finish();
    mCurrent = nullptr;
}

void RoomShowAnimationSet::DrawCurrent()
{
    if (mCurrent) mCurrent->Draw();
}

unsigned RoomShowAnimationSet::GetCurrentIndex() const
{
    // A null mCurrent matches no entry, so it yields None.
    for (unsigned i = 0; i < mAnimations.size(); ++i)
        if (mAnimations[i].get() == mCurrent) return i;
    return None;
}

CBaseAnimation* RoomShowAnimationSet::GetCurrent() const { return mCurrent; }

CBaseAnimation* RoomShowAnimationSet::GetAnimation(unsigned index) const
{
    return index < mAnimations.size() ? mAnimations[index].get() : nullptr;
}

void RoomShowAnimationSet::SetGlobalMessage(float fadeInTime, float holdTime, float fadeOutTime,
                                            const std::wstring& text)
{
    static_cast<CRoomGlobalMessageShow&>(*mAnimations[GlobalMessage])
        .SetMessage(fadeInTime, holdTime, fadeOutTime, text);
}

void RoomShowAnimationSet::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version,
                                     CRoomBase* currentRoom)
{
    for (const auto& animation : mAnimations)
        animation->Serialize(unit, version);
    // No transition is saved as -1. Reading sets mCurrent directly, because Start would reset the
    // state just loaded.
    const unsigned current = GetCurrentIndex();
    std::int32_t index = current == None ? -1 : static_cast<std::int32_t>(current);
    unit.SerializeInt(index);
    if (!unit.IsReading()) return;
    if (index >= 0 && static_cast<std::size_t>(index) < mAnimations.size())
        mCurrent = mAnimations[static_cast<std::size_t>(index)].get();
    if (!currentRoom) return;
    for (const auto& animation : mAnimations)
        animation->OffsetCentre(currentRoom->GetLastMoveDelta());
}
