#include <ImageQt/Clipboard/IClipboardUser.h>

namespace Zelbor {
namespace RudidUtil {

IClipboardUser::~IClipboardUser() = default;

}  // namespace RudidUtil
}  // namespace Zelbor
