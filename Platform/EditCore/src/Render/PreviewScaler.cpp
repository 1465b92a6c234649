/*
 * Turns a frame into a preview of a requested size and remembers recent results. A cached request
 * goes through Fit, which crops, stretches or pads by policy and leaves the scaling to Resize,
 * directly or through ScaleInside. Resize may first shrink by whole blocks, then runs the bilinear
 * resizer. The scaling functions are static and hold no state; the cache and the list of scalings
 * under way are shared between threads under one mutex, which is released while pixels are
 * processed.
 */
#include "Render/PreviewScaler.h"

#include "Render/FrameTools.h"

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Zelbor {
namespace DovizIded {

SP<Proc::IDataVideo> PreviewScaler::Resize(const SP<Proc::IDataVideo>& source, std::uint32_t width,
                                           std::uint32_t height)
{
    const Conf::FrameInfo& info = *source->GetFrameInfo();
    if (info.width == width && info.height == height)
        return source;
    // The smaller whole ratio is used so that neither side drops below its target. For 4000x3000
    // to 900x700 it is 4: blocks give 1000x750, and the nested call finds a factor of 1 and goes
    // on to the resizer.
    const std::uint32_t factor =
        std::min(info.width / std::max(1u, width), info.height / std::max(1u, height));
    if (factor >= 2 && source->GetPixelFormat() == FrameTools::WORKING_FORMAT)
        return Resize(ReduceByBlocks(*source, factor), width, height);
    Proc::SettingsResizer settings;
    settings.Mode = Proc::SettingsResizer::MODE_SIZE;
    settings.Fit = Proc::SettingsResizer::FIT_EXACT;
    settings.Width = static_cast<int>(std::max(1u, width));
    settings.Height = static_cast<int>(std::max(1u, height));
    settings.ExactWidth = true;
    settings.ExactHeight = true;
    settings.Method = Proc::SettingsResizer::METHOD_BILINEAR;
    SP<Proc::IDataVideo> result = source->Clone(Proc::IDataVideo::ShareData);
    FrameTools::RunEffect(settings, result);
    return result;
}

SP<Proc::IDataVideo> PreviewScaler::ReduceByBlocks(const Proc::IDataVideo& source, std::uint32_t factor)
{
    const Conf::FrameInfo& info = *source.GetFrameInfo();
    Conf::FrameInfo reduced = info;
    // Division drops the remainder: a width of 1003 with factor 4 gives 250, and the last 3
    // columns are not read.
    reduced.width = info.width / factor;
    reduced.height = info.height / factor;
    SP<Proc::IDataVideo> target = FrameTools::CreateFrame(source.GetPixelFormat(), reduced);
    const Proc::ConstPlane from = source.GetPlane(0);
    const Proc::Plane to = target->GetPlane(0);
    const std::uint32_t area = factor * factor;
    // Bands are sized by the source bytes behind one output row, which is factor source rows. Each
    // band writes its own target rows and has its own sums, so bands need no locking.
    FrameTools::ForEachBand(reduced.height, FrameTools::GetBandRows(from.widthBytes * factor, reduced.height),
                            [&](std::uint32_t first, std::uint32_t count) {
                                std::vector<std::uint32_t> sums(static_cast<std::size_t>(reduced.width) * 4);
                                for (std::uint32_t y = first; y < first + count; ++y) {
                                    std::fill(sums.begin(), sums.end(), 0u);
                                    for (std::uint32_t r = 0; r < factor; ++r) {
                                        const std::uint8_t* row = from.GetOffsetPtr(0, y * factor + r);
                                        for (std::uint32_t x = 0; x < reduced.width; ++x) {
                                            std::uint32_t* sum = &sums[4 * x];
                                            for (std::uint32_t k = 0; k < factor; ++k, row += 4) {
                                                sum[0] += row[0];
                                                sum[1] += row[1];
                                                sum[2] += row[2];
                                                sum[3] += row[3];
                                            }
                                        }
                                    }
                                    std::uint8_t* out = to.GetOffsetPtr(0, y);
                                    // Adding half the area rounds to nearest: with factor 2, a sum
                                    // of 10 gives (10 + 2) / 4 = 3. A block of all 255 stays 255,
                                    // so the result fits a byte.
                                    for (std::size_t i = 0; i < sums.size(); ++i)
                                        out[i] = static_cast<std::uint8_t>((sums[i] + area / 2) / area);
                                }
                            });
    return target;
}

SP<Proc::IDataVideo> PreviewScaler::ScaleInside(const SP<Proc::IDataVideo>& source, std::uint32_t width,
                                                std::uint32_t height)
{
    const Conf::FrameInfo& info = *source->GetFrameInfo();
    if (info.width == 0 || info.height == 0 || width == 0 || height == 0)
        return source;
    // The tighter side decides: 4000x3000 inside 800x800 gives min(0.2, 0.267) = 0.2, hence
    // 800x600. A very thin image keeps at least one pixel on its short side.
    const double scale =
        std::min(static_cast<double>(width) / info.width, static_cast<double>(height) / info.height);
    const auto w = static_cast<std::uint32_t>(std::max(1.0, std::round(info.width * scale)));
    const auto h = static_cast<std::uint32_t>(std::max(1.0, std::round(info.height * scale)));
    return Resize(source, std::min(w, width), std::min(h, height));
}

SP<Proc::IDataVideo> PreviewScaler::Fit(const SP<Proc::IDataVideo>& source, const Conf::FrameInfo& request,
                                        const PreviewPolicy& policy)
{
    const Conf::FrameInfo& info = *source->GetFrameInfo();
    const std::uint32_t w = request.width;
    const std::uint32_t h = request.height;
    if (w == 0 || h == 0 || info.width == 0 || info.height == 0)
        return source;
    if (policy.cropPolicy == PreviewPolicy::CropToFill) {
        std::uint32_t cw = info.width;
        std::uint32_t ch = info.height;
        // Proportions are compared by cross-multiplying in 64 bits, which avoids overflow and
        // rounding. For 4000x3000 and a 1600x900 request, 3.6 million is not above 4.8 million, so
        // the height is cut to 2250, starting at row 375.
        if (static_cast<std::uint64_t>(info.width) * h > static_cast<std::uint64_t>(w) * info.height)
            cw = static_cast<std::uint32_t>(
                std::max(1.0, std::round(static_cast<double>(info.height) * w / h)));
        else
            ch = static_cast<std::uint32_t>(
                std::max(1.0, std::round(static_cast<double>(info.width) * h / w)));
        SP<Proc::IDataVideo> cut =
            (cw == info.width && ch == info.height)
                ? source
                : FrameTools::ShareRegion(*source, (info.width - cw) / 2, (info.height - ch) / 2, cw, ch);
        return Resize(cut, w, h);
    }
    if (policy.fitPolicy == PreviewPolicy::FitStretch)
        return Resize(source, w, h);
    SP<Proc::IDataVideo> scaled = ScaleInside(source, w, h);
    const Conf::FrameInfo& inside = *scaled->GetFrameInfo();
    if (inside.width == w && inside.height == h)
        return scaled;
    Conf::FrameInfo padded = inside;
    padded.width = w;
    padded.height = h;
    SP<Proc::IDataVideo> canvas = FrameTools::CreateFrame(scaled->GetPixelFormat(), padded);
    // The fill must come before the copy, or it would cover the picture. An odd leftover pixel
    // goes to the right or bottom border.
    canvas->Fill(policy.padColor);
    Proc::CopyDataVideo(canvas, scaled, static_cast<int>((w - inside.width) / 2),
                        static_cast<int>((h - inside.height) / 2));
    return canvas;
}

SP<Proc::IDataVideo> PreviewScaler::FitCached(std::uint64_t key, const SP<Proc::IDataVideo>& source,
                                              const Conf::FrameInfo& request, const PreviewPolicy& policy)
{
    // The source itself is not compared, so the key alone must identify its pixels.
    const Entry wanted{key, request, policy, nullptr};
    const auto same = [&wanted](const Entry& entry) {
        return entry.key == wanted.key && entry.request == wanted.request && entry.policy == wanted.policy;
    };
    {
        // Previews asked for on several threads at once share one scaling: the later ones wait for it.
        std::unique_lock<std::mutex> lock(m_mutex);
        // Both lists are checked again after each wake-up, because the awaited scaling may have
        // failed or another one may have ended. A waiter that finds neither a frame nor a running
        // scaling takes the work over.
        for (;;) {
            const auto found = std::find_if(m_entries.begin(), m_entries.end(), same);
            if (found != m_entries.end())
                return found->frame;
            if (std::none_of(m_scaling.begin(), m_scaling.end(), same))
                break;
            m_scaled.wait(lock);
        }
        m_scaling.push_back(wanted);
    }
    // Must be called with m_mutex held, as it changes m_scaling.
    const auto done = [&] {
        m_scaling.erase(std::find_if(m_scaling.begin(), m_scaling.end(), same));
        m_scaled.notify_all();
    };
    SP<Proc::IDataVideo> frame;
    try {
        frame = Fit(source, request, policy);
    } catch (...) {
        // The exception reaches only this caller; removing the mark lets a waiter try again
        // instead of waiting forever.
        std::lock_guard<std::mutex> lock(m_mutex);
        done();
        throw;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // New entries go to the front and the oldest insertion drops off the back. A hit does not move
    // its entry, so frequent use does not prolong its stay.
    m_entries.push_front(Entry{key, request, policy, frame});
    if (m_entries.size() > CACHED)
        m_entries.pop_back();
    // The mark goes under the same lock that stored the frame, so no thread can see both missing
    // and scale again.
    done();
    return frame;
}

std::uint64_t PreviewScaler::MemorySize() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::uint64_t bytes = 0;
    for (const Entry& entry : m_entries)
        bytes += FrameTools::GetFrameBytes(*entry.frame);
    return bytes;
}

}  // namespace DovizIded
}  // namespace Zelbor
