/*
 * Keeps an input record in step with the text that a text object shows. The two-argument setter of
 * the base class updates the shown text first and then the record, while the Show overload changes
 * the record alone. The caret never passes the end of the text, whichever setter is used.
 */
#include "game/SpyGame/Items/Objects/SpyObjEdit.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"

#include <algorithm>

namespace {
[[maybe_unused]] const bool registeredEdit = RegisterObjectType<CSpyObjEdit>(L"edit");
}

CSpyObjEdit::CSpyObjEdit() = default;
CSpyObjEdit::~CSpyObjEdit() = default;

const std::wstring& CSpyObjEdit::GetTypeName() const
{
    static const std::wstring typeName = L"edit";
    return typeName;
}

void CSpyObjEdit::SetText(const std::wstring& text, bool checkFit)
{
    CSpyObjText::SetText(text, checkFit);
    // Show is a scoped enum and does not convert to bool, so this picks the other overload and
    // does not recurse.
    SetText(text, Show::No);
}

void CSpyObjEdit::SetText(const std::wstring& text, Show show)
{
    mInput.typed = 0;
    mInput.pending = 0;
    mInput.mark = -1;
    mInput.text = text;
    if (!mInput.keepCaret) mInput.caret = text.size();
    // A kept caret can lie past a shorter text: caret 5 with the new text "abc" becomes 3.
    mInput.caret = std::min(mInput.caret, text.size());
    if (mInput.displayItem && show == Show::Yes) mInput.displayItem(text);
}

void CSpyObjEdit::SetEditText(const std::wstring& text)
{
    SetText(text, true);
}

CSpyObjEdit::TextAnimation* CSpyObjEdit::FindTextAnimation(const std::wstring& name)
{
    const auto found = std::find_if(mTextAnimations.begin(), mTextAnimations.end(),
                                    [&name](const TextAnimation& entry) { return entry.name == name; });
    if (found == mTextAnimations.end()) return nullptr;
    // Stored as an index, which stays valid when AddTextAnimation makes the vector reallocate; the
    // returned pointer does not.
    mCurrentTextAnimation = static_cast<std::size_t>(found - mTextAnimations.begin());
    return &*found;
}

void CSpyObjEdit::AddTextAnimation(const std::wstring& name)
{
    mTextAnimations.push_back(TextAnimation{name});
}

const CSpyObjEdit::TextAnimation* CSpyObjEdit::GetCurrentTextAnimation() const
{
    return mCurrentTextAnimation < mTextAnimations.size() ? &mTextAnimations[mCurrentTextAnimation] : nullptr;
}

void CSpyObjEdit::SetCaret(std::size_t caret)
{
    mInput.caret = std::min(caret, mInput.text.size());
}
