#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Helpers/MaskInfo.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <opencv2/core.hpp>

#include <bitset>
#include <future>
#include <vector>

namespace Zelbor {
namespace DovizIded {

class IDocumentCore;
struct StrokeRun;

// What the painter keeps of the document's selections, under the document's lock: the selections named
// by number lately (restorable after the steps that held them are gone), the values of the selection masks
// of steps asked about lately, and a copy of the current step's selection made ahead on a thread of its
// own for the next run of the removal brushes.
class EDITCORE_EXPORT SelectionStore
{
public:
    // A selection GetSelectionIndex named: its number, its mask and its record (the painter that made it).
    struct NamedSelection
    {
        int index = 0;
        SP<Proc::IDataVideo> mask;
        MaskInfo::MaskInfoEx record;
    };

    explicit SelectionStore(IDocumentCore& document);
    SelectionStore(const SelectionStore&) = delete;
    SelectionStore& operator=(const SelectionStore&) = delete;

    // The values of a step's selection mask (not of a run's own, which changes).
    const std::bitset<256>& ValuesOf(const SP<Proc::IDataVideo>& mask);
    // Keeps the values of a step's selection mask, known without going over it.
    const std::bitset<256>& Remember(const SP<Proc::IDataVideo>& mask, const std::bitset<256>& values);

    // Starts the copy of the current step's selection for the next run of a stroke that finds the object.
    void PrepareSpare();
    // The copy made ahead of the run's selection, taken (null when none was made of it).
    SP<Proc::IDataVideo> TakeSpare(const StrokeRun& r);

    // Keeps a selection named by number; the oldest beyond the few kept is forgotten.
    void Name(NamedSelection selection);
    // The selection a number names: one named lately, else one the history holds (a document read back
    // from a file); null mask when none.
    NamedSelection Named(int index);
    // The selection a number names, when it can be brought back on the current image; a null mask, with a
    // warning logged, when the number names no selection of the document or one of another image size.
    NamedSelection Restorable(int index);

private:
    IDocumentCore& m_document;
    // The selections named lately (the latest last): a selection stays restorable after the steps that
    // held it are gone.
    std::vector<NamedSelection> m_named;

    // The values of the selection masks of steps asked about lately (the latest last): a step's mask does
    // not change, and the panels ask whether it holds marks after every step.
    struct MaskValues
    {
        SP<Proc::IDataVideo> mask;
        std::bitset<256> values;
    };
    std::vector<MaskValues> m_maskValues;

    // A copy of the current step's selection (an empty mask of the image's size without one) made on a
    // thread of its own for the next run of the removal brushes to change: the first dab of their stroke
    // does not copy the whole mask on the caller's thread. m_spareOf: the selection copied; m_spareSize:
    // the image's size.
    SP<Proc::IDataVideo> m_spareOf;
    cv::Size m_spareSize;
    std::shared_future<SP<Proc::IDataVideo>> m_spare;
};

}  // namespace DovizIded
}  // namespace Zelbor
