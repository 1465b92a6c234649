/*
 * Checks the two-way mapping between tool ids and their names, then the state of a ToolsId object.
 * The first test goes from id to name and back, and pins the fallbacks for unknown input. The
 * second carries one object through a takeover, a plain id change and a round trip through text,
 * so each step builds on the state left by the one before.
 */
#include <EditCore/Tools/IToolsId.h>
#include <EditCore/Tools/SerializeNames.h>
#include <EditCore/Tools/ToolsId.h>

#include <FormatInfo/Serialization/SerializerString.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

TEST(ToolsIdTest, NamesAndIdsGoBothWays)
{
    const std::vector<IToolsId::Value> tools = {
        IToolsId::Adjust, IToolsId::AutoRestorer, IToolsId::Effects,
        IToolsId::Rotate, IToolsId::Crop,         IToolsId::CopyPaste,
        IToolsId::Resize, IToolsId::ObjectRemove, IToolsId::BackgroundRemove,
        IToolsId::Text,   IToolsId::Denoise,      IToolsId::Retouch,
        IToolsId::Border, IToolsId::Collage,      IToolsId::DefaultPanel};
    // The set drops duplicates, so the size check after the loop fails if two tools share a name.
    std::set<std::string> names;
    for (const IToolsId::Value tool : tools) {
        const std::string& name = IToolsId::GetToolName(tool);
        EXPECT_NE(name, SerializeNames::ToolsName::NONE) << tool;
        EXPECT_EQ(IToolsId::GetToolID(name), tool) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), tools.size());

    EXPECT_EQ(IToolsId::GetToolID("no such tool"), IToolsId::NoTool);
    EXPECT_EQ(IToolsId::GetToolID(""), IToolsId::NoTool);
    EXPECT_EQ(IToolsId::GetToolName(IToolsId::NoTool), SerializeNames::ToolsName::NONE);
    // 11 stands for an id without a name: it must give the NONE name, just as NoTool does.
    EXPECT_EQ(IToolsId::GetToolName(static_cast<IToolsId::Value>(11)), SerializeNames::ToolsName::NONE);
    EXPECT_EQ(IToolsId::GetToolID(SerializeNames::ToolsName::NONE), IToolsId::NoTool);
    // The ids the tool plug-ins register under.
    EXPECT_EQ(IToolsId::GetToolName(IToolsId::Adjust), "adjust");
    EXPECT_EQ(IToolsId::GetToolName(IToolsId::BackgroundRemove), "backgroundErase");
}

TEST(ToolsIdTest, ToolTakesOverAnotherToolWithItsFlag)
{
    ToolsId reset(-1);
    EXPECT_EQ(reset.GetCurrentToolID(), IToolsId::NoTool);
    EXPECT_FALSE(reset.GetPreserveToolIdOnUndo());

    // Both objects start from -1 and reset's flag is false, so a true flag afterwards can only
    // come from this takeover.
    ToolsId current(-1);
    current.SetPreserveToolIdOnUndo(true);
    reset.SetCurrentTool(current);
    EXPECT_TRUE(reset.GetPreserveToolIdOnUndo());
    // The current tool is still the object itself, not a reference to the one taken over.
    EXPECT_EQ(&reset.GetCurrentTool(), &reset);

    reset.SetCurrentTool(IToolsId::Collage);
    EXPECT_EQ(reset.GetCurrentToolID(), IToolsId::Collage);
    EXPECT_TRUE(reset.GetPreserveToolIdOnUndo()) << "setting the value keeps the flag";

    const SP<RudidUtil::SerializerString> written = RudidUtil::SerializerString::Create();
    reset.SerializeToolsId(written);
    // Starts from a default object and gets only the written text, so equality shows that the text
    // carries the state.
    ToolsId read;
    read.DeserializeToolsId(RudidUtil::SerializerString::Create(written->ToString()));
    EXPECT_EQ(read, reset);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
