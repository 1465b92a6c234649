#pragma once

// Hears a document's frame events on the interface thread, as the panels do. The events a document sends
// reach its listeners in the order they registered, and the interface thread runs them in the order they
// were posted: once this listener, registered after a panel, has heard the frame event of a step, the panel
// has heard it too. Users link TirvaneUtil.
#include <Testing/WaitForCondition.h>

#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Events/IDrawerEventHandler.h>

#include <memory>
#include <utility>

namespace Zelbor {
namespace Testing {

class StepFrames : public Tirvane::DrawerEventHandlerUI
{
public:
    explicit StepFrames(std::shared_ptr<Tirvane::IWorkspaceController> document)
        : m_document(std::move(document))
    {
        m_document->RegisterDrawerEventHandler(this);
    }
    ~StepFrames() override { m_document->UnregisterDrawerEventHandler(this); }

    // The frame events heard of steps made: an effect applied (or a selection changed) and a return to an
    // earlier step. The document's announcement that it opened, and a reset of everything (both a refresh),
    // are not counted, nor undo and redo.
    int Steps() const { return m_steps; }

    // Runs the event loop until the frame events of that many steps have been heard.
    bool WaitForSteps(int steps, int timeoutMs = 30000) const
    {
        return WaitForCondition([&] { return m_steps >= steps; }, timeoutMs);
    }

protected:
    void HandleFrameInternal(const DrawerEventFrame& event) override
    {
        switch (event.kind) {
            case DovizIded::IDrawerEventHandler::FrameNewStep:
            case DovizIded::IDrawerEventHandler::FrameMaskChanged:
            case DovizIded::IDrawerEventHandler::FrameReset:
                ++m_steps;
                break;
            default:
                break;
        }
    }

private:
    std::shared_ptr<Tirvane::IWorkspaceController> m_document;
    int m_steps = 0;
};

}  // namespace Testing
}  // namespace Zelbor
