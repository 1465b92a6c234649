// The object removal plug-in as the editing window gets it: loaded by name through the plug-in factory,
// its six paint modes in the registry with their statistics event, and its one tool item whose factory
// makes an object removal panel per call.
#include <TirvaneObjectRemove/RudidPlugin.h>
#include <TirvaneObjectRemove/UI/EraseObjectToolsWidget.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <Testing/QuietPaintTool.h>
#include <Testing/ToolPluginContract.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneObjectRemove {
namespace {

using namespace Zelbor::Testing;

struct ObjectRemoveTool : ToolDescription<RudidPlugin, EraseObjectToolsWidget, 7>
{
    static std::string LibraryName() { return "TirvaneObjectRemove"; }
    static QString ItemName() { return QStringLiteral("objectErase"); }
    static constexpr size_t MODE_COUNT = 6;
    static std::map<std::string, std::string> PaintModes()
    {
        const std::string& applied = DovizIded::IStatisticsEventHandler::NAME_OBJECT_RM_TOOL_APPLIED;
        return {{PaintTools::BRUSH, applied}, {PaintTools::POLYGON, applied}, {PaintTools::LASSO, applied},
                {PaintTools::WAND, applied},  {PaintTools::ERASE, applied},   {PaintTools::CLONE, applied}};
    }
    // The panel joins its mode buttons to the paint tool as it is built.
    static std::shared_ptr<IPaintTool> PaintTool() { return std::make_shared<QuietPaintTool>(); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(ObjectRemove, ToolPluginContract, ObjectRemoveTool);

}  // namespace
}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
