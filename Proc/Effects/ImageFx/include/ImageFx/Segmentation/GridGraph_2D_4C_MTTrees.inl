// The search trees of GridGraph_2D_4C_MT: a block's trees set up from its terminals, grown from the active
// nodes until source and sink touch, the push along the path found and the adoption of the orphans it
// leaves. Included by GridGraph_2D_4C_MT.h at its end.

namespace Zelbor {
namespace Proc {

template <typename captype, typename tcaptype, typename flowtype>
void GridGraph_2D_4C_MT<captype, tcaptype, flowtype>::init_block(int b, std::int32_t& first,
                                                                 std::int32_t& last, std::int32_t step)
{
    const int c = b % m_bx;
    const int r = b / m_bx;
    const int x0 = c * m_blockSize, x1 = std::min((c + 1) * m_blockSize, m_W);
    const int y0 = r * m_blockSize, y1 = std::min((r + 1) * m_blockSize, m_H);
    for (int Y = y0; Y < y1; ++Y) {
        for (int X = x0; X < x1; ++X) {
            const std::int32_t v = node_id(X, Y);
            const std::uint8_t st = m_state[v];
            const std::uint8_t l = st & LABEL_MASK;
            if (l == SOURCE) {
                for (int d = 0; d < 4; ++d) {
                    if ((st & OpenBit(d)) && label(neighbour(v, d, step)) != SOURCE) {
                        queue(v, first, last);
                        break;
                    }
                }
            } else if (l == SINK) {
                for (int d = 0; d < 4; ++d) {
                    if (closed(v, d)) {
                        continue;
                    }
                    const std::int32_t q = neighbour(v, d, step);
                    if ((m_state[q] & LABEL_MASK) == FREE && (m_state[q] & OpenBit(SISTER_TABLE[d]))) {
                        queue(v, first, last);
                        break;
                    }
                }
            }
        }
    }
}

template <typename captype, typename tcaptype, typename flowtype>
void GridGraph_2D_4C_MT<captype, tcaptype, flowtype>::activate_segment(const Segment& segment,
                                                                       std::int32_t& first,
                                                                       std::int32_t& last, std::int32_t step)
{
    const int d = segment.orientation == 1 ? 0 : 1;
    const int back = SISTER_TABLE[d];
    for (int k = 0; k < segment.count; ++k) {
        const std::int32_t a = segment.nodes[k];
        const std::int32_t b = neighbour(a, d, step);
        m_pdir[a] &= static_cast<std::uint8_t>(~ClosedBit(d));
        m_pdir[b] &= static_cast<std::uint8_t>(~ClosedBit(back));
        if (m_res[d][a] != 0) {
            m_state[a] |= OpenBit(d);
        }
        if (m_res[back][b] != 0) {
            m_state[b] |= OpenBit(back);
        }
        const bool ab = (m_state[a] & OpenBit(d)) != 0;
        const bool ba = (m_state[b] & OpenBit(back)) != 0;
        const std::uint8_t la = label(a), lb = label(b);
        if ((la == SOURCE && ab && lb != SOURCE) || (la == SINK && ba && lb != SINK)) {
            queue(a, first, last);
        }
        if ((lb == SOURCE && ba && la != SOURCE) || (lb == SINK && ab && la != SINK)) {
            queue(b, first, last);
        }
    }
}

template <typename captype, typename tcaptype, typename flowtype>
bool GridGraph_2D_4C_MT<captype, tcaptype, flowtype>::grow(std::int32_t& s, std::int32_t& t, int& parent,
                                                           std::int32_t& first, std::int32_t& last,
                                                           std::int32_t step)
{
    while (first != 0) {
        const std::int32_t v = first;
        const std::uint8_t st = m_state[v];
        const std::uint8_t l = st & LABEL_MASK;
        if (l == SOURCE) {
            for (int d = 0; d < 4; ++d) {
                if (!(st & OpenBit(d))) {
                    continue;
                }
                const std::int32_t q = neighbour(v, d, step);
                const std::uint8_t lq = label(q);
                if (lq == FREE) {
                    set_label(q, SOURCE);
                    set_parent_dir(q, static_cast<std::uint8_t>(SISTER_TABLE[d]));
                    queue(q, first, last);
                } else if (lq == SINK) {
                    s = v;
                    t = q;
                    parent = SISTER_TABLE[d];
                    return true;
                }
            }
        } else if (l == SINK) {
            for (int d = 0; d < 4; ++d) {
                if (closed(v, d)) {
                    continue;
                }
                const std::int32_t q = neighbour(v, d, step);
                const std::uint8_t sq = m_state[q];
                if (!(sq & OpenBit(SISTER_TABLE[d]))) {
                    continue;
                }
                const std::uint8_t lq = sq & LABEL_MASK;
                if (lq == FREE) {
                    set_label(q, SINK);
                    set_parent_dir(q, static_cast<std::uint8_t>(SISTER_TABLE[d]));
                    queue(q, first, last);
                } else if (lq == SOURCE) {
                    s = q;
                    t = v;
                    parent = d;
                    return true;
                }
            }
        }
        const std::int32_t next = m_active[v];
        m_active[v] = 0;
        if (next == v) {
            first = last = 0;
        } else {
            first = next;
        }
    }
    return false;
}

template <typename captype, typename tcaptype, typename flowtype>
void GridGraph_2D_4C_MT<captype, tcaptype, flowtype>::augment(std::int32_t s, std::int32_t t, int parent,
                                                              std::int32_t& orphans)
{
    const int st = SISTER_TABLE[parent];
    flowtype m = static_cast<flowtype>(m_res[st][s]);
    for (std::int32_t x = s;;) {
        const std::uint8_t d = parent_dir(x);
        if (d == PARENT_TERMINAL) {
            m = std::min<flowtype>(m, static_cast<flowtype>(m_rterm[x]));
            break;
        }
        const std::int32_t u = neighbour(x, d, m_tileRowStep);
        m = std::min<flowtype>(m, static_cast<flowtype>(m_res[SISTER_TABLE[d]][u]));
        x = u;
    }
    for (std::int32_t x = t;;) {
        const std::uint8_t d = parent_dir(x);
        if (d == PARENT_TERMINAL) {
            m = std::min<flowtype>(m, static_cast<flowtype>(m_rterm[x]));
            break;
        }
        m = std::min<flowtype>(m, static_cast<flowtype>(m_res[d][x]));
        x = neighbour(x, d, m_tileRowStep);
    }

    m_res[st][s] = static_cast<captype>(m_res[st][s] - m);
    m_res[parent][t] = static_cast<captype>(m_res[parent][t] + m);
    m_state[t] |= OpenBit(parent);
    if (m_res[st][s] == 0) {
        m_state[s] &= static_cast<std::uint8_t>(~OpenBit(st));
    }
    aug_s(s, m, orphans);
    aug_t(t, m, orphans);
}

template <typename captype, typename tcaptype, typename flowtype>
void GridGraph_2D_4C_MT<captype, tcaptype, flowtype>::aug_s(std::int32_t node, flowtype amount,
                                                            std::int32_t& orphans)
{
    std::int32_t x = node;
    for (;;) {
        const std::uint8_t d = parent_dir(x);
        if (d == PARENT_TERMINAL) {
            break;
        }
        const std::int32_t u = neighbour(x, d, m_tileRowStep);
        const int down = SISTER_TABLE[d];
        m_res[down][u] = static_cast<captype>(m_res[down][u] - amount);
        m_res[d][x] = static_cast<captype>(m_res[d][x] + amount);
        m_state[x] |= OpenBit(d);
        if (m_res[down][u] == 0) {
            m_state[u] &= static_cast<std::uint8_t>(~OpenBit(down));
            push_orphan(x, orphans);
        }
        x = u;
    }
    m_rterm[x] = static_cast<tcaptype>(m_rterm[x] - amount);
    if (m_rterm[x] == 0) {
        push_orphan(x, orphans);
    }
}

template <typename captype, typename tcaptype, typename flowtype>
void GridGraph_2D_4C_MT<captype, tcaptype, flowtype>::aug_t(std::int32_t node, flowtype amount,
                                                            std::int32_t& orphans)
{
    std::int32_t x = node;
    for (;;) {
        const std::uint8_t d = parent_dir(x);
        if (d == PARENT_TERMINAL) {
            break;
        }
        const std::int32_t u = neighbour(x, d, m_tileRowStep);
        const int back = SISTER_TABLE[d];
        m_res[d][x] = static_cast<captype>(m_res[d][x] - amount);
        m_res[back][u] = static_cast<captype>(m_res[back][u] + amount);
        m_state[u] |= OpenBit(back);
        if (m_res[d][x] == 0) {
            m_state[x] &= static_cast<std::uint8_t>(~OpenBit(d));
            push_orphan(x, orphans);
        }
        x = u;
    }
    m_rterm[x] = static_cast<tcaptype>(m_rterm[x] - amount);
    if (m_rterm[x] == 0) {
        push_orphan(x, orphans);
    }
}

template <typename captype, typename tcaptype, typename flowtype>
void GridGraph_2D_4C_MT<captype, tcaptype, flowtype>::adopt(std::int32_t& first, std::int32_t& last,
                                                            std::int32_t& orphans, std::int32_t stamp,
                                                            std::int32_t step)
{
    if (orphans == 0) {
        return;
    }
    static constexpr int kOrder[4] = {3, 0, 2, 1};  // left, right, up, down
    std::int32_t requeueHead = 0, requeueTail = 0;
    std::int32_t freed = 0;
    while (orphans != 0 || requeueHead != 0) {
        if (stop()) {
            return;
        }
        std::int32_t o;
        if (requeueHead != 0) {
            o = requeueHead;
            requeueHead = m_requeue[o];
            if (requeueHead == 0) {
                requeueTail = 0;
            }
            m_requeue[o] = 0;
        } else {
            o = orphans;
            orphans = m_orphan[o];
            m_orphan[o] = 0;
        }
        const std::uint8_t l = label(o);
        const std::uint8_t so = m_state[o];
        bool adopted = false;
        for (int k = 0; k < 4 && !adopted; ++k) {
            const int d = kOrder[k];
            if (closed(o, d)) {
                continue;
            }
            const std::int32_t q = neighbour(o, d, step);
            const std::uint8_t sq = m_state[q];
            if ((sq & LABEL_MASK) != l) {
                continue;
            }
            const bool open = l == SOURCE ? (sq & OpenBit(SISTER_TABLE[d])) != 0 : (so & OpenBit(d)) != 0;
            if (!open) {
                continue;
            }
            // Is q still connected to its terminal?
            std::int32_t x = q;
            bool anchored = false;
            bool inclusive = false;
            for (;;) {
                if (m_stamp[x] == stamp) {
                    anchored = true;
                    break;
                }
                const std::uint8_t px = parent_dir(x);
                if (px == PARENT_TERMINAL) {
                    anchored = true;
                    inclusive = true;
                    break;
                }
                if (px == PARENT_NONE) {
                    break;
                }
                x = neighbour(x, px, step);
            }
            if (!anchored) {
                continue;
            }
            for (std::int32_t y = q; y != x; y = neighbour(y, parent_dir(y), step)) {
                m_stamp[y] = stamp;
            }
            if (inclusive) {
                m_stamp[x] = stamp;
            }
            m_stamp[o] = stamp;
            set_parent_dir(o, static_cast<std::uint8_t>(d));
            adopted = true;
        }
        if (adopted) {
            continue;
        }
        set_label(o, FREE);
        m_freed[o] = freed;
        freed = o;
        for (int k = 0; k < 4; ++k) {
            const int d = kOrder[k];
            if (closed(o, d)) {
                continue;
            }
            const std::int32_t q = neighbour(o, d, step);
            if (label(q) == l && parent_dir(q) == SISTER_TABLE[d]) {
                set_parent_dir(q, PARENT_NONE);
                if (requeueTail != 0) {
                    m_requeue[requeueTail] = q;
                } else {
                    requeueHead = q;
                }
                requeueTail = q;
            }
        }
    }
    while (freed != 0) {
        if (stop()) {
            return;
        }
        const std::int32_t o = freed;
        freed = m_freed[o];
        m_freed[o] = 0;
        const std::uint8_t so = m_state[o];
        for (int k = 0; k < 4; ++k) {
            const int d = kOrder[k];
            if (closed(o, d)) {
                continue;
            }
            const std::int32_t q = neighbour(o, d, step);
            const std::uint8_t sq = m_state[q];
            if ((sq & LABEL_MASK) == SOURCE && (sq & OpenBit(SISTER_TABLE[d]))) {
                queue(q, first, last);
            }
        }
        for (int k = 0; k < 4; ++k) {
            const int d = kOrder[k];
            if (closed(o, d)) {
                continue;
            }
            const std::int32_t q = neighbour(o, d, step);
            if (label(q) == SINK && (so & OpenBit(d))) {
                queue(q, first, last);
            }
        }
    }
}

}  // namespace Proc
}  // namespace Zelbor
