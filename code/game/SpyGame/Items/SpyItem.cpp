#include "game/SpyGame/Items/SpyItem.h"

#include "game/SpyGame/Items/Objects/SpyObjEdit.h"
#include "game/SpyGame/Items/Objects/SpyObjVideo.h"
#include "game/SpyGame/Items/Objects/SpyObject.h"
#include "game/SpyGame/Pending.h"

namespace {
const std::wstring emptyText;
[[maybe_unused]] const bool registeredItemClass = RegisterItemClass();
} // namespace

CSpyItem::CSpyItem() = default;
CSpyItem::~CSpyItem() = default;

CSpyItem& CSpyItem::operator=(const CSpyItem&)
{
    SPY_PENDING();
    return *this;
}

std::wstring CSpyItem::GetTypeName() const { return L"Item"; }

void CSpyItem::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint32_t) { SPY_PENDING(); }
void CSpyItem::Init(const ItemNames&, CRoomsManager*, CSpyItemManager*, CSpyObjManager*) { SPY_PENDING(); }
void CSpyItem::Load(Qorv::aFileSystem::aOptionsFile&) { SPY_PENDING(); }
void CSpyItem::BindObjects() { SPY_PENDING(); }
void CSpyItem::QueueResources() { SPY_PENDING(); }
void CSpyItem::InitResources(bool) { SPY_PENDING(); }
void CSpyItem::ClearResources() { SPY_PENDING(); }
void CSpyItem::Reset() { SPY_PENDING(); }

CSpyItem::ScrAdapterPtr CSpyItem::GetScrAdapter() const
{
    SPY_PENDING();
    return nullptr;
}
Qorv::aVector2 CSpyItem::GetPos() const
{
    SPY_PENDING();
    return {};
}
Qorv::aVector2 CSpyItem::GetOrigPos() const
{
    SPY_PENDING();
    return {};
}
void CSpyItem::SetPosXY(std::int16_t, std::int16_t, bool) { SPY_PENDING(); }
void CSpyItem::SetPos(const Qorv::aVector2&, bool) { SPY_PENDING(); }
float CSpyItem::GetAngle() const
{
    SPY_PENDING();
    return 0.0f;
}
void CSpyItem::SetAngle(float, bool) { SPY_PENDING(); }
Qorv::aVector2 CSpyItem::GetPivot() const
{
    SPY_PENDING();
    return {};
}
void CSpyItem::SetPivot(const Qorv::aVector2&, bool) { SPY_PENDING(); }
Qorv::aVector2 CSpyItem::GetZoom() const
{
    SPY_PENDING();
    return {};
}
Qorv::aVector2 CSpyItem::GetOrigZoom() const
{
    SPY_PENDING();
    return {};
}
void CSpyItem::SetZoom(const Qorv::aVector2&, bool, bool) { SPY_PENDING(); }
float CSpyItem::GetWidth() const
{
    SPY_PENDING();
    return 0.0f;
}
std::int16_t CSpyItem::GetPixelWidth() const
{
    SPY_PENDING();
    return 0;
}
std::uint32_t CSpyItem::GetBaseWidth() const
{
    SPY_PENDING();
    return 0;
}
float CSpyItem::GetHeight() const
{
    SPY_PENDING();
    return 0.0f;
}
std::int16_t CSpyItem::GetPixelHeight() const
{
    SPY_PENDING();
    return 0;
}
std::uint32_t CSpyItem::GetBaseHeight() const
{
    SPY_PENDING();
    return 0;
}
std::uint32_t CSpyItem::GetColor() const
{
    SPY_PENDING();
    return 0;
}
void CSpyItem::SetColor(std::uint32_t, bool) { SPY_PENDING(); }
std::uint32_t CSpyItem::GetOrigColor() const
{
    SPY_PENDING();
    return 0;
}
void CSpyItem::SetMagicStars(const std::wstring&) { SPY_PENDING(); }
void CSpyItem::EnableMagicStars(bool) { SPY_PENDING(); }
bool CSpyItem::IsMagicStars() const
{
    SPY_PENDING();
    return false;
}
void CSpyItem::SetHighlight(bool) { SPY_PENDING(); }
bool CSpyItem::IsHighlight() const
{
    SPY_PENDING();
    return false;
}
void CSpyItem::SetHighlightOnHover(bool) { SPY_PENDING(); }
void CSpyItem::SetFlashMode(std::int32_t) { SPY_PENDING(); }
void CSpyItem::SetHighlightForLocked(bool) { SPY_PENDING(); }
bool CSpyItem::IsHighlightForLocked() const
{
    SPY_PENDING();
    return false;
}
void CSpyItem::SetText(const std::wstring&) { SPY_PENDING(); }
std::wstring CSpyItem::GetText() const
{
    SPY_PENDING();
    return {};
}
void CSpyItem::RestartAnimation(bool) { SPY_PENDING(); }
bool CSpyItem::IsAnimPlaying() const
{
    SPY_PENDING();
    return false;
}
void CSpyItem::SetAnimPause(bool, bool, bool) { SPY_PENDING(); }
bool CSpyItem::IsAnimPaused() const
{
    SPY_PENDING();
    return false;
}
void CSpyItem::SetFlipMode(std::int32_t, bool) { SPY_PENDING(); }
void CSpyItem::Update(float) { SPY_PENDING(); }
void CSpyItem::Draw(bool) { SPY_PENDING(); }
void CSpyItem::UpdateCurrentObject(float) { SPY_PENDING(); }
void CSpyItem::DrawIcon() { SPY_PENDING(); }
void CSpyItem::DrawLinkedItems() { SPY_PENDING(); }
void CSpyItem::ResumeSounds() { SPY_PENDING(); }
void CSpyItem::PauseSounds() { SPY_PENDING(); }
CSpyObject* CSpyItem::GetCurrentObject() const
{
    SPY_PENDING();
    return nullptr;
}
CSpyObject* CSpyItem::GetDrawObject() const
{
    SPY_PENDING();
    return nullptr;
}
void CSpyItem::SetVisible(bool) { SPY_PENDING(); }
bool CSpyItem::IsVisible() const
{
    SPY_PENDING();
    return false;
}
void CSpyItem::SetState(std::int32_t) { SPY_PENDING(); }
std::int32_t CSpyItem::GetState() const
{
    SPY_PENDING();
    return ITEM_STATE_MAIN;
}
void CSpyItem::SetMainState() { SPY_PENDING(); }
bool CSpyItem::IsInRoomState() const
{
    SPY_PENDING();
    return false;
}
void CSpyItem::SetCursorState() { SPY_PENDING(); }
void CSpyItem::SetCursorIconState() { SPY_PENDING(); }
bool CSpyItem::IsCursorState() const
{
    SPY_PENDING();
    return false;
}
bool CSpyItem::IsCursorIconState() const
{
    SPY_PENDING();
    return false;
}
bool CSpyItem::HasCursorObject() const
{
    SPY_PENDING();
    return false;
}
void CSpyItem::SetIconState() { SPY_PENDING(); }
bool CSpyItem::IsIconState() const
{
    SPY_PENDING();
    return false;
}
bool CSpyItem::HitTest(std::int32_t, std::int32_t)
{
    SPY_PENDING();
    return false;
}
bool CSpyItem::IsUnlocked() const
{
    SPY_PENDING();
    return false;
}
bool CSpyItem::IsQuestItem() const
{
    SPY_PENDING();
    return false;
}
bool CSpyItem::IsDropEnabled() const
{
    SPY_PENDING();
    return false;
}
bool CSpyItem::IsCursorItem() const
{
    SPY_PENDING();
    return false;
}
bool CSpyItem::ReservedQuery(std::int32_t) const { return false; }
void CSpyItem::SetLocked(bool) { SPY_PENDING(); }
void CSpyItem::SetAlphaClick(std::uint8_t) { SPY_PENDING(); }
std::uint8_t CSpyItem::GetAlphaClick() const
{
    SPY_PENDING();
    return 0;
}
std::wstring CSpyItem::GetGroup() const
{
    SPY_PENDING();
    return {};
}
void CSpyItem::SetMagicStarsActive(bool) { SPY_PENDING(); }

CSpyObject* CSpyItem::GetStateObject(std::int32_t) const
{
    SPY_PENDING();
    return nullptr;
}
bool CSpyItem::NameEquals(const std::wstring&) const
{
    SPY_PENDING();
    return false;
}
Qorv::aVector2 CSpyItem::GetCenter() const
{
    SPY_PENDING();
    return {};
}
Qorv::aShortRect CSpyItem::GetRect() const
{
    SPY_PENDING();
    return {};
}
void CSpyItem::SetAlpha(float, bool) { SPY_PENDING(); }
float CSpyItem::GetAlpha() const
{
    SPY_PENDING();
    return 0.0f;
}
void CSpyItem::SetLinkedItemsVisible(bool) { SPY_PENDING(); }
bool CSpyItem::GetLinkedItems(ItemList& items) const
{
    SPY_PENDING();
    items.clear();
    return false;
}
CSpyItem* CSpyItem::GetLinkedItem() const
{
    SPY_PENDING();
    return nullptr;
}
void CSpyItem::PutToInventory() { SPY_PENDING(); }
bool CSpyItem::IsMagicStarsGrouped() const
{
    SPY_PENDING();
    return false;
}
std::uint32_t CSpyItem::GetMagicStarsParticleCount() const
{
    SPY_PENDING();
    return 0;
}
void CSpyItem::CollectResources(std::list<std::wstring>&) const { SPY_PENDING(); }
void CSpyItem::CloneFrom(const CSpyItem&, const std::wstring&, const Qorv::aVector2*, const Qorv::aVector2*,
                         const std::uint32_t*)
{
    SPY_PENDING();
}

CSpyObjEdit* CSpyItem::GetEditObject(std::int32_t) const
{
    SPY_PENDING();
    return nullptr;
}
CSpyObjVideo* CSpyItem::GetVideoObject() const
{
    SPY_PENDING();
    return nullptr;
}

const std::wstring& CSpyItem::GetTag() const
{
    SPY_PENDING();
    return emptyText;
}
void CSpyItem::SetTag(const std::wstring&) { SPY_PENDING(); }

const std::wstring& CSpyItem::GetName() const
{
    SPY_PENDING();
    return emptyText;
}
const std::wstring& CSpyItem::GetRoomName() const
{
    SPY_PENDING();
    return emptyText;
}
const std::wstring& CSpyItem::GetObjectName() const
{
    SPY_PENDING();
    return emptyText;
}
const std::wstring& CSpyItem::GetISpyGroup() const
{
    SPY_PENDING();
    return emptyText;
}
bool CSpyItem::IsISpyItem() const
{
    SPY_PENDING();
    return false;
}
std::uint8_t CSpyItem::GetDiffLevel() const
{
    SPY_PENDING();
    return 0;
}
std::int32_t CSpyItem::GetMode() const
{
    SPY_PENDING();
    return ITEM_MODE_NONE;
}
bool CSpyItem::IsLinkedItem() const
{
    SPY_PENDING();
    return false;
}
bool CSpyItem::IsResourcesInitialized() const
{
    SPY_PENDING();
    return false;
}
Qorv::aSound* CSpyItem::GetSoundOnPick() const
{
    SPY_PENDING();
    return nullptr;
}
Qorv::aSound* CSpyItem::GetSoundOnBadClickUse() const
{
    SPY_PENDING();
    return nullptr;
}
Qorv::aSound* CSpyItem::GetSoundOnBadApplyItem() const
{
    SPY_PENDING();
    return nullptr;
}
Qorv::aVector2 CSpyItem::GetCursorHotSpot() const
{
    SPY_PENDING();
    return {};
}
void CSpyItem::SetCursorHotSpot(const Qorv::aVector2&) { SPY_PENDING(); }
const std::wstring& CSpyItem::GetUserCursor() const
{
    SPY_PENDING();
    return emptyText;
}
void CSpyItem::SetUserCursor(const std::wstring&) { SPY_PENDING(); }

std::unique_ptr<CSpyItem> CreateItemByClass(const std::wstring& classWord)
{
    return ItemClassRegistry::Create(classWord);
}

bool RegisterItemClass()
{
    return ItemClassRegistry::RegisterType<CSpyItem>(L"Item");
}

void SerializeSpyItem(Qorv::aSerialize::aSerializeUnit&, CSpyItem&) { SPY_PENDING(); }
