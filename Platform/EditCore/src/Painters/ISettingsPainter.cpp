/*
 * Compares painters by identity, then by class id, so operator== reaches IsEqualTo only when the
 * ids match.
 */
#include <EditCore/Painters/ISettingsPainter.h>

namespace Zelbor {
namespace DovizIded {

ISettingsPainter::~ISettingsPainter() = default;

bool ISettingsPainter::operator==(const ISettingsPainter& other) const
{
    if (this == &other)
        return true;
    if (GetClassId() != other.GetClassId())
        return false;
    return IsEqualTo(other);
}

}  // namespace DovizIded
}  // namespace Zelbor
