/*
 * Fits a cubic Hermite spline with evenly spaced knots to samples by least squares, two
 * coefficients per knot: the value there and the slope. The constructor needs only the positions,
 * from which it tabulates the basis functions and builds the normal equations. Initialize then
 * solves these for one set of values, and Compute evaluates the result. Until Initialize has run
 * the coefficients are zero, and so is the output.
 */
#include <ImageFx/Spline/Spliner.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/throw_exception.hpp>

#include <stdexcept>

namespace Zelbor {
namespace Proc {

namespace SplinerDetail {

double Dot(const std::vector<double>& a, const std::vector<double>& b)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += a[i] * b[i];
    return sum;
}

std::vector<double> Multiply(const Spliner::ValueMatrixType& a, const std::vector<double>& x)
{
    std::vector<double> result(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        result[i] = Dot(a[i], x);
    return result;
}

}  // namespace SplinerDetail

Spliner::Spliner(const std::vector<double>& positions, std::uint64_t knots)
    : m_basis{f1, f2, f3, f4},
      m_bounds(knots),
      m_regressors(2 * knots, std::vector<double>(positions.size())),
      m_system(2 * knots, std::vector<double>(2 * knots)),
      m_coefficients(2 * knots)
{
    // Must come before InitBounds, which reads the first and last position and divides by knots -
    // 1.
    if (knots < 2 || positions.empty())
        BOOST_THROW_EXCEPTION(AddStack(std::invalid_argument("a spline needs two knots and a position")));
    // The order is fixed: the regressors look up intervals in the bounds, and the system is built
    // from the regressors.
    InitBounds(positions, knots);
    InitRegressorValues(positions);
    InitSLAE();
}

void Spliner::Initialize(const std::vector<double>& values)
{
    const std::size_t samples = m_regressors.front().size();
    if (values.size() != samples)
        BOOST_THROW_EXCEPTION(AddStack(std::invalid_argument("one value per position is needed")));
    const std::vector<double> rhs = SplinerDetail::Multiply(m_regressors, values);
    m_coefficients = rhs;
    // The right side doubles as the starting guess. The limit is twice the number of unknowns, so
    // 4 * knots iterations.
    cg(m_system, rhs, m_coefficients, 2 * m_coefficients.size(), 1e-7);
}

void Spliner::Compute(const std::vector<double>& positions, std::vector<double>& output) const
{
    if (output.size() < positions.size())
        BOOST_THROW_EXCEPTION(AddStack(std::invalid_argument("the output is smaller than the positions")));
    const std::vector<double>& c = m_coefficients;
    // Carried from one position to the next and never lowered, so positions must ascend.
    std::size_t i = 0;
    for (std::size_t j = 0; j < positions.size(); ++j) {
        double t = 0.0;
        i = FindInterval(positions[j], i, t);
        output[j] = c[2 * i] * f1(t) + c[2 * i + 1] * f2(t) + c[2 * i + 2] * f3(t) + c[2 * i + 3] * f4(t);
    }
}

void Spliner::InitBounds(const std::vector<double>& positions, std::uint64_t knots)
{
    const double step = (positions.back() - positions.front()) / static_cast<double>(knots - 1);
    for (std::size_t i = 0; i < knots; ++i)
        m_bounds[i] = static_cast<double>(i) * step + positions.front();
    // Set directly, because the rounded sum may miss the last position slightly. Positions 0 to 10
    // with 3 knots give 0, 5, 10.
    m_bounds.back() = positions.back();
}

void Spliner::InitRegressorValues(const std::vector<double>& positions)
{
    std::size_t i = 0;
    for (std::size_t j = 0; j < positions.size(); ++j) {
        double t = 0.0;
        i = FindInterval(positions[j], i, t);
        // A sample touches just the four coefficients of its interval's two knots; its other rows
        // stay zero.
        for (std::size_t k = 0; k < 4; ++k)
            m_regressors[2 * i + k][j] = m_basis[k](t);
    }
}

void Spliner::InitSLAE()
{
    for (std::size_t a = 0; a < m_regressors.size(); ++a) {
        for (std::size_t b = 0; b < m_regressors.size(); ++b)
            m_system[a][b] = SplinerDetail::Dot(m_regressors[a], m_regressors[b]);
    }
}

// Conjugate gradients for a symmetric matrix; x holds the guess on entry and the solution on
// return. The tolerance is compared with the squared length of the residual.
void Spliner::cg(const ValueMatrixType& a, const std::vector<double>& b, std::vector<double>& x,
                 std::size_t maxIterations, double tolerance)
{
    const std::vector<double> ax = SplinerDetail::Multiply(a, x);
    std::vector<double> r(b.size());
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = b[i] - ax[i];
    std::vector<double> p = r;
    double rho = SplinerDetail::Dot(r, r);
    // A guess that already solves the system returns here, before a zero direction could make
    // alpha 0 / 0.
    if (rho < tolerance)
        return;
    for (std::size_t iteration = 0; iteration < maxIterations; ++iteration) {
        const std::vector<double> q = SplinerDetail::Multiply(a, p);
        const double alpha = rho / SplinerDetail::Dot(p, q);
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] += alpha * p[i];
            r[i] -= alpha * q[i];
        }
        const double next = SplinerDetail::Dot(r, r);
        if (next < tolerance)
            return;
        for (std::size_t i = 0; i < p.size(); ++i)
            p[i] = r[i] + (next / rho) * p[i];
        rho = next;
    }
}

std::size_t Spliner::FindInterval(double p, std::size_t i, double& t) const
{
    // A position on a knot belongs to the interval on its left.
    while (i + 2 < m_bounds.size() && p > m_bounds[i + 1])
        ++i;
    // With bounds 0, 5, 10, position 5 gives interval 0 and t = 1. Beyond the last bound t exceeds
    // 1 and the last cubic is extended.
    t = (p - m_bounds[i]) / (m_bounds[i + 1] - m_bounds[i]);
    return i;
}

// Weight of the left knot's value: 1 at t = 0, 0 at t = 1, flat at both ends.
double Spliner::f1(double t)
{
    return 2 * t * t * t - 3 * t * t + 1;
}

// Weight of the left slope, measured per interval: zero at both ends, with slope 1 at t = 0.
double Spliner::f2(double t)
{
    return t * t * t - 2 * t * t + t;
}

double Spliner::f3(double t)
{
    return -2 * t * t * t + 3 * t * t;
}

double Spliner::f4(double t)
{
    return t * t * t - t * t;
}

}  // namespace Proc
}  // namespace Zelbor
