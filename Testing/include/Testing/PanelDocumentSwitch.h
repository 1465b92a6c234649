#pragma once

// A tool panel that is handed one document and then another hears the drawer events of the last one only,
// and none once it is destroyed. Users link what ToolPanelDocument needs.
#include <Testing/StepFrames.h>
#include <Testing/ToolPanelDocument.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <EditCore/Effects/CropSettings.h>
#include <EditCore/Events/IDrawerEventHandler.h>
#include <EditCore/Packages/EffectsSettings.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Zelbor {
namespace Testing {

// The panel with the frame events of new steps it hears counted (a document's announcement that it
// opened, which may come after the panel took the document, is not one).
template <class Panel>
class FrameCountingPanel : public Panel
{
public:
    using Panel::Panel;

    int frames = 0;

protected:
    void HandleFrameInternal(const DovizIded::IDrawerEventHandler::DrawerEventFrame& event) override
    {
        if (event.kind == DovizIded::IDrawerEventHandler::FrameNewStep)
            ++frames;
        Panel::HandleFrameInternal(event);
    }
};

// Crops the document's picture to its top-left 10 x 10 pixels: one step and its frame event.
inline void CropToTheCorner(ToolPanelDocument& document)
{
    DovizIded::EffectsSettings crop(DovizIded::IEffectSettings::ConstPtr(
        new DovizIded::CropSettings(Proc::SettingsEffectCrop(0, 0, 10, 10))));
    document.Drawer()->ApplyEffectsSettings(crop, {});
}

// Gives a panel of the type (made for the first document's paint tool and shown) the first document and
// then a second one; a step on the first reaches the panel no more, a step on the second does; once the
// panel is destroyed, steps on either reach nothing.
template <class Panel>
void ExpectThePanelHearsItsLastDocumentOnly()
{
    ToolPanelDocument first(120, 90);
    ToolPanelDocument second(100, 80);
    auto panel =
        std::make_unique<FrameCountingPanel<Panel>>(std::weak_ptr<Tirvane::IPaintTool>(first.registry));
    panel->show();
    Tirvane::IWorkspaceUser& user = *panel;
    user.SetWorkspaceController(first.document);
    user.SetWorkspaceController(second.document);
    QCoreApplication::processEvents();

    // Listeners registered after the panel: once one has heard a step of its document, a panel still
    // listening to that document would have heard it too.
    StepFrames firstFrames(first.document);
    StepFrames secondFrames(second.document);
    const int before = panel->frames;
    CropToTheCorner(first);
    EXPECT_TRUE(firstFrames.WaitForSteps(1)) << "the first document's step was not heard";
    EXPECT_EQ(panel->frames, before) << "the first document's step reached the panel";
    CropToTheCorner(second);
    EXPECT_TRUE(secondFrames.WaitForSteps(1)) << "the second document's step was not heard";
    EXPECT_EQ(panel->frames, before + 1) << "the second document's step did not reach the panel once";

    panel.reset();
    CropToTheCorner(first);
    CropToTheCorner(second);
    EXPECT_TRUE(firstFrames.WaitForSteps(2));
    EXPECT_TRUE(secondFrames.WaitForSteps(2));
    EXPECT_EQ(first.ImageSize(), QSize(10, 10));
    EXPECT_EQ(second.ImageSize(), QSize(10, 10));
}

}  // namespace Testing
}  // namespace Zelbor
