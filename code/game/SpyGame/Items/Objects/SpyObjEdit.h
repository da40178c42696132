#pragma once
// The edit scene object (type word "edit"): a text object whose text scripts and rooms set; SetText (from
// the text object) and SetEditText (SetText with the fit check) change it. Main thread only.
#include "game/SpyGame/Items/Objects/SpyObjText.h"

class CSpyObjEdit : public CSpyObjText {
public:
    CSpyObjEdit();
    ~CSpyObjEdit() override;

    const std::wstring& GetTypeName() const override;
    virtual void SetEditText(const std::wstring& text);
};
