#pragma once

// Makes a document announce a new shape and waits until a listener registered after all others has
// heard it: by then every earlier listener had its turn (deliveries keep registration order).
#include "TirvaneUtilTestEnvironment.h"

#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Events/IDrawerEventHandler.h>
#include <EditCore/Shapes/TextInfo.h>

#include <gtest/gtest.h>

#include <atomic>

namespace Zelbor {
namespace Tirvane {
namespace Testing {

inline void AnnounceShape(IWorkspaceController& document)
{
    struct Probe : DovizIded::IDrawerEventHandler
    {
        void HandleUndo(const DrawerEventUndo&) override {}
        void HandleFrame(const DrawerEventFrame&) override {}
        void HandleChangeToSave(const DrawerEventChangeToSave&) override {}
        void HandleFrameTemporary(const DrawerEventFrameTemporary&) override {}
        void HandleForeground(const DrawerEventForeground&) override {}
        void HandleToolIdChange(const DrawerEventToolIdChange&) override {}
        void HandleChangeShapeItem(const DrawerEventShapeItem&) override { ++heard; }
        std::atomic<int> heard{0};
    } probe;
    document.RegisterDrawerEventHandler(&probe);
    DovizIded::ShapeInfo text(DovizIded::ShapeInfo::CreateRecord(DovizIded::TextInfo::CLASS_ID));
    DovizIded::ShapeInfoBase::Ptr stored;
    document.GetTirvaneDrawer()->StoreShape(text, stored);
    EXPECT_TRUE(Zelbor::Testing::WaitFor([&] { return probe.heard > 0; }));
    document.UnregisterDrawerEventHandler(&probe);
}

}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
