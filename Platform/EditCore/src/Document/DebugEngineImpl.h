#pragma once

#include <EditCore/Document/IDovizIdedDebugEngine.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace DovizIded {

class DovizIdedImpl;

// Keeps its document alive while it is held.
class DebugEngineImpl : public virtual IDovizIdedDebugEngine
{
public:
    explicit DebugEngineImpl(SP<const DovizIdedImpl> document);
    ~DebugEngineImpl() override;
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    Core::Property GetHistoryState() const override;

private:
    RefCountImpl m_refCount;
    SP<const DovizIdedImpl> m_document;
};

}  // namespace DovizIded
}  // namespace Zelbor
