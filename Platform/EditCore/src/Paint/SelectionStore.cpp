/*
 * Keeps two short lists and one frame prepared in the background, so that masks need not be
 * scanned or copied again while the user waits. Both lists are searched from the back and lose
 * their front entry when full. PrepareSpare starts a copy that TakeSpare hands over once, if it
 * still matches the run's selection and image size. Restorable builds on Named, which falls back
 * to scanning the history and stores what it finds.
 */
#include "Paint/SelectionStore.h"

#include "Document/IDocumentCore.h"
#include "History/History.h"
#include "Paint/MaskOps.h"
#include "Paint/Strokes/StrokeRun.h"

#include <glog/logging.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Zelbor {
namespace DovizIded {

SelectionStore::SelectionStore(IDocumentCore& document) : m_document(document) {}

// Masks are matched by frame, not by content, so the values hold only while the mask's pixels stay
// unchanged. The reference returned lasts until the next Remember, which may move or erase
// entries.
const std::bitset<256>& SelectionStore::ValuesOf(const SP<Proc::IDataVideo>& mask)
{
    for (auto entry = m_maskValues.rbegin(); entry != m_maskValues.rend(); ++entry) {
        if (entry->mask == mask)
            return entry->values;
    }
    return Remember(mask, MaskOps::Values(MaskOps::View(*mask)));
}

const std::bitset<256>& SelectionStore::Remember(const SP<Proc::IDataVideo>& mask,
                                                 const std::bitset<256>& values)
{
    // The ninth mask pushes out the first, so at least the one just added remains for back()
    // below.
    constexpr std::size_t KEPT = 8;
    m_maskValues.push_back({mask, values});
    if (m_maskValues.size() > KEPT)
        m_maskValues.erase(m_maskValues.begin());
    return m_maskValues.back().values;
}

void SelectionStore::PrepareSpare()
{
    const History& history = m_document.GetHistory();
    const SP<Proc::IDataVideo> source = history.At(history.Current()).selectionMask;
    const SP<Proc::IDataVideo> image = m_document.CurrentFrameLocked();
    const Conf::FrameInfo& info = *image->GetFrameInfo();
    const cv::Size size(static_cast<int>(info.width), static_cast<int>(info.height));
    // A copy of the same selection at the same size, finished or still running, is kept rather
    // than started again.
    if (m_spare.valid() && m_spareOf == source && m_spareSize == size)
        return;
    m_spareOf = source;
    m_spareSize = size;
    // The lambda holds its own reference to the source, which keeps the mask alive while the
    // thread reads it. Assigning over an unfinished copy waits for that copy to end.
    m_spare = std::async(std::launch::async, [source, size] {
                  return source ? MaskOps::CopyMask(*source)
                                : MaskOps::CreateMask(static_cast<std::uint32_t>(size.width),
                                                      static_cast<std::uint32_t>(size.height));
              }).share();
}

SP<Proc::IDataVideo> SelectionStore::TakeSpare(const StrokeRun& r)
{
    if (!m_spare.valid())
        return nullptr;
    const Conf::FrameInfo& info = *r.base->GetFrameInfo();
    const bool fits = m_spareOf == r.selection &&
                      m_spareSize == cv::Size(static_cast<int>(info.width), static_cast<int>(info.height));
    // Waits here if the copy is still being made. A copy that does not fit is dropped, and the
    // caller gets null.
    SP<Proc::IDataVideo> taken = fits ? m_spare.get() : nullptr;
    // The run changes the frame it takes, so the same copy must not be handed out twice.
    m_spare = std::shared_future<SP<Proc::IDataVideo>>();
    m_spareOf = nullptr;
    return taken;
}

void SelectionStore::Name(NamedSelection selection)
{
    constexpr std::size_t KEPT = 8;
    const int index = selection.index;
    // Removing the old entry first keeps each number once and makes a renamed selection the
    // latest.
    m_named.erase(std::remove_if(m_named.begin(), m_named.end(),
                                 [index](const NamedSelection& entry) { return entry.index == index; }),
                  m_named.end());
    m_named.push_back(std::move(selection));
    if (m_named.size() > KEPT)
        m_named.erase(m_named.begin());
}

SelectionStore::NamedSelection SelectionStore::Named(int index)
{
    for (auto entry = m_named.rbegin(); entry != m_named.rend(); ++entry) {
        if (entry->index == index)
            return *entry;
    }
    const History& history = m_document.GetHistory();
    const Proc::IDataVideo* tried = nullptr;
    for (int step = history.Last(); step >= 0; --step) {
        const SP<Proc::IDataVideo>& mask = history.At(step).selectionMask;
        // Steps that keep the selection of the step before share its frame.
        if (!mask || mask.get() == tried)
            continue;
        tried = mask.get();
        if (MaskOps::StateIndex(MaskOps::View(*mask)) == index) {
            // Storing the find spares the next call the scan; Name puts it last, so back() is this
            // entry.
            Name({index, mask, m_document.SelectionRecordOf(step)});
            return m_named.back();
        }
    }
    return NamedSelection();
}

SelectionStore::NamedSelection SelectionStore::Restorable(int index)
{
    const NamedSelection named = Named(index);
    if (!named.mask) {
        LOG(WARNING) << "No selection of the document goes by " << index << ": the selection stays as it is";
        return NamedSelection();
    }
    const cv::Mat values = MaskOps::View(*named.mask);
    const SP<Proc::IDataVideo> current = m_document.CurrentFrameLocked();
    const Conf::FrameInfo& image = *current->GetFrameInfo();
    // The mask is not scaled: one of 800 x 600 is refused on an image of 600 x 800.
    if (values.cols != static_cast<int>(image.width) || values.rows != static_cast<int>(image.height)) {
        LOG(WARNING) << "The selection " << index << " was made on an image of another size"
                     << ": the selection stays as it is";
        return NamedSelection();
    }
    return named;
}

}  // namespace DovizIded
}  // namespace Zelbor
