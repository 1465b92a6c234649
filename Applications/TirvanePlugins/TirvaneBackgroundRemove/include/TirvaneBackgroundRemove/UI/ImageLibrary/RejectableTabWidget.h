#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>

#include <QTabWidget>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// A tab widget whose tab changes a listener may refuse: a click on a tab first asks currentTabChanging,
// and a refused change leaves the previous tab current. Every change that stays is reported once through
// currentTabChanged. The widget is exactly as large as its current page plus the tab bar.
class TIRVANEBACKGROUNDREMOVE_EXPORT RejectableTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    struct ChangeEvent
    {
        bool accepted = true;
    };

    explicit RejectableTabWidget(QWidget* parent = nullptr);
    ~RejectableTabWidget() override;

signals:
    void currentTabChanging(int index, RejectableTabWidget::ChangeEvent& event);
    void currentTabChanged(int index);

public slots:
    void OnAdjustTabWidgetSize(int index);
    void OnBeforeTabIndexChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_skip = false;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
