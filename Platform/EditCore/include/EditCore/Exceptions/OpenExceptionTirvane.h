#pragma once

#include <EditCore/Exceptions/DovizIdedException.h>

namespace Zelbor {
namespace DovizIded {

// A file or picture could not be opened as a document.
ZELBOR_DECLARE_EXCEPTION(EDITCORE_EXPORT, OpenExceptionTirvane, DovizIdedException);

}  // namespace DovizIded
}  // namespace Zelbor
