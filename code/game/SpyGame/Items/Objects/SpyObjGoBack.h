#pragma once
// The go-back scene object (type word "goback"): the plain base object (a rectangle that draws nothing)
// under its own type word. Main thread only.
#include "game/SpyGame/Items/Objects/SpyObject.h"

class CSpyObjGoBack : public CSpyObject {
public:
    CSpyObjGoBack();
    ~CSpyObjGoBack() override;

    const std::wstring& GetTypeName() const override;
};
