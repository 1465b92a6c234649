/*
 * Creates the settings controls of a gallery preset at run time and gives access to their values
 * by control name. Build turns an item into a slider or a colour picker, chosen by the start of
 * its name, and files it in m_controls together with its separator lines. The setters and getters
 * look the control up there and return false when the name is absent or belongs to the other kind
 * of control. The map holds plain pointers, so it has to be emptied whenever the widgets are
 * deleted, as Clear does.
 */
#include <TirvaneUtil/UI/Gallery/GallerySettingsControls.h>

#include <TirvaneUtil/UI/ColorPicker/ColorPickerWidget.h>
#include <TirvaneUtil/UI/Gallery/GalleryControlItem.h>
#include <TirvaneUtil/UI/HorizontalLine.h>
#include <TirvaneUtil/UI/Sliders/IWidgetNameAccessible.h>
#include <TirvaneUtil/UI/Sliders/LinearConversionSlider.h>
#include <TirvaneUtil/Utils/Drawing/ColorConversion.h>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFrame>
#include <QString>

#include <glog/logging.h>

namespace Zelbor {
namespace Tirvane {

namespace {

using Creator = std::function<IWidgetNameAccessible*(
    const GalleryControlItem&, const GallerySettingsControls::ChangeCallback&, QWidget*)>;

// Movement reports changed(false) and the end of a change reports changed(true), so the receiver
// can tell interim values from final ones. The callback is copied into both lambdas because the
// reference may not outlive this call; with the slider as context object, the connections end when
// it is destroyed.
IWidgetNameAccessible* CreateSlider(const GalleryControlItem& item,
                                    const GallerySettingsControls::ChangeCallback& changed, QWidget* parent)
{
    auto* slider = new LinearConversionSlider(parent);
    slider->Initialize(item.minUi, item.minCore, item.maxUi, item.maxCore, 0);
    QObject::connect(slider, &AbstractSliderWidget::valueChanging, slider,
                     [changed](int) { changed(false); });
    QObject::connect(slider, &AbstractSliderWidget::valueChangeFinished, slider,
                     [changed] { changed(true); });
    return slider;
}

// A colour has no interim state here: each colorChanged reports changed(true). The item stays
// unnamed because its ranges matter to sliders only.
IWidgetNameAccessible* CreateColorPicker(const GalleryControlItem&,
                                         const GallerySettingsControls::ChangeCallback& changed,
                                         QWidget* parent)
{
    auto* picker = new ColorPickerWidgetLabeled(parent);
    picker->GetColorPicker()->SetOpacityEnabled(true);
    QObject::connect(picker->GetColorPicker(), &ColorPickerWidget::colorChanged, picker,
                     [changed](const QColor&) { changed(true); });
    return picker;
}

const std::vector<std::pair<QString, Creator>>& ControlCreators()
{
    static const std::vector<std::pair<QString, Creator>> controlCreators = {
        {QStringLiteral("slider"), &CreateSlider},
        {QStringLiteral("color"), &CreateColorPicker},
    };
    return controlCreators;
}

}  // namespace

GallerySettingsControls::GallerySettingsControls(QBoxLayout& layout, QWidget& parent, std::string context)
    : m_layout(layout), m_parent(parent), m_context(std::move(context))
{
}

GallerySettingsControls::~GallerySettingsControls() = default;

// Returns true when the controls were made anew, so that the caller knows they need their values,
// and false when the controls of presetId are already in place and stay untouched.
bool GallerySettingsControls::Build(const std::string& presetId, const std::vector<GalleryControlItem>& items,
                                    const ChangeCallback& changed)
{
    if (presetId == m_presetId)
        return false;
    Clear();
    m_presetId = presetId;
    for (const GalleryControlItem& item : items) {
        const QString name = QString::fromStdString(item.name);
        const Creator* creator = nullptr;
        for (const auto& entry : ControlCreators()) {
            // The match is by prefix and case-sensitive: "sliderRadius" and "sliderWidth" both get
            // CreateSlider, "colorOutline" gets CreateColorPicker. The first matching entry wins,
            // so a longer prefix that begins with a shorter one has to stand before it in the
            // table.
            if (name.startsWith(entry.first)) {
                creator = &entry.second;
                break;
            }
        }
        if (!creator) {
            LOG(WARNING) << "The settings of \"" << presetId << "\" skip the control \"" << item.name
                         << "\": no control is made for that name";
            continue;
        }
        IWidgetNameAccessible* control = (*creator)(item, changed, &m_parent);
        std::vector<QWidget*> lines;
        // The layout fills from top to bottom in call order, so the line before has to be added
        // ahead of the control and the line after behind it.
        if (item.lineBefore)
            lines.push_back(CreateLine());
        m_layout.addWidget(control->GetWidget());
        control->GetWidget()->setObjectName(name);
        if (item.lineAfter)
            lines.push_back(CreateLine());
        control->SetAccessibleName(QCoreApplication::translate(m_context.c_str(), item.title.c_str()));
        m_controls[item.name] = std::make_pair(control, std::move(lines));
    }
    return true;
}

// Sets only the titles, so the values in the controls survive a change of language. Items without
// a control, such as those Build skipped, are passed over.
void GallerySettingsControls::Retitle(const std::vector<GalleryControlItem>& items)
{
    for (const GalleryControlItem& item : items) {
        if (IWidgetNameAccessible* control = Get(item.name))
            control->SetAccessibleName(QCoreApplication::translate(m_context.c_str(), item.title.c_str()));
    }
}

// Deleting a widget also takes it out of its parent and layout. Forgetting the preset id makes the
// next Build create the controls again even for the same preset.
void GallerySettingsControls::Clear()
{
    for (auto& entry : m_controls) {
        delete entry.second.first->GetWidget();
        for (QWidget* line : entry.second.second)
            delete line;
    }
    m_controls.clear();
    m_presetId.clear();
}

IWidgetNameAccessible* GallerySettingsControls::Get(const std::string& name) const
{
    const auto found = m_controls.find(name);
    return found != m_controls.end() ? found->second.first : nullptr;
}

std::vector<QWidget*> GallerySettingsControls::GetLines(const std::string& name) const
{
    const auto found = m_controls.find(name);
    return found != m_controls.end() ? found->second.second : std::vector<QWidget*>();
}

bool GallerySettingsControls::SetValue(const std::string& name, double value)
{
    auto* slider = dynamic_cast<LinearConversionSlider*>(Get(name));
    if (slider)
        slider->SetValue(value);
    return slider != nullptr;
}

// On false, value is left as it was, so a caller can pass in the current setting and keep it when
// the preset has no such slider. GetColor works the same way.
bool GallerySettingsControls::GetValue(const std::string& name, double& value) const
{
    const auto* slider = dynamic_cast<const LinearConversionSlider*>(Get(name));
    if (slider)
        value = slider->GetValue();
    return slider != nullptr;
}

bool GallerySettingsControls::SetColor(const std::string& name, const Proc::Color& color)
{
    auto* picker = dynamic_cast<ColorPickerWidgetLabeled*>(Get(name));
    if (picker)
        picker->GetColorPicker()->SetColor(Color::toQColor(color));
    return picker != nullptr;
}

bool GallerySettingsControls::GetColor(const std::string& name, Proc::Color& color) const
{
    const auto* picker = dynamic_cast<const ColorPickerWidgetLabeled*>(Get(name));
    if (picker)
        color = Color::fromQColor(picker->GetColorPicker()->GetColor());
    return picker != nullptr;
}

QWidget* GallerySettingsControls::CreateLine()
{
    QFrame* line = HorizontalLine(&m_parent, "line");
    m_layout.addWidget(line);
    return line;
}

}  // namespace Tirvane
}  // namespace Zelbor
