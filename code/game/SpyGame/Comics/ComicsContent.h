#pragma once
// CComicsContent: the base of what a comics page shows (pictures), created by type word through the
// comics content registry ("cmx_content", "cmx_picture"). Main thread only.
#include "qorv/util/a_vector2.h"
#include "qorv_base/templates/a_obj_factory.h"

#include <string>

namespace Qorv::aFileSystem {
class aOptionsFile;
}

class CComicsContent {
public:
    CComicsContent() = default;
    CComicsContent(const CComicsContent&) = delete;
    CComicsContent& operator=(const CComicsContent&) = delete;
    virtual ~CComicsContent();

    virtual std::wstring GetTypeName() const { return L"cmx_content"; }
    // Reads one line of a page file (image name, x, y).
    virtual bool Load(const std::wstring& /*folder*/, const std::wstring& /*line*/) { return false; }
    // Reads its section of the comics' "playlist.ini".
    virtual bool ReadSettings(const Qorv::aFileSystem::aOptionsFile& /*playlist*/) { return false; }
    virtual bool IsName(const std::wstring& /*name*/) const { return false; }
    virtual void Draw(const Qorv::aVector2& /*position*/) {}
    // clock: the comics player's own time in seconds.
    virtual void Update(float /*dt*/, float /*clock*/) {}
    virtual bool IsShown() const { return false; }
    virtual float GetStartTime() const { return -1.0f; }
    virtual void Hide() {}
    virtual void ShowNow() {}
    virtual void Reset() {}
};

// The registry of comics content kinds by type word.
using ComicsContentFactory = Qorv::Templates::aObjFactory<CComicsContent>;
