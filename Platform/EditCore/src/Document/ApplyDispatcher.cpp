#include "Document/ApplyDispatcher.h"

#include "Document/HistoryEditor.h"
#include "Document/IDocumentCore.h"
#include "History/History.h"
#include "Paint/PaintEngine.h"

#include <EditCore/Helpers/HelperSettings.h>

#include <PictureParams/SettingsEffectEmpty.h>
#include <PictureParams/SettingsEffectInpaint.h>
#include <PictureParams/SettingsEffectSegmentation.h>

#include <algorithm>
#include <mutex>

namespace Zelbor {
namespace DovizIded {

ApplyDispatcher::ApplyDispatcher(IDocumentCore& document, HistoryEditor& editor, PaintEngine& paint)
    : m_document(document), m_editor(editor), m_paint(paint)
{
}

void ApplyDispatcher::Apply(const EffectsSettings& settings)
{
    bool clearsPackage = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
        const History& history = m_document.GetHistory();
        clearsPackage = ClearsPackage(settings, history.At(history.Current()));
    }
    // A segmentation changes the selection instead of the image: it runs on the current image with the
    // current selection as hints, the object it finds becomes object marks (INDEX_SELECT_FOREGROUND) and
    // the rest background marks (INDEX_SELECT_BACKGROUND), one step reported FrameMaskChanged; when it finds
    // no object nothing changes and a frame event FrameNewStep goes out.
    if (FindsSelection(settings)) {
        PaintRecord paint;
        {
            std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
            paint.toolsId = m_document.CurrentTool();
            paint.painter = m_paint.GetSettingsPainter();
        }
        m_editor.ApplySelectionEffects(settings, paint);
        // The search's answer (its frame event, or its error) has reached the listeners when this returns:
        // a caller that ran it on a thread of its own learns, once that ends, that no answer is to come.
        m_document.FlushEvents();
        return;
    }
    if (!clearsPackage && !FillsSelection(settings)) {
        m_editor.Apply(settings, nullptr, nullptr);
        return;
    }
    // The package's effects go, and the selection they were limited to with them; or the selected area
    // is filled, and the marks that selected it go (drawn on, they would hide the fill): one undoable
    // change.
    m_editor.BeginGroup();
    try {
        if (m_editor.Apply(settings, nullptr, nullptr))
            m_paint.ClearMask(false);
    } catch (...) {
        m_editor.EndGroup();
        throw;
    }
    m_editor.EndGroup();
}

bool ApplyDispatcher::ClearsPackage(const EffectsSettings& settings, const HistoryStep& current)
{
    // An item of the package naming itself applies its work instead (HistoryEditor: it ends the package).
    if (settings.GetEffects().empty() || !settings.GetPackage().GetItemName().empty() ||
        !current.CarriesPackage(settings.GetPackage().GetName()))
        return false;
    return std::all_of(settings.GetEffects().begin(), settings.GetEffects().end(),
                       [](const IEffectSettings::Ptr& effect) {
                           return effect && effect->GetClassId() == Proc::SettingsEffectEmpty::CLASS_ID;
                       });
}

bool ApplyDispatcher::FillsSelection(const EffectsSettings& settings)
{
    return std::any_of(settings.GetEffects().begin(), settings.GetEffects().end(),
                       [](const IEffectSettings::Ptr& effect) {
                           return effect && effect->GetClassId() == Proc::SettingsEffectInpaint::CLASS_ID &&
                                  !effect->HelperSetting().GetMaskInfo().GetMask();
                       });
}

bool ApplyDispatcher::FindsSelection(const EffectsSettings& settings)
{
    return std::any_of(
        settings.GetEffects().begin(), settings.GetEffects().end(), [](const IEffectSettings::Ptr& effect) {
            return effect && effect->GetClassId() == Proc::SettingsEffectSegmentation::CLASS_ID;
        });
}

}  // namespace DovizIded
}  // namespace Zelbor
