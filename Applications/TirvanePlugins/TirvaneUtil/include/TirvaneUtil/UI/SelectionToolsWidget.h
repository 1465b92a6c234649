#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/InfoTip/TooltipInfo.h>
#include <TirvaneUtil/Utils/Restorable.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;

namespace Zelbor {
namespace Tirvane {

class AbstractSliderWidget;
class IWidgetNameAccessible;

// The selection block of a tool panel: a row of selector buttons (the lasso selectors grouped in a
// drop-down), the sliders of the checked selector, and clear and invert, which are enabled only while
// a selection exists. The owning panel describes the selectors; clearing and inverting are announced on
// the bus for the drawing tools that hold the selection. Slider values persist under the settings
// prefix given to Setup (none with an empty prefix). A selector's sliders are made when it is first
// checked or its sliders are first asked for: a panel shows one selector's sliders at a time, and most
// runs never check most selectors.
class TIRVANEUTIL_EXPORT SelectionToolsWidget : public QWidget,
                                                public DrawerEventHandlerUI,
                                                public virtual IWorkspaceUser,
                                                public Restorable
{
    Q_OBJECT

public:
    enum SelectorType
    {
        Rect = 1,
        Wand = 2,
        Brush = 3,
        Eraser = 4,
        Lasso = 5,
        Polygon = 6,
    };

    class TIRVANEUTIL_EXPORT ISliderSetup
    {
    public:
        virtual ~ISliderSetup();
        virtual const QString& GetObjectName() const = 0;
        virtual std::pair<int, int> GetRanges() const = 0;
        virtual int GetValue() const = 0;
        virtual void Retranslate(IWidgetNameAccessible* slider) const = 0;
        virtual const QString& GetIncreaseEventName() const = 0;
    };

    class TIRVANEUTIL_EXPORT ISelectorSetup
    {
    public:
        enum MetaType
        {
            Button = 0,
            MenuItem = 1,
            Spacer = 2,
        };
        virtual ~ISelectorSetup();
        virtual int GetMetaType() const = 0;
        virtual SelectorType GetType() const = 0;
        virtual const QString& GetObjectName() const = 0;
        virtual const std::vector<std::unique_ptr<ISliderSetup>>& GetSliderSetup() const = 0;
        virtual void Retranslate(QAbstractButton* button) const = 0;
        virtual QString GetToolTipText() const = 0;
    };

    explicit SelectionToolsWidget(QWidget* parent = nullptr);
    ~SelectionToolsWidget() override;

    void Setup(std::vector<std::unique_ptr<ISelectorSetup>>&& setups, const std::string& settingsPrefix);
    void SetupTooltip(TooltipInfo&& info);
    QAbstractButton* GetSelectorButton(SelectorType type, bool unused = false) const;
    // The selector's sliders, made now when they are not yet there.
    std::vector<AbstractSliderWidget*> GetSliders(SelectorType type) const;
    AbstractSliderWidget* GetSlider(SelectorType type, const QString& name) const;
    // Calls use with the selector's slider of that name once the slider is made: at once when it is
    // there already, else when its selector is first checked or its sliders are first asked for. Never
    // called for a name the selector has no slider of.
    void WhenSliderMade(SelectorType type, const QString& name, std::function<void(AbstractSliderWidget*)> use);
    QAbstractButton* GetClearSelectionButton() const;
    void ClearSelection();
    void CheckSelection() const;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    void LoadSettings() override;
    void SaveSettings() const override;

signals:
    void clearSelection();
    void invertSelection();
    void setWorkspaceFocus(bool focus);

protected:
    void changeEvent(QEvent* event) override;
    void HandleFrameInternal(const DrawerEventFrame& event) override;

private:
    class Impl;
    void Retranslate();
    void TrackStatistics(const std::string& name);
    std::string SliderKey(const QString& name) const;

    std::unique_ptr<Impl> m_impl;
};

}  // namespace Tirvane
}  // namespace Zelbor
