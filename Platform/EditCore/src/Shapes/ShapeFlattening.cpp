#include "Shapes/ShapeFlattening.h"

#include "Document/IDocumentCore.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace Zelbor {
namespace DovizIded {
namespace {

// The kinds the scene does not draw over the picture: the lasso selection and the cut-out object (which
// lies in the image).
constexpr std::int32_t NOT_DRAWN = ShapeTypeLasso | ShapeTypeForeground;

using Lock = std::unique_lock<std::recursive_mutex>;

}  // namespace

ShapeFlattening::ShapeFlattening(IDocumentCore& document, CurrentShapeTable currentTable)
    : m_document(document), m_currentTable(std::move(currentTable))
{
}

void ShapeFlattening::SetDrawable(IDrawable* drawable)
{
    Lock lock(m_document.Mutex());
    m_drawable = drawable;
}

void ShapeFlattening::ReleaseDrawable(IDrawable* drawable)
{
    Lock lock(m_document.Mutex());
    if (m_drawable == drawable)
        m_drawable = nullptr;
}

bool ShapeFlattening::IsShownFrameToFlatten() const
{
    Lock lock(m_document.Mutex());
    return !m_flattening;
}

SP<Proc::IDataVideo> ShapeFlattening::GetFrameToFlatten() const
{
    Lock lock(m_document.Mutex());
    return m_flattening ? m_flattenFrame : m_document.HandOut(m_document.CurrentFrameLocked());
}

SP<Proc::IDataVideo> ShapeFlattening::Flatten(bool force)
{
    bool hasDrawable = false;
    {
        Lock lock(m_document.Mutex());
        hasDrawable = m_drawable != nullptr;
    }
    // The drawable shows the shapes as the events delivered so far told it: every change made before this
    // flattening is delivered first, so that the drawable draws the document as it is now.
    if (hasDrawable)
        m_document.FlushEvents();
    IDrawable* drawable = nullptr;
    SP<Proc::IDataVideo> frame;
    {
        Lock lock(m_document.Mutex());
        frame = m_document.HandOut(m_document.CurrentFrameLocked());
        if (m_drawable == nullptr)
            return frame;
        if (!force) {
            const ShapeTablePtr table = m_currentTable();
            const bool drawn = std::any_of(table->begin(), table->end(), [](const ShapeEntry& entry) {
                return entry.record->IsSaved() && !IsShapeKind(*entry.record, NOT_DRAWN);
            });
            if (!drawn)
                return frame;
        }
        drawable = m_drawable;
        m_flattening = true;
        m_flattenFrame = frame;
    }
    const auto finish = [this] {
        Lock lock(m_document.Mutex());
        m_flattening = false;
        m_flattenFrame = nullptr;
    };
    SP<Proc::IDataVideo> flat;
    try {
        flat = drawable->GetVideo(Proc::CropInfo());
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return flat ? flat : frame;
}

}  // namespace DovizIded
}  // namespace Zelbor
