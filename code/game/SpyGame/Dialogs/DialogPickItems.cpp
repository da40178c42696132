/*
 * Builds a centred row of item pictures inside a panel and tears it down again. AddItem creates
 * two widgets per item and records a slot for them, Show turns the slots into panel coordinates,
 * and Hide deletes the widgets and empties the row. Items therefore have to be added after set-up
 * and before Show, and again for each new showing. The panel is the parent of the pictures, while
 * mCells keeps plain pointers for placing and deleting them.
 */
#include "game/SpyGame/Dialogs/DialogPickItems.h"

#include "game/SpyGame/Dialogs/DialogWidgets.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gui/a_guistaticimage.h"
#include "qorv/gui/a_guiwidgetfactory.h"

#include <algorithm>

namespace {

using Qorv::GUI::StaticImage;
using Qorv::GUI::Widget;

constexpr int kGap = 12; // between two cells, and before the first

// A picture widget under the panel showing the image.
Widget* NewPicture(Widget* panel, const std::wstring& name, const Qorv::aImage* image)
{
    std::unique_ptr<Widget> made = Qorv::GUI::WidgetFactory::Get().NewWidget(L"staticimage", name);
    auto* picture = dynamic_cast<StaticImage*>(made.get());
    // On any other widget type the unique_ptr destroys the new widget and the caller stores null,
    // which LayOut checks for.
    if (!picture)
        return nullptr;
    if (image)
        picture->SetNormalImage(image);
    // From here the raw pointer lives in the panel's tree; DestroyCells deletes it later.
    return panel->AddChild(made.release());
}

int16_t Short(int value)
{
    // The cast does not clamp, so coordinates have to fit into 16 bits.
    return static_cast<int16_t>(value);
}

} // namespace

CDialogPickItems::CDialogPickItems() = default;

CDialogPickItems::~CDialogPickItems()
{
    // Without the GUI server (or with another window of that name) the tree, cells included, is gone.
    if (m_state == STATE_NOT_SET_UP || DialogWidgets::Find(GetRootWidget(), L"PickItems") != m_widget)
        return;
    // Done after the check above, since the slots' pointers are only valid while the window's tree
    // exists.
    DestroyCells();
    m_widget->SetArea(mWindowArea.x, mWindowArea.y, mWindowArea.width, mWindowArea.height);
    if (mPanel)
        mPanel->SetArea(mPanelArea.x, mPanelArea.y, mPanelArea.width, mPanelArea.height);
}

void CDialogPickItems::OneTimeInit()
{
    if (m_state != STATE_NOT_SET_UP)
        return;
    m_windowName = L"PickItems";
    m_widget = DialogWidgets::Find(GetRootWidget(), m_windowName);
    if (m_widget) {
        m_widget->SetNotifyRender(true);
        mPanel = DialogWidgets::Find(m_widget, L"panel");
        mCellTemplate = DialogWidgets::Find(m_widget, L"inv_cell");
        mContinue = DialogWidgets::Find(m_widget, L"Continue");
        mWindowArea = m_widget->GetArea();
        if (mPanel)
            mPanelArea = mPanel->GetArea();
        BindCommand(m_widget, L"BeginRender", STATE_SHOWN);
        BindCommand(mContinue, L"Click", CMD_CONTINUE);
    }
    CDialogBase::OneTimeInit();
}

bool CDialogPickItems::CanBeAnswered() const
{
    return CDialogBase::CanBeAnswered() && mContinue;
}

void CDialogPickItems::AddItem(Qorv::aImage* image)
{
    if (!mPanel)
        return;
    // Names count from 1 and start over once the row is emptied: the first item makes "1_cell" and
    // "1".
    const std::wstring number = std::to_wstring(mCells.size() + 1);
    const auto* templateImage = dynamic_cast<const StaticImage*>(mCellTemplate);
    Cell cell;
    cell.cell = NewPicture(mPanel, number + L"_cell", templateImage ? templateImage->GetNormalImage() : nullptr);
    cell.item = NewPicture(mPanel, number, image);
    // Each slot starts one gap after the previous one ends: with a template 60 wide, x runs 0, 72,
    // 144.
    cell.x = mCells.empty() ? 0 : Short(mCells.back().x + mCells.back().width + kGap);
    cell.y = 0;
    cell.width = Short(mCellTemplate ? mCellTemplate->GetWidth() : 0);
    cell.height = Short(image ? image->GetHeight() : 0);
    mCells.push_back(cell);
    // Every slot adds its width and one gap, so three slots of 60 give 3 * (60 + 12) = 216.
    mTotalWidth = static_cast<uint16_t>(mTotalWidth + cell.width + kGap);
    mMaxHeight = std::max<uint16_t>(mMaxHeight, static_cast<uint16_t>(cell.height));
}

void CDialogPickItems::Show()
{
    // The cells get their places before the window becomes visible.
    LayOut();
    CDialogBase::Show();
    DialogWidgets::SetVisible(mCellTemplate, false); // only a template
}

// The slots keep the places AddItem gave them, so laying the row out again gives the same cells.
void CDialogPickItems::LayOut()
{
    if (mCells.empty() || mTotalWidth == 0 || !mPanel)
        return;
    const auto* templateImage = dynamic_cast<const StaticImage*>(mCellTemplate);
    const Qorv::aImage* cellImage = templateImage ? templateImage->GetNormalImage() : nullptr;
    const int cellImageWidth = cellImage ? cellImage->GetWidth() : 0;
    const int panelWidth = mPanel->GetWidth();
    const int panelHeight = mPanel->GetHeight();
    // Splits the spare width evenly. With a total of 216 in a panel 400 wide this is (400 - 216) /
    // 2 = 92, and the first slot begins at 92 + 12 = 104. If the row is too wide for the panel,
    // the max keeps the offset at kGap / 2 = 6 instead of negative.
    const int offset = (std::max(mTotalWidth + kGap, panelWidth) - mTotalWidth) / 2;
    const int templateWidth = mCellTemplate ? mCellTemplate->GetWidth() : 0;
    const int templateHeight = mCellTemplate ? mCellTemplate->GetHeight() : 0;
    for (const Cell& slot : mCells) {
        const int y = (panelHeight - slot.height) / 2;
        // The last term centres the cell picture in its slot: an image 50 wide in a slot of 60
        // moves 5 to the right.
        const int x = slot.x + offset + kGap + (slot.width - cellImageWidth) / 2;
        if (slot.cell)
            slot.cell->SetArea(Short(x), Short(y), static_cast<uint16_t>(cellImageWidth),
                               static_cast<uint16_t>(slot.height));
        // The item picture takes the template's size and is centred on the cell picture, whatever
        // the size of its own image.
        if (slot.item)
            slot.item->SetArea(Short(x + (cellImageWidth - templateWidth) / 2),
                               Short(y + (slot.height - templateHeight) / 2), static_cast<uint16_t>(templateWidth),
                               static_cast<uint16_t>(templateHeight));
    }
}

void CDialogPickItems::Hide()
{
    DestroyCells();
    CDialogBase::Hide();
}

void CDialogPickItems::DestroyCells()
{
    for (const Cell& slot : mCells) {
        delete slot.cell; // leaves the panel on its way
        delete slot.item;
    }
    // Clearing the slots drops the dangling pointers and lets the next AddItem start again at x 0.
    mCells.clear();
    mTotalWidth = 0;
    mMaxHeight = 0;
}
