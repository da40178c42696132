/*
 * Plays an endless round of searches: a title is typed, its words light up in a scrolling column,
 * fly to a result list and are held there before the next title. ElementSearchMod::Update runs the
 * typewriter and the column in all states and moves the state on from their results. Words travel
 * between the parts as indices into one word table, which the column reaches through a pointer.
 * Load must come before Activate, which leaves the element idle when there is nothing to search.
 */
#include "game/SpyGame/Credits/ElementSearchMod.h"

#include "game/SpyGame/Credits/ElementText.h"
#include "game/SpyGame/Credits/UCServer.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/filesystem/a_path.h"
#include "qorv/filesystem/a_string_file.h"
#include "qorv/gfx/a_font.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv/util/a_random.h"
#include "qorv/util/a_text_numbers.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>
#include <numbers>

namespace UC {

namespace {

using Qorv::aFileSystem::aOptionsFile;

float FloatKey(const aOptionsFile& file, const wchar_t* key, float defaultValue)
{
    const std::wstring text = file.GetValueDef(key, L"");
    float value = 0.0f;
    return Qorv::Text::ScanFinite(text.c_str(), L"%f", &value) == 1 ? value : defaultValue;
}

// Two numbers "%f %f"; both defaults unless both are there.
void PairKey(const aOptionsFile& file, const wchar_t* key, float& a, float& b)
{
    const std::wstring text = file.GetValueDef(key, L"");
    float x = 0.0f;
    float y = 0.0f;
    // Scanned into locals first: a text such as "12" fills the first number before the second one
    // fails, and must not change only one of the pair.
    if (Qorv::Text::ScanFinite(text.c_str(), L"%f %f", &x, &y) == 2) {
        a = x;
        b = y;
    }
}

Qorv::aSound* FindSound(const wchar_t* name)
{
    Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
    return resources ? dynamic_cast<Qorv::aSound*>(resources->GetResource(name, kGroup, Qorv::ResKind::Sound, true))
                     : nullptr;
}

// Once, not looped, on a channel of its own; a streamed sound has only its one channel.
void PlayOnce(Qorv::aSound* sound)
{
    if (sound)
        sound->Play(false, !sound->IsStream());
}

Qorv::aFont* FindFont(const wchar_t* alias)
{
    const auto found = FontTable().find(alias);
    return found != FontTable().end() ? found->second : nullptr;
}

void DrawWord(Qorv::aFont* font, const std::wstring& text, float x, float y, float scale, uint32_t color)
{
    if (!font)
        return;
    const Qorv::aVector2 scales(scale, scale);
    font->DrawText(Qorv::aVector2(x, y), text, true, color, &scales, 0.0f, nullptr);
}

} // namespace

float BlankHeight(Qorv::aFont* font)
{
    // Serves as the line height. Without a font it is 0, which also makes the steps computed from
    // it 0.
    return font ? font->GetTextSize(L" ").y : 0.0f;
}

// ---- SearchTypewriter ----

void SearchTypewriter::Load(const aOptionsFile& file, float centring)
{
    PairKey(file, L"RTextPos", mPosition.x, mPosition.y);
    mPosition.x += centring;
    PairKey(file, L"RCharDelay", mCharDelay[0], mCharDelay[1]);
    mCursorDelay = FloatKey(file, L"RCursorDelay", 0.2f);
    mCursorSymbol = file.GetValueDef(L"RCursorSym", L"|");
    mTypeSound = FindSound(L"type");
}

void SearchTypewriter::SetText(const std::wstring& text)
{
    mText = text;
    mCharTimer = mCharDelay[0];
    // At -1 not even the cursor is drawn. The first delay leads to 0, the cursor alone, and each
    // further one adds a character.
    mShown = -1;
    mCursorVisible = true;
    mCursorTimer = mCursorDelay;
}

bool SearchTypewriter::Update(float dt)
{
    mCursorTimer -= dt;
    if (mCursorTimer <= 0.0f) {
        mCursorTimer = mCursorDelay;
        mCursorVisible = !mCursorVisible;
    }
    // The cast matters: compared as unsigned, -1 would count as past the end. For "ab" the steps
    // to 0, 1 and 2 each return false; the update after them returns true, and so does each later
    // one until SetText. The cursor goes on blinking, as its timer runs before this return.
    if (mShown >= static_cast<int>(mText.size()))
        return true;
    mCharTimer -= dt;
    if (mCharTimer > 0.0f)
        return false;
    ++mShown;
    mCharTimer = RandomFloat(mCharDelay[0], mCharDelay[1]);
    // Each typed character restarts the blink with the cursor visible, so it stays steady while
    // characters come faster than the cursor delay.
    mCursorTimer = mCursorDelay;
    mCursorVisible = true;
    PlayOnce(mTypeSound);
    return false;
}

void SearchTypewriter::Draw(Qorv::aFont* font) const
{
    // Also guards the cast below, where -1 would become a huge count and show the whole text.
    if (mShown < 0)
        return;
    std::wstring shown = mText.substr(0, static_cast<size_t>(mShown));
    if (mCursorVisible)
        shown += mCursorSymbol;
    DrawWord(font, shown, mPosition.x, mPosition.y, 1.0f, 0xFFFFFFFFu);
}

// ---- SearchWordList ----

void SearchWordList::Load(const aOptionsFile& file, const std::vector<std::wstring>* words,
                          const SearchSettings* settings)
{
    // Both are kept as pointers, so they must outlive the list. The owner fills the words only
    // after this call, and the result step is also set later; both are read when words are emitted
    // or drawn.
    mWords = words;
    mSettings = settings;
    short x = 0;
    short y = 0;
    unsigned short width = 0;
    unsigned short height = 0;
    const std::wstring rect = file.GetValueDef(L"SListRect", L"");
    if (std::swscanf(rect.c_str(), L"%hi %hi %hu %hu", &x, &y, &width, &height) == 4)
        mRect = {x, y, width, height};
    mFontSize = FloatKey(file, L"SListFontSize", 1.0f);
    mSpeed = FloatKey(file, L"SListSpeed", 1200.0f);
    // The settings must already hold their text font here, or the line height and the step become
    // 0.
    mLineHeight = BlankHeight(settings->textFont);
    // An interval of 1.5 with a line height of 20 and a font size of 0.5 gives 15 pixels from word
    // to word.
    mStep = FloatKey(file, L"SListInterval", 1.0f) * mLineHeight * mFontSize;
}

bool SearchWordList::HasNoStep() const
{
    // True only when the font has a height, so that a missing font is not reported as a bad
    // interval.
    return !(mStep > 0.0f) && mLineHeight * mFontSize > 0.0f;
}

void SearchWordList::Shuffle(int last)
{
    for (int i = 0; i <= last; ++i) {
        // j is drawn from i to last - 1, so the entry at last keeps its place. The case i == last
        // is split off because the modulo would be by zero. A last of -1, from an empty word list,
        // skips the loop.
        const int j = i == last ? i : i + Qorv::Rand() % (last - i);
        std::swap(mOrder[static_cast<size_t>(i)], mOrder[static_cast<size_t>(j)]);
    }
}

void SearchWordList::Reset()
{
    const int n = WordCount();
    mOrder.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        mOrder[static_cast<size_t>(i)] = i;
    Shuffle(n - 1);
    mNext = 0;
    mMatching = false;
    mGroup = nullptr;
    mItems.clear();
    mFound.clear();
    if (n > 0)
        EmitNext(0.0f);
}

// Reorders the words so that the group's words come early and in the group's own order, with other
// words between them. EmitNext compares only with the next word it expects, so in a different
// order it would need further rounds through the list to find them all.
void SearchWordList::StartGroup(const std::vector<int>* group)
{
    const int n = WordCount();
    const int k = static_cast<int>(group->size());
    Shuffle(n - 1);
    for (int i = 0; i < k && i < n; ++i) {
        // Frees the first k places by moving their words into the places of the group's words.
        // Order 4 2 0 3 1 with the group 0 1 becomes -1 2 4 3 1, then -1 -1 4 3 2; no other word
        // is lost.
        const auto p = std::find(mOrder.begin(), mOrder.end(), (*group)[static_cast<size_t>(i)]);
        if (p == mOrder.end())
            continue;
        *p = mOrder[static_cast<size_t>(i)];
        mOrder[static_cast<size_t>(i)] = -1;
    }
    // Spreads the free places over the start of the order only, so the search does not last long.
    // With 100 words, a group of 4 falls within the first 12 places, a group of 2 within the first
    // 10.
    Shuffle(std::max(std::min(3 * k, n - 1), std::min(n - 1, 10)));
    for (const int word : *group) {
        // Filling the free places from the front restores the group's order: 4 -1 3 -1 2 becomes 4
        // 0 3 1 2.
        const auto free = std::find(mOrder.begin(), mOrder.end(), -1);
        if (free != mOrder.end())
            *free = word;
    }
    mNext = 0;
    mGroupNext = 0;
    // The group is read until its last word has been emitted, so the vector must live that long.
    mGroup = group;
    mFound.clear();
    mMatching = k > 0; // an empty group has nothing to match
}

// Adds the next word of the order at the given distance above the bottom edge and wraps around at
// the end. There must be at least one word. The new item is marked fresh, as the one whose
// distance from the bottom decides when the next word enters.
void SearchWordList::EmitNext(float offset)
{
    SearchListItem item;
    item.word = mOrder[static_cast<size_t>(mNext)];
    item.y = static_cast<float>(mRect.y) + static_cast<float>(mRect.height) - offset;
    item.fresh = true;
    if (mMatching && item.word == (*mGroup)[static_cast<size_t>(mGroupNext)]) {
        item.highlighted = true;
        // The height of the word's line in the result list: the third word, index 2, with a step
        // of 30 and a list at 200 gets 260. The word leaves the column when it has risen to this
        // height.
        item.targetY = static_cast<float>(mGroupNext) * mSettings->resultStep + mSettings->resultPosition.y;
        // Matching stops with the last word, as the comparison above would otherwise read past the
        // end of the group.
        if (++mGroupNext >= static_cast<int>(mGroup->size()))
            mMatching = false;
    }
    mItems.push_back(item);
    if (++mNext >= WordCount())
        mNext = 0;
}

bool SearchWordList::Update(float dt)
{
    // Found words last for one update only, so the caller must take them before the next call.
    mFound.clear();
    const float bottom = static_cast<float>(mRect.y) + static_cast<float>(mRect.height);
    for (auto it = mItems.begin(); it != mItems.end();) {
        SearchListItem& item = *it;
        item.y -= mSpeed * dt;
        // Tested before the removal below, so a word that passes its target and leaves the column
        // in one long step is still reported; otherwise its group would never be complete. A
        // targetY of -1 counts as no target.
        if (item.targetY != -1.0f && item.targetY >= item.y && !item.arrived) {
            item.arrived = true;
            item.highlighted = false;
            mFound.push_back({item.word, item.targetY});
        }
        if (item.highlighted)
            item.alpha = std::min(item.alpha + dt * 6.0f, 1.0f);
        if (item.y <= static_cast<float>(mRect.y) - mLineHeight) {
            it = mItems.erase(it);
            continue;
        }
        if (item.fresh) {
            // How far the newest word has risen beyond one step. With the bottom at 600, a step of
            // 20 and the word at 530, m is 50, and words enter at 550, 570 and 590. The spacing
            // thus stays even when an update is long.
            float m = bottom - mStep - item.y;
            if (m >= 0.0f) {
                // Without a step (no font, an interval of 0) one word enters per update instead of without
                // end; a step so tiny that the words would never stop entering is cut at kMaxEntries.
                int entered = 0;
                do {
                    EmitNext(m);
                    // The item before the one just added gives up its mark, so that only the
                    // newest word is fresh.
                    std::prev(mItems.end(), 2)->fresh = false;
                    m -= mStep;
                } while (m >= 0.0f && mStep > 0.0f && ++entered < kMaxEntries);
                // The fresh item was the last one to move. The words just added already stand
                // where they belong, and going on would move them a second time.
                break;
            }
        }
        ++it;
    }
    // A step so long that the newest word left at once: the column starts again at the bottom.
    if (mItems.empty() && WordCount() > 0)
        EmitNext(0.0f);
    return !mFound.empty();
}

void SearchWordList::Draw() const
{
    for (const SearchListItem& item : mItems) {
        const std::wstring& text = (*mWords)[static_cast<size_t>(item.word)];
        const auto x = static_cast<float>(mRect.x);
        if (item.highlighted) {
            // Highlighted words use the glow font and fade in at 6 per second, so they are fully
            // lit after about a sixth of a second.
            const auto alpha = std::min(Qorv::Math::SaturatingCast<uint32_t>(item.alpha * 255.0f), 255u);
            DrawWord(mSettings->glowFont, text, x, item.y, mFontSize, (alpha << 24) | 0xFFFFFFu);
        } else {
            DrawWord(mSettings->textFont, text, x, item.y, mFontSize, 0x30FFFFFFu);
        }
    }
}

// ---- ElementSearchMod ----

void ElementSearchMod::Load(const std::wstring& value, const Properties& properties)
{
    const Qorv::aGraphServer* graphics = Graphics(L"UC::ElementSearchMod::Load()");
    // Positions are laid out for a width of 1024: on a screen 1280 wide the typed title and the
    // result list move 128 to the right.
    const float centring = graphics ? (static_cast<float>(graphics->GetScreenWidth()) - 1024.0f) * 0.5f : 0.0f;
    LoadColorAndAngle(properties);
    // An angle from the properties is discarded, as the words are drawn upright.
    mBaseAngle = mAngle = 0.0f;
    aOptionsFile file(Qorv::aFileSystem::aPath(ScriptFolder() + value));
    file.FirstSection();
    LoadSettings(file, centring);
    if (mList.HasNoStep())
        Qorv::Log::LogError(L"UC::ElementSearchMod::Load(). " + value + L" SListInterval = " +
                            file.GetValueDef(L"SListInterval", L"") + L": no step between the words; one word enters per update");
    Qorv::aFileSystem::aStringFile lines;
    const std::wstring wordFile = file.GetValue(L"StringsFile");
    if (lines.LoadFromFile(Qorv::aFileSystem::aPath(ScriptFolder() + wordFile), false, 0))
        LoadWords(lines.GetLines());
    else
        LoadWords({});
    // The empty list passed for an unreadable word file still goes through LoadWords, so words
    // from an earlier Load do not remain.
    mFlySound = FindSound(L"fly");
}

SearchSettings& ElementSearchMod::SharedSettings()
{
    static SearchSettings settings;
    return settings;
}

void ElementSearchMod::LoadSettings(const aOptionsFile& file, float centring)
{
    // Starts from fresh settings, as the centring is added to the result position below and would
    // pile up on an old value if "FListPos" is absent.
    mSettings = SearchSettings{};
    mSettings.textFont = FindFont(L"Text");
    mSettings.glowFont = FindFont(L"TextGlow");
    mTypewriter.Load(file, centring);
    // Comes after the fonts are set, because the list measures its line height here.
    mList.Load(file, &mWords, &mSettings);
    PairKey(file, L"FListPos", mSettings.resultPosition.x, mSettings.resultPosition.y);
    mSettings.resultPosition.x += centring;
    mSettings.resultFontSize = FloatKey(file, L"FListFontSize", 1.0f);
    mSettings.resultStep =
        FloatKey(file, L"FListInterval", 1.0f) * BlankHeight(mSettings.textFont) * mSettings.resultFontSize;
    mSettings.flySpeed = FloatKey(file, L"FLineSpeed", 1000.0f);
    mHoldMin = FloatKey(file, L"ShowDelayMin", 2.0f);
    mHoldMax = FloatKey(file, L"ShowDelayMax", 5.0f);
    mHoldPerWord = FloatKey(file, L"ShowDelayLine", 0.5f);
    mGrowSpeed = FloatKey(file, L"FontGrowSpeed", 0.75f);
}

// A blank line ends a group, the first line after it is a title and the following ones are its
// words. The lines A, b, c, blank, D, e give the titles A and D and the groups {0, 1} and {2} over
// the words b, c, e. Titles and groups share their index, and several blank lines in a row count
// as one.
void ElementSearchMod::LoadWords(const std::deque<std::wstring>& lines)
{
    mTitles.clear();
    mGroups.clear();
    mWords.clear();
    bool newGroup = true;
    for (const std::wstring& line : lines) {
        if (line.empty()) {
            newGroup = true;
        } else if (newGroup) {
            mTitles.push_back(Qorv::GetStringResourceText(line, kGroup, true));
            mGroups.push_back(std::make_unique<std::vector<int>>());
            newGroup = false;
        } else {
            mGroups.back()->push_back(static_cast<int>(mWords.size()));
            mWords.push_back(Qorv::GetStringResourceText(line, kGroup, true));
        }
    }
    if (!HasMaterial())
        Qorv::Log::LogError(L"UC::ElementSearchMod::Load(). Error, the word file gives no group or no word");
}

void ElementSearchMod::Activate()
{
    mActive = HasMaterial();
    // Everything below relies on this check: the first title is read without a test of its own.
    if (!mActive)
        return;
    mList.Reset();
    mGroupIndex = 0;
    mTypewriter.SetText(mTitles[0]);
    mFlyingWords.clear();
    mState = Typing;
}

void ElementSearchMod::Update(float dt)
{
    if (!mActive)
        return;
    // Both run in each state, so the column keeps scrolling and the cursor keeps blinking while
    // words fly or are held.
    const bool finished = mTypewriter.Update(dt);
    const bool found = mList.Update(dt);
    if (mState == Typing) {
        if (finished) {
            // Matching starts only once the title is complete, so no word lights up while it is
            // still being typed.
            mList.StartGroup(mGroups[static_cast<size_t>(mGroupIndex)].get());
            mState = Searching;
        }
    } else if (mState == Searching) {
        if (found) {
            TakeOff();
            // Sounds once per update, even when several words take off together.
            PlayOnce(mFlySound);
        }
        MoveFlyingWords(dt);
    } else {
        mHoldTimer -= dt;
        if (mHoldTimer <= 0.0f) {
            mFlyingWords.clear();
            if (++mGroupIndex >= static_cast<int>(mTitles.size()))
                mGroupIndex = 0;
            mTypewriter.SetText(mTitles[static_cast<size_t>(mGroupIndex)]);
            mState = Typing;
        }
    }
}

void ElementSearchMod::TakeOff()
{
    const float listX = static_cast<float>(mList.GetRect().x);
    for (const SearchFoundWord& found : mList.GetFound()) {
        SearchFlyingWord word;
        word.word = found.word;
        word.target = {mSettings.resultPosition.x, found.y};
        // The start has the height of the target, so the flight is purely horizontal.
        word.position = {listX, found.y};
        word.scale = mList.GetFontSize();
        // The full length of the flight, kept because the speed curve divides the remaining way by
        // it.
        word.distance = std::fabs(mSettings.resultPosition.x - listX);
        mFlyingWords.push_back(word);
    }
}

void ElementSearchMod::MoveFlyingWords(float dt)
{
    bool allArrived = true;
    for (SearchFlyingWord& word : mFlyingWords) {
        if (word.position.x != word.target.x) {
            const float left = std::fabs(word.target.x - word.position.x);
            const float direction = word.target.x > word.position.x ? 1.0f : -1.0f;
            // Slows the word towards its target. On a flight of 300 the sine is about 0.99 at the
            // start and 0.16 just before the end; the 30 added pixels keep it from sinking to 0
            // there.
            const float factor = std::sin((left + 30.0f) / word.distance * std::numbers::pi_v<float> / 2.0f);
            float move = dt * factor * mSettings.flySpeed;
            // A flight of 30 pixels or less starts where the sine is not positive and would drift away for
            // good; a step too small to change the position would never land either: such a step is taken
            // at the full fly speed.
            if (!(factor > 0.0f) || (move < left && word.position.x + direction * move == word.position.x))
                move = dt * mSettings.flySpeed;
            // Landing sets the exact target, which the comparison above needs to see the word as
            // arrived. The landing update itself still counts as flying, so holding begins one
            // update later at the earliest.
            if (move >= left)
                word.position.x = word.target.x;
            else
                word.position.x += direction * move;
            allArrived = false;
        }
        // Growth goes on after landing until the result size is reached; a word that starts larger
        // is cut to that size at once.
        word.scale = std::min(word.scale + dt * mGrowSpeed, mSettings.resultFontSize);
    }
    const size_t groupSize = mGroups[static_cast<size_t>(mGroupIndex)]->size();
    // The count is needed too, as the words taken off so far may all have landed while others are
    // still in the column. An empty group passes at once with 0 == 0 and is held for the minimum
    // time.
    if (allArrived && mFlyingWords.size() == groupSize) {
        const float count = static_cast<float>(groupSize);
        // With the default values, 3 words give 1.5 seconds, raised to 2; 8 words give 4; 12 words
        // give 6, cut to 5.
        mHoldTimer = std::min(std::max(mHoldPerWord * count, mHoldMin), mHoldMax);
        mState = Holding;
    }
}

void ElementSearchMod::Draw(const Qorv::aVector2&)
{
    if (!mActive)
        return;
    mTypewriter.Draw(mSettings.textFont);
    mList.Draw();
    // Drawn from the last to the first, so words found earlier lie on top. Only these words take
    // the element's current colour; the title and the column use fixed ones.
    for (auto it = mFlyingWords.rbegin(); it != mFlyingWords.rend(); ++it)
        DrawWord(mSettings.glowFont, mWords[static_cast<size_t>(it->word)], it->position.x, it->position.y,
                 it->scale, mColor);
}

} // namespace UC
