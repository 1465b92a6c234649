#pragma once

#include <EditCore/Exceptions/DovizIdedException.h>

namespace Zelbor {
namespace DovizIded {

// A shape record was cast to a kind it is not.
ZELBOR_DECLARE_EXCEPTION(EDITCORE_EXPORT, DovizIdedShapeInfoBadCast, DovizIdedException);

}  // namespace DovizIded
}  // namespace Zelbor
