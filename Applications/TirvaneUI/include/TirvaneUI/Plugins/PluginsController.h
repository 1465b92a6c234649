#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <TirvanePluginsInt/IRudidPlugin.h>
#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <boost/intrusive_ptr.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QGraphicsView;

namespace Zelbor {
namespace Tirvane {

class IDrawingToolProvider;
class IPaintTool;
class IPaintToolsRegistrator;
class IPluginButtonRegistrator;
class ITabPanelRegistrator;
class IToolTip;
class PaintDrawingTools;

// Loads the editing window's tool libraries and offers their tools to the panel stack and the tool bar.
// It owns the window's paint-mode switchboard, through which the tools register their paint modes and
// the view reaches the current drawing tool. Interface thread only.
class TIRVANEUI_EXPORT PluginsController : public virtual IWorkspaceUser
{
public:
    // Builds the switchboard for the view and loads every tool library of the module table: each one
    // that registered is logged ("Registered tool plug-in <name>"), each one that did not, and is not
    // disabled, is logged as an error.
    PluginsController(QGraphicsView& view, IToolTip& tip);
    ~PluginsController() override;

    std::weak_ptr<IPaintToolsRegistrator> GetPaintToolsRegistrator() const;
    std::weak_ptr<IPaintTool> GetPaintTool() const;
    std::weak_ptr<IDrawingToolProvider> GetDrawingToolProvider() const;

    // Also hands the document to the switchboard.
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    // Offers every tool, in module-table order, first to the panel stack and then to the tool bar.
    // std::invalid_argument ("Cannot load plugin \"<name>\"") for a listed plug-in that did not load,
    // unless the application's name contains "custom" (any case) or the plug-in loader has the plug-in
    // disabled (then it is left out silently); tools offered before stay offered.
    void RegisterPluginsGUI(ITabPanelRegistrator* panels, IPluginButtonRegistrator* buttons);

    bool PluginIsLoaded(const std::string& name) const;
    // The loaded plug-ins' names, ascending.
    std::vector<std::string> GetLoadedPlugins() const;

    // The plug-in names of the module table, in table order.
    static const std::vector<std::string>& ModuleNames();

    // Loads the tool libraries ahead of the window and composes the application's style sheet with the
    // theme sheets they bring, so that the window's widgets are styled once, as they are built, rather
    // than all again when the sheet changes under them. The next controller built takes over what was
    // loaded here instead of loading again.
    static void LoadToolLibrariesAhead();

    // Begins opening the tool libraries on a thread of their own, before anything of the window (or
    // the application object) exists: the next LoadToolLibrariesAhead, or controller, waits for that
    // loading and takes it over instead of loading again. The disabled libraries must be known to the
    // plug-in loader before. Does nothing when a loading has already begun.
    static void BeginLoadingToolLibraries();
    // Waits for a loading begun by BeginLoadingToolLibraries that nothing took over and drops it: for a
    // run that ends before its window is built. Nothing is thrown.
    static void EndLoadingToolLibraries();

private:
    void LogToolLibraries() const;

    std::shared_ptr<PaintDrawingTools> m_paintTools;
    std::map<std::string, boost::intrusive_ptr<IRudidPlugin>> m_plugins;
};

}  // namespace Tirvane
}  // namespace Zelbor
