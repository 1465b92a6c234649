#pragma once

#include <TirvaneObjectRemove/TirvaneObjectRemoveExport.h>

#include <TirvaneUtil/UI/IToolTipProvider.h>
#include <TirvaneUtil/UI/Tools/ToolWidget.h>
#include <TirvaneUtil/Utils/Restorable.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IAppMenuProvider.h>
#include <TirvanePluginsInt/IWorkspaceUser.h>
#include <TirvanePluginsInt/RequestResponse.h>

#include <EditCore/Statistics/ParamListString.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QWidget>

#include <map>
#include <memory>
#include <string>

class QAbstractButton;
class QKeyEvent;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneObjectRemove {

class Ui_EraseObjectToolsWidget;

// The object removal's panel: the selection modes (brush, wand, lasso and polygon, eraser), the clone
// stamp, their sliders, Reset Selection and Start Erasing, which fills the selection from its
// surroundings as one step. Its actions work only on a selection this tool made; a tool change or a
// paste that would lose that selection asks first.
class TIRVANEOBJECTREMOVE_EXPORT EraseObjectToolsWidget : public QWidget,
                                                          public DrawerEventHandlerUI,
                                                          public ToolWidget,
                                                          public virtual IWorkspaceUser,
                                                          public virtual IToolTipProvider,
                                                          public Restorable
{
    Q_OBJECT

public:
    // Which captions the diameter slider wears.
    enum WidgetID
    {
        BrushSize = 0,
        EraserSize = 1,
        StampSize = 2,
    };

    // The sliders a mode shows (bit 0 diameter, bit 1 colour difference, bit 2 blur) and the caption of
    // the diameter slider.
    struct SetupWidgetSettings
    {
        unsigned bits = 0;
        std::map<QWidget*, WidgetID> captions;
    };

    EraseObjectToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr,
                           Qt::WindowFlags flags = Qt::WindowFlags());
    ~EraseObjectToolsWidget() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    QString GetAnimationPath() const override;
    QString GetDescription() const override;
    std::string GetSettingsName() const override;
    std::pair<QString, QString> GetLearnMoreUrl() const override;

    void LoadSettings();
    void SaveSettings() const;

    // The magic wand's colour tolerance for a colour-difference slider value (1 → 100, 100 → 10).
    static int WandTolerance(int colorDifference);

    const SetupWidgetSettings& GetSetupWidgetSettings() const;
    QAbstractButton* CurrentModeButton() const;
    QAbstractButton* PreviousModeButton() const;

signals:
    void trackEventString(const std::string& name, const DovizIded::ParamListString& parameters);
    void copyEnabled(MenuActionType actions);
    void copyFrameToClipboard(const SP<const Proc::IDataVideo>& frame);

public slots:
    void OnRequestToolChange(RequestResponse& response);
    void OnCurrentToolsChanged(int index);
    void OnEditMenuActionTriggered(MenuActionType action);
    void HandleKeyEvent(QKeyEvent* event);

protected:
    void HandleFrameInternal(const DrawerEventFrame& event) override;
    void changeEvent(QEvent* event) override;

private:
    void BrushModeActivated();
    void WandModeActivated();
    void CloneModeActivated();
    void EraseModeActivated();
    void OnLassoButtonClicked();
    void OnLassoInstrumentActivated();
    void ClearSelectionButtonClicked();
    void StartButtonClicked();
    void SetupWidgets(const SetupWidgetSettings& settings);
    void SelectMode(QAbstractButton* button, unsigned bits, WidgetID caption);
    void UpdateSelectionState();
    bool HasOwnSelection() const;
    void ShowStampTooltip();
    void RetranslateCaptions();
    void UnregisterFromDocument();
    std::string PreferenceKey(const QObject* widget) const;

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
