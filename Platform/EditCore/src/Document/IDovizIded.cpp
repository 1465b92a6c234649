/*
 * Forwards the creation of a document to DovizIdedImpl, so callers need only the interface's
 * header.
 */
#include <EditCore/Document/IDovizIded.h>

#include "Document/DovizIdedImpl.h"

namespace Zelbor {
namespace DovizIded {

SP<IDovizIded> IDovizIded::Create(const Initializer& initializer)
{
    return DovizIdedImpl::Create(initializer);
}

IDovizIded::~IDovizIded() = default;

}  // namespace DovizIded
}  // namespace Zelbor
