#pragma once

#include <EditCore/EditCoreExport.h>

namespace Zelbor {
namespace DovizIded {

// The rendering settings of a shape record: what each kind of shape draws. A record hands them out
// through RenderingSettings; the typed records give their own RenderingType.
class EDITCORE_EXPORT IRenderingType
{
public:
    virtual ~IRenderingType();
};

}  // namespace DovizIded
}  // namespace Zelbor
