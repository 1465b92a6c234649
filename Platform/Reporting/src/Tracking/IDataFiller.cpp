#include <Reporting/Tracking/IDataFiller.h>

namespace Zelbor {
namespace Tracking {

IDataFiller::~IDataFiller() = default;

}  // namespace Tracking
}  // namespace Zelbor
