#pragma once

#include <BaseRuntime/Progress/IProgressController.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Core {

// A progress controller that reports nothing and never asks to stop.
class BASERUNTIME_EXPORT ProgressControllerStub : public virtual IProgressController
{
public:
    ProgressControllerStub() = default;
    ~ProgressControllerStub() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void Notify(NotifyEvent) override {}
    void SetMaximum(long long) override {}
    void SetProgress(long long) override {}
    void IncProgress(long long) override {}
    bool CheckForStop() const override { return false; }

private:
    RefCountImpl m_refCount;
};

// The one shared do-nothing controller, made when the library is loaded and released when it is
// unloaded; handed to a document that shows no progress.
BASERUNTIME_EXPORT extern const SP<IProgressController> g_ProgressControllerStub;

}  // namespace Core
}  // namespace Zelbor
