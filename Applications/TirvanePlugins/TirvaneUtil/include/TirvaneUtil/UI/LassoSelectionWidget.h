#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/ToolButtonWithMenu.h>

class QToolButton;

namespace Zelbor {
namespace Tirvane {

// The drop-down of the lasso selectors: it shows the item chosen last, and a click on it activates
// that item again.
class TIRVANEUTIL_EXPORT LassoSelectionWidget : public ToolButtonWithMenu
{
    Q_OBJECT

public:
    enum LassoType
    {
        Lasso = 1,
        Polygon = 2,
    };

    explicit LassoSelectionWidget(QWidget* parent = nullptr);
    ~LassoSelectionWidget() override;

    // A new item carrying the paint mode of the type and the tool-tip text.
    QToolButton* AddItem(LassoType type, const QString& toolTip);

signals:
    void instrumentActivated();

public slots:
    void OnBtnToggled();
    void OnBtnClicked();
};

}  // namespace Tirvane
}  // namespace Zelbor
