#pragma once
// A button that cycles through a list of option texts ("optionbutton"): a left click selects the next
// option, a right click the previous one (both wrapping), each launching "OptionChanged". It shows its
// caption at the left and the selected option at the right. Code fills the options. Main thread only.
#include "qorv/gui/a_guibuttonbase.h"

#include <string>
#include <vector>

namespace Qorv::GUI {

class OptionButton : public ButtonBase {
public:
    explicit OptionButton(const std::wstring& name);

    const wchar_t* GetTypeName() const override { return L"OptionButton"; }
    bool IsA(const std::wstring& typeWord) const override;
    void Draw() override;
    // "Click", then the step through the options.
    void OnClick(MouseEventArgs& e) override;
    // Launches "OptionChanged".
    virtual bool OnOptionChanged(WidgetEventArgs& e);

    std::vector<std::wstring>& Options() { return mOptions; }
    const std::vector<std::wstring>& Options() const { return mOptions; }
    // -1: none.
    int32_t GetSelected() const { return mSelected; }
    void SetSelected(int32_t index) { mSelected = index; }

private:
    int32_t mSelected = -1;
    std::vector<std::wstring> mOptions;
};

} // namespace Qorv::GUI
