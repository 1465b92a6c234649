#include "TeleaInpainting.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

// What a pixel of the marching grid is: known and settled, known on the front, not yet known, or
// settled by the march outwards (its time is negated once that march is over).
constexpr std::uint8_t KNOWN = 0;
constexpr std::uint8_t FRONT = 1;
constexpr std::uint8_t UNKNOWN = 2;
constexpr std::uint8_t SETTLED_OUTSIDE = 3;

// Arrival time of pixels the marches do not reach.
constexpr float FAR_TIME = 1.0e6f;

// Pixels waiting on the front: the earliest arrival first, among equal arrivals the one queued first.
class FrontQueue
{
public:
    void Push(int index, float time)
    {
        m_heap.push_back(Entry{time, m_queued++, index});
        std::push_heap(m_heap.begin(), m_heap.end(), Later);
    }

    bool Pop(int& index)
    {
        if (m_heap.empty())
            return false;
        std::pop_heap(m_heap.begin(), m_heap.end(), Later);
        index = m_heap.back().index;
        m_heap.pop_back();
        return true;
    }

private:
    struct Entry
    {
        float time;
        std::uint64_t queued;
        int index;
    };

    static bool Later(const Entry& a, const Entry& b)
    {
        return a.time > b.time || (a.time == b.time && a.queued > b.queued);
    }

    std::vector<Entry> m_heap;
    std::uint64_t m_queued = 0;
};

// The marching grid: the image's pixels with a border of one pixel all round (row-major, index
// y * width + x), each pixel's state and arrival time.
struct Grid
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> state;
    std::vector<float> time;
};

// The arrival time at a pixel from two of its neighbours (indices a and b) by the eikonal equation, in
// double precision; a neighbour not yet known counts only when both are not.
float SolveFrom(const std::vector<std::uint8_t>& state, const std::vector<float>& time, int a, int b)
{
    const double ta = time[static_cast<std::size_t>(a)];
    const double tb = time[static_cast<std::size_t>(b)];
    const double least = std::min(ta, tb);
    double solution = 0.0;
    const bool knownA = state[static_cast<std::size_t>(a)] != UNKNOWN;
    const bool knownB = state[static_cast<std::size_t>(b)] != UNKNOWN;
    if (knownA && knownB) {
        if (std::fabs(ta - tb) >= 1.0)
            solution = 1.0 + least;
        else
            solution = (ta + tb + std::sqrt(2.0 - (ta - tb) * (ta - tb))) * 0.5;
    } else if (knownA) {
        solution = 1.0 + ta;
    } else if (knownB) {
        solution = 1.0 + tb;
    } else {
        solution = 1.0 + least;
    }
    return static_cast<float>(solution);
}

// The least arrival time at pixel index from its four pairs of neighbours at right angles.
float Arrival(const std::vector<std::uint8_t>& state, const std::vector<float>& time, int index, int width)
{
    const int up = index - width;
    const int down = index + width;
    const float first =
        std::min(SolveFrom(state, time, up, index - 1), SolveFrom(state, time, down, index - 1));
    const float second =
        std::min(SolveFrom(state, time, up, index + 1), SolveFrom(state, time, down, index + 1));
    return std::min(first, second);
}

// The four neighbours of a pixel in the order the marches visit them: above, left, below, right.
inline int Neighbour(int index, int width, int q)
{
    switch (q) {
        case 0:
            return index - width;
        case 1:
            return index - 1;
        case 2:
            return index + width;
        default:
            return index + 1;
    }
}

// One pixel of the filling disc around the pixel being filled: its offset, the offset as a vector
// towards the filled pixel, and the distance term of its weight.
struct DiscPoint
{
    int dy;
    int dx;
    float towardsX;
    float towardsY;
    float distanceTerm;
    // Offsets in the grid and in the image's bytes, once the sizes are known.
    int cell = 0;
    std::ptrdiff_t bytes = 0;
};

// The pixels within radius of the centre (the centre left out) in row order, as the filling visits them.
template <int CHANNELS>
std::vector<DiscPoint> Disc(int radius)
{
    std::vector<DiscPoint> disc;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dy * dy > radius * radius || (dx == 0 && dy == 0))
                continue;
            DiscPoint point;
            point.dy = dy;
            point.dx = dx;
            point.towardsX = static_cast<float>(-dx);
            point.towardsY = static_cast<float>(-dy);
            const float squared = point.towardsX * point.towardsX + point.towardsY * point.towardsY;
            // Colour pixels take the root in double precision, single samples in single precision: the
            // terms differ in the last bit for many offsets, and each kind must match its own.
            if (CHANNELS == 3)
                point.distanceTerm =
                    static_cast<float>(1.0 / (squared * std::sqrt(static_cast<double>(squared))));
            else
                point.distanceTerm = static_cast<float>(1.0 / (squared * std::sqrt(squared)));
            disc.push_back(point);
        }
    }
    return disc;
}

// Marks the pixels under the mask unknown and the known pixels beside them (four-connected) the front,
// at time 0, queued in row order.
void MarkHole(const cv::Mat& mask, Grid& grid, std::vector<int>& front)
{
    grid.width = mask.cols + 2;
    grid.height = mask.rows + 2;
    const std::size_t cells = static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height);
    grid.state.assign(cells, KNOWN);
    grid.time.assign(cells, FAR_TIME);
    for (int y = 0; y < mask.rows; ++y) {
        const std::uint8_t* row = mask.ptr<std::uint8_t>(y);
        std::uint8_t* states = grid.state.data() + static_cast<std::size_t>(y + 1) * grid.width + 1;
        for (int x = 0; x < mask.cols; ++x) {
            if (row[x] != 0)
                states[x] = UNKNOWN;
        }
    }
    const int width = grid.width;
    for (int y = 1; y < grid.height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            const int index = y * width + x;
            const std::uint8_t* state = grid.state.data();
            if (state[index] == UNKNOWN)
                continue;
            if (state[index - width] == UNKNOWN || state[index - 1] == UNKNOWN ||
                state[index + 1] == UNKNOWN || state[index + width] == UNKNOWN)
                front.push_back(index);
        }
    }
    for (const int index : front) {
        grid.state[static_cast<std::size_t>(index)] = FRONT;
        grid.time[static_cast<std::size_t>(index)] = 0.0f;
    }
}

// Marches outwards from the front over the known pixels within radius rows and columns of the hole
// and gives them negative times, so that the filling weighs neighbours by how far from the front they
// lie on either side of it.
void MarchOutwards(Grid& grid, const std::vector<int>& front, int radius)
{
    const int width = grid.width;
    cv::Mat hole(grid.height, width, CV_8U, cv::Scalar(0));
    std::uint8_t* holeBytes = hole.ptr<std::uint8_t>(0);
    for (std::size_t i = 0; i < grid.state.size(); ++i) {
        if (grid.state[i] == UNKNOWN)
            holeBytes[i] = 1;
    }
    cv::Mat reach;
    cv::dilate(hole, reach,
               cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * radius + 1, 2 * radius + 1)));
    std::vector<std::uint8_t> outside(grid.state.size(), KNOWN);
    for (int y = 1; y < grid.height - 1; ++y) {
        const std::uint8_t* reached = reach.ptr<std::uint8_t>(y);
        for (int x = 1; x < width - 1; ++x) {
            const int index = y * width + x;
            if (reached[x] != 0 && grid.state[static_cast<std::size_t>(index)] == KNOWN)
                outside[static_cast<std::size_t>(index)] = UNKNOWN;
        }
    }
    FrontQueue queue;
    for (const int index : front)
        queue.Push(index, 0.0f);
    int current = 0;
    while (queue.Pop(current)) {
        outside[static_cast<std::size_t>(current)] = SETTLED_OUTSIDE;
        for (int q = 0; q < 4; ++q) {
            const int next = Neighbour(current, width, q);
            if (outside[static_cast<std::size_t>(next)] != UNKNOWN)
                continue;
            const float arrival = Arrival(outside, grid.time, next, width);
            grid.time[static_cast<std::size_t>(next)] = arrival;
            outside[static_cast<std::size_t>(next)] = FRONT;
            queue.Push(next, arrival);
        }
    }
    for (std::size_t i = 0; i < outside.size(); ++i) {
        if (outside[i] == SETTLED_OUTSIDE)
            grid.time[i] = -grid.time[i];
    }
}

// Fills the hole from the front inwards in order of arrival: each pixel from the known pixels of the disc
// around it, weighted by direction, distance and closeness of arrival times, with the image's gradient.
template <int CHANNELS>
void FillInwards(cv::Mat& image, Grid& grid, const std::vector<int>& front, int radius)
{
    const int width = grid.width;
    const int height = grid.height;
    std::uint8_t* const state = grid.state.data();
    float* const time = grid.time.data();
    std::vector<DiscPoint> disc = Disc<CHANNELS>(radius);
    uchar* const pixels = image.ptr<uchar>(0);
    const std::size_t step = image.step[0];
    const auto rowBytes = static_cast<std::ptrdiff_t>(step);
    for (DiscPoint& point : disc) {
        point.cell = point.dy * width + point.dx;
        point.bytes = point.dy * rowBytes + point.dx * CHANNELS;
    }
    auto at = [pixels, step](int row, int column) {
        return pixels + static_cast<std::size_t>(row) * step + static_cast<std::size_t>(column) * CHANNELS;
    };

    FrontQueue queue;
    for (const int index : front)
        queue.Push(index, 0.0f);
    int current = 0;
    while (queue.Pop(current)) {
        state[current] = KNOWN;
        for (int q = 0; q < 4; ++q) {
            const int centre = Neighbour(current, width, q);
            const int i = centre / width;
            const int j = centre % width;
            // The image's first row and column are filled too; the grid's border is never unknown.
            if (i <= 0 || j <= 0 || i > height - 1 || j > width - 1)
                continue;
            if (state[centre] != UNKNOWN)
                continue;
            const float arrival = Arrival(grid.state, grid.time, centre, width);
            time[centre] = arrival;

            float slopeX = 0.0f;
            if (state[centre + 1] != UNKNOWN) {
                if (state[centre - 1] != UNKNOWN)
                    slopeX = (time[centre + 1] - time[centre - 1]) * 0.5f;
                else
                    slopeX = time[centre + 1] - time[centre];
            } else if (state[centre - 1] != UNKNOWN) {
                slopeX = time[centre] - time[centre - 1];
            }
            float slopeY = 0.0f;
            if (state[centre + width] != UNKNOWN) {
                if (state[centre - width] != UNKNOWN)
                    slopeY = (time[centre + width] - time[centre - width]) * 0.5f;
                else
                    slopeY = time[centre + width] - time[centre];
            } else if (state[centre - width] != UNKNOWN) {
                slopeY = time[centre] - time[centre - width];
            }

            float sumI[CHANNELS] = {};
            float sumX[CHANNELS] = {};
            float sumY[CHANNELS] = {};
            float weights = 1.0e-20f;
            // The weight of a known disc pixel: its direction from the front, its distance and how close its
            // arrival is. One division in single precision: the quotient rounded to double and then to
            // float is the quotient rounded to float.
            const auto weigh = [&](const DiscPoint& point, int index) {
                const float level = 1.0f / (1.0f + std::fabs(time[index] - arrival));
                float direction = point.towardsX * slopeX + point.towardsY * slopeY;
                if (std::fabs(direction) <= 0.01)
                    direction = 0.000001f;
                return std::fabs(point.distanceTerm * level * direction);
            };
            // Adds a known disc pixel's samples and its gradient (from the samples beside it, counted twice
            // across both neighbours, once from the pixel to one, not at all without any), in disc order.
            const auto add = [&](const DiscPoint& point, float weight, const uchar* own, const uchar* right,
                                 const uchar* left, const uchar* below, const uchar* above, float scaleX,
                                 float scaleY) {
#pragma GCC unroll 3
                for (int c = 0; c < CHANNELS; ++c) {
                    const float gradX = static_cast<float>(right[c] - left[c]) * scaleX;
                    const float gradY = static_cast<float>(below[c] - above[c]) * scaleY;
                    sumI[c] += weight * static_cast<float>(own[c]);
                    sumX[c] -= weight * (gradX * point.towardsX);
                    sumY[c] -= weight * (gradY * point.towardsY);
                }
                weights += weight;
            };
            // Which of a pixel's neighbours are known: right, left, below, above.
            const auto knownAround = [state, width](int index) {
                return std::array<bool, 4>{state[index + 1] != UNKNOWN, state[index - 1] != UNKNOWN,
                                           state[index + width] != UNKNOWN, state[index - width] != UNKNOWN};
            };
            const auto scale = [](bool first, bool second) {
                return first && second ? 2.0f : (first || second ? 1.0f : 0.0f);
            };

            if (i - radius >= 2 && j - radius >= 2 && i + radius <= height - 3 && j + radius <= width - 3) {
                // Away from the image's edges every disc pixel and its neighbours lie inside.
                const uchar* const middle = at(i - 1, j - 1);
                for (const DiscPoint& point : disc) {
                    const int index = centre + point.cell;
                    if (state[index] == UNKNOWN)
                        continue;
                    const auto [right, left, below, above] = knownAround(index);
                    const uchar* own = middle + point.bytes;
                    add(point, weigh(point, index), own, right ? own + CHANNELS : own,
                        left ? own - CHANNELS : own, below ? own + rowBytes : own,
                        above ? own - rowBytes : own, scale(right, left), scale(below, above));
                }
            } else {
                // Near them the disc is clipped to the image. The pixels of the rows and columns next to an
                // edge are read one row or column further in and their far neighbours one short, as the
                // filling has always read them there; an image of one row or column is not read beyond.
                const auto clampRow = [height](int r) { return std::min(std::max(r, 0), height - 3); };
                const auto clampColumn = [width](int c) { return std::min(std::max(c, 0), width - 3); };
                for (const DiscPoint& point : disc) {
                    const int k = i + point.dy;
                    const int l = j + point.dx;
                    if (k <= 0 || l <= 0 || k >= height - 1 || l >= width - 1)
                        continue;
                    const int index = centre + point.cell;
                    if (state[index] == UNKNOWN)
                        continue;
                    const auto [right, left, below, above] = knownAround(index);
                    const int row = k - 1 + (k == 1 ? 1 : 0);
                    const int nearRow = k - 1 - (k == height - 2 ? 1 : 0);
                    const int column = l - 1 + (l == 1 ? 1 : 0);
                    const int nearColumn = l - 1 - (l == width - 2 ? 1 : 0);
                    const int ownRow = clampRow(row);
                    const int ownColumn = clampColumn(column);
                    add(point, weigh(point, index), at(ownRow, ownColumn),
                        at(ownRow, clampColumn(right ? nearColumn + 1 : nearColumn)),
                        at(ownRow, clampColumn(left ? column - 1 : column)),
                        at(clampRow(below ? nearRow + 1 : nearRow), ownColumn),
                        at(clampRow(above ? row - 1 : row), ownColumn), scale(right, left),
                        scale(below, above));
                }
            }
            uchar* target = at(i - 1, j - 1);
            for (int c = 0; c < CHANNELS; ++c) {
                const float jx = sumX[c];
                const float jy = sumY[c];
                const float value = static_cast<float>(
                    sumI[c] / weights + (jx + jy) / (std::sqrt(jx * jx + jy * jy) + 1.0e-20f) + 0.5f);
                target[c] = cv::saturate_cast<uchar>(value);
            }
            state[centre] = FRONT;
            queue.Push(centre, arrival);
        }
    }
}

}  // namespace

void InpaintTelea(cv::Mat& image, const cv::Mat& mask, double radius)
{
    CV_Assert(image.depth() == CV_8U && (image.channels() == 1 || image.channels() == 3));
    CV_Assert(mask.type() == CV_8UC1 && mask.size() == image.size());
    const int range = std::min(std::max(cvRound(radius), 1), 100);
    Grid grid;
    std::vector<int> front;
    MarkHole(mask, grid, front);
    if (front.empty())
        return;
    MarchOutwards(grid, front, range);
    if (image.channels() == 3)
        FillInwards<3>(image, grid, front, range);
    else
        FillInwards<1>(image, grid, front, range);
}

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
