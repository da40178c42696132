// Widget: the layout properties, the hotkey reader and the saved state.
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv/serialize/a_serialize_helpers.h"

#include "platform/system/text.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace Qorv::GUI {

namespace {

// Key names of the Hotkey property and their DirectInput scan codes, in the order they are compared.
struct KeyName {
    const wchar_t* name;
    // Keys that share a base code differ by 0x80: "enter" is 0x1C and "numenter" 0x9C, "num6" is
    // 0x4D and "right" 0xCD. A byte holds them all.
    uint8_t code;
};
// The size must equal the number of rows. Too many rows do not compile, but too few leave entries
// with a null name, which StringToHotkey would pass to the comparison.
constexpr std::array<KeyName, 99> kKeyNames = {{
    {L"0", 0x0B}, {L"1", 0x02}, {L"2", 0x03}, {L"3", 0x04}, {L"4", 0x05}, {L"5", 0x06}, {L"6", 0x07},
    {L"7", 0x08}, {L"8", 0x09}, {L"9", 0x0A},
    {L"a", 0x1E}, {L"b", 0x30}, {L"c", 0x2E}, {L"d", 0x20}, {L"e", 0x12}, {L"f", 0x21}, {L"g", 0x22},
    {L"h", 0x23}, {L"i", 0x17}, {L"j", 0x24}, {L"k", 0x25}, {L"l", 0x26}, {L"m", 0x32}, {L"n", 0x31},
    {L"o", 0x18}, {L"p", 0x19}, {L"q", 0x10}, {L"r", 0x13}, {L"s", 0x1F}, {L"t", 0x14}, {L"u", 0x16},
    {L"v", 0x2F}, {L"w", 0x11}, {L"x", 0x2D}, {L"y", 0x15}, {L"z", 0x2C},
    {L"f1", 0x3B}, {L"f2", 0x3C}, {L"f3", 0x3D}, {L"f4", 0x3E}, {L"f5", 0x3F}, {L"f6", 0x40}, {L"f7", 0x41},
    {L"f8", 0x42}, {L"f9", 0x43}, {L"f10", 0x44}, {L"f11", 0x57}, {L"f12", 0x58},
    {L"num0", 0x52}, {L"num1", 0x4F}, {L"num2", 0x50}, {L"num3", 0x51}, {L"num4", 0x4B}, {L"num5", 0x4C},
    {L"num6", 0x4D}, {L"num7", 0x47}, {L"num8", 0x48}, {L"num9", 0x49},
    {L"numenter", 0x9C}, {L"num+", 0x4E}, {L"num/", 0xB5}, {L"num.", 0x53}, {L"num*", 0x37}, {L"num-", 0x4A},
    {L"'", 0x28}, {L"`", 0x29}, {L"/", 0x35}, {L"\\", 0x2B}, {L".", 0x34}, {L"-", 0x0C}, {L"=", 0x0D},
    {L"[", 0x1A}, {L"]", 0x1B}, {L";", 0x27},
    {L"backspace", 0x0E}, {L"capslock", 0x3A}, {L"scrolllock", 0x46}, {L"numlock", 0x45}, {L"insert", 0xD2},
    {L"delete", 0xD3}, {L"left", 0xCB}, {L"right", 0xCD}, {L"up", 0xC8}, {L"down", 0xD0}, {L"end", 0xCF},
    {L"esc", 0x01}, {L"home", 0xC7}, {L"enter", 0x1C}, {L"pageup", 0xC9}, {L"pagedown", 0xD1},
    {L"pause", 0xC5}, {L"lctrl", 0x1D}, {L"rctrl", 0x9D}, {L"lalt", 0x38}, {L"ralt", 0xB8},
    {L"lshift", 0x2A}, {L"rshift", 0x36}, {L"tab", 0x0F}, {L"space", 0x39},
}};

bool IsHotkeySeparator(wchar_t c)
{
    return c == L'|' || c == L' ' || c == L'\t';
}

// A modifier word matches a modifier name over the word's own length ("c" is Ctrl, "sh" Shift); an
// empty word (the "|" of "ctrl | s") thus matches the first name, Shift.
uint32_t ModifierOfWord(const std::wstring& word)
{
    // The three names start with different letters, so their order decides nothing except for the
    // empty word.
    constexpr std::pair<const wchar_t*, uint32_t> kModifiers[] = {{L"shift", ModShift}, {L"alt", ModAlt}, {L"ctrl", ModCtrl}};
    for (const auto& [name, bit] : kModifiers) {
        const std::wstring_view full(name);
        // The length test comes first, so a word longer than the name never matches: "control" is
        // not Ctrl, while "ct" is.
        if (word.size() <= full.size() && Platform::CompareNoCase(word, std::wstring(full.substr(0, word.size()))) == 0)
            return bit;
    }
    // An unknown word adds no bit and is dropped without a log entry.
    return 0;
}

// Whole words, ignoring case. Anything else, an empty value included, means left.
int32_t HorizontalAlignOf(const std::wstring& word)
{
    if (Platform::CompareNoCase(word, L"center") == 0) return Widget::AlignCenter;
    if (Platform::CompareNoCase(word, L"right") == 0) return Widget::AlignRight;
    return Widget::AlignLeft;
}

// The middle is written "center" here too, as in the horizontal reader; any other word except
// "bottom" means top.
int32_t VerticalAlignOf(const std::wstring& word)
{
    if (Platform::CompareNoCase(word, L"center") == 0) return Widget::AlignMiddle;
    if (Platform::CompareNoCase(word, L"bottom") == 0) return Widget::AlignBottom;
    return Widget::AlignTop;
}

// Takes the field by reference, so the same call can save it or overwrite it, as the unit's mode
// says.
template <class T>
void SerializeValue(aSerialize::aSerializeUnit& unit, T& value)
{
    aSerialize::SerializePlain(unit, value);
}

} // namespace

// Ties each layout word to the record in mProps that receives its value. A new property needs a
// field in Properties, a row here and an isSet line in EndFillProperties or one of its two
// helpers.
void Widget::RegisterProperties()
{
    Properties& p = mProps;
    const std::pair<const wchar_t*, PropertyRecord*> records[] = {
        {L"AreaRect", &p.AreaRect}, {L"Region", &p.Region}, {L"Visible", &p.Visible}, {L"Enabled", &p.Enabled},
        {L"Static", &p.Static}, {L"MouseAutoRepeat", &p.MouseAutoRepeat}, {L"AutoRepeatRate", &p.AutoRepeatRate},
        {L"AutoRepeatDelay", &p.AutoRepeatDelay}, {L"FadeInTime", &p.FadeInTime}, {L"FadeOutTime", &p.FadeOutTime},
        {L"SoundMove", &p.SoundMove}, {L"SoundClick", &p.SoundClick}, {L"Parent", &p.Parent}, {L"Font", &p.Font},
        {L"FontSize", &p.FontSize}, {L"Text", &p.Text}, {L"Alpha", &p.Alpha}, {L"InheritsAlpha", &p.InheritsAlpha},
        {L"AlwaysOnTop", &p.AlwaysOnTop}, {L"RiseOnClick", &p.RiseOnClick}, {L"NotifyRender", &p.NotifyRender},
        {L"MultiClick", &p.MultiClick}, {L"MultiClickTime", &p.MultiClickTime},
        {L"HorizontalAlign", &p.HorizontalAlign}, {L"VerticalAlign", &p.VerticalAlign}, {L"Modal", &p.Modal},
        {L"Cursor", &p.Cursor}, {L"ClipByParent", &p.ClipByParent}, {L"Tag", &p.Tag}, {L"Hotkey", &p.Hotkey},
    };
    for (const auto& [name, record] : records)
        AddProperty(name, record);
}

// Each step is guarded by isSet, so a property the layout leaves out keeps its current value.
// Area, font and text are applied before the enabled and visible states, so subscribers to events
// fired by the later setters find them in place. The behaviour and look fields follow last and
// still hold their former values during those events.
void Widget::EndFillProperties()
{
    Server* server = Server::GetSingletonPtr();
    const Properties& p = mProps;
    if (p.AreaRect.isSet) StringToRect(p.AreaRect.value, mArea); // no clamping, no events
    // Without a server the region becomes null and the widget is a plain rectangle, whereas the
    // sounds below keep what they had.
    if (p.Region.isSet) mRegion = server ? server->GetRegion(p.Region.value) : nullptr;
    // Assigning to the owning pointer deletes the sound that was there before.
    if (p.SoundMove.isSet && server) mSoundMove = server->NewSound(p.SoundMove.value);
    if (p.SoundClick.isSet && server) mSoundClick = server->NewSound(p.SoundClick.value);
    if (p.Font.isSet) SetFont(server ? server->GetFont(p.Font.value) : nullptr);
    if (p.FontSize.isSet) SetFontSize(StringToFloat(p.FontSize.value));
    if (p.Text.isSet) ApplyText(p.Text.value);
    if (p.Enabled.isSet) SetEnabled(StringToBool(p.Enabled.value));
    if (p.Visible.isSet) SetVisible(StringToBool(p.Visible.value));
    ApplyBehaviourProperties();
    ApplyLookProperties();
}

// Writes the fields directly: no events and no range checks, so times are taken as the layout
// gives them.
void Widget::ApplyBehaviourProperties()
{
    const Properties& p = mProps;
    if (p.Static.isSet) mStatic = StringToBool(p.Static.value);
    if (p.MouseAutoRepeat.isSet) mMouseAutoRepeat = StringToBool(p.MouseAutoRepeat.value);
    if (p.AutoRepeatDelay.isSet) mAutoRepeatDelay = StringToFloat(p.AutoRepeatDelay.value);
    if (p.AutoRepeatRate.isSet) mAutoRepeatRate = StringToFloat(p.AutoRepeatRate.value);
    if (p.FadeInTime.isSet) mFadeInTime = StringToFloat(p.FadeInTime.value);
    if (p.FadeOutTime.isSet) mFadeOutTime = StringToFloat(p.FadeOutTime.value);
    if (p.HorizontalAlign.isSet) mHorizontalAlign = HorizontalAlignOf(p.HorizontalAlign.value);
    if (p.VerticalAlign.isSet) mVerticalAlign = VerticalAlignOf(p.VerticalAlign.value);
    // Sets the flag alone; the widget's place among its siblings is chosen in InsertIntoZOrder.
    if (p.AlwaysOnTop.isSet) mAlwaysOnTop = StringToBool(p.AlwaysOnTop.value);
    if (p.RiseOnClick.isSet) mRiseOnClick = StringToBool(p.RiseOnClick.value);
    if (p.NotifyRender.isSet) mNotifyRender = StringToBool(p.NotifyRender.value);
    if (p.MultiClick.isSet) mMultiClick = StringToBool(p.MultiClick.value);
    if (p.MultiClickTime.isSet) mMultiClickTime = StringToFloat(p.MultiClickTime.value);
    if (p.Modal.isSet) mModal = StringToBool(p.Modal.value);
}

void Widget::ApplyLookProperties()
{
    const Properties& p = mProps;
    if (p.Cursor.isSet) mCursor = p.Cursor.value;
    if (p.ClipByParent.isSet) mClipByParent = StringToBool(p.ClipByParent.value);
    if (p.Tag.isSet) mTag = StringToInt(p.Tag.value);
    // Not clamped; GetAlpha multiplies it by the parent's alpha while InheritsAlpha is up.
    if (p.Alpha.isSet) mAlpha = StringToFloat(p.Alpha.value);
    if (p.InheritsAlpha.isSet) mInheritsAlpha = StringToBool(p.InheritsAlpha.value);
    // Key and modifiers are replaced together. A text without a known key gives key 0, which
    // DispatchHotkey treats as no hotkey, whatever the modifiers.
    if (p.Hotkey.isSet) {
        const Hotkey hotkey = StringToHotkey(p.Hotkey.value);
        mHotkeyKey = hotkey.key;
        mHotkeyModifiers = hotkey.modifiers;
    }
}

// A "String" resource of that name in the shared group gives the text; otherwise the value is the text.
void Widget::ApplyText(const std::wstring& value)
{
    // Both branches go through SetText, so TextChanged fires even when the text is the one already
    // held.
    if (HasStringResource(value))
        SetText(GetStringResourceText(value));
    else
        SetText(value);
}

// Words followed by '|', a blank or a tab are modifiers; the rest of the text is the key name. A key
// name that is not in the table is logged; when it is itself a modifier word ("alt") it still counts
// as one.
Widget::Hotkey Widget::StringToHotkey(const std::wstring& text)
{
    // For "ctrl|shift|f5" the loop adds ModCtrl, then ModShift, and returns at the last word with
    // key 0x3F.
    Hotkey hotkey;
    std::size_t pos = 0;
    while (true) {
        // Blanks and tabs are skipped but '|' is not. In "ctrl | s" the first word ends at the
        // blank, the next starts on the '|' and is empty, and so the result is Ctrl and Shift with
        // S.
        while (pos < text.size() && (text[pos] == L' ' || text[pos] == L'\t'))
            ++pos;
        // Reached for an empty or blank text and for one that ends in a separator, such as
        // "ctrl|": the modifiers gathered so far come back with key 0, and nothing is logged.
        if (pos >= text.size()) return hotkey;
        std::size_t end = pos;
        while (end < text.size() && !IsHotkeySeparator(text[end]))
            ++end;
        const std::wstring word = text.substr(pos, end - pos);
        // A separator after a word makes it a modifier whatever it says, so the key name must run
        // to the very end of the text: "f5 " with a trailing blank yields no key.
        if (end < text.size()) {
            hotkey.modifiers |= ModifierOfWord(word);
            // Steps over exactly one separator, so each round moves forward and the loop ends.
            pos = end + 1;
            continue;
        }
        // The last word is compared with whole key names before it is tried as a modifier, so
        // "s|s" is Shift with the S key.
        for (const KeyName& key : kKeyNames)
            if (Platform::CompareNoCase(word, key.name) == 0) {
                hotkey.key = key.code;
                return hotkey;
            }
        // "ctrl|alt" ends here: key 0 with both modifier bits, and an error in the log.
        hotkey.modifiers |= ModifierOfWord(word);
        Log::LogError(L"StringToHotkey.can't find hotkey " + word);
        return hotkey;
    }
}

// ---- Saved state -----------------------------------------------------------------------------------

void Widget::Serialize(aSerialize::aSerializeUnit& unit)
{
    // One pass: on reading, each field takes its value as it is read, so a failure (a child count
    // that differs) leaves the fields read before it changed.
    SerializeFlag(unit, mEnabled);
    // The order of these calls is the layout of the saved data; moving, adding or removing one
    // makes existing saves unreadable.
    SerializeFlag(unit, mVisible);
    SerializeFlag(unit, mStatic);
    SerializeValue(unit, mAlpha);
    SerializeValue(unit, mHoverFade);
    // The area is loaded straight into the fields, so the minimum and maximum sizes are not
    // applied to it.
    SerializeValue(unit, mArea.x);
    SerializeValue(unit, mArea.y);
    SerializeValue(unit, mArea.width);
    SerializeValue(unit, mArea.height);
    aSerialize::SerializeString(unit, mText);
    // Only the size is saved, not the font, so the widget keeps whichever font it has when a save
    // is loaded.
    SerializeValue(unit, mFontSize);
    // Held in 32 bits so that the saved width does not depend on the platform's size_t.
    uint32_t count = static_cast<uint32_t>(mChildren.size());
    unit.SerializeInt(count);
    // Loading fills an existing tree and creates no widgets, so the children must be there
    // already. Only their number is compared: a save with 3 children throws on a widget that has
    // 2.
    if (unit.IsReading() && count != mChildren.size()) throw aSerialize::aSerializeException(aSerialize::EXC_SIZE_TYPE);
    for (Widget* child : mChildren) {
        const aSerialize::aSerializeUnitPtr childUnit = unit.GetChildSystem(child->mName, false);
        // A byte ahead of each child's data; on loading it is read into this local and ignored. It
        // has to stay, or the fields after it would shift.
        uint8_t zero = 0;
        SerializeValue(*childUnit, zero);
        child->Serialize(*childUnit);
        // Finished only after the recursive call, when the child's whole subtree has gone through
        // its unit.
        childUnit->Finish();
    }
}

} // namespace Qorv::GUI
