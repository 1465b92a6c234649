#pragma once

// A 600 x 400 document (ToolPanelDocument) with a tool plug-in's paint modes registered; Start makes one
// of them the current mode and takes its drawing tool. Users link what ToolPanelDocument needs.
#include <Testing/SettledEvents.h>
#include <Testing/ToolPanelDocument.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace Zelbor {
namespace Testing {

template <class Plugin, class Tool>
class ToolDocumentFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Plugin::RegisterPaintModes();
        document = std::make_unique<ToolPanelDocument>(600, 400);
    }

    void TearDown() override
    {
        Settle();
        document.reset();
    }

    // The paint mode current, its drawing tool taken (a fatal failure without one), its events settled.
    void Start(const std::string& mode)
    {
        document->registry->ConfigurePainter(mode);
        tool = dynamic_cast<Tool*>(document->registry->GetDrawingToolForCurrentPaintMode(true).get());
        ASSERT_NE(tool, nullptr);
        Settle();
    }

    // Lets the document's events reach the tool.
    static void Settle() { SettleEvents(); }
    static bool WaitFor(const std::function<bool()>& condition) { return WaitAndSettle(condition); }

    std::unique_ptr<ToolPanelDocument> document;
    Tool* tool = nullptr;
};

}  // namespace Testing
}  // namespace Zelbor
