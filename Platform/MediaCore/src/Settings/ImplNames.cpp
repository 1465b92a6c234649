#include <MediaCore/Settings/ImplNames.h>

namespace Zelbor {
namespace Proc {
namespace ImplNames {

const std::string DEFAULT = "DEFAULT_IMPL";
const std::string ZELBOR = "ZELBOR_IMPL";
const std::string STOCK = "STOCK_IMPL";
const std::string FFMPEG = "FFMPEG_IMPL";

}  // namespace ImplNames
}  // namespace Proc
}  // namespace Zelbor
