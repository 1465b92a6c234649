#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <EditCore/Exceptions/OpenExceptionTirvane.h>

namespace Zelbor {
namespace Tirvane {

// A background picture chosen for the background tool could not be opened.
ZELBOR_DECLARE_EXCEPTION(TIRVANEUTIL_EXPORT, ExceptionBackgroundFileOpen, DovizIded::OpenExceptionTirvane);

}  // namespace Tirvane
}  // namespace Zelbor
