/*
 * Checks that the loader's disabled list and the set of built tool libraries complement each other
 * over the known tool names.
 */
#include <Tirvane/Engine/Application/ToolLibraries.h>

#include <TirvaneUI/Plugins/PluginsController.h>

#include <BaseRuntime/Modules/PluginLoader.h>

#include <gtest/gtest.h>

namespace Zelbor {
namespace Tirvane {
namespace {

TEST(ToolLibraries, ExactlyTheToolsTheBuildDoesNotMakeAreDisabled)
{
    const std::set<std::string> built = BuiltToolLibraries();
    const std::vector<std::string>& tools = PluginsController::ModuleNames();
    // A built name unknown to the controller would escape the loop below.
    for (const std::string& name : built) {
        EXPECT_NE(std::find(tools.begin(), tools.end(), name), tools.end()) << name;
    }

    Core::PluginLoader& loader = Core::PluginLoader::Instance();
    // This unrelated entry must be gone afterwards, which shows that the call replaces the list.
    loader.SetDisabled({"TirvaneOther"});
    DisableToolLibrariesNotBuilt();
    for (const std::string& name : tools) {
        EXPECT_EQ(loader.IsDisabled(name), built.count(name) == 0) << name;
    }
    EXPECT_FALSE(loader.IsDisabled("TirvaneOther"));
    // The loader is shared by the process, so later tests need the list emptied.
    loader.SetDisabled({});
}

TEST(ToolLibraries, TheAdjustToolIsBuilt)
{
    EXPECT_EQ(BuiltToolLibraries().count("TirvaneAdjust"), 1u);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
