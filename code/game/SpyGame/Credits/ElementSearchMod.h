#pragma once
// The credits word search ("SearchMod"): for each group of its word file in turn, the heading is typed
// letter by letter, every word scrolls up a dim shuffled column, the group's words light up and fly to
// their lines of a result list, the result is held, and the next group follows, for ever. The fonts, the
// result list's place and size and the fly speed are shared by every search element: each load sets them,
// so the last loaded element's values apply to all. Without a group or a word the element stays empty.
// Main thread only.
#include "game/SpyGame/Credits/ElementBase.h"

#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Qorv {
class aFont;
class aSound;
namespace aFileSystem {
class aOptionsFile;
}
} // namespace Qorv

namespace UC {

// The settings the list, the result list and the flying words of every search element share.
struct SearchSettings {
    Qorv::aFont* textFont = nullptr;
    Qorv::aFont* glowFont = nullptr;
    Qorv::aVector2 resultPosition{500.0f, 75.0f};
    float resultFontSize = 1.0f;
    float resultStep = 0.0f; // "FListInterval" times the line height times the result font size
    float flySpeed = 1000.0f;
};

// Height of a single blank in the font; 0 without one.
float BlankHeight(Qorv::aFont* font);

class SearchTypewriter {
public:
    void Load(const Qorv::aFileSystem::aOptionsFile& file, float centring);
    void SetText(const std::wstring& text);
    // True once the whole text is shown.
    bool Update(float dt);
    void Draw(Qorv::aFont* font) const;

    int GetShown() const { return mShown; }
    bool IsCursorVisible() const { return mCursorVisible; }
    float GetCharTimer() const { return mCharTimer; }
    const Qorv::aVector2& GetPosition() const { return mPosition; }

private:
    std::wstring mText;
    Qorv::aVector2 mPosition{500.0f, 20.0f};
    float mCharDelay[2] = {0.04f, 0.08f};
    std::wstring mCursorSymbol = L"|";
    float mCursorDelay = 0.2f;
    int mShown = -1;
    float mCharTimer = 0.0f;
    float mCursorTimer = 0.0f;
    bool mCursorVisible = true;
    Qorv::aSound* mTypeSound = nullptr;
};

struct SearchListItem {
    int word = 0;
    float y = 0.0f;
    float targetY = -1.0f; // -1: none
    float alpha = 0.0f;
    bool highlighted = false;
    bool fresh = false; // the newest item: its rise lets the next one enter
    bool arrived = false;
};

struct SearchFoundWord {
    int word = 0;
    float y = 0.0f;
};

struct SearchFlyingWord {
    int word = 0;
    Qorv::aVector2 target;
    Qorv::aVector2 position;
    float scale = 1.0f;
    float distance = 0.0f;
};

class SearchWordList {
public:
    // The most words that enter the column in one update (a step of a tiny fraction of a pixel would let
    // millions enter).
    static constexpr int kMaxEntries = 1000;

    struct Rect {
        int16_t x = 100;
        int16_t y = 0;
        uint16_t width = 0;
        uint16_t height = 768;
    };

    void Load(const Qorv::aFileSystem::aOptionsFile& file, const std::vector<std::wstring>* words,
              const SearchSettings* settings);
    void Reset();
    void StartGroup(const std::vector<int>* group);
    // True when a word reached its result line in this update.
    bool Update(float dt);
    void Draw() const;
    // Shuffles the order's entries 0 to last - 1 among themselves; the entry at last stays.
    void Shuffle(int last);

    const std::vector<int>& GetOrder() const { return mOrder; }
    const std::list<SearchListItem>& GetItems() const { return mItems; }
    const std::vector<SearchFoundWord>& GetFound() const { return mFound; }
    const Rect& GetRect() const { return mRect; }
    float GetFontSize() const { return mFontSize; }
    float GetLineHeight() const { return mLineHeight; }
    // A font gives the column a line height, yet the interval makes its step 0 or less.
    bool HasNoStep() const;

private:
    void EmitNext(float offset);
    int WordCount() const { return mWords ? static_cast<int>(mWords->size()) : 0; }

    const SearchSettings* mSettings = nullptr;
    float mLineHeight = 0.0f;
    Rect mRect;
    float mFontSize = 1.0f;
    float mSpeed = 1200.0f;
    float mStep = 0.0f;
    const std::vector<std::wstring>* mWords = nullptr;
    std::vector<int> mOrder;
    std::list<SearchListItem> mItems;
    int mNext = 0;
    bool mMatching = false;
    int mGroupNext = 0;
    const std::vector<int>* mGroup = nullptr;
    std::vector<SearchFoundWord> mFound;
};

class ElementSearchMod : public ElementBase {
public:
    enum State { Typing = 0, Searching = 1, Holding = 2 };

    void Load(const std::wstring& value, const Properties& properties) override;
    Qorv::aVector2 GetBaseSize() const override { return {1.0f, 1.0f}; }
    float GetWidth() const override { return 1.0f; }
    float GetHeight() const override { return 1.0f; }
    void SetSize(const Qorv::aVector2&) override {}
    void Activate() override;
    void Update(float dt) override;
    void Draw(const Qorv::aVector2& origin) override;

    // Loading in parts: the settings file and the word file's lines (texts looked up by name).
    void LoadSettings(const Qorv::aFileSystem::aOptionsFile& file, float centring);
    void LoadWords(const std::deque<std::wstring>& lines);

    const std::vector<std::wstring>& GetTitles() const { return mTitles; }
    const std::vector<std::unique_ptr<std::vector<int>>>& GetGroups() const { return mGroups; }
    const std::vector<std::wstring>& GetWords() const { return mWords; }
    int GetState() const { return mState; }
    int GetGroupIndex() const { return mGroupIndex; }
    float GetHoldTimer() const { return mHoldTimer; }
    const SearchTypewriter& GetTypewriter() const { return mTypewriter; }
    const SearchWordList& GetList() const { return mList; }
    const std::vector<SearchFlyingWord>& GetFlyingWords() const { return mFlyingWords; }
    const SearchSettings& GetSettings() const { return mSettings; }
    // The one set of settings of every search element.
    static SearchSettings& SharedSettings();

private:
    // False when there is nothing to show (no group or no word).
    bool HasMaterial() const { return !mTitles.empty() && !mWords.empty(); }
    void TakeOff();
    void MoveFlyingWords(float dt);

    std::vector<std::wstring> mTitles;
    std::vector<std::unique_ptr<std::vector<int>>> mGroups;
    std::vector<std::wstring> mWords;
    int mState = Typing;
    int mGroupIndex = 0;
    float mGrowSpeed = 0.75f;
    float mHoldMin = 2.0f;
    float mHoldMax = 5.0f;
    float mHoldPerWord = 0.5f;
    float mHoldTimer = 0.0f;
    SearchTypewriter mTypewriter;
    SearchWordList mList;
    std::vector<SearchFlyingWord> mFlyingWords;
    Qorv::aSound* mFlySound = nullptr;
    SearchSettings& mSettings = SharedSettings();
    bool mActive = false;
};

} // namespace UC
