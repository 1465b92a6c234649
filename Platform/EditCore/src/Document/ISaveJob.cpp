#include <EditCore/Document/ISaveJob.h>

namespace Zelbor {
namespace DovizIded {

ISaveJob::~ISaveJob() = default;

}  // namespace DovizIded
}  // namespace Zelbor
