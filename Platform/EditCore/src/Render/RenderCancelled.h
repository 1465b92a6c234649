#pragma once

#include <BaseRuntime/Exceptions/Exception.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// A render was stopped between two bands or two effects (a stop request of the progress controller or a
// newer request of the caller). Never leaves the document.
ZELBOR_DECLARE_EXCEPTION(, RenderCancelled, Zelbor::Exception);

}  // namespace DovizIded
}  // namespace Zelbor
