#pragma once

#include <EditCore/Exceptions/DovizIdedException.h>

namespace Zelbor {
namespace DovizIded {

// A file given by address could not be fetched.
ZELBOR_DECLARE_EXCEPTION(EDITCORE_EXPORT, DownloadExceptionTirvane, DovizIdedException);

}  // namespace DovizIded
}  // namespace Zelbor
