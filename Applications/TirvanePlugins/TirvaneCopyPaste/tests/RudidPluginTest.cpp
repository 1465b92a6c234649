// The copy-and-paste plug-in as the editing window gets it: loaded by name through the plug-in factory,
// its four modes in the registry in order with only the paste mode cached, its one tool item whose
// factory makes a panel per call, and its bus channels named before any object registers.
#include <TirvaneCopyPaste/IObjectsConnectorID.h>
#include <TirvaneCopyPaste/RudidPlugin.h>
#include <TirvaneCopyPaste/UI/CopyPasteToolWidget.h>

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
namespace TirvaneCopyPaste {
namespace {

using namespace Zelbor::Testing;

struct CopyPasteTool : ToolDescription<RudidPlugin, CopyPasteToolWidget, 5>
{
    static std::string LibraryName() { return "TirvaneCopyPaste"; }
    static QString ItemName() { return QStringLiteral("copyPaste"); }
    static constexpr size_t MODE_COUNT = 4;
    static std::map<std::string, std::string> PaintModes()
    {
        return {{PaintTools::AREA_SELECTION_RECTANGLE, ""},
                {PaintTools::AREA_SELECTION_LASSO, ""},
                {PaintTools::AREA_SELECTION_POLYGON, ""},
                {PaintTools::PASTE_IMAGE, ""}};
    }
    static std::set<std::string> CachedModes() { return {PaintTools::PASTE_IMAGE}; }
    static std::shared_ptr<IPaintTool> PaintTool() { return std::make_shared<QuietPaintTool>(); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(CopyPaste, ToolPluginContract, CopyPasteTool);

TEST(CopyPasteChannels, EqualTheirNames)
{
    EXPECT_EQ(IObjectsConnectorID::PASTE_IMAGE_APPLIED, QStringLiteral("PASTE_IMAGE_APPLIED"));
    EXPECT_EQ(IObjectsConnectorID::PASTE_IMAGE_CANCELED, QStringLiteral("PASTE_IMAGE_CANCELED"));
    EXPECT_EQ(IObjectsConnectorID::RESET_SELECTION, QStringLiteral("RESET_SELECTION"));
}

}  // namespace
}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
