// The text panel's handlers that change the document: adding texts and balloons, Remove All, the
// previews and state changes of every control, the font-size box and the panel's usage events.
#include <TirvaneText/UI/TextToolsWidget.h>

#include "Ui_TextToolsWidget.h"

#include <TirvaneText/DrawingTool/DrawingToolText.h>
#include <TirvaneText/SceneItems/BalloonGroupItem.h>
#include <TirvaneText/SceneItems/TextGroupItem.h>
#include <TirvaneText/SceneItems/TextItem.h>

#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Document/IDovizIdedTrackerEngine.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Shapes/BalloonInfo.h>
#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Shapes/TextInfo.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <BaseRuntime/Exceptions/Exception.h>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>

#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {
namespace {

// The smallest size taken from the size box. QString::toInt gives 0 for text that is not a number,
// so the same comparison also turns away an empty or malformed entry.
constexpr int SMALLEST_ACCEPTED_SIZE = 10;

void LogError(const char* action, const Exception& error)
{
    LOG(ERROR) << action << ": " << boost::diagnostic_information(error);
}

// The share of the photo's width and height that a new text may take at most.
constexpr double NEW_TEXT_ROOM = 0.9;

// Makes a new text's font smaller until its area (the prompt's, while it has no text) fits into the photo
// of that size: at the panel's size a small photo would show only the middle of the prompt.
void FitNewTextIntoPhoto(DovizIded::TextInfoDetails::RenderingType& values, double width, double height)
{
    // Room is 90% of each side, so a photo 1000 wide leaves 900. The caller must have measured the
    // text already, since the loop trusts the width and height it is given.
    const double roomX = width * NEW_TEXT_ROOM;
    const double roomY = height * NEW_TEXT_ROOM;
    // One side is too long whenever the body runs, so the smaller ratio is below 1 and satisfies
    // both sides at once.
    while (values.fontSize > 1 && (values.width > roomX || values.height > roomY)) {
        const double shrink = std::min(roomX / values.width, roomY / values.height);
        // Size 48 with a width of 1800 and room for 900 gives a ratio of 0.5 and size 24. The
        // limit of fontSize - 1 makes each pass shrink by at least one even when rounding would
        // not, so the loop ends, at size 1 at the latest.
        values.fontSize = std::max(
            1, std::min(values.fontSize - 1, static_cast<int>(std::floor(values.fontSize * shrink))));
        // The area has to be measured again at the new size, as it need not shrink in exact
        // proportion to the font. The loop condition reads the fresh width and height.
        TextItem::UpdateRendering(values);
    }
}

// How far apart in luma a text and what lies behind it are at least, for the text to be read.
constexpr int READABLE_LUMA_DISTANCE = 100;

bool ReadsOn(const Proc::Color& ink, const Proc::Color& ground)
{
    // The distance counts in both directions, and exactly 100 is still accepted.
    return std::abs(ink.y() - ground.y()) >= READABLE_LUMA_DISTANCE;
}

// The fill of a new balloon around a text: the chosen one while the text reads on it (by its colour, its
// outline or a background of its own), else black beneath a light text and white beneath a dark one. The
// first colours of the panel, a white text and a white balloon, would hide the text in its balloon.
Proc::Color FillBeneathText(const Proc::Color& fill, const DovizIded::TextInfoDetails::RenderingType& text)
{
    // Only a fully opaque background counts, because the balloon would show through a translucent
    // one. The outline has to be opaque as well, and must itself stand out from the fill.
    const bool ownBackground = text.backgroundColor.a == 255;
    const bool outlined =
        text.outlineThickness > 0.0 && text.outlineColor.a == 255 && ReadsOn(text.outlineColor, fill);
    if (ownBackground || outlined || ReadsOn(text.textColor, fill))
        return fill;
    // Splitting at 128 keeps the result readable for every text luma: 128 on black and 127 on
    // white are both 128 apart, above the required 100. The opacity chosen for the balloon is
    // kept, and only the colour changes.
    const std::uint8_t level = text.textColor.y() >= 128 ? 0 : 255;
    return Proc::Color(level, level, level, fill.a);
}

}  // namespace

// Shows a change while it is still being made, for example during a slider drag. The handlers
// write the template before calling this, so with no text selected the value is still kept for the
// next text, but no preview goes out.
void TextToolsWidget::EmitTextItemPreview()
{
    if (m_currentShapeType != DovizIded::ShapeTypeText)
        return;
    // Measured before the record goes out, so that receivers get an area matching the changed font
    // or thickness.
    TextItem::UpdateRendering(m_textTemplate->RenderingSettings());
    emit disableRedo(true);
    emit itemPreview(DovizIded::ShapeInfo(*m_textTemplate));
}

// Announces a completed change, as opposed to EmitTextItemPreview. Any current type other than
// text takes the balloon branch, which needs no measuring of text.
void TextToolsWidget::OnItemStateChanged()
{
    if (m_currentShapeType == DovizIded::ShapeTypeText) {
        TextItem::UpdateRendering(m_textTemplate->RenderingSettings());
        emit itemStateChanged(DovizIded::ShapeInfo(*m_textTemplate));
        return;
    }
    emit itemStateChanged(DovizIded::ShapeInfo(*m_balloonTemplate));
}

void TextToolsWidget::OnAddText()
{
    std::shared_ptr<IWorkspaceController> document = Document("Add Text");
    if (!document)
        return;
    // Nothing is emitted or built before the document check above, so a call without a document
    // leaves the workspace as it was.
    emit setWorkspaceFocus(true);
    const QPointF centre = GetVisibleCenter(document->GetScene());
    DovizIded::TextInfo record(GetId());
    record.position.x = centre.x();
    record.position.y = centre.y();
    auto& values = record.RenderingSettings();
    // Takes over the whole rendering block from the template, then clears below what belongs to
    // one particular text. A rendering field added later is inherited by new texts unless it is
    // reset here too.
    values = m_textTemplate->RenderingSettings();
    // A new area keeps the font, colours, thicknesses and alignment, and starts straight and unsized.
    values.text.clear();
    values.letterAngle = 0.0;
    values.deformationType = 0;
    values.deformationStrength = 0.0;
    values.shear = DovizIded::ShearType();
    values.projection = DovizIded::ProjectionType();
    values.width = 0.0;
    values.height = 0.0;
    // The sizes were just set to zero, so they must be measured before the fit. With a width and
    // height of 0 the loop in FitNewTextIntoPhoto would never run, and the font would stay too
    // big.
    TextItem::UpdateRendering(values);
    const Conf::FrameInfo frame = document->GetTirvaneDrawer()->GetFrameInfoAt(-1);
    // A frame without a size would leave no room at all and push the font down to 1, so the fit is
    // skipped.
    if (frame.width > 0 && frame.height > 0)
        FitNewTextIntoPhoto(values, static_cast<double>(frame.width), static_cast<double>(frame.height));
    try {
        emit addTextItem(DovizIded::ShapeInfo(record));
    } catch (const Exception& error) {
        LogError("The new text could not be added", error);
    }
}

// Gives the balloon the size, place and angle of a text and puts it one step lower in the stacking
// order. The position comes from the text template, so the template must hold the record of the
// text that textId names. Every failure returns false before anything is written, leaving both the
// balloon and the selected text id untouched.
bool TextToolsWidget::FitBalloonToText(DovizIded::BalloonInfo& balloon, int textId)
{
    // The tool is requested first and read afterwards, so a tool assigned in answer to the signal
    // is already seen here. It may still be null.
    emit requestDrawingTool(*this);
    DrawingToolText* tool = m_drawingTool.data();
    if (!tool || textId < 0)
        return false;
    auto* group = dynamic_cast<TextGroupItem*>(tool->GetItem(static_cast<unsigned>(textId)));
    if (!group)
        return false;
    const QRectF rect = group->GetTextItem()->boundingRect();
    std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const Conf::FrameInfo frame = document->GetTirvaneDrawer()->GetFrameInfoAt(-1);
    // Both sides are divisors below.
    if (frame.width == 0 || frame.height == 0)
        return false;
    auto& values = balloon.RenderingSettings();
    // Sizes are stored as shares of the photo: a text 300 wide on a photo 1200 wide gives 0.25.
    values.relativeWidth = rect.width() / frame.width;
    values.relativeHeight = rect.height() / frame.height;
    values.fitToText = true;
    balloon.position.x = m_textTemplate->position.x;
    balloon.position.y = m_textTemplate->position.y;
    balloon.position.angle = m_textTemplate->position.angle;
    balloon.position.flag = m_textTemplate->position.flag;
    balloon.stackOrder = group->GetSettings().stackOrder - 1.0;
    // The text now has its balloon, so the next OnAddBalloon does not take it again through this
    // id. The id was passed in by value, so clearing the member does not disturb the caller's
    // argument.
    m_selectedTextId = -1;
    return true;
}

// Places a balloon in one of three ways, tried in this order: the selected balloon gets the new
// picture, a selected text gets a balloon around it, or a new balloon goes to the visible centre.
// A failure is logged and does not leave the method.
void TextToolsWidget::OnAddBalloon(const QString& preset)
{
    std::shared_ptr<IWorkspaceController> document = Document("Add Balloon");
    if (!document)
        return;
    emit setWorkspaceFocus(true);
    // Setup for a balloon record reads this flag to recognise a balloon that was just added, and
    // clears it. It therefore has to be set before the balloon is stored.
    m_balloonBeingAdded = true;
    try {
        const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
        DovizIded::BalloonInfo record(GetId());
        {
            auto& values = record.RenderingSettings();
            const auto& source = m_balloonTemplate->RenderingSettings();
            values.color = source.color;
            values.fitToText = source.fitToText;
            // The marker stays in place unless FitBalloonToText supplies a real size, so
            // SizeBeforeStoring can tell which balloons still need one.
            values.relativeWidth = DovizIded::BalloonInfoDetails::RenderingType::NOT_SIZED;
            values.relativeHeight = DovizIded::BalloonInfoDetails::RenderingType::NOT_SIZED;
        }
        const std::string name = preset.toStdString();
        bool placed = false;
        if (m_currentShapeType == DovizIded::ShapeTypeBalloon) {
            const DovizIded::ShapeInfo selected = drawer->GetShape(m_lastSelectedId, -1);
            if (selected && selected->GetShapeType() == DovizIded::ShapeTypeBalloon) {
                // The fresh record is replaced by the selected balloon's own, so its colour and
                // place carry over to the new picture.
                record = selected->ToBalloonInfo();
                // Choosing the picture the balloon already has changes nothing, so no step is
                // stored.
                if (record.name == name)
                    return;
                // A balloon around a text is fitted to that text again, while a free one keeps its
                // place.
                if (m_balloonWrapsText)
                    FitBalloonToText(record, m_textTemplate->id);
                placed = true;
            }
        }
        if (!placed && m_selectedTextId >= 0) {
            // The remembered id may no longer lead to a text. In that case nothing is placed here
            // and the balloon goes to the centre below.
            const DovizIded::ShapeInfo text = drawer->GetShape(m_selectedTextId, -1);
            if (text && text->GetShapeType() == DovizIded::ShapeTypeText) {
                if (FitBalloonToText(record, m_selectedTextId)) {
                    auto& fill = record.RenderingSettings().color;
                    // The colour is adjusted only for a new balloon around a text. Changing the
                    // picture of an existing balloon leaves its colour alone.
                    fill = FillBeneathText(fill, text->ToTextInfo().RenderingSettings());
                }
                m_balloonWrapsText = true;
                placed = true;
            }
        }
        if (!placed) {
            const QPointF centre = GetVisibleCenter(document->GetScene());
            record.position.x = centre.x();
            record.position.y = centre.y();
        }
        record.name = name;
        m_balloonTemplate->name = name;
        // Sized before it is stored: a new balloon, or a new picture around a text, is one step.
        BalloonGroupItem::SizeBeforeStoring(record, drawer->GetFrameInfoAt(-1));
        DovizIded::ShapeInfoBase::Ptr stored;
        drawer->StoreShape(DovizIded::ShapeInfo(record), stored);
    } catch (const Exception& error) {
        LogError("The balloon could not be added", error);
    }
}

void TextToolsWidget::OnRemoveAllClicked()
{
    emit setCoreDrawerLock(true);
    // A local guard whose destructor runs on every way out: no document, success or a caught
    // exception. Without it an early return would leave the drawer locked. Reset mode ends first
    // and the lock is released last.
    struct Unlock
    {
        TextToolsWidget* panel;
        ~Unlock()
        {
            emit panel->resetModeActivated(ResetModeRemoveAllText, false);
            emit panel->setCoreDrawerLock(false);
        }
    } unlock{this};
    emit resetModeActivated(ResetModeRemoveAllText, true);
    emit setWorkspaceFocus(true);
    std::shared_ptr<IWorkspaceController> document = Document("Remove All");
    if (!document)
        return;
    try {
        // Only this tool's texts, balloons and groups go, all in one step.
        std::vector<DovizIded::ShapeInfo> removed;
        // Works on clones, so the drawer's records stay unmarked until ApplyShapes takes the whole
        // list. Clearing the saved state is what marks a record for removal.
        for (const DovizIded::ShapeInfo& record : RemovableShapes()) {
            DovizIded::ShapeInfo copy = record.Clone();
            copy->SetSaved(false);
            removed.push_back(copy);
        }
        document->GetTirvaneDrawer()->ApplyShapes(removed);
        // Reached only when ApplyShapes did not throw, so a failed removal is not counted as a
        // reset.
        emit trackEventString(DovizIded::IStatisticsEventHandler::NAME_TEXT +
                                  DovizIded::IStatisticsEventHandler::SUFFIX_RESETED,
                              DovizIded::ParamListString());
    } catch (const Exception& error) {
        LogError("The texts could not be removed", error);
    }
}

void TextToolsWidget::OnFontFamilyChanged(const QString& family)
{
    // An empty name would overwrite the template's family, so it is ignored.
    if (family.isEmpty())
        return;
    m_textTemplate->RenderingSettings().fontFamily = family.toStdString();
    OnItemStateChanged();
}

void TextToolsWidget::OnFontStyleChanged()
{
    using Rendering = DovizIded::TextInfoDetails::RenderingType;
    // The style is rebuilt from all three buttons rather than by flipping one bit, so it always
    // matches what the buttons show. Bold and italic checked together give Bold | Italic.
    m_textTemplate->RenderingSettings().fontStyle =
        (m_ui->toolButtonFontStyleBold->isChecked() ? Rendering::Bold : 0) |
        (m_ui->toolButtonFontStyleItalic->isChecked() ? Rendering::Italic : 0) |
        (m_ui->toolButtonFontStyleUnderline->isChecked() ? Rendering::Underline : 0);
    emit setWorkspaceFocus(true);
    OnItemStateChanged();
}

void TextToolsWidget::OnAlignmentChanged(int id)
{
    // The button's id is stored directly as the alignment. Setup finds the button again by the
    // same number, so the ids must not be renumbered on their own.
    m_textTemplate->RenderingSettings().alignment = id;
    emit setWorkspaceFocus(true);
    OnItemStateChanged();
}

void TextToolsWidget::OnOutlineWidthChanged()
{
    // Updates the template and sends a preview only. No completed state change is announced from
    // here.
    m_textTemplate->RenderingSettings().outlineThickness = m_ui->outlineThicknessSlider->GetValue();
    EmitTextItemPreview();
}

void TextToolsWidget::OnBorderWidthChanged()
{
    m_textTemplate->RenderingSettings().borderThickness = m_ui->borderThicknessSlider->GetValue();
    EmitTextItemPreview();
}

// Refills the size list for the current font family without losing the size in the box. The
// signals stay blocked throughout, so swapping the list does not change the text.
void TextToolsWidget::UpdateFontSizeCombobox()
{
    QComboBox* box = m_ui->comboBoxFontSize;
    // The line edit sends signals of its own, so blocking the combo box alone would still let
    // textChanged through.
    const QSignalBlocker editBlocker(box->lineEdit());
    const QSignalBlocker boxBlocker(box);
    // Must be read before clear(), which empties the box.
    const QString remembered = box->currentText();
    box->clear();
    const std::set<int>& sizes = m_ui->comboBoxFontFamily->CurrentFontSizes();
    for (int size : sizes)
        box->addItem(QString::number(size));
    if (!remembered.isEmpty() && !sizes.empty()) {
        m_lastFontSize = remembered.toInt();
        auto below = sizes.lower_bound(m_lastFontSize);
        const int shown = below == sizes.begin() ? *sizes.begin() : *std::prev(below);
        box->setCurrentIndex(
            box->findText(QString::number(shown), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    // Filling the list and choosing a row both overwrite the edit field. The earlier size is put
    // back, so a 30 that the new font does not list stays 30.
    if (box->currentText() != remembered)
        box->lineEdit()->setText(remembered);
}

// Brings the box in line with the template's size. Signals are blocked, because otherwise showing
// the size would come back as if the user had typed it.
void TextToolsWidget::OnFontSizePreview()
{
    QComboBox* box = m_ui->comboBoxFontSize;
    const QSignalBlocker editBlocker(box->lineEdit());
    const QSignalBlocker boxBlocker(box);
    m_lastFontSize = m_textTemplate->RenderingSettings().fontSize;
    const QString text = QString::number(m_lastFontSize);
    // Equal text is not set again, since setText moves the cursor to the end and would disturb
    // someone who is typing.
    if (box->lineEdit()->text() != text)
        box->lineEdit()->setText(text);
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A size that is not in the list has no row, so only the text shows it.
    if (index >= 0 && index != box->currentIndex())
        box->setCurrentIndex(index);
}

// Runs while a size is being typed. On the way to 24 the first digit gives 2, which is below the
// limit and ignored, and only 24 reaches the template and the preview.
void TextToolsWidget::OnFontSizeTextChanged(const QString& text)
{
    const int value = text.toInt();
    if (value < SMALLEST_ACCEPTED_SIZE)
        return;
    m_textTemplate->RenderingSettings().fontSize = value;
    EmitTextItemPreview();
    m_lastFontSize = value;
}

void TextToolsWidget::OnFontSizeEditFinished()
{
    const int value = m_ui->comboBoxFontSize->currentText().toInt();
    // A rejected entry leaves the template at its previous size and announces no change.
    if (value < SMALLEST_ACCEPTED_SIZE)
        return;
    m_textTemplate->RenderingSettings().fontSize = value;
    OnItemStateChanged();
}

// Steps from the current size to a neighbour in the font's sorted sizes. With 12, 24 and 36
// listed, 24 goes up to 36 or down to 12. Past the largest size it moves by one, so 36 goes up to
// 37 and 40 goes down to 39.
void TextToolsWidget::SetNeighbourFontSize(bool up)
{
    QComboBox* box = m_ui->comboBoxFontSize;
    const int current = box->currentText().toInt();
    const std::set<int>& sizes = m_ui->comboBoxFontFamily->CurrentFontSizes();
    const auto at = sizes.lower_bound(current);
    int value = 0;
    if (up) {
        // Checking for the end before std::next matters, as advancing past it is undefined. An
        // empty list also lands here and gives current + 1.
        value = (at == sizes.end() || std::next(at) == sizes.end()) ? current + 1 : *std::next(at);
    } else if (at != sizes.end() && at == sizes.begin()) {
        // There is no smaller listed size, and -1 stands for that. The test against end() above
        // keeps an empty list out of this branch, because its begin and end are equal.
        value = -1;
    } else if (at == sizes.end()) {
        value = current - 1;
    } else {
        value = *std::prev(at);
    }
    const QString text = QString::number(value);
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        // Signals are left unblocked on purpose of effect: the step reaches the listeners of the
        // box like any other selection.
        box->setCurrentIndex(index);
        return;
    }
    // validate() takes its arguments by non-const reference and may alter them, so it gets a copy.
    // Without a validator an unlisted size is not entered at all.
    QString candidate = text;
    int position = 0;
    const QValidator* validator = box->lineEdit()->validator();
    if (validator && validator->validate(candidate, position) == QValidator::Acceptable)
        box->lineEdit()->setText(text);
}

void TextToolsWidget::TrackPipetteClicked() const
{
    std::shared_ptr<IWorkspaceController> document = Document("the pipette");
    if (!document)
        return;
    using Statistics = DovizIded::IStatisticsEventHandler;
    // The event carries the name of this panel's tool, which tells uses of the pipette in
    // different tools apart.
    document->GetTrackerEngine().TrackEvent(
        Statistics::NAME_PIPETTE_TOOL_APPLIED,
        {{Statistics::KEY_TAB_NAME, DovizIded::IToolsId::GetToolName(GetId())}});
}

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
