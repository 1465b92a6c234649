#include <MediaRuntime/Codecs/ICodecFactory.h>

namespace Zelbor {
namespace Proc {

ICodecFactory::~ICodecFactory() = default;

}  // namespace Proc
}  // namespace Zelbor
