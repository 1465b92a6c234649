/*
 * Ties sliders to the fields of one effect settings object through setter and getter pairs. The
 * call operator pushes the current slider values through the setters and returns a clone, while
 * GetAdjuster finds the pair that belongs to a slider by comparing pointers.
 */
#include <TirvaneUtil/UI/Tools/AdjustEffectSettings.h>

#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/Exception.h>

#include <boost/throw_exception.hpp>

#include <utility>

namespace Zelbor {
namespace Tirvane {

AdjustEffectSettings::Adjuster::Adjuster(std::string adjusterName, const AbstractSliderWidget* adjusterSlider,
                                         Setter adjusterSetter, Getter adjusterGetter)
    : name(std::move(adjusterName)),
      slider(adjusterSlider),
      setter(std::move(adjusterSetter)),
      getter(std::move(adjusterGetter))
{
}

AdjustEffectSettings::AdjustEffectSettings(const DovizIded::IEffectSettings::Ptr& settings,
                                           const std::vector<Adjuster>& adjusters)
    : m_settings(settings), m_adjusters(adjusters)
{
}

const std::string& AdjustEffectSettings::GetName() const
{
    // The result is a reference, so the case without settings needs a string that outlives the
    // call.
    static const std::string none;
    return m_settings ? m_settings->GetClassId() : none;
}

AdjustEffectSettings::Adjuster AdjustEffectSettings::GetAdjuster(const AbstractSliderWidget* slider) const
{
    for (const Adjuster& adjuster : m_adjusters) {
        if (adjuster.slider == slider)
            return adjuster;
    }
    const std::string name = slider ? slider->objectName().toUtf8().toStdString() : std::string();
    // A missing adjuster is a setup error and throws; a null slider only leaves the name in the
    // message empty.
    BOOST_THROW_EXCEPTION(AddStack(Exception("The adjuster for slider " + name + " must exist!")));
}

DovizIded::IEffectSettings::Ptr AdjustEffectSettings::operator()() const
{
    // The slider pointers are raw and read here, so the sliders must still exist at each call. An
    // adjuster without a slider passes 0.
    for (const Adjuster& adjuster : m_adjusters)
        adjuster.setter(m_settings, adjuster.slider ? adjuster.slider->GetValue() : 0);
    return m_settings ? m_settings->Clone() : DovizIded::IEffectSettings::Ptr();
}

}  // namespace Tirvane
}  // namespace Zelbor
