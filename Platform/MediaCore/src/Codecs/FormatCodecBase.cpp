/*
 * Compares codec descriptions by type, tags and metadata first, then by private bytes, not blob
 * identity.
 */
#include "Codecs/FormatCodecBase.h"

#include <algorithm>

namespace Zelbor {
namespace Conf {

namespace {

std::size_t SizeOf(const SP<const Proc::IBlob>& blob)
{
    return blob ? blob->GetSize() : 0;
}

}  // namespace

FormatCodecBase::~FormatCodecBase() = default;

// Missing private data equals an empty block.
bool FormatCodecBase::IsEqual(const IFormat& other) const
{
    // Runs first because it proves both dynamic types match, so the reference cast below cannot
    // throw.
    if (!FormatBase::IsEqual(other))
        return false;
    const SP<const Proc::IBlob> mine = m_privateData;
    const SP<const Proc::IBlob> theirs = dynamic_cast<const IFormatCodec&>(other).GetPrivateData();
    const std::size_t size = SizeOf(mine);
    if (size != SizeOf(theirs))
        return false;
    // Size zero short-circuits, so a null blob is never dereferenced.
    return size == 0 || std::equal(mine->GetData(), mine->GetData() + size, theirs->GetData());
}

}  // namespace Conf
}  // namespace Zelbor
