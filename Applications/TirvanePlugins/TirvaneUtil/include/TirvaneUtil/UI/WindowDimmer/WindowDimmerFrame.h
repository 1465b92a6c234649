#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/WindowDimmer/IRectItem.h>

#include <QColor>
#include <QFrame>

#include <memory>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// An overlay that darkens its parent window except for chosen elements, frames and fills the highlighted
// ones, and hosts a content widget (the guided demo's step panel). While it exists the parent's keys and
// shortcuts do nothing and the main window's menu bar is off (ENABLE_MENU).
class TIRVANEUTIL_EXPORT WindowDimmerFrame : public QFrame
{
    Q_OBJECT

public:
    struct ColorsConfig
    {
        QColor backgroundColor;
        QColor highlightColor;
        QColor highlightFillColor;
        int highlightWidth = 1;
    };

    // Not copied by the dimmer: the record must outlive it.
    struct WidgetsConfig
    {
        QWidget* contentWidget = nullptr;
        std::vector<std::unique_ptr<IRectItem>> cutOutItems;
        std::vector<std::unique_ptr<IRectItem>> highlightedItems;
    };

    WindowDimmerFrame(QWidget* parent, const ColorsConfig& colors, const WidgetsConfig& widgets);
    ~WindowDimmerFrame() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void enableMenu(bool enable);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SetDarkBackground();
    void SetHighlightedWidgets();

    ColorsConfig m_colors;
    const WidgetsConfig* m_widgets = nullptr;
};

}  // namespace Tirvane
}  // namespace Zelbor
