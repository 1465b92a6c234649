#pragma once

#include <TirvaneUtil/DrawingTools/IDrawingToolProvider.h>
#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/TirvaneUtilExport.h>

#include <TirvanePluginsInt/IPaintToolsRegistrator.h>
#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Painters/SettingsBrush.h>

#include <QButtonGroup>
#include <QMap>
#include <QObject>

#include <map>
#include <memory>
#include <string>

class QGraphicsView;

namespace Zelbor {
namespace Tirvane {

class IToolTip;

// The paint-mode registry of an editing window: the panels' mode buttons switch the active mode, which
// becomes the current drawing tool and the painter and brush handed to the document's drawer. The tools
// of cached modes live as long as the document.
class TIRVANEUTIL_EXPORT PaintDrawingTools : public QObject,
                                             public IPaintToolsRegistrator,
                                             public IPaintTool,
                                             public IDrawingToolProvider,
                                             public IWorkspaceUser
{
    Q_OBJECT

public:
    PaintDrawingTools(QGraphicsView& view, IToolTip& tip);
    ~PaintDrawingTools() override;

    void AddControlToGroup(QPointer<QAbstractButton> button, const std::string& mode) override;
    void AddControlWithSettingsToGroup(QPointer<QAbstractButton> button, const std::string& mode,
                                       BrushSettingsFactory factory) override;
    void AddControlWithPainterSettingsToGroup(QPointer<QAbstractButton> button, const std::string& mode,
                                              BrushSettingsFactory factory,
                                              PainterConfigurator configurator) override;
    void AddControlWithPainterSettingsToGroup(QPointer<QAbstractButton> button, const std::string& mode,
                                              PainterConfigurator configurator) override;
    void ActivateMode(const std::string& mode) override;
    bool IsModeRestorable(const std::string& mode) override;
    const std::string& GetActiveMode() override;
    const std::string& GetPreviousMode() override;
    const std::string& GetRestorableMode() override;
    void OnScaleChanged(double scale) override;
    QAbstractButton* GetActiveButton() override;
    void UpdatePainterSettings() override;

    // Switches to the mode (when it is not active) and hands its painter and brush to the drawer; nothing
    // without a document. std::invalid_argument for a mode nobody registered.
    void ConfigurePainter(const std::string& mode);
    void ConfigureBrush(const DovizIded::SettingsBrush& brush) const;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    SP<IDrawingTool> GetDrawingToolForCurrentPaintMode(bool reuse) const override;

signals:
    void drawingToolChanged(int id);

public slots:
    void UpdateSettings();

private:
    void CreateDrawingTool() const;
    // Lets a tool build the items of the document's shapes.
    void ReplayShapes(IDrawingTool& tool, const std::vector<DovizIded::ShapeInfo>& shapes) const;
    void UnregisterTools();

    SP<DovizIded::IDovizIdedDrawer> m_drawer;
    std::string m_activeMode;
    std::string m_previousMode;
    std::string m_restorableMode;
    double m_scale = 100.0;
    QButtonGroup m_group;
    QMap<std::string, int> m_buttonIds;
    QMap<std::string, BrushSettingsFactory> m_brushFactories;
    QMap<std::string, PainterConfigurator> m_painterConfigurators;
    mutable SP<IDrawingTool> m_currentTool;
    std::map<std::string, SP<IDrawingTool>> m_toolCache;
    QGraphicsView* m_view;
    IToolTip* m_tip;
};

}  // namespace Tirvane
}  // namespace Zelbor
