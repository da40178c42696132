#pragma once
// The edit scene object (type word "edit"): a text object whose text scripts and rooms set, with an input
// record of what is being typed into it (its text, the caret, two counters and a third value, an optional
// display item that mirrors the text) and a list of named text animations, one of them current. SetText
// (from the text object) and SetEditText (SetText with the fit check) change the shown text and, with it,
// the input record. Main thread only.
#include "game/SpyGame/Items/Objects/SpyObjText.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CSpyObjEdit : public CSpyObjText {
public:
    // What is typed into the object.
    struct InputRecord {
        // Gives the display item the text (its text setter), when there is a display item.
        std::function<void(const std::wstring&)> displayItem;
        std::wstring text;
        std::size_t caret = 0;           // characters before the caret
        std::int32_t typed = 0;          // the two counters a new text starts at 0
        std::int32_t pending = 0;
        std::int32_t mark = -1;          // the third value a new text starts at -1
        bool keepCaret = false;          // a new text leaves the caret where it is (then limited to the text)
    };
    struct TextAnimation {
        std::wstring name;
    };
    // Whether CSpyObjEdit::SetText passes the text on to the display item.
    enum class Show : bool { No = false, Yes = true };

    CSpyObjEdit();
    ~CSpyObjEdit() override;

    const std::wstring& GetTypeName() const override;
    // The text object's setter; the input record takes the text too (not shown on the display item).
    void SetText(const std::wstring& text, bool checkFit) override;
    // The input record's text: both counters 0, the third value -1, the caret at the end unless kept and
    // never past the text; with Show::Yes the display item (when there is one) gets the text.
    void SetText(const std::wstring& text, Show show);
    virtual void SetEditText(const std::wstring& text);

    // The first text animation of exactly that name, made current; none (the current one unchanged) when
    // no entry has it.
    TextAnimation* FindTextAnimation(const std::wstring& name);
    void AddTextAnimation(const std::wstring& name);
    const TextAnimation* GetCurrentTextAnimation() const;

    // The caret, limited to the input text.
    void SetCaret(std::size_t caret);
    InputRecord& GetInput() { return mInput; }
    const InputRecord& GetInput() const { return mInput; }

private:
    InputRecord mInput;
    std::vector<TextAnimation> mTextAnimations;
    std::size_t mCurrentTextAnimation = SIZE_MAX; // none
};
