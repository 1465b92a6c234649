#include <TirvaneUI/Plugins/PluginsController.h>

#include <TirvaneUI/Plugins/IPluginButtonRegistrator.h>
#include <TirvaneUI/Plugins/ITabPanelRegistrator.h>

#include <TirvaneUtil/DrawingTools/PaintDrawingTools.h>
#include <TirvaneUtil/Utils/StyleUtils.h>

#include <TirvaneFactory/TirvaneFactory.h>

#include <AppFrame/Application/Application.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Modules/PluginLoader.h>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>
#include <boost/throw_exception.hpp>

#include <QCoreApplication>

#include <future>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {

namespace {

struct PluginSettings
{
    std::string name;
    HorizontalAlignment alignment;
};

// The tool libraries of the editing window; their order is the order of the tool bar and the panels.
const std::vector<PluginSettings> g_TirvaneModules = {
    {"TirvaneAdjust", AlignCenter},           {"TirvaneRetouch", AlignCenter},
    {"TirvaneObjectRemove", AlignCenter},     {"TirvaneCrop", AlignCenter},
    {"TirvaneBackgroundRemove", AlignCenter}, {"TirvaneText", AlignCenter},
    {"TirvaneBorder", AlignCenter},           {"TirvaneDenoise", AlignCenter},
    {"TirvaneAutoRestorer", AlignCenter},     {"TirvaneCopyPaste", AlignCenter},
    {"TirvaneRotate", AlignCenter},           {"TirvaneEffects", AlignCenter},
    {"TirvaneResize", AlignCenter},           {"TirvaneCollage", AlignCenter},
};

const std::vector<std::string> g_TirvaneModuleNames = [] {
    std::vector<std::string> names;
    for (const PluginSettings& module : g_TirvaneModules)
        names.push_back(module.name);
    return names;
}();

std::string PluginsControllerApplicationName()
{
    QString name;
    if (auto* application = qobject_cast<App::Application*>(QCoreApplication::instance()))
        name = application->ApplicationName();
    else
        name = QCoreApplication::applicationName();
    return name.toLower().toStdString();
}

// The factory of the tool libraries loaded ahead of the window, until a controller takes it.
boost::intrusive_ptr<IPluginFactory>& FactoryLoadedAhead()
{
    static boost::intrusive_ptr<IPluginFactory> factory;
    return factory;
}

// The tool libraries being opened on their own thread, until a controller or the window takes them.
std::future<boost::intrusive_ptr<IPluginFactory>>& FactoryLoading()
{
    static std::future<boost::intrusive_ptr<IPluginFactory>> loading;
    return loading;
}

// The tool libraries' factory: the one being loaded when a loading has begun, else one loaded now.
boost::intrusive_ptr<IPluginFactory> TakeOrLoadFactory()
{
    std::future<boost::intrusive_ptr<IPluginFactory>> loading = std::move(FactoryLoading());
    if (loading.valid())
        return loading.get();
    return TirvaneFactory::Create(g_TirvaneModuleNames);
}

}  // namespace

void PluginsController::BeginLoadingToolLibraries()
{
    if (FactoryLoading().valid() || FactoryLoadedAhead())
        return;
    // The libraries' own initialisation (their resources, their registration) needs no application
    // object; opening them meanwhile leaves the interface thread to make it.
    FactoryLoading() =
        std::async(std::launch::async, [] { return TirvaneFactory::Create(g_TirvaneModuleNames); });
}

void PluginsController::EndLoadingToolLibraries()
{
    std::future<boost::intrusive_ptr<IPluginFactory>> loading = std::move(FactoryLoading());
    if (!loading.valid())
        return;
    try {
        loading.get();
    } catch (...) {
        LOG(ERROR) << "The tool libraries did not load: " << boost::current_exception_diagnostic_information();
    }
}

void PluginsController::LoadToolLibrariesAhead()
{
    FactoryLoadedAhead() = TakeOrLoadFactory();
    StyleUtils::ApplyLateModuleStyleSheets();
    StyleUtils::ApplyLateModuleTranslations();
}

PluginsController::PluginsController(QGraphicsView& view, IToolTip& tip)
    : m_paintTools(std::make_shared<PaintDrawingTools>(view, tip))
{
    boost::intrusive_ptr<IPluginFactory> factory;
    factory.swap(FactoryLoadedAhead());
    const bool loadedAhead = factory != nullptr;
    if (!loadedAhead)
        factory = TakeOrLoadFactory();
    m_plugins = factory->CreatePluginsCollection(GetPaintToolsRegistrator(), GetPaintTool());
    // The tool libraries brought their theme style sheets and catalogues with them: the look and the
    // language take them in before their panels are built (already done when they were loaded ahead).
    if (!loadedAhead) {
        StyleUtils::ApplyLateModuleStyleSheets();
        StyleUtils::ApplyLateModuleTranslations();
    }
    LogToolLibraries();
}

void PluginsController::LogToolLibraries() const
{
    // A tool the build does not make is disabled and not worth a line; every other one either
    // registered its plug-in or is missing from the editing window.
    const Core::PluginLoader& loader = Core::PluginLoader::Instance();
    const auto records = loader.GetRecords();
    for (const std::string& name : g_TirvaneModuleNames) {
        if (loader.IsDisabled(name))
            continue;
        const auto plugin = m_plugins.find(name);
        if (plugin != m_plugins.end() && plugin->second) {
            LOG(INFO) << "Registered tool plug-in " << name;
            continue;
        }
        const auto record = records.find(name);
        LOG(ERROR) << "Tool plug-in " << name << " is not loaded"
                   << (record != records.end() ? " from " + record->second.path : std::string());
    }
}

PluginsController::~PluginsController() = default;

std::weak_ptr<IPaintToolsRegistrator> PluginsController::GetPaintToolsRegistrator() const
{
    return std::static_pointer_cast<IPaintToolsRegistrator>(m_paintTools);
}

std::weak_ptr<IPaintTool> PluginsController::GetPaintTool() const
{
    return std::static_pointer_cast<IPaintTool>(m_paintTools);
}

std::weak_ptr<IDrawingToolProvider> PluginsController::GetDrawingToolProvider() const
{
    return std::static_pointer_cast<IDrawingToolProvider>(m_paintTools);
}

void PluginsController::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
    m_paintTools->SetWorkspaceController(controller);
}

void PluginsController::RegisterPluginsGUI(ITabPanelRegistrator* panels, IPluginButtonRegistrator* buttons)
{
    const std::string application = PluginsControllerApplicationName();
    VLOG(30) << "Application name: " << application;
    const bool customised = application.find("custom") != std::string::npos;
    for (const PluginSettings& module : g_TirvaneModules) {
        const auto plugin = m_plugins.find(module.name);
        if (plugin == m_plugins.end() || !plugin->second) {
            // A tool the build does not make is on the loader's disabled list and simply left out.
            if (customised || Core::PluginLoader::Instance().IsDisabled(module.name))
                continue;
            BOOST_THROW_EXCEPTION(
                AddStack(std::invalid_argument("Cannot load plugin \"" + module.name + "\"")));
        }
        for (const RudidPluginItem& item : plugin->second->items) {
            panels->RegisterRudidPluginItem(item);
            buttons->RegisterPluginButton(item.name, item.toolId, module.alignment);
        }
    }
}

bool PluginsController::PluginIsLoaded(const std::string& name) const
{
    return m_plugins.count(name) != 0;
}

std::vector<std::string> PluginsController::GetLoadedPlugins() const
{
    std::vector<std::string> names;
    for (const auto& entry : m_plugins)
        names.push_back(entry.first);
    return names;
}

const std::vector<std::string>& PluginsController::ModuleNames()
{
    return g_TirvaneModuleNames;
}

}  // namespace Tirvane
}  // namespace Zelbor
