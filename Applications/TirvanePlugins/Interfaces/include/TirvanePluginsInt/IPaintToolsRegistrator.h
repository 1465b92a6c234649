#pragma once

#include <TirvanePluginsInt/IDrawingTool.h>
#include <TirvanePluginsInt/TirvanePluginsIntExport.h>

#include <EditCore/Painters/ISettingsPainter.h>
#include <EditCore/Statistics/StatisticSettings.h>
#include <EditCore/Tools/IToolsId.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <map>
#include <set>
#include <string>

class QGraphicsView;

namespace Zelbor {
namespace DovizIded {
class IDovizIdedDrawer;
}  // namespace DovizIded

namespace Tirvane {

// The paint-mode registrar. Paint modes are registered by name in one process-wide registry, which the
// workspace's paint-mode switchboard (the implementation of this interface) reads: it makes a mode's
// drawing tool through the mode's factory, and keeps and reuses the drawing tool of a cached mode.
// The registry is used on the interface thread only and takes no lock.
class TIRVANEPLUGINSINT_EXPORT IPaintToolsRegistrator
{
public:
    // One paint mode: the tool it belongs to, how its drawing tool and its painter settings are made, and
    // the statistics record it reports.
    struct TIRVANEPLUGINSINT_EXPORT PaintMode
    {
        using DrawingToolFactory = std::function<boost::intrusive_ptr<IDrawingTool>(
            QGraphicsView&, const boost::intrusive_ptr<DovizIded::IDovizIdedDrawer>&)>;
        using SettingsPainterFactory = std::function<boost::intrusive_ptr<DovizIded::ISettingsPainter>()>;

        PaintMode(DovizIded::IToolsId::Value toolId, DrawingToolFactory drawingToolFactory,
                  SettingsPainterFactory settingsPainterFactory, DovizIded::StatisticSettings statistics);

        DovizIded::IToolsId::Value toolId;
        DrawingToolFactory drawingToolFactory;
        SettingsPainterFactory settingsPainterFactory;
        DovizIded::StatisticSettings statistics;
    };

    virtual ~IPaintToolsRegistrator();

    // Registers the mode under the name; a later registration under the same name replaces the mode. With
    // the caching flag the name joins the cached set, and a later registration without it never removes it.
    static void RegisterPaintTool(const std::string& name, const PaintMode& mode, bool cached);

    // Paint modes by name, and the names of the modes whose drawing tool is kept and reused.
    static std::map<std::string, PaintMode> s_paintModes;
    static std::set<std::string> s_cachedPaintModes;
};

// Registers the named paint modes in the process-wide registry, in their order, none of them cached. The
// table's rows carry a name and a mode (a tool's PaintModes::Mode).
template <class Table>
void RegisterPaintModeTable(const Table& modes)
{
    for (const auto& row : modes)
        IPaintToolsRegistrator::RegisterPaintTool(row.name, row.mode, false);
}

}  // namespace Tirvane
}  // namespace Zelbor
