#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

namespace Zelbor {
namespace Tirvane {

// Marks a drawing tool that lives in the paint-mode registry's tool cache for a document's whole life.
class TIRVANEUTIL_EXPORT INeedsCaching
{
public:
    virtual ~INeedsCaching();
};

}  // namespace Tirvane
}  // namespace Zelbor
