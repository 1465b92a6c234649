#pragma once

#include <TirvanePresetsUtil/TirvanePresetsUtilExport.h>

#include <QPushButton>

class QStyleOptionToolBox;

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// The header button of a page of CustomToolBox: checked while its page is open.
class TIRVANEPRESETSUTIL_EXPORT CustomToolBoxButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CustomToolBoxButton(QWidget* parent = nullptr);
    ~CustomToolBoxButton() override;

    // Set when the box is not exclusive: a release toggles as a push button does.
    void SetToggle(bool toggle) { m_toggle = toggle; }
    bool IsToggle() const { return m_toggle; }
    void SetExpanded(bool expanded) { m_expanded = expanded; }
    bool IsExpanded() const { return m_expanded; }
    void SetIndex(int index) { m_index = index; }
    int Index() const { return m_index; }

    // A tool-box tab option of the button: its texts, selection, place among count pages and the
    // current page's place.
    void initStyleOption(QStyleOptionToolBox* option, int count, int currentIndex) const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_toggle = true;
    bool m_expanded = false;
    int m_index = -1;
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
