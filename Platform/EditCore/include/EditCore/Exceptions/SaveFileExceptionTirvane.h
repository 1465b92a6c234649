#pragma once

#include <EditCore/Exceptions/DovizIdedException.h>

namespace Zelbor {
namespace DovizIded {

// The document could not be saved; TagFilename names the folder.
ZELBOR_DECLARE_EXCEPTION(EDITCORE_EXPORT, SaveFileExceptionTirvane, DovizIdedException);

}  // namespace DovizIded
}  // namespace Zelbor
