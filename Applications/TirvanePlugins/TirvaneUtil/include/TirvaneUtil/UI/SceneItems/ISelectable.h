#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <FormatInfo/Serialization/ISerializableBase.h>

namespace Zelbor {
namespace Tirvane {

// A shape item that can be selected; it writes and reads its shape record as a serializable object (the
// scene's copy and paste).
class TIRVANEUTIL_EXPORT ISelectable : public virtual RudidUtil::ISerializableBase
{
public:
    virtual bool IsSelected() const = 0;

    ~ISelectable() override;
};

}  // namespace Tirvane
}  // namespace Zelbor
