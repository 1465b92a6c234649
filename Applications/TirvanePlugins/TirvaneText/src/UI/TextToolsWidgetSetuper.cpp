// The text panel's controls set up from a record: the selected text or balloon, a text group's live
// preview, and the settings kept between runs.
#include <TirvaneText/UI/TextToolsWidget.h>

#include "Ui_TextToolsWidget.h"

#include <TirvaneUtil/Utils/Drawing/ColorConversion.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <AppFrame/Settings/ISettingsManager.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Shapes/BalloonInfo.h>
#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Shapes/TextInfo.h>

#include <BaseRuntime/Exceptions/Exception.h>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>

#include <QSignalBlocker>

#include <cmath>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {
namespace {

// Differences up to this count as equal, since a thickness converted to a slider position and back
// need not return exactly the same double.
constexpr double THICKNESS_TOLERANCE = 1e-5;

void SetThickness(LinearConversionSlider* slider, double value)
{
    if (std::fabs(slider->GetValue() - value) > THICKNESS_TOLERANCE)
        slider->SetValue(value);
}

void SetChecked(QAbstractButton* button, bool checked)
{
    if (button->isChecked() != checked)
        button->setChecked(checked);
}

}  // namespace

// Shows a text record in the panel. The controls are silenced first, then the template is
// replaced, and only then are the controls set, because the helpers called below read the template
// and not the argument.
void TextToolsWidget::Setup(const DovizIded::TextInfo& record)
{
    Ui_TextToolsWidget& ui = *m_ui;
    // The blockers live until the method returns. Without them a control set halfway through could
    // trigger a handler that reads the others while they still show the previous text, and writes
    // that mix into the template. The size box is absent because OnFontSizePreview blocks it
    // itself.
    std::vector<QSignalBlocker> blockers;
    // Enough for the eleven controls below, so the vector does not have to move its blockers while
    // it grows.
    blockers.reserve(16);
    for (QObject* control : std::initializer_list<QObject*>{
             ui.comboBoxFontFamily, ui.textColorPicker->GetColorPicker(),
             ui.outlineColorPicker->GetColorPicker(), ui.outlineThicknessSlider,
             ui.bgColorPicker->GetColorPicker(), ui.borderColorPicker->GetColorPicker(),
             ui.borderThicknessSlider, &m_alignmentGroup, ui.toolButtonFontStyleBold,
             ui.toolButtonFontStyleItalic, ui.toolButtonFontStyleUnderline})
        blockers.emplace_back(control);

    *m_textTemplate = record;
    const auto& values = m_textTemplate->RenderingSettings();
    ui.comboBoxFontFamily->SetCurrentFont(values.fontFamily);
    OnFontSizePreview();
    ui.textColorPicker->GetColorPicker()->TrySetColor(Color::toQColor(values.textColor));
    ui.outlineColorPicker->GetColorPicker()->TrySetColor(Color::toQColor(values.outlineColor));
    SetThickness(ui.outlineThicknessSlider, values.outlineThickness);
    ui.bgColorPicker->GetColorPicker()->TrySetColor(Color::toQColor(values.backgroundColor));
    ui.borderColorPicker->GetColorPicker()->TrySetColor(Color::toQColor(values.borderColor));
    SetThickness(ui.borderThicknessSlider, values.borderThickness);
    // An alignment that has no button leaves the checked button as it is.
    if (values.alignment != m_alignmentGroup.checkedId()) {
        if (QAbstractButton* button = m_alignmentGroup.button(values.alignment))
            button->setChecked(true);
    }
    using Rendering = DovizIded::TextInfoDetails::RenderingType;
    // Tests the same bits that OnFontStyleChanged combines, so a style survives the way through
    // the buttons unchanged.
    SetChecked(ui.toolButtonFontStyleBold, values.fontStyle & Rendering::Bold);
    SetChecked(ui.toolButtonFontStyleItalic, values.fontStyle & Rendering::Italic);
    SetChecked(ui.toolButtonFontStyleUnderline, values.fontStyle & Rendering::Underline);
    // The frame keeps this pointer and its sliders write through it. Records are therefore
    // assigned into the existing template object; replacing the object itself would leave the
    // frame with a dangling pointer until the next setup.
    ui.textTransformationFrame->SetupTransformations(m_textTemplate.get());
}

// Shows a balloon record in the panel. It also finishes the work of OnAddBalloon when a text was
// still the current shape at that moment.
void TextToolsWidget::Setup(const DovizIded::BalloonInfo& record)
{
    const QSignalBlocker blocker(m_ui->figureColorPicker->GetColorPicker());
    *m_balloonTemplate = record;
    m_ui->figureColorPicker->GetColorPicker()->TrySetColor(
        Color::toQColor(m_balloonTemplate->RenderingSettings().color));
    // Both conditions are needed: the flag tells a balloon just added from one merely selected,
    // and the type tells that the panel was still on a text.
    if (m_currentShapeType == DovizIded::ShapeTypeText && m_balloonBeingAdded) {
        try {
            if (std::shared_ptr<IWorkspaceController> document = Document("fitting a new balloon")) {
                DovizIded::ShapeInfoBase::Ptr stored;
                document->GetTirvaneDrawer()->ApplyShape(DovizIded::ShapeInfo(*m_balloonTemplate), stored);
            }
        } catch (const Exception& error) {
            LOG(ERROR) << "The new balloon could not be fitted: " << boost::diagnostic_information(error);
        }
    }
    // The flag serves one setup only. It is cleared after a caught failure too, so a balloon
    // selected later is not applied as if it were new.
    m_balloonBeingAdded = false;
}

// Follows a text while it is being changed on the canvas. Only the size box and the transformation
// sliders are refreshed; colours, family, style and alignment controls are left to Setup.
void TextToolsWidget::OnShapeItemPreview(const DovizIded::ShapeInfo& record)
{
    if (!record || record->GetShapeType() != DovizIded::ShapeTypeText)
        return;
    LoggedCall("Text panel: text preview", [&] {
        *m_textTemplate = record->ToTextInfo();
        OnFontSizePreview();
        m_ui->textTransformationFrame->SetupTransformations(m_textTemplate.get());
    });
}

// First-start colours: opaque white text, opaque black outline and border, no background, an opaque white
// balloon. (A text of alpha 0 would be invisible.)
void TextToolsWidget::LoadSettings()
{
    // Values go into the two templates and not into the controls, which show them once Setup runs.
    // The control names form the keys and must match those in SaveSettings.
    const std::string name = className(this);
    auto& text = m_textTemplate->RenderingSettings();
    const auto colour = [&](const char* control, const Proc::Color& fallback) {
        const int stored = m_settingsManager->GetInt(
            RudidUtil::Settings::Name(control, IRestorable::VALUE, name), static_cast<int>(fallback.rgba()));
        // Colours are stored as signed integers, and casting back through an unsigned one restores
        // the bits. Opaque white, with all 32 bits set, is stored as -1 and comes back as the same
        // colour.
        return Proc::Color::FromRGBA(static_cast<std::uint32_t>(stored));
    };
    text.textColor = colour("textColorPicker", Proc::Color::White(1.0));
    text.outlineColor = colour("outlineColorPicker", Proc::Color::Black(1.0));
    text.backgroundColor = colour("bgColorPicker", Proc::Color(0, 0, 0, 0));
    text.borderColor = colour("borderColorPicker", Proc::Color::Black(1.0));
    // With nothing stored, the template keeps the size it already has.
    text.fontSize = m_settingsManager->GetInt(
        RudidUtil::Settings::Name("comboBoxFontSize", IRestorable::VALUE, name), text.fontSize);
    m_balloonTemplate->RenderingSettings().color = colour("figureColorPicker", Proc::Color::White(1.0));
}

// Writes the template's values under the keys LoadSettings reads. As Setup copies a selected text
// into the template, the colours and size of the last text shown are what gets kept. Thickness,
// family and alignment are not stored here.
void TextToolsWidget::SaveSettings() const
{
    const std::string name = className(this);
    const auto& text = m_textTemplate->RenderingSettings();
    const auto colour = [&](const char* control, const Proc::Color& value) {
        m_settingsManager->SetInt(RudidUtil::Settings::Name(control, IRestorable::VALUE, name),
                                  static_cast<int>(value.rgba()));
    };
    colour("textColorPicker", text.textColor);
    colour("outlineColorPicker", text.outlineColor);
    colour("bgColorPicker", text.backgroundColor);
    colour("borderColorPicker", text.borderColor);
    m_settingsManager->SetInt(RudidUtil::Settings::Name("comboBoxFontSize", IRestorable::VALUE, name),
                              text.fontSize);
    colour("figureColorPicker", m_balloonTemplate->RenderingSettings().color);
}

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
