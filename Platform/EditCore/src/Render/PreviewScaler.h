#pragma once

#include <EditCore/Packages/PreviewPolicy.h>

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// Scales frames down for previews with the runtime's resizer, and keeps the last few scaled sources so
// that previews of one image at one size scale it once.
class PreviewScaler
{
public:
    static constexpr std::size_t CACHED = 4;

    // The source fitted into the request's size as the policy says: cut to the request's proportions
    // around the centre and scaled (CropToFill); scaled to the size (FitStretch); or scaled inside it and
    // padded with the pad colour (FitInside). A request without a size gives the source.
    static SP<Proc::IDataVideo> Fit(const SP<Proc::IDataVideo>& source, const Conf::FrameInfo& request,
                                    const PreviewPolicy& policy);
    // The source scaled to fit inside width x height, keeping its proportions.
    static SP<Proc::IDataVideo> ScaleInside(const SP<Proc::IDataVideo>& source, std::uint32_t width,
                                            std::uint32_t height);
    // The source scaled to exactly width x height; the source itself when it has that size. A large
    // reduction of a frame in the working format first averages blocks of pixels (in parallel), then
    // the runtime's resizer scales what is left.
    static SP<Proc::IDataVideo> Resize(const SP<Proc::IDataVideo>& source, std::uint32_t width,
                                       std::uint32_t height);

    // Fit, remembered under key (a frame of the document never changes under its key); callers on other
    // threads that ask for a scaling under way wait for it rather than scale again.
    SP<Proc::IDataVideo> FitCached(std::uint64_t key, const SP<Proc::IDataVideo>& source,
                                   const Conf::FrameInfo& request, const PreviewPolicy& policy);
    std::uint64_t MemorySize() const;

private:
    // The mean of each factor x factor block (a working-format frame; blocks cut by the edges dropped).
    static SP<Proc::IDataVideo> ReduceByBlocks(const Proc::IDataVideo& source, std::uint32_t factor);

    struct Entry
    {
        std::uint64_t key = 0;
        Conf::FrameInfo request;
        PreviewPolicy policy;
        SP<Proc::IDataVideo> frame;
    };

    mutable std::mutex m_mutex;
    std::deque<Entry> m_entries;
    // Scalings under way (frame empty), and their end.
    std::vector<Entry> m_scaling;
    std::condition_variable m_scaled;
};

}  // namespace DovizIded
}  // namespace Zelbor
