#include <MediaCore/Frames/IData.h>

namespace Zelbor {
namespace Proc {

IData::~IData() = default;

}  // namespace Proc
}  // namespace Zelbor
