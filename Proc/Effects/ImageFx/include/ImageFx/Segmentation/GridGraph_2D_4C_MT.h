#pragma once

// Minimum source-sink cut of a 4-connected grid graph, solved by worker threads.
//
// Augmenting paths with a source and a sink search tree (Boykov-Kolmogorov): the trees grow from the
// nodes with terminal capacity, a path is pushed when they touch, and nodes cut off by a saturated link
// are re-attached or freed. The grid is cut into square blocks solved independently by the workers;
// the blocks are then merged by a fixed plan (halves of halves of the block grid) until no block boundary
// is left. A merge that first brings source and sink into one segment grows the merged segment's trees again
// from its terminals, keeping the flow; otherwise the trees of both halves are kept.
//
// Nodes are stored in 8 x 8 tiles; every pixel (x, y) is node (x + 1, y + 1) of a grid padded by at least
// one border node on each side. Each node owns 32 bytes: its state (tree label and open-edge bits), its
// parent direction (with the closed-boundary bits of its edges in the high nibble), four neighbour
// residuals, terminal residual, stamp and four list links. A node's parent is the neighbour its parent
// direction names, so path walks read one byte per node besides the residuals.
//
// Threads: a node belongs to one segment (a block or a union of merged blocks) at a time, and only the
// worker that holds the segment's busy flag touches its nodes. Edges crossing a boundary that is not
// merged yet carry a closed bit on both sides, so no operation ever reads a node of another segment.
// Busy flags are published with release stores and read with acquire loads under the merge lock.

#include <BaseRuntime/Progress/IProgressController.h>
#include <BaseRuntime/RefCount/SP.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Zelbor {
namespace Proc {

template <typename captype, typename tcaptype, typename flowtype>
class GridGraph_2D_4C_MT
{
public:
    // Directions: 0 right, 1 down, 2 up, 3 left.
    static constexpr int SISTER_TABLE[4] = {3, 2, 1, 0};

    enum Label : std::uint8_t
    {
        FREE = 0,
        SOURCE = 1,
        SINK = 2
    };

    // Decides whether worker i is started as a thread; lets tests act out a failed start.
    using StartFilter = std::function<bool(int)>;

    struct Segment
    {
        std::int32_t orientation;  // 1: a block's last column (edges to the right), 0: its last row
        std::int32_t count;
        std::int32_t* nodes;
    };

    struct Boundary
    {
        std::int32_t first;
        std::int32_t second;
        Segment segment;
    };

    GridGraph_2D_4C_MT(int width, int height, int threads, int blockSize,
                       SP<Core::IProgressController> progress);
    ~GridGraph_2D_4C_MT();

    GridGraph_2D_4C_MT(const GridGraph_2D_4C_MT&) = delete;
    GridGraph_2D_4C_MT& operator=(const GridGraph_2D_4C_MT&) = delete;

    // Six arrays of width x height values in row-major pixel order. Edges leaving the image are ignored.
    void set_caps(const tcaptype* source, const tcaptype* sink, const captype* left, const captype* right,
                  const captype* up, const captype* down);

    void compute_maxflow();

    // Tree label of pixel (x, y) after compute_maxflow: SINK is the sink side, SOURCE and FREE the source
    // side.
    int get_label(int x, int y) const { return m_state[node_id(x + 1, y + 1)] & LABEL_MASK; }
    bool is_sink_side(int x, int y) const { return get_label(x, y) == SINK; }

    // Label of a node of the padded grid.
    int get_node_label(int X, int Y) const { return m_state[node_id(X, Y)] & LABEL_MASK; }

    int padded_width() const { return m_W; }
    int padded_height() const { return m_H; }
    int block_count() const { return m_bx * m_by; }
    int blocks_per_row() const { return m_bx; }
    int block_rows() const { return m_by; }
    int boundary_count() const { return m_boundaryCount; }
    int boundaries_left() const { return static_cast<int>(m_current.size()); }
    std::size_t allocated_bytes() const { return m_bytes; }

    void set_start_filter(StartFilter filter) { m_startFilter = std::move(filter); }

    int node_id(int X, int Y) const { return ((Y >> 3) * m_T + (X >> 3)) * 64 + (Y & 7) * 8 + (X & 7); }

private:
    static constexpr std::uint8_t LABEL_MASK = 0x03;
    static constexpr std::uint8_t PARENT_MASK = 0x0F;
    static constexpr std::uint8_t PARENT_NONE = 4;
    static constexpr std::uint8_t PARENT_TERMINAL = 5;

    static std::uint8_t OpenBit(int d) { return static_cast<std::uint8_t>(4 << d); }
    static std::uint8_t ClosedBit(int d) { return static_cast<std::uint8_t>(0x10 << d); }

    struct alignas(64) ThreadRecord
    {
        pthread_t handle;
        std::int32_t first;
        std::int32_t last;
        std::int32_t orphans;
        std::int32_t step;
        bool started;
    };

    struct ThreadArgs
    {
        GridGraph_2D_4C_MT* graph;
        int index;
    };

    static void* thread_func_wrapper(void* arg);
    void thread_func(int index);

    void init_block(int b, std::int32_t& first, std::int32_t& last, std::int32_t step);
    void reset_block(int b);
    int block_of(int X, int Y) const { return (Y / m_blockSize) * m_bx + X / m_blockSize; }
    void activate_segment(const Segment& segment, std::int32_t& first, std::int32_t& last, std::int32_t step);
    bool grow(std::int32_t& s, std::int32_t& t, int& parent, std::int32_t& first, std::int32_t& last,
              std::int32_t step);
    void augment(std::int32_t s, std::int32_t t, int parent, std::int32_t& orphans);
    void aug_s(std::int32_t node, flowtype amount, std::int32_t& orphans);
    void aug_t(std::int32_t node, flowtype amount, std::int32_t& orphans);
    void adopt(std::int32_t& first, std::int32_t& last, std::int32_t& orphans, std::int32_t stamp,
               std::int32_t step);

    // Grows and augments in the worker's active list until no path is left or a stop is asked;
    // counter is the segment's stamp counter.
    void solve(ThreadRecord& rec, std::int32_t& counter);
    // Root of a block in the merge forest with path compression; -1 on a stop request.
    int find_root(int block);

    bool stop() const { return m_progress->CheckForStop(); }

    std::int32_t neighbour(std::int32_t v, int d, std::int32_t step) const
    {
        switch (d) {
            case 0:
                return (v & 7) == 7 ? v + 57 : v + 1;
            case 1:
                return ((v >> 3) & 7) == 7 ? v + step : v + 8;
            case 2:
                return ((v >> 3) & 7) == 0 ? v - step : v - 8;
            default:
                return (v & 7) == 0 ? v - 57 : v - 1;
        }
    }

    std::uint8_t label(std::int32_t v) const { return m_state[v] & LABEL_MASK; }
    std::uint8_t parent_dir(std::int32_t v) const { return m_pdir[v] & PARENT_MASK; }
    void set_parent_dir(std::int32_t v, std::uint8_t d)
    {
        m_pdir[v] = static_cast<std::uint8_t>((m_pdir[v] & ~PARENT_MASK) | d);
    }
    bool closed(std::int32_t v, int d) const { return (m_pdir[v] & ClosedBit(d)) != 0; }
    void set_label(std::int32_t v, std::uint8_t l)
    {
        m_state[v] = static_cast<std::uint8_t>((m_state[v] & ~LABEL_MASK) | l);
    }

    void queue(std::int32_t v, std::int32_t& first, std::int32_t& last)
    {
        if (m_active[v] != 0) {
            return;
        }
        if (last != 0) {
            m_active[last] = v;
        }
        if (first == 0) {
            first = v;
        }
        last = v;
        m_active[v] = v;
    }

    void push_orphan(std::int32_t v, std::int32_t& orphans)
    {
        set_parent_dir(v, PARENT_NONE);
        m_orphan[v] = orphans;
        orphans = v;
    }

    // A spin lock held only while the plan is read and updated. A worker that finds it taken gives its
    // core away while it waits: the holder may have lost its own core to another thread, and spinning
    // would keep it from running.
    void lock()
    {
        while (m_mergeLock.test_and_set(std::memory_order_acquire)) {
            std::this_thread::yield();
        }
    }
    void unlock() { m_mergeLock.clear(std::memory_order_release); }

    int m_w, m_h, m_W, m_H, m_T;
    std::int32_t m_tileRowStep;
    int m_threads, m_blockSize, m_bx, m_by, m_boundaryCount;

    void* m_memory = nullptr;
    std::size_t m_bytes = 0;
    std::uint8_t* m_state = nullptr;
    std::uint8_t* m_pdir = nullptr;
    captype* m_res[4] = {};
    tcaptype* m_rterm = nullptr;
    std::int32_t* m_stamp = nullptr;
    std::int32_t* m_active = nullptr;
    std::int32_t* m_orphan = nullptr;
    std::int32_t* m_requeue = nullptr;
    std::int32_t* m_freed = nullptr;

    std::unique_ptr<std::atomic<std::uint8_t>[]> m_busy;
    std::unique_ptr<std::int32_t[]> m_stampCounter;
    std::unique_ptr<std::int32_t[]> m_mergeParent;
    // Per merge root: the blocks of its segment and which terminals its nodes hold
    // (SOURCE and SINK bits). Read and written under the merge lock, and by the worker holding the root busy.
    std::vector<std::vector<int>> m_members;
    // The merge plan: the block grid is halved across its longer side again and again, and each merge
    // joins the two halves of one such rectangle once both are solved. The work done on each segment is
    // then the same whatever the number of workers; more workers only solve independent halves side by
    // side. Merges are listed children first. Read and written under the merge lock.
    struct Merge
    {
        int firstBlock;  // a block of each half
        int secondBlock;
        int firstMerge;  // the merge that built each half, -1 for a single block
        int secondMerge;
        bool taken;
    };
    std::vector<Merge> m_plan;
    int plan_merges(int c0, int c1, int r0, int r1);
    std::vector<std::uint8_t> m_terminals;
    std::vector<ThreadRecord*> m_records;
    std::vector<Boundary> m_current;
    std::vector<Boundary> m_scratch;

    std::atomic<std::int32_t> m_nextBlock{0};
    std::atomic_flag m_mergeLock = ATOMIC_FLAG_INIT;
    SP<Core::IProgressController> m_progress;
    StartFilter m_startFilter;
};

template <typename captype, typename tcaptype, typename flowtype>
constexpr int GridGraph_2D_4C_MT<captype, tcaptype, flowtype>::SISTER_TABLE[4];

namespace GridGraphDetail {

inline std::size_t AlignUp(std::size_t value)
{
    return (value + 63) & ~static_cast<std::size_t>(63);
}

}  // namespace GridGraphDetail

template <typename captype, typename tcaptype, typename flowtype>
GridGraph_2D_4C_MT<captype, tcaptype, flowtype>::GridGraph_2D_4C_MT(int width, int height, int threads,
                                                                    int blockSize,
                                                                    SP<Core::IProgressController> progress)
    : m_w(width), m_h(height), m_threads(threads), m_blockSize(blockSize), m_progress(std::move(progress))
{
    if (width < 1 || height < 1 || threads < 1 || blockSize < 2 || !m_progress) {
        throw std::invalid_argument("GridGraph_2D_4C_MT: bad geometry or no progress controller");
    }
    m_W = ((width + 1) / 8) * 8 + 8;
    m_H = ((height + 1) / 8) * 8 + 8;
    m_T = m_W / 8;
    m_tileRowStep = 64 * m_T - 56;
    m_bx = (m_W + blockSize - 1) / blockSize;
    m_by = (m_H + blockSize - 1) / blockSize;
    m_boundaryCount = (m_bx - 1) * m_by + m_bx * (m_by - 1);

    using GridGraphDetail::AlignUp;
    const std::size_t P = static_cast<std::size_t>(m_W) * static_cast<std::size_t>(m_H);
    std::size_t offsets[13];
    const std::size_t sizes[13] = {P,
                                   P,
                                   P * sizeof(captype),
                                   P * sizeof(captype),
                                   P * sizeof(captype),
                                   P * sizeof(captype),
                                   P * sizeof(tcaptype),
                                   4 * P,
                                   4 * P,
                                   4 * P,
                                   4 * P,
                                   4 * P,
                                   4 * static_cast<std::size_t>(blockSize) * m_boundaryCount};
    std::size_t total = 0;
    for (int i = 0; i < 13; ++i) {
        offsets[i] = total;
        total = AlignUp(total + sizes[i]);
    }
    const std::size_t recordsOffset = total;
    total += 96 * static_cast<std::size_t>(threads) + 832;
    m_bytes = total;
    m_memory = std::calloc(total + 64, 1);
    if (!m_memory) {
        throw std::bad_alloc();
    }
    auto* base = reinterpret_cast<std::uint8_t*>(AlignUp(reinterpret_cast<std::uintptr_t>(m_memory)));
    m_state = base + offsets[0];
    m_pdir = base + offsets[1];
    for (int d = 0; d < 4; ++d) {
        m_res[d] = reinterpret_cast<captype*>(base + offsets[2 + d]);
    }
    m_rterm = reinterpret_cast<tcaptype*>(base + offsets[6]);
    m_stamp = reinterpret_cast<std::int32_t*>(base + offsets[7]);
    m_active = reinterpret_cast<std::int32_t*>(base + offsets[8]);
    m_orphan = reinterpret_cast<std::int32_t*>(base + offsets[9]);
    m_requeue = reinterpret_cast<std::int32_t*>(base + offsets[10]);
    m_freed = reinterpret_cast<std::int32_t*>(base + offsets[11]);
    auto* lists = reinterpret_cast<std::int32_t*>(base + offsets[12]);
    std::memset(m_pdir, PARENT_NONE, P);

    const int blocks = m_bx * m_by;
    m_busy.reset(new std::atomic<std::uint8_t>[blocks]);
    m_stampCounter.reset(new std::int32_t[blocks]);
    m_mergeParent.reset(new std::int32_t[blocks]);
    for (int b = 0; b < blocks; ++b) {
        m_busy[b].store(1, std::memory_order_relaxed);
        m_stampCounter[b] = 0;
        m_mergeParent[b] = b;
    }
    plan_merges(0, m_bx, 0, m_by);
    m_members.resize(blocks);
    m_terminals.assign(blocks, 0);
    for (int b = 0; b < blocks; ++b) {
        m_members[b].push_back(b);
    }

    m_current.reserve(m_boundaryCount);
    m_scratch.reserve(m_boundaryCount);
    for (int b = 0; b < blocks; ++b) {
        const int c = b % m_bx;
        const int r = b / m_bx;
        const int x0 = c * blockSize, x1 = std::min((c + 1) * blockSize, m_W);
        const int y0 = r * blockSize, y1 = std::min((r + 1) * blockSize, m_H);
        if (c + 1 < m_bx) {
            Boundary boundary{b, b + 1, Segment{1, y1 - y0, lists}};
            for (int Y = y0; Y < y1; ++Y) {
                lists[Y - y0] = node_id(x1 - 1, Y);
            }
            lists += blockSize;
            m_current.push_back(boundary);
        }
        if (r + 1 < m_by) {
            Boundary boundary{b, b + m_bx, Segment{0, x1 - x0, lists}};
            for (int X = x0; X < x1; ++X) {
                lists[X - x0] = node_id(X, y1 - 1);
            }
            lists += blockSize;
            m_current.push_back(boundary);
        }
    }

    auto* records = base + recordsOffset;
    for (int i = 0; i < threads; ++i) {
        // 96 bytes per record, the record itself on the next 64-byte boundary inside them.
        auto* rec = new (records + AlignUp(96 * static_cast<std::size_t>(i))) ThreadRecord();
        rec->step = m_tileRowStep;
        m_records.push_back(rec);
    }

    m_progress->SetMaximum(blocks + m_boundaryCount);
    m_progress->SetProgress(0);
}

template <typename captype, typename tcaptype, typename flowtype>
GridGraph_2D_4C_MT<captype, tcaptype, flowtype>::~GridGraph_2D_4C_MT()
{
    std::free(m_memory);
}

template <typename captype, typename tcaptype, typename flowtype>
void GridGraph_2D_4C_MT<captype, tcaptype, flowtype>::set_caps(const tcaptype* source, const tcaptype* sink,
                                                               const captype* left, const captype* right,
                                                               const captype* up, const captype* down)
{
    for (int y = 0; y < m_h; ++y) {
        for (int x = 0; x < m_w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * m_w + x;
            const std::int32_t v = node_id(x + 1, y + 1);
            const tcaptype s = source[i];
            const tcaptype t = sink[i];
            const bool sCounts = s >= 1;
            const bool tCounts = t >= 1;
            std::uint8_t state = 0;
            if (sCounts && (!tCounts || s > t)) {
                state = SOURCE;
                m_rterm[v] = static_cast<tcaptype>(tCounts ? s - t : s);
                set_parent_dir(v, PARENT_TERMINAL);
            } else if (tCounts && (!sCounts || t > s)) {
                state = SINK;
                m_rterm[v] = static_cast<tcaptype>(sCounts ? t - s : t);
                set_parent_dir(v, PARENT_TERMINAL);
            }
            const captype caps[4] = {x + 1 < m_w ? right[i] : captype(0), y + 1 < m_h ? down[i] : captype(0),
                                     y > 0 ? up[i] : captype(0), x > 0 ? left[i] : captype(0)};
            for (int d = 0; d < 4; ++d) {
                m_res[d][v] = caps[d];
                if (caps[d] > 0) {
                    state |= OpenBit(d);
                }
            }
            m_state[v] = state;
            if (state & LABEL_MASK) {
                m_terminals[block_of(x + 1, y + 1)] |= state & LABEL_MASK;
            }
        }
    }
}

template <typename captype, typename tcaptype, typename flowtype>
void GridGraph_2D_4C_MT<captype, tcaptype, flowtype>::compute_maxflow()
{
    for (const Boundary& boundary : m_current) {
        const Segment& seg = boundary.segment;
        const int d = seg.orientation == 1 ? 0 : 1;
        for (int k = 0; k < seg.count; ++k) {
            const std::int32_t a = seg.nodes[k];
            const std::int32_t b = neighbour(a, d, m_tileRowStep);
            m_state[a] &= static_cast<std::uint8_t>(~OpenBit(d));
            m_state[b] &= static_cast<std::uint8_t>(~OpenBit(SISTER_TABLE[d]));
            m_pdir[a] |= ClosedBit(d);
            m_pdir[b] |= ClosedBit(SISTER_TABLE[d]);
        }
    }

    m_mergeLock.clear();
    std::vector<ThreadArgs> args(m_threads);
    int started = 0;
    for (int i = 0; i < m_threads; ++i) {
        args[i] = ThreadArgs{this, i};
        ThreadRecord& rec = *m_records[i];
        rec.started = false;
        if (m_startFilter && !m_startFilter(i)) {
            continue;
        }
        rec.started = pthread_create(&rec.handle, nullptr, &thread_func_wrapper, &args[i]) == 0;
        started += rec.started ? 1 : 0;
    }
    if (started == 0) {
        // No thread could be started: the calling thread does all the work.
        thread_func(0);
    }
    for (int i = 0; i < m_threads; ++i) {
        if (m_records[i]->started) {
            pthread_join(m_records[i]->handle, nullptr);
        }
    }
}

template <typename captype, typename tcaptype, typename flowtype>
void* GridGraph_2D_4C_MT<captype, tcaptype, flowtype>::thread_func_wrapper(void* arg)
{
    auto* args = static_cast<ThreadArgs*>(arg);
    args->graph->thread_func(args->index);
    return nullptr;
}

template <typename captype, typename tcaptype, typename flowtype>
void GridGraph_2D_4C_MT<captype, tcaptype, flowtype>::solve(ThreadRecord& rec, std::int32_t& counter)
{
    if (stop()) {
        return;
    }
    // The count is kept here while the segment is solved and stored once: the counters of neighbouring
    // blocks share a cache line, which workers on those blocks would otherwise pass back and forth on
    // every path.
    std::int32_t stamp = counter;
    std::int32_t s = 0, t = 0;
    int parent = 0;
    while (grow(s, t, parent, rec.first, rec.last, rec.step)) {
        ++stamp;
        augment(s, t, parent, rec.orphans);
        adopt(rec.first, rec.last, rec.orphans, stamp, rec.step);
        if (stop()) {
            break;
        }
    }
    counter = stamp;
}

template <typename captype, typename tcaptype, typename flowtype>
int GridGraph_2D_4C_MT<captype, tcaptype, flowtype>::find_root(int block)
{
    int root = block;
    while (m_mergeParent[root] != root) {
        root = m_mergeParent[root];
    }
    while (m_mergeParent[block] != root && block != root) {
        if (stop()) {
            return -1;
        }
        const int next = m_mergeParent[block];
        m_mergeParent[block] = root;
        block = next;
    }
    return root;
}

template <typename captype, typename tcaptype, typename flowtype>
void GridGraph_2D_4C_MT<captype, tcaptype, flowtype>::thread_func(int index)
{
    ThreadRecord& rec = *m_records[index];
    rec.first = rec.last = rec.orphans = 0;
    if (stop()) {
        return;
    }
    const int blocks = m_bx * m_by;
    for (;;) {
        const int b = m_nextBlock.fetch_add(1);
        if (b >= blocks) {
            break;
        }
        init_block(b, rec.first, rec.last, rec.step);
        solve(rec, m_stampCounter[b]);
        m_busy[b].store(0, std::memory_order_release);
        m_progress->IncProgress(1);
        if (stop()) {
            return;
        }
    }

    std::vector<Segment> toActivate;
    toActivate.reserve(m_boundaryCount);
    for (;;) {
        lock();
        m_scratch.clear();
        toActivate.clear();
        const std::size_t n = m_current.size();
        // The first merge of the plan whose two halves are solved.
        std::size_t chosen = m_plan.size();
        int ra = -1, rb = -1;
        for (std::size_t i = 0; i < m_plan.size(); ++i) {
            if (stop()) {
                unlock();
                return;
            }
            const Merge& merge = m_plan[i];
            if (merge.taken) {
                continue;
            }
            if ((merge.firstMerge >= 0 && !m_plan[merge.firstMerge].taken) ||
                (merge.secondMerge >= 0 && !m_plan[merge.secondMerge].taken)) {
                continue;
            }
            const int a = find_root(merge.firstBlock);
            const int b = a < 0 ? -1 : find_root(merge.secondBlock);
            if (b < 0) {
                unlock();
                return;
            }
            if (m_busy[a].load(std::memory_order_acquire) != 0 ||
                m_busy[b].load(std::memory_order_acquire) != 0) {
                continue;
            }
            chosen = i;
            ra = a;
            rb = b;
            break;
        }
        if (chosen == m_plan.size()) {
            // No merge is ready: the worker ends. Every merge left waits for a segment another worker is
            // solving, and that worker looks at the plan again once it has freed the segment, so it takes
            // the merge itself. Workers that waited instead would wake only to take time from the ones
            // still working, more of them the more workers there are.
            unlock();
            return;
        }
        m_plan[chosen].taken = true;
        m_mergeParent[ra] = rb;
        m_stampCounter[rb] = std::max(m_stampCounter[ra], m_stampCounter[rb]);
        m_busy[rb].store(1, std::memory_order_relaxed);
        m_members[rb].insert(m_members[rb].end(), m_members[ra].begin(), m_members[ra].end());
        m_members[ra].clear();
        const bool hadBoth = m_terminals[ra] == (SOURCE | SINK) || m_terminals[rb] == (SOURCE | SINK);
        m_terminals[rb] |= m_terminals[ra];
        // Regrowing pays when the merge brings source and sink together for the first time: until then
        // each half grew its trees towards nothing. Halves that held both already keep their trees,
        // which were grown against their own terminals.
        const bool regrow = m_terminals[rb] == (SOURCE | SINK) && !hadBoth;
        const int merged = rb;
        for (std::size_t j = 0; j < n; ++j) {
            const int fa = find_root(m_current[j].first);
            const int fb = fa < 0 ? -1 : find_root(m_current[j].second);
            if (fb < 0) {
                m_busy[merged].store(0, std::memory_order_release);
                unlock();
                return;
            }
            if (fa == rb && fb == rb) {
                toActivate.push_back(m_current[j].segment);
            } else {
                m_scratch.push_back(m_current[j]);
            }
        }
        m_current.swap(m_scratch);
        const std::size_t left = m_current.size();
        unlock();

        m_progress->IncProgress(static_cast<long long>(n - left));
        // The trees of each half were grown without the other half and route new paths the long way
        // round. When source and sink first meet in the merged segment, its trees are grown again from the
        // terminals (the flow stays), so that paths are short again.
        if (regrow) {
            for (int b : m_members[merged]) {
                reset_block(b);
            }
        }
        for (const Segment& seg : toActivate) {
            activate_segment(seg, rec.first, rec.last, rec.step);
        }
        if (regrow) {
            for (int b : m_members[merged]) {
                init_block(b, rec.first, rec.last, rec.step);
            }
        }
        solve(rec, m_stampCounter[merged]);
        m_busy[merged].store(0, std::memory_order_release);
    }
}

template <typename captype, typename tcaptype, typename flowtype>
int GridGraph_2D_4C_MT<captype, tcaptype, flowtype>::plan_merges(int c0, int c1, int r0, int r1)
{
    if (c1 - c0 == 1 && r1 - r0 == 1) {
        return -1;
    }
    Merge merge{r0 * m_bx + c0, 0, -1, -1, false};
    if (c1 - c0 >= r1 - r0) {
        const int mid = c0 + (c1 - c0) / 2;
        merge.firstMerge = plan_merges(c0, mid, r0, r1);
        merge.secondMerge = plan_merges(mid, c1, r0, r1);
        merge.secondBlock = r0 * m_bx + mid;
    } else {
        const int mid = r0 + (r1 - r0) / 2;
        merge.firstMerge = plan_merges(c0, c1, r0, mid);
        merge.secondMerge = plan_merges(c0, c1, mid, r1);
        merge.secondBlock = mid * m_bx + c0;
    }
    m_plan.push_back(merge);
    return static_cast<int>(m_plan.size()) - 1;
}

template <typename captype, typename tcaptype, typename flowtype>
void GridGraph_2D_4C_MT<captype, tcaptype, flowtype>::reset_block(int b)
{
    const int c = b % m_bx;
    const int r = b / m_bx;
    const int x0 = c * m_blockSize, x1 = std::min((c + 1) * m_blockSize, m_W);
    const int y0 = r * m_blockSize, y1 = std::min((r + 1) * m_blockSize, m_H);
    for (int Y = y0; Y < y1; ++Y) {
        for (int X = x0; X < x1; ++X) {
            const std::int32_t v = node_id(X, Y);
            if ((m_state[v] & LABEL_MASK) != FREE && parent_dir(v) != PARENT_TERMINAL) {
                set_label(v, FREE);
                set_parent_dir(v, PARENT_NONE);
            }
        }
    }
}

}  // namespace Proc
}  // namespace Zelbor

// The search trees: their growth from the active nodes, the push along a path found, the adoption of
// orphans.
#include <ImageFx/Segmentation/GridGraph_2D_4C_MTTrees.inl>
