/*
 * Supplies default size limits: a current size of 1 by 1, the caller's minimum, and the largest
 * double as the maximum.
 */
#include <TirvaneUtil/Utils/Mapping/MetricsBase.h>

#include <cmath>
#include <limits>

namespace Zelbor {
namespace Tirvane {

IMetrics::~IMetrics() = default;

MetricsBase::MetricsBase(const QSizeF& minimumSize)
    : m_size(1, 1),
      m_minSize(minimumSize),
      m_maxSize(std::numeric_limits<double>::max(), std::numeric_limits<double>::max())
{
}

QSizeF MetricsBase::size() const
{
    return m_size;
}

QSizeF MetricsBase::minSize() const
{
    return m_minSize;
}

QSizeF MetricsBase::maxSize() const
{
    return m_maxSize;
}

double MetricsBase::maxDiagonal() const
{
    // Given directly, because squaring the sides of maxSize() would overflow to infinity.
    return std::numeric_limits<double>::max();
}

double MetricsBase::calculateDiagonal(const QSizeF& size)
{
    // A 3 by 4 size gives 5.
    return std::sqrt(size.width() * size.width() + size.height() * size.height());
}

}  // namespace Tirvane
}  // namespace Zelbor
