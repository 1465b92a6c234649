#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QSizeF>

namespace Zelbor {
namespace Tirvane {

// The size limits of a scalable shape.
class TIRVANEUTIL_EXPORT IMetrics
{
public:
    virtual QSizeF size() const = 0;
    virtual QSizeF minSize() const = 0;
    virtual QSizeF maxSize() const = 0;
    virtual double minDiagonal() const = 0;
    virtual double maxDiagonal() const = 0;
    virtual ~IMetrics();
};

// Metrics of size (1, 1) with a minimum size and no upper limit; subclasses give the minimum diagonal.
class TIRVANEUTIL_EXPORT MetricsBase : public IMetrics
{
public:
    explicit MetricsBase(const QSizeF& minimumSize);

    QSizeF size() const override;
    QSizeF minSize() const override;
    QSizeF maxSize() const override;
    double maxDiagonal() const override;

    static double calculateDiagonal(const QSizeF& size);

protected:
    QSizeF m_size;
    QSizeF m_minSize;
    QSizeF m_maxSize;
};

}  // namespace Tirvane
}  // namespace Zelbor
