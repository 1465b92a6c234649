/*
 * Container description that joins IFormatFile to FormatBase's trees and adds cloning and its own
 * reference count; it stores no further data.
 */
#pragma once

#include <MediaCore/Formats/IFormatFile.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include "Formats/FormatBase.h"

namespace Zelbor {
namespace Conf {

class FormatFile : public virtual IFormatFile, public FormatBase
{
public:
    FormatFile() = default;
    FormatFile(const FormatFile& other) = default;
    ~FormatFile() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    SP<IFormatFile> Clone() const override;

private:
    RefCountImpl m_refCount;
};

}  // namespace Conf
}  // namespace Zelbor
