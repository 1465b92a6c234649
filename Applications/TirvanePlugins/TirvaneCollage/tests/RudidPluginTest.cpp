// The collage plug-in as the editing window gets it: loaded by name through the plug-in factory, its one
// cached paint mode in the registry, its one tool item whose factory makes a collage panel per call, and
// its bus channels named before any object registers.
#include <TirvaneCollage/IObjectsConnectorID.h>
#include <TirvaneCollage/RudidPlugin.h>
#include <TirvaneCollage/UI/CollageToolWidget.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <Testing/QuietPaintTool.h>
#include <Testing/ToolPluginContract.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {
namespace {

using namespace Zelbor::Testing;

struct CollageTool : ToolDescription<RudidPlugin, CollageToolWidget, 25>
{
    static std::string LibraryName() { return "TirvaneCollage"; }
    static QString ItemName() { return QStringLiteral("collage"); }
    static constexpr size_t MODE_COUNT = 1;
    static std::map<std::string, std::string> PaintModes() { return {{PaintTools::COLLAGE, ""}}; }
    static std::set<std::string> CachedModes() { return {PaintTools::COLLAGE}; }
    static std::shared_ptr<IPaintTool> PaintTool() { return std::make_shared<QuietPaintTool>(); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Collage, ToolPluginContract, CollageTool);

// Built by the library's static initialisation: already there when the test runs, before any panel or
// drawing tool registers on them.
TEST(CollageChannels, EqualTheirNames)
{
    EXPECT_EQ(IObjectsConnectorID::APPLY_COLLAGE, QStringLiteral("APPLY_COLLAGE"));
    EXPECT_EQ(IObjectsConnectorID::SET_COLLAGE, QStringLiteral("SET_COLLAGE"));
    EXPECT_EQ(IObjectsConnectorID::SEND_STATISTICS_COLLAGE, QStringLiteral("SEND_STATISTICS_COLLAGE"));
    EXPECT_EQ(PaintTools::COLLAGE, "COLLAGE");
}

}  // namespace
}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
