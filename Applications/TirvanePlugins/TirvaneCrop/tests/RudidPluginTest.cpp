// The crop plug-in as the editing window gets it: loaded by name through the plug-in factory, its one
// paint mode in the registry and its one tool item whose factory makes a crop panel per call.
#include <TirvaneCrop/RudidPlugin.h>
#include <TirvaneCrop/UI/CropToolsWidget.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <Testing/QuietPaintTool.h>
#include <Testing/ToolPluginContract.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCrop {
namespace {

using namespace Zelbor::Testing;

struct CropTool : ToolDescription<RudidPlugin, CropToolsWidget, 4>
{
    static std::string LibraryName() { return "TirvaneCrop"; }
    static QString ItemName() { return QStringLiteral("crop"); }
    static constexpr size_t MODE_COUNT = 1;
    static std::map<std::string, std::string> PaintModes() { return {{PaintTools::CROP, ""}}; }
    // The crop panel joins its controls to the paint tool as it is built.
    static std::shared_ptr<IPaintTool> PaintTool() { return std::make_shared<QuietPaintTool>(); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Crop, ToolPluginContract, CropTool);

}  // namespace
}  // namespace TirvaneCrop
}  // namespace Tirvane
}  // namespace Zelbor
