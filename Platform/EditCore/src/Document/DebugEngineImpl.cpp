/*
 * Answers a request for the history state by passing it to the document given at construction,
 * adding nothing of its own.
 */
#include "Document/DebugEngineImpl.h"

#include "Document/DovizIdedImpl.h"

namespace Zelbor {
namespace DovizIded {

DebugEngineImpl::DebugEngineImpl(SP<const DovizIdedImpl> document) : m_document(std::move(document)) {}

DebugEngineImpl::~DebugEngineImpl() = default;

Core::Property DebugEngineImpl::GetHistoryState() const
{
    return m_document->DescribeHistory();
}

}  // namespace DovizIded
}  // namespace Zelbor
