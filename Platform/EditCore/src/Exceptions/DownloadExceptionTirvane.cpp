#include <EditCore/Exceptions/DownloadExceptionTirvane.h>

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_EXCEPTION(DownloadExceptionTirvane);

}  // namespace DovizIded
}  // namespace Zelbor
