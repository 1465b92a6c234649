#pragma once

#include <EditCore/Exceptions/DovizIdedException.h>

namespace Zelbor {
namespace DovizIded {

// Reading or writing a file of the document failed.
ZELBOR_DECLARE_EXCEPTION(EDITCORE_EXPORT, IOExceptionTirvane, DovizIdedException);

}  // namespace DovizIded
}  // namespace Zelbor
