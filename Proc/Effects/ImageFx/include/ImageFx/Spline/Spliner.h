#pragma once

#include <ImageFx/ImageFxExport.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace Zelbor {
namespace Proc {

// A least-squares fit of a cubic Hermite spline over equally spaced knots to samples at fixed positions:
// the value and slope at every knot are chosen to minimise the squared error, by conjugate gradients.
// The basis values at the positions and the normal equations are built once; each Initialize fits new
// sample values.
class IMAGEFX_EXPORT Spliner
{
public:
    using ValueMatrixType = std::vector<std::vector<double>>;

    // positions ascending, at least one; knots at least 2 (std::invalid_argument otherwise).
    Spliner(const std::vector<double>& positions, std::uint64_t knots);

    // Fits the spline to one value per position (std::invalid_argument for another count).
    void Initialize(const std::vector<double>& values);

    // The fitted curve at ascending positions into output, which must hold as many elements.
    // Positions past the last knot are taken in the last interval, those before the first in the first.
    void Compute(const std::vector<double>& positions, std::vector<double>& output) const;

private:
    void InitBounds(const std::vector<double>& positions, std::uint64_t knots);
    void InitRegressorValues(const std::vector<double>& positions);
    void InitSLAE();

    // Conjugate gradients on a x = b from the given x, until the squared residual norm is below
    // tolerance or after maxIterations steps.
    static void cg(const ValueMatrixType& a, const std::vector<double>& b, std::vector<double>& x,
                   std::size_t maxIterations, double tolerance);

    // The interval of position p, searched onward from interval i; its local coordinate into t.
    std::size_t FindInterval(double p, std::size_t i, double& t) const;

    static double f1(double t);
    static double f2(double t);
    static double f3(double t);
    static double f4(double t);

    std::vector<std::function<double(double)>> m_basis;
    std::vector<double> m_bounds;
    ValueMatrixType m_regressors;
    ValueMatrixType m_system;
    std::vector<double> m_coefficients;
};

}  // namespace Proc
}  // namespace Zelbor
