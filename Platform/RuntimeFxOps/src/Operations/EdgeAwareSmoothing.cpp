#include "EdgeAwareSmoothing.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

// The largest step between neighbours: every colour from 0 to 255.
constexpr int LARGEST_STEP = 3 * 255;
// Columns that one task of a column pass takes.
constexpr int COLUMN_BAND = 64;
// A softening of the guide this small leaves it as it is.
constexpr double SMALLEST_GUIDE_SIGMA = 0.01;

// What a pixel takes over from its neighbour, for each step between them.
using Feedback = std::array<float, LARGEST_STEP + 1>;

// The feedback of one pass for a standard deviation: the passes' own deviations halve from one to the
// next and add up to sigma; a step stretches the distance to the neighbour by sigma / RANGE per level.
Feedback FeedbackOf(double sigma, int pass)
{
    const int passes = EdgeAwareSmoothing::PASSES;
    const double passSigma =
        sigma * std::sqrt(3.0) * std::pow(2.0, passes - pass - 1) / std::sqrt(std::pow(4.0, passes) - 1.0);
    const double flat = std::exp(-std::sqrt(2.0) / passSigma);
    Feedback feedback{};
    for (int step = 0; step <= LARGEST_STEP; ++step)
        feedback[static_cast<std::size_t>(step)] =
            static_cast<float>(std::pow(flat, 1.0 + sigma / EdgeAwareSmoothing::RANGE * step));
    return feedback;
}

int StepBetween(const std::uint8_t* a, const std::uint8_t* b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// The steps of the guide (its first three channels): along rows from x - 1 to x, along columns from
// y - 1 to y; the first pixel of a row or column has none.
void MeasureSteps(const cv::Mat& guide, cv::Mat& along, cv::Mat& down)
{
    along.create(guide.size(), CV_16UC1);
    down.create(guide.size(), CV_16UC1);
    const int bytes = guide.channels();
    cv::parallel_for_(cv::Range(0, guide.rows), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const std::uint8_t* row = guide.ptr<std::uint8_t>(y);
            const std::uint8_t* above = guide.ptr<std::uint8_t>(y > 0 ? y - 1 : y);
            auto* alongRow = along.ptr<std::uint16_t>(y);
            auto* downRow = down.ptr<std::uint16_t>(y);
            alongRow[0] = 0;
            for (int x = 1; x < guide.cols; ++x)
                alongRow[x] = static_cast<std::uint16_t>(StepBetween(row + bytes * x, row + bytes * (x - 1)));
            for (int x = 0; x < guide.cols; ++x)
                downRow[x] = static_cast<std::uint16_t>(StepBetween(row + bytes * x, above + bytes * x));
        }
    });
}

// Channel c of the colours into the plane (32-bit float), or back, rounded.
void LoadChannel(const cv::Mat& colours, int c, cv::Mat& plane)
{
    plane.create(colours.size(), CV_32FC1);
    const int bytes = colours.channels();
    cv::parallel_for_(cv::Range(0, colours.rows), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const std::uint8_t* from = colours.ptr<std::uint8_t>(y) + c;
            float* to = plane.ptr<float>(y);
            for (int x = 0; x < colours.cols; ++x)
                to[x] = from[bytes * x];
        }
    });
}

void StoreChannel(const cv::Mat& plane, int c, cv::Mat& colours)
{
    const int bytes = colours.channels();
    cv::parallel_for_(cv::Range(0, colours.rows), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const float* from = plane.ptr<float>(y);
            std::uint8_t* to = colours.ptr<std::uint8_t>(y) + c;
            for (int x = 0; x < colours.cols; ++x)
                to[bytes * x] = cv::saturate_cast<std::uint8_t>(from[x]);
        }
    });
}

// One pass along the rows, forwards and back.
void PassAlongRows(cv::Mat& plane, const cv::Mat& along, const Feedback& feedback)
{
    cv::parallel_for_(cv::Range(0, plane.rows), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            float* p = plane.ptr<float>(y);
            const std::uint16_t* step = along.ptr<std::uint16_t>(y);
            for (int x = 1; x < plane.cols; ++x)
                p[x] += feedback[step[x]] * (p[x - 1] - p[x]);
            for (int x = plane.cols - 2; x >= 0; --x)
                p[x] += feedback[step[x + 1]] * (p[x + 1] - p[x]);
        }
    });
}

// One pass along the columns, downwards and back, a band of columns at a time.
void PassAlongColumns(cv::Mat& plane, const cv::Mat& down, const Feedback& feedback)
{
    const int bands = (plane.cols + COLUMN_BAND - 1) / COLUMN_BAND;
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
        for (int band = range.start; band < range.end; ++band) {
            const int first = band * COLUMN_BAND;
            const int end = std::min(plane.cols, first + COLUMN_BAND);
            for (int y = 1; y < plane.rows; ++y) {
                float* p = plane.ptr<float>(y);
                const float* q = plane.ptr<float>(y - 1);
                const std::uint16_t* step = down.ptr<std::uint16_t>(y);
                for (int x = first; x < end; ++x)
                    p[x] += feedback[step[x]] * (q[x] - p[x]);
            }
            for (int y = plane.rows - 2; y >= 0; --y) {
                float* p = plane.ptr<float>(y);
                const float* q = plane.ptr<float>(y + 1);
                const std::uint16_t* step = down.ptr<std::uint16_t>(y + 1);
                for (int x = first; x < end; ++x)
                    p[x] += feedback[step[x]] * (q[x] - p[x]);
            }
        }
    });
}

}  // namespace

void EdgeAwareSmoothing::Apply(cv::Mat& colours, double sigmaX, double sigmaY)
{
    CV_Assert(colours.depth() == CV_8U && (colours.channels() == 3 || colours.channels() == 4));
    if (colours.empty() || (sigmaX <= 0.0 && sigmaY <= 0.0))
        return;

    cv::Mat guide;
    cv::GaussianBlur(colours, guide, cv::Size(), std::max(sigmaX * GUIDE_SHARE, SMALLEST_GUIDE_SIGMA),
                     std::max(sigmaY * GUIDE_SHARE, SMALLEST_GUIDE_SIGMA), cv::BORDER_REPLICATE);
    cv::Mat along;
    cv::Mat down;
    MeasureSteps(guide, along, down);
    guide.release();

    cv::Mat plane;
    for (int c = 0; c < 3; ++c) {
        LoadChannel(colours, c, plane);
        for (int pass = 0; pass < PASSES; ++pass) {
            if (sigmaX > 0.0)
                PassAlongRows(plane, along, FeedbackOf(sigmaX, pass));
            if (sigmaY > 0.0)
                PassAlongColumns(plane, down, FeedbackOf(sigmaY, pass));
        }
        StoreChannel(plane, c, colours);
    }
}

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
