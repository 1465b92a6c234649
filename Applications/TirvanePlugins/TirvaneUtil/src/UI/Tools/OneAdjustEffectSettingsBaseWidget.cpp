/*
 * Turns the movement of one slider into a live effect preview that ends as a single applied or
 * cancelled stroke on the document's drawer. The first valueChanging opens the stroke, each
 * further one repaints it, and valueChangeFinished ends it by comparing the value with the one at
 * the press. m_started tells whether a stroke is open, and the preview, the stop and the document
 * sync depend on it. Initialize must run first, as it binds the range, the document and the
 * adjuster. In the other direction, SetValue brings the slider in line with the document's
 * settings.
 */
#include <TirvaneUtil/UI/Tools/OneAdjustEffectSettingsBaseWidget.h>

#include <TirvaneUtil/UI/Controls/ClickableLabel.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/UI/Sliders/CompactSliderWidget.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/SettingsCore.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace OneAdjustDetail {

// Runs a step of the panel; what the document throws is logged, never left to a slider signal.
template <class Call>
bool Guarded(const char* what, Call call)
{
    try {
        call();
        return true;
    } catch (...) {
        // The false returned after logging matters to EffectPreview and EffectStart, which mark
        // the stroke as open only when the step succeeded.
        LOG(ERROR) << "The effect panel failed in " << what << ": "
                   << boost::current_exception_diagnostic_information();
        return false;
    }
}

}  // namespace OneAdjustDetail

// The package names are kept as views, so the strings behind them must outlive the widget.
template <class Slider>
OneAdjustEffectSettingsBaseWidget<Slider>::OneAdjustEffectSettingsBaseWidget(
    std::vector<std::string_view> packageNames, QWidget* parent)
    : Slider(parent), m_packageNames(std::move(packageNames)), m_timer(new QTimer(this))
{
    QObject::connect(this, &AbstractSliderWidget::valueChangeStarted, this,
                     [this] { m_pressValue = this->GetValue(); });
    QObject::connect(this, &AbstractSliderWidget::valueChanging, this, [this](int) { EffectPreview(); });
    // Ending on the starting value cancels the stroke: a drag from 20 to 35 and back to 20 leaves
    // no change, while a release at 35 applies it.
    QObject::connect(this, &AbstractSliderWidget::valueChangeFinished, this,
                     [this] { EffectStop(this->GetValue() == m_pressValue); });
    if constexpr (std::is_base_of_v<CompactSliderWidget, Slider>) {
        // The compact slider filters its caption's events through the panel (see eventFilter).
        m_timer->setSingleShot(true);
        m_timer->setInterval(CAPTION_CLICK_DELAY_MS);
        // A caption click ends its stroke here, after the delay in which a double click could
        // still follow. Without an open stroke EffectStop returns at once.
        QObject::connect(m_timer, &QTimer::timeout, this,
                         [this] { EffectStop(this->GetValue() == m_pressValue); });
    } else {
        QObject::connect(this->Label(), &ClickableLabel::doubleClicked, this,
                         [this] { ApplyDefaultValue(); });
    }
}

template <class Slider>
OneAdjustEffectSettingsBaseWidget<Slider>::~OneAdjustEffectSettingsBaseWidget() = default;

template <class Slider>
void OneAdjustEffectSettingsBaseWidget<Slider>::Initialize(
    int minimum, int maximum, int defaultValue, const std::weak_ptr<IWorkspaceController>& document,
    const AdjustEffectSettings& settings, MaskBlenderHook hook)
{
    this->SetConstraint(minimum, maximum);
    m_defaultValue = defaultValue;
    // The call is qualified because this class has its own SetValue for document settings, which
    // hides the slider's one.
    Slider::SetValue(defaultValue);
    SetWorkspaceController(document);
    m_effectSettings = settings;
    // The lookup compares slider pointers, so the settings must hold an adjuster made for this
    // very widget; otherwise GetAdjuster throws and Initialize stops here.
    m_adjuster = m_effectSettings.GetAdjuster(this);
    m_hook = std::move(hook);
}

template <class Slider>
void OneAdjustEffectSettingsBaseWidget<Slider>::SetWorkspaceController(
    const std::weak_ptr<IWorkspaceController>& document)
{
    // A stroke of the previous document cannot be continued on this one.
    m_started = false;
    if (m_timer)
        m_timer->stop();
    IWorkspaceUser::SetWorkspaceController(document);
    if (const std::shared_ptr<IWorkspaceController> controller = GetWorkspaceController(false))
        this->RegisterEventHandler(controller->GetStatisticsEventHandler());
}

template <class Slider>
void OneAdjustEffectSettingsBaseWidget<Slider>::PaintStart()
{
    // Without a controller the call still returns normally, so Guarded reports success and the
    // stroke counts as open.
    BeforePaintStart();
    if (const std::shared_ptr<IWorkspaceController> controller = GetWorkspaceController(false)) {
        controller->GetTirvaneDrawer()->PaintStart(DovizIded::IDovizIdedDrawerPainter::MAX_POS,
                                                   DovizIded::IDovizIdedDrawerPainter::MAX_POS);
    }
}

template <class Slider>
bool OneAdjustEffectSettingsBaseWidget<Slider>::Paint()
{
    const std::shared_ptr<IWorkspaceController> controller = GetWorkspaceController(false);
    if (!controller)
        return false;
    DovizIded::EffectsSettings settings;
    // The call operator reads the sliders at this moment, so every preview carries the current
    // value in a fresh one-effect list.
    settings.GetEffects().push_back(m_effectSettings());
    controller->GetTirvaneDrawer()->PaintEffect(settings, false);
    return true;
}

template <class Slider>
void OneAdjustEffectSettingsBaseWidget<Slider>::PaintStop(bool unchanged)
{
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    // Override cursors form a stack in Qt, so each set needs one restore. The destructor does it
    // even when the drawer throws.
    struct CursorRestore
    {
        ~CursorRestore() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    if (const std::shared_ptr<IWorkspaceController> controller = GetWorkspaceController(false)) {
        const SP<DovizIded::IDovizIdedDrawer> drawer = controller->GetTirvaneDrawer();
        if (unchanged)
            drawer->Cancel(false);
        else
            drawer->PaintStop(DovizIded::IDovizIdedDrawerPainter::MAX_POS,
                              DovizIded::IDovizIdedDrawerPainter::MAX_POS, false);
    }
}

template <class Slider>
void OneAdjustEffectSettingsBaseWidget<Slider>::EffectPreview()
{
    if (!m_started) {
        // A failed start is tried again on the next move.
        m_started = OneAdjustDetail::Guarded("starting the preview", [this] { PaintStart(); });
        if (!m_started)
            return;
    }
    // The move that opens the stroke is previewed too: a change of one step (a reset, a click on the
    // groove) would otherwise end without its value.
    OneAdjustDetail::Guarded("the preview", [this] { Paint(); });
}

// Opens a stroke without painting a preview. If the start fails, m_started keeps its value and the
// next valueChanging may try again.
template <class Slider>
void OneAdjustEffectSettingsBaseWidget<Slider>::EffectStart()
{
    if (OneAdjustDetail::Guarded("starting the change", [this] { PaintStart(); }))
        m_started = true;
}

template <class Slider>
void OneAdjustEffectSettingsBaseWidget<Slider>::EffectStop(bool unchanged)
{
    // The slider's finish, the caption timer and a double click can all arrive for one stroke; the
    // first to come ends it and the others return here.
    if (!m_started)
        return;
    OneAdjustDetail::Guarded("ending the change", [&] { PaintStop(unchanged); });
    // The flag is cleared even if PaintStop threw, so the next move opens a new stroke instead of
    // continuing the failed one.
    m_started = false;
    if (m_adjuster.name.empty())
        return;
    const DovizIded::ParamListString parameters = {
        {DovizIded::IStatisticsEventHandler::KEY_SETTING_NAME, m_adjuster.name}};
    const std::string name = DovizIded::IStatisticsEventHandler::NAME_EFFECT_ADJUST +
                             DovizIded::IStatisticsEventHandler::SUFFIX_APPLIED;
    OneAdjustDetail::Guarded("reporting the change", [&] {
        this->PerformForEachEventHandler([&](DovizIded::IStatisticsEventHandler* handler) {
            handler->TrackOnceEventString(name, parameters);
        });
    });
}

// Copies the document's value for this effect to the slider and returns true only if it differs
// from the default. With a default of 0, a stored 15 gives true and a stored 0 gives false; a
// foreign package or a missing effect also gives false.
template <class Slider>
bool OneAdjustEffectSettingsBaseWidget<Slider>::SetValue(const DovizIded::SettingsCore& settings)
{
    const DovizIded::EffectsSettings& effects = settings.GetEffectsSettings();
    const std::string& package = effects.GetPackage().GetName();
    if (std::find(m_packageNames.begin(), m_packageNames.end(), std::string_view(package)) ==
        m_packageNames.end()) {
        // During an open stroke the slider is left alone, so a document that does not yet carry
        // this effect cannot pull it back under the user's hand.
        if (!m_started)
            Slider::SetValue(m_defaultValue);
        return false;
    }
    const DovizIded::IEffectSettings::Ptr found =
        DovizIded::IEffectSettings::Find(effects.GetEffects(), m_effectSettings.GetName());
    if (!found) {
        LOG(WARNING) << "Effects exists but settings not found.";
        Slider::SetValue(m_defaultValue);
        return false;
    }
    const int value = m_adjuster.getter(found);
    Slider::SetValue(value);
    return value != m_defaultValue;
}

template <class Slider>
void OneAdjustEffectSettingsBaseWidget<Slider>::ResetToDefault()
{
    Slider::SetValue(m_defaultValue);
}

// Unlike ResetToDefault, which only sets the slider, this goes through ApplySliderValue. A slider
// already at the default is skipped, so such a reset makes no change.
template <class Slider>
void OneAdjustEffectSettingsBaseWidget<Slider>::ApplyDefaultValue()
{
    if (this->GetValue() != m_defaultValue)
        this->ApplySliderValue(m_defaultValue);
}

// Uses the same baseline as the stroke's end: the value recorded when the change started.
template <class Slider>
bool OneAdjustEffectSettingsBaseWidget<Slider>::needSave(int value) const
{
    return value != m_pressValue;
}

template <class Slider>
const Slider* OneAdjustEffectSettingsBaseWidget<Slider>::GetSlider() const
{
    return this;
}

template <class Slider>
const AdjustEffectSettings::Adjuster& OneAdjustEffectSettingsBaseWidget<Slider>::GetAdjuster() const
{
    return m_adjuster;
}

template <class Slider>
bool OneAdjustEffectSettingsBaseWidget<Slider>::eventFilter(QObject* object, QEvent* event)
{
    const bool mouse = event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::MouseButtonRelease ||
                       event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove;
    // The type test comes before the cast, as only mouse events may be read as QMouseEvent. Qt
    // reports no button for a move, so moves go on to the slider's own filter.
    if (object != this->Label() || !mouse || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return Slider::eventFilter(object, event);
    // Qt sends press, release, double click, release. The first click's stroke is dropped and its
    // pending timer stopped, so only the reset remains.
    if (event->type() == QEvent::MouseButtonDblClick) {
        EffectStop(true);
        if (m_timer)
            m_timer->stop();
        // Going back to the press value undoes what the first click did to the slider. With 30 at
        // the press and a default of 0, the reset runs from 30 to 0; had the press value been 0,
        // nothing would be applied.
        Slider::SetValue(m_pressValue);
        ApplyDefaultValue();
        // The second release still follows and must not start the timer again.
        m_ignoreNextRelease = true;
        event->accept();
        return true;
    }
    // The stroke is not ended at once: the timer leaves time for a second click to turn it into a
    // reset.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (m_ignoreNextRelease)
            m_ignoreNextRelease = false;
        else if (m_timer)
            m_timer->start(CAPTION_CLICK_DELAY_MS);
        event->accept();
        return true;
    }
    // A left press is neither consumed nor given to the slider's filter, so the label handles it
    // itself.
    return false;
}

// The template bodies live in this source file, so a further slider type needs its own
// instantiation here to link.
template class OneAdjustEffectSettingsBaseWidget<AbstractSliderWidget>;
template class OneAdjustEffectSettingsBaseWidget<CompactSliderWidget>;

}  // namespace Tirvane
}  // namespace Zelbor
