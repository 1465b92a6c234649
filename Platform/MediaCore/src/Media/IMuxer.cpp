#include <MediaCore/Media/IMuxer.h>

namespace Zelbor {
namespace Proc {

IMuxer::~IMuxer() = default;

}  // namespace Proc
}  // namespace Zelbor
