/*
 * Evens out the contrast of an 8-bit grey picture region by region. Each tile of an 8 by 8 grid
 * gets a table from input to output level, built from its own clipped histogram, and every output
 * pixel then mixes the answers of four tile tables by its distance from the tile centres, so no
 * tile edges show. Apply builds the tables in parallel, works out the column pairs and weights
 * once, then blends the rows in parallel, reading what the earlier steps left in the members.
 * Those members are scratch space kept from call to call, so one object can serve only one Apply
 * at a time.
 */
#include "TileEqualizer.h"

#include <opencv2/imgproc.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <cstdint>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

constexpr int TILES = 8;
constexpr int LEVELS = 256;
// Pairs of neighbouring tile columns a pixel mixes, the edge tiles paired with themselves.
constexpr int TILE_PAIRS = TILES + 1;

// The table of levels of one tile: its histogram clipped at clip (when positive) with the clipped counts
// spread over all levels, then summed and scaled to 0..255.
void TileTable(const cv::Mat& tile, int clip, float scale, std::uint8_t* table)
{
    int histogram[LEVELS] = {};
    for (int y = 0; y < tile.rows; ++y) {
        const std::uint8_t* row = tile.ptr<std::uint8_t>(y);
        for (int x = 0; x < tile.cols; ++x)
            ++histogram[row[x]];
    }
    if (clip > 0) {
        int clipped = 0;
        for (int& count : histogram) {
            if (count > clip) {
                clipped += count - clip;
                count = clip;
            }
        }
        // Clipped counts go back in evenly, and the remainder is spread one by one at a regular
        // stride. With 600 clipped, every level gains 2, and the 88 left over go to levels 0, 2, 4
        // up to 174. The total therefore stays the tile's pixel count, which the scaling below
        // relies on; a level may end up above clip again.
        const int batch = clipped / LEVELS;
        int residual = clipped - batch * LEVELS;
        for (int& count : histogram)
            count += batch;
        if (residual != 0) {
            const int step = std::max(LEVELS / residual, 1);
            for (int i = 0; i < LEVELS && residual > 0; i += step, --residual)
                ++histogram[i];
        }
    }
    // The running sum never falls, so a brighter input level never maps below a darker one, and at
    // level 255 it equals the tile area, which scale turns into 255.
    int sum = 0;
    for (int i = 0; i < LEVELS; ++i) {
        sum += histogram[i];
        table[i] = cv::saturate_cast<std::uint8_t>(static_cast<float>(sum) * scale);
    }
}

}  // namespace

void TileEqualizer::Apply(const cv::Mat& source, cv::Mat& target, double clipLimit)
{
    CV_Assert(source.type() == CV_8UC1);
    // A target that already has this size and type keeps its buffer, so source and target may be
    // the same matrix: the tables are finished before the first write, and each pixel is read
    // before its place is overwritten.
    target.create(source.size(), source.type());
    if (source.empty())
        return;

    // The tiles cover an image extended by reflection to a multiple of the tile count, as OpenCV's does.
    cv::Mat tiled = source;
    // When only one side is uneven, the other still grows by a full 8: 642 by 480 becomes 648 by
    // 488, with tiles of 81 by 61.
    if (source.cols % TILES != 0 || source.rows % TILES != 0) {
        cv::copyMakeBorder(source, m_extended, 0, TILES - source.rows % TILES, 0, TILES - source.cols % TILES,
                           cv::BORDER_REFLECT_101);
        tiled = m_extended;
    }
    const cv::Size tileSize(tiled.cols / TILES, tiled.rows / TILES);
    const int tileArea = tileSize.area();
    const float scale = static_cast<float>(LEVELS - 1) / static_cast<float>(tileArea);
    // The limit is a multiple of the mean count per level: 2.0 on a tile of 4941 pixels gives 38.
    // It is kept to at least 1 because TileTable takes 0 as no clipping.
    int clip = 0;
    if (clipLimit > 0.0)
        clip = std::max(static_cast<int>(clipLimit * tileArea / LEVELS), 1);

    m_tables.create(TILES * TILES, LEVELS, CV_8UC1);
    // Each index writes only its own row of m_tables, so the tiles need no locking.
    cv::parallel_for_(cv::Range(0, TILES * TILES), [&](const cv::Range& range) {
        for (int k = range.start; k < range.end; ++k) {
            const cv::Rect area((k % TILES) * tileSize.width, (k / TILES) * tileSize.height, tileSize.width,
                                tileSize.height);
            TileTable(tiled(area), clip, scale, m_tables.ptr<std::uint8_t>(k));
        }
    });

    const int columns = source.cols;
    const int tableStep = static_cast<int>(m_tables.step);
    m_columnPairs.resize(static_cast<std::size_t>(columns));
    m_columnWeights.resize(2 * static_cast<std::size_t>(columns));
    int* const columnPairs = m_columnPairs.data();
    float* const rightWeights = m_columnWeights.data();
    float* const leftWeights = rightWeights + columns;
    const float inverseWidth = 1.0f / static_cast<float>(tileSize.width);
    // Positions are measured between tile centres, hence the half subtracted. With tiles 80 wide,
    // column 100 gives 0.75: left tile 0, right weight 0.75, pair 1. Column 0 gives -0.5, so left
    // is -1 and pair 0 uses tile 0 twice.
    for (int x = 0; x < columns; ++x) {
        const float tx = static_cast<float>(x) * inverseWidth - 0.5f;
        const int left = cvFloor(tx);
        rightWeights[x] = tx - static_cast<float>(left);
        leftWeights[x] = 1.0f - rightWeights[x];
        // The pair of tiles left and right of the column: pair p mixes tiles max(p - 1, 0) and min(p, 7).
        columnPairs[x] = (left + 1) * LEVELS;
    }

    const float inverseHeight = 1.0f / static_cast<float>(tileSize.height);
    const cv::Mat tables = m_tables;
    cv::parallel_for_(cv::Range(0, source.rows), [&](const cv::Range& range) {
        // The four levels a pixel mixes, one byte each, for each pair of neighbouring tile columns and
        // level, for the tile rows above and below the rows in hand: one load per pixel.
        thread_local std::vector<std::uint32_t> quads;
        quads.resize(std::size_t{TILE_PAIRS} * LEVELS);
        // The lowest top is -1, so -2 forces a build on the first row; the thread's buffer may
        // still hold another call's levels.
        int quadsTop = -2;
        for (int y = range.start; y < range.end; ++y) {
            const std::uint8_t* in = source.ptr<std::uint8_t>(y);
            std::uint8_t* out = target.ptr<std::uint8_t>(y);
            const float ty = static_cast<float>(y) * inverseHeight - 0.5f;
            const int top = cvFloor(ty);
            const float bottomWeight = ty - static_cast<float>(top);
            const float topWeight = 1.0f - bottomWeight;
            // Rebuilt only when the rows move on to another pair of tile rows: with tiles 64 high,
            // rows 0 to 31 share top -1 and rows 32 to 95 share top 0.
            if (top != quadsTop) {
                const std::uint8_t* above = tables.ptr<std::uint8_t>(std::max(top, 0) * TILES);
                const std::uint8_t* below = tables.ptr<std::uint8_t>(std::min(top + 1, TILES - 1) * TILES);
                for (int pair = 0; pair < TILE_PAIRS; ++pair) {
                    const int left = std::max(pair - 1, 0) * tableStep;
                    const int right = std::min(pair, TILES - 1) * tableStep;
                    std::uint32_t* quad = quads.data() + pair * LEVELS;
                    for (int level = 0; level < LEVELS; ++level)
                        quad[level] = std::uint32_t{above[left + level]} |
                                      std::uint32_t{above[right + level]} << 8 |
                                      std::uint32_t{below[left + level]} << 16 |
                                      std::uint32_t{below[right + level]} << 24;
                }
                quadsTop = top;
            }
            const std::uint32_t* const quad = quads.data();
            int x = 0;
#if defined(__SSE2__)
            // The same float operations in the same order as one pixel at a time, four pixels at once.
            const __m128 topWeights = _mm_set1_ps(topWeight);
            const __m128 bottomWeights = _mm_set1_ps(bottomWeight);
            const __m128i zero = _mm_setzero_si128();
            for (; x + 8 <= columns; x += 8) {
                __m128i rounded[2];
                for (int half = 0; half < 2; ++half) {
                    const int at = x + 4 * half;
                    const __m128i levels =
                        _mm_setr_epi32(static_cast<int>(quad[columnPairs[at] + in[at]]),
                                       static_cast<int>(quad[columnPairs[at + 1] + in[at + 1]]),
                                       static_cast<int>(quad[columnPairs[at + 2] + in[at + 2]]),
                                       static_cast<int>(quad[columnPairs[at + 3] + in[at + 3]]));
                    // The bytes are widened to 16 and then 32 bits for the float conversion; low
                    // holds the levels of the first two pixels, high those of the last two.
                    const __m128i low = _mm_unpacklo_epi8(levels, zero);
                    const __m128i high = _mm_unpackhi_epi8(levels, zero);
                    __m128 aboveLeft = _mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero));
                    __m128 aboveRight = _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero));
                    __m128 belowLeft = _mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero));
                    __m128 belowRight = _mm_cvtepi32_ps(_mm_unpackhi_epi16(high, zero));
                    // One pixel per vector so far; one kind of level per vector after.
                    _MM_TRANSPOSE4_PS(aboveLeft, aboveRight, belowLeft, belowRight);
                    const __m128 lw = _mm_loadu_ps(leftWeights + at);
                    const __m128 rw = _mm_loadu_ps(rightWeights + at);
                    const __m128 upper = _mm_add_ps(_mm_mul_ps(aboveLeft, lw), _mm_mul_ps(aboveRight, rw));
                    const __m128 lower = _mm_add_ps(_mm_mul_ps(belowLeft, lw), _mm_mul_ps(belowRight, rw));
                    // This rounds to nearest in the default mode, as saturate_cast does below, so
                    // both loops give the same bytes.
                    rounded[half] = _mm_cvtps_epi32(
                        _mm_add_ps(_mm_mul_ps(upper, topWeights), _mm_mul_ps(lower, bottomWeights)));
                }
                // Only the low 8 bytes are stored, so nothing past the eight pixels in hand is
                // written.
                const __m128i words = _mm_packs_epi32(rounded[0], rounded[1]);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(words, words));
            }
#endif
            // Takes the last columns % 8 pixels, or the whole row without SSE2. Upper levels 100
            // and 140 with right weight 0.75 give 130; mixed with a lower 50 at bottom weight
            // 0.25, the pixel becomes 110.
            for (; x < columns; ++x) {
                const std::uint32_t levels = quad[columnPairs[x] + in[x]];
                const float aboveLeft = static_cast<float>(levels & 0xFF);
                const float aboveRight = static_cast<float>(levels >> 8 & 0xFF);
                const float belowLeft = static_cast<float>(levels >> 16 & 0xFF);
                const float belowRight = static_cast<float>(levels >> 24);
                const float value =
                    (aboveLeft * leftWeights[x] + aboveRight * rightWeights[x]) * topWeight +
                    (belowLeft * leftWeights[x] + belowRight * rightWeights[x]) * bottomWeight;
                out[x] = cv::saturate_cast<std::uint8_t>(value);
            }
        }
    });
}

// Apply sizes all of these again, so the object can be used afterwards. The quads buffers belong
// to the worker threads and are not touched here.
void TileEqualizer::Release()
{
    m_extended.release();
    m_tables.release();
    m_columnPairs = {};
    m_columnWeights = {};
}

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
