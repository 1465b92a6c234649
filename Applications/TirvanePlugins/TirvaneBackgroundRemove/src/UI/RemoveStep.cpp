/*
 * Runs the last step of the panel, where the removed background is replaced, the edges are tuned
 * and the result is applied or reset. Connect and ConnectReplacement wire the widgets; colour and
 * image choices then meet in ReplaceBackgroundImpl, which writes the settings to the document and
 * afterwards records the choice in the shared state. CheckColorButton goes the other way and sets
 * the buttons from that state. Slider changes open a paint operation in OnEffectProcess that
 * OnEffectStop closes, and OnApply folds the whole removal into one undo step.
 */
#include "UI/RemoveStep.h"

#include "UI/BusyCursor.h"
#include "UI/EraseBackgroundToolsWidgetImpl.h"
#include "UI/PanelPreferences.h"
#include "UI/RemovalStepReader.h"
#include "UI/StepMachine.h"
#include "Ui_EraseBackgroundToolsWidget.h"

#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/UI/ExceptionBackgroundFileOpen.h>
#include <TirvaneUtil/UI/Sliders/FocusForwarder.h>
#include <TirvaneUtil/Utils/StyleFix.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IScene.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Document/IDovizIdedTrackerEngine.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/RemoveBackgroundSettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/BackgroundSettings.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageTwoInput.h>
#include <EditCore/Shapes/ForegroundInfo.h>
#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <ImageQt/Images/ImageUtils.h>

#include <MediaCore/Settings/Color.h>

#include <PictureParams/SettingsEffectRemoveBackground.h>

#include <QButtonGroup>
#include <QGraphicsView>
#include <QSignalBlocker>

#include <glog/logging.h>

#include <boost/exception/all.hpp>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

// The description of an error for the user.
std::string DescriptionOf(const std::exception& error)
{
    // The application's own exceptions may carry a description, which is preferred; without one,
    // what() is used.
    if (const auto* own = dynamic_cast<const Exception*>(&error)) {
        if (const std::string* description = boost::get_error_info<TagDescription>(*own))
            return *description;
    }
    return error.what();
}

// The step before the marks of the removal that began at step basic: the steps this tool made that hold
// a selection (the object and background marks, the edges) go back to it.
int MarkingStart(const DovizIded::IDovizIdedDrawer& drawer, int basic)
{
    int step = basic;
    // Walks back over this tool's consecutive selection steps. If the removal began at step 5 and
    // steps 3 to 5 are such steps while step 2 is not, the result is 2. The test for 0 comes first
    // and ends the walk at the first record.
    while (step > 0 && drawer.GetSelectionMask(step) &&
           drawer.GetPaintRecord(step).toolsId.GetCurrentToolID() == DovizIded::IToolsId::BackgroundRemove)
        --step;
    return step;
}

}  // namespace

// Sets ranges, tab order and button ids and connects the signals that do not replace the
// background by colour. Call it once, since a second call would connect the slots again and run
// them twice per signal.
void RemoveStep::Connect()
{
    Ui_EraseBackgroundToolsWidget* ui = &m_ui;
    // The image button stays hidden until SetBackgroundImageOnButton has a preview to put on it.
    ui->toolButtonImage->hide();
    ui->adaptSlider->setEnabled(false);
    ui->colorPicker->SetPolicy(ColorPickerWidget::CheckableButton);
    ui->colorPicker->SetColor(QColor::fromRgba(PanelPreferences::DefaultPickerColor()));
    ui->colorPicker->SetDefaultColor(QColor::fromRgba(PanelPreferences::DefaultPickerColor()));
    UpdateCustomColorButton();
    QButtonGroup& group = m_state.backgroundGroup;
    // Ids 0 to 3 are also indexes into BackgroundChoice::PlainColors(). CheckColorButton finds the
    // button by that index, so the order of the buttons and the order of the colours must change
    // together.
    group.addButton(ui->toolButtonTransparent, 0);
    group.addButton(ui->toolButtonColor1, 1);
    group.addButton(ui->toolButtonColor2, 2);
    group.addButton(ui->toolButtonColor3, 3);
    // The custom colour and the image take the ids after the plain colours, outside the range
    // CheckColorButton searches.
    ui->colorPicker->AddColorButtonToGroup(&group, 4);
    group.addButton(ui->toolButtonImage, 5);
    ui->smoothSlider->SetConstraint(0, 30)->SetPageStep(5);
    ui->morphSlider->SetConstraint(-3, 3)->SetPageStep(1);
    ui->adaptSlider->SetConstraint(0, 100)->SetValue(0);
    auto* toSmooth =
        new FocusForwarderSimple<AbstractSliderWidget>(ui->smoothSlider->parentWidget(), ui->smoothSlider);
    toSmooth->setObjectName(QStringLiteral("smoothSliderFocusForwarder"));
    // Tab leads from the apply button to the forwarder, which stands in for the slider in the tab
    // order.
    QWidget::setTabOrder(ui->applyToolButton, toSmooth);
    ui->smoothSlider->SetTabOrderPrev(ui->morphSlider)->SetTabOrderNext(ui->morphSlider);
    ui->smoothSlider->SetTabOrderLast(ui->smoothSlider);
    for (QAbstractButton* button : group.buttons())
        if (button != ui->toolButtonImage)
            StyleFix::Instance()->TrackOpacity(QPointer<QWidget>(button), 0.5);

    // The library can be null; its signals are then left unconnected.
    if (ImageLibraryWidget* library = ui->toolButtonImageSelect->ImageLibrary()) {
        QObject::connect(library, &ImageLibraryWidget::backgroundFileChanged, &m_panel,
                         &EraseBackgroundToolsWidget::OnBackgroundFileChanged);
        QObject::connect(library, &ImageLibraryWidget::randomImageClicked, &m_panel, [this] {
            // Asked with false, the panel may return no document, so the click goes unreported in
            // that case. The calls with true use the result without a test.
            if (const std::shared_ptr<IWorkspaceController> document = m_panel.GetWorkspaceController(false))
                document->GetTrackerEngine().TrackEvent(
                    DovizIded::IStatisticsEventHandler::RANDOM_SELECTION_CLICK,
                    {{DovizIded::IStatisticsEventHandler::KEY_TAB_NAME, "BACKGROUND_RM"}});
        });
    }
    // This connection just refreshes the tooltip. Replacing the background on a colour change is
    // connected separately in ConnectReplacement.
    QObject::connect(ui->colorPicker, &ColorPickerWidget::colorChanged, &m_panel,
                     [this](const QColor&) { UpdateCustomColorButton(); });
    QObject::connect(ui->colorPicker, &ColorPickerWidget::pipetteClicked, &m_panel,
                     &EraseBackgroundToolsWidget::OnPipetteClicked);
    // The two signals work as a pair: changes while a slider moves update the preview, and the end
    // of the change closes it. Connecting one without the other would leave a paint operation open
    // or never start one.
    for (AbstractSliderWidget* slider : {ui->smoothSlider, ui->morphSlider, ui->adaptSlider}) {
        QObject::connect(slider, &AbstractSliderWidget::valueChanging, &m_panel,
                         &EraseBackgroundToolsWidget::OnEffectProcess);
        QObject::connect(slider, &AbstractSliderWidget::valueChangeFinished, &m_panel,
                         &EraseBackgroundToolsWidget::OnEffectStop);
    }
    QObject::connect(ui->toolButtonImage, &QAbstractButton::clicked, &m_panel,
                     &EraseBackgroundToolsWidget::OnReplaceBackgroundImage);
    QObject::connect(ui->applyToolButton, &QAbstractButton::clicked, &m_panel,
                     &EraseBackgroundToolsWidget::OnApply);
    QObject::connect(ui->resetToolButton, &QAbstractButton::clicked, &m_panel,
                     &EraseBackgroundToolsWidget::OnReset);
}

void RemoveStep::UpdateCustomColorButton()
{
    // name() gives "#b38df7" without the alpha, so the tooltip reads "#B38DF7" after upper-casing.
    m_ui.colorPicker->setToolTip(
        EraseBackgroundToolsWidget::tr("Use a custom color as the new background: %1")
            .arg(m_ui.colorPicker->GetColor().name().toUpper()));
}

// Connects the widgets that change the background colour and the two step buttons. The plain
// buttons react to toggled, which also fires when code checks them; CheckColorButton therefore
// blocks their signals.
void RemoveStep::ConnectReplacement()
{
    Ui_EraseBackgroundToolsWidget* ui = &m_ui;
    const std::vector<QAbstractButton*> plain = {ui->toolButtonTransparent, ui->toolButtonColor1,
                                                 ui->toolButtonColor2, ui->toolButtonColor3};
    // The list follows the order of PlainColors(), because id indexes both.
    for (std::size_t id = 0; id < plain.size(); ++id)
        QObject::connect(plain[id], &QAbstractButton::toggled, &m_panel, [this, id](bool checked) {
            // Switching buttons also sends toggled(false) from the one that was checked before,
            // which must not replace anything.
            if (checked)
                m_panel.Guarded("The background could not be replaced",
                                [this, id] { ReplaceBackground(BackgroundChoice::PlainColors()[id]); });
        });
    QObject::connect(
        ui->colorPicker, &ColorPickerWidget::colorChanged, &m_panel, [this, ui](const QColor& color) {
            // A colour picked while another background is checked is not applied yet. The handler
            // below applies it when the colour button becomes checked.
            if (ui->colorPicker->IsColorButtonChecked())
                m_panel.Guarded("The background could not be replaced",
                                [this, color] { ReplaceBackground(Proc::Color::FromBGRA(color.rgba())); });
        });
    QObject::connect(ui->colorPicker, &ColorPickerWidget::toggledColorButton, &m_panel,
                     [this, ui](bool checked) {
                         if (checked)
                             m_panel.Guarded("The background could not be replaced", [this, ui] {
                                 ReplaceBackground(Proc::Color::FromBGRA(ui->colorPicker->GetColor().rgba()));
                             });
                     });
    QObject::connect(ui->adjustEdgesBtn, &QAbstractButton::clicked, &m_panel,
                     [this] { m_panel.OnAdjustEdgesRequested(); });
    QObject::connect(ui->removeBackgroundBtn, &QAbstractButton::clicked, &m_panel,
                     [this] { m_panel.OnRemoveBackgroundRequested(); });
}

void RemoveStep::ReplaceBackground(const Proc::Color& color)
{
    // Stops a repeated choice from adding another step to the document. It also ends the signals
    // that CheckColorButton causes through the colour picker, since they arrive with the colour
    // already stored. In image mode a colour always goes through, even the one last used.
    if (!m_state.background.isImageMode && color == m_state.background.color)
        return;
    ReplaceBackgroundImpl(false, color, QString());
}

// Builds a complete settings package from the sliders, the object's placement and the new
// background, and applies it to the document. Errors pass to the caller, so callers either use
// Guarded or catch them themselves.
void RemoveStep::ReplaceBackgroundImpl(bool imageMode, const Proc::Color& color, const QString& path)
{
    BusyCursor busy;
    const std::shared_ptr<IWorkspaceController> document = m_panel.GetWorkspaceController(true);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    m_panel.GetPaintTool()->ActivateMode(PaintTools::DRAG_IMAGE);

    std::int32_t width = 0, height = 0;
    drawer->GetImageSize(-1, width, height);
    Proc::SettingsEffectRemoveBackground values;
    values.Value1 = m_ui.smoothSlider->GetValue();
    values.Value2 = m_ui.morphSlider->GetValue();
    values.Value3 = m_ui.adaptSlider->GetValue();
    const std::vector<DovizIded::ShapeInfo> objects = drawer->GetShapes(DovizIded::ShapeTypeForeground);
    // Once there is a cut-out object, its present position and scale are kept, so changing the
    // background does not move it.
    if (!objects.empty() && objects.front()) {
        values.PositionX = objects.front()->position.x;
        values.PositionY = objects.front()->position.y;
        values.ScaleX = objects.front()->scale.X;
        values.ScaleY = objects.front()->scale.Y;
    } else if (width > 0 && height > 0) {
        // The object stays where it is in the picture: the centre of the box the selection covers.
        const SP<Proc::IDataVideo> mask = drawer->GetSelectionMask(-1);
        QRect box = mask ? RemovalStepReader::ObjectBox(*mask) : QRect();
        // Without a usable selection, the rectangle of the latest paint record is used. Its right
        // and bottom are one past the end, while QRect wants the last pixel.
        if (box.isEmpty()) {
            const Proc::CropInfo rect = drawer->GetPaintRecord(-1).rect;
            box = QRect(QPoint(int(rect.left), int(rect.top)),
                        QPoint(int(rect.right) - 1, int(rect.bottom) - 1));
        }
        // Adding 1 turns the inclusive edges back into exclusive ones. A box over columns 10 to 19
        // in a picture 100 wide gives left 10 and right 20, so the centre is 15 and PositionX is
        // 0.15.
        const double left = box.left(), right = box.right() + 1.0, top = box.top(),
                     bottom = box.bottom() + 1.0;
        values.PositionX = (left + (right - left) * 0.5) / width;
        values.PositionY = (top + (bottom - top) * 0.5) / height;
    }

    DovizIded::SettingsCore settings;
    settings.GetEffectsSettings().GetEffects().push_back(
        DovizIded::IEffectSettings::Ptr(new DovizIded::RemoveBackgroundSettings(values)));
    const DovizIded::SettingsCore latest = drawer->GetSettingsCore(-1);
    const std::string& removal =
        DovizIded::IDovizIdedDrawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_REMOVE_BACKGROUND;
    // A replacement within a removal takes over its whole package, including the index from which
    // OnApply later looks for the start of the marks. A first removal has no such package and just
    // sets the name.
    if (latest.GetEffectsSettings().GetPackage().GetName() == removal)
        settings.GetEffectsSettings().GetPackage() = latest.GetEffectsSettings().GetPackage();
    else
        settings.GetEffectsSettings().GetPackage().SetName(removal);

    SP<DovizIded::BackgroundSettings> background(new DovizIded::BackgroundSettings());
    // The colour is passed on in image mode too, where callers hand in the one stored before.
    background->SetColor(color);
    if (imageMode) {
        IScene* scene = document->GetScene();
        QGraphicsView* view = scene && !scene->views().isEmpty() ? scene->views().first() : nullptr;
        const double scale = view ? view->transform().m11() : 0.0;
        // The viewport size is converted to scene units and rounded to the nearest integer: 800
        // pixels at scale 0.3 are 2666.67, so 2667. Without a view or a positive scale the size is
        // 0.
        const int w = view && scale > 0.0 ? int(std::floor(view->viewport()->width() / scale + 0.5)) : 0;
        const int h = view && scale > 0.0 ? int(std::floor(view->viewport()->height() / scale + 0.5)) : 0;
        // A size of 0 in either direction is marked as not valid, so it is not mistaken for a real
        // one.
        background->SetSizeValid(w != 0 && h != 0);
        background->SetWidth(w);
        background->SetHeight(h);
        background->SetImagePath(path.toUtf8().toStdString());
    }
    settings.SetBackgroundSettings(background);
    // The shared state is written after this call, so an exception here leaves the stored mode,
    // colour and path as they were.
    drawer->ApplySettingsCore(settings, {});
    // The document holds this background from now on, though its frame comes later: a choice made before
    // that frame is compared with this one, not with the one before it (else it would be taken for no
    // change and lost).
    m_state.background.isImageMode = imageMode;
    m_state.background.color = color;
    // A plain colour leaves the last image path in place, which lets the image button bring that
    // image back.
    if (imageMode)
        m_state.background.file = path;
    emit m_panel.setWorkspaceFocus(true);
}

void RemoveStep::ReplaceBackgroundImageImpl(const QString& path, ImageLibraryWidget::ImageSource source)
{
    // The same image again is no change. An empty path is exempt from this check and goes on.
    if (m_state.background.isImageMode && path == m_state.background.file && !path.isEmpty())
        return;
    m_state.background.imageType = source;
    ReplaceBackgroundImpl(true, m_state.background.color, path);
}

void RemoveStep::OnReplaceBackgroundImage()
{
    // The image is already the background, so a click on its button does nothing.
    if (m_state.background.isImageMode && !m_state.background.file.isEmpty())
        return;
    m_panel.Guarded("The background could not be replaced", [this] {
        // Reapplies the stored image and keeps the stored colour, so a later return to colours
        // still knows the last one.
        ReplaceBackgroundImpl(true, m_state.background.color, m_state.background.file);
    });
}

void RemoveStep::OnBackgroundFileChanged(QString fileName, ImageLibraryWidget::ImageSource type)
{
    // A pick without a file changes nothing.
    if (fileName.isEmpty())
        return;
    // The stored path is cleared before the attempt and filled again by ReplaceBackgroundImpl on
    // success. After a failure it stays empty, and SetBackgroundImageOnButton will then hide the
    // image button.
    m_state.background.file.clear();
    m_state.background.isForegroundScaleCorrected = false;
    m_state.background.imageType = type;
    std::string description;
    // Caught here rather than through Guarded, so that the user gets a file-open error that
    // carries the file name. This path also skips the same-file check, so picking the current file
    // again applies it again.
    try {
        ReplaceBackgroundImpl(true, m_state.background.color, fileName);
        return;
    } catch (const std::exception& error) {
        description = DescriptionOf(error);
    }
    LOG(WARNING) << "The background image " << fileName.toStdString()
                 << " could not be opened: " << description;
    // copy_exception makes an exception_ptr without throwing; the description travels with it as
    // error info.
    const boost::exception_ptr error =
        boost::copy_exception(ExceptionBackgroundFileOpen() << TagDescription(description));
    emit m_panel.throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(
        error, DovizIded::IStatisticsEventHandler::NAME_FILE_OPEN_ERROR,
        {{DovizIded::IStatisticsEventHandler::KEY_FILE_NAME, fileName.toUtf8().toStdString()}}));
}

// Puts a small preview of the stored image on its button and returns whether that worked. Failures
// are logged and not passed on, because a missing preview must not stop the caller; the button is
// then hidden and disabled.
bool RemoveStep::SetBackgroundImageOnButton()
{
    QAbstractButton* button = m_ui.toolButtonImage;
    bool shown = false;
    if (!m_state.background.file.isEmpty()) {
        try {
            const std::shared_ptr<IWorkspaceController> document = m_panel.GetWorkspaceController(true);
            const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
            const SP<Proc::IDataVideo> image =
                drawer->LoadImage(ioPath(m_state.background.file.toUtf8().toStdString()));
            Conf::FrameInfo request;
            request.width = 198;
            request.height = 104;
            request.aspectNum = 1;
            request.aspectDen = 1;
            // A null image gives a null frame and then a null pixmap, so each failed stage ends in
            // the one test below.
            const SP<Proc::IDataVideo> scaled = image ? drawer->ScaleFrame(image, request) : nullptr;
            const QPixmap preview = scaled ? Util::ImageUtils::FrameToPixmap(scaled) : QPixmap();
            if (!preview.isNull()) {
                m_ui.toolButtonImage->SetPreview(preview, 0, 0);
                shown = true;
            }
        } catch (const std::exception& error) {
            LOG(WARNING) << "The background preview could not be made: " << DescriptionOf(error);
        } catch (...) {
            LOG(WARNING) << "The background preview could not be made: Unknown error";
        }
    }
    button->setVisible(shown);
    button->setEnabled(shown);
    return shown;
}

// Brings the buttons in line with the stored background. It must not trigger a replacement itself,
// so the signals of the buttons it checks are blocked.
void RemoveStep::CheckColorButton()
{
    if (m_state.background.isImageMode) {
        const QSignalBlocker blocker(m_ui.toolButtonImage);
        m_ui.toolButtonImage->setChecked(true);
        return;
    }
    const Proc::Color& color = m_state.background.color;
    if (color == BackgroundChoice::None()) {
        // No background chosen yet: no button is checked.
        QButtonGroup& group = m_state.backgroundGroup;
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for the loop and restored afterwards.
        group.setExclusive(false);
        for (QAbstractButton* button : group.buttons()) {
            const QSignalBlocker blocker(button);
            button->setChecked(false);
        }
        group.setExclusive(true);
        return;
    }
    // Ids 0 to 3 are the plain colours; a colour that matches none of them belongs to the custom
    // picker.
    for (int id = 0; id < 4; ++id) {
        if (BackgroundChoice::PlainColors()[std::size_t(id)] == color) {
            QAbstractButton* button = m_state.backgroundGroup.button(id);
            const QSignalBlocker blocker(button);
            button->setChecked(true);
            return;
        }
    }
    // The picker's signals are not blocked here. They may reach ReplaceBackground, which returns
    // at once because this colour is already stored.
    m_ui.colorPicker->SetColor(QColor(color.r, color.g, color.b, color.a));
    UpdateCustomColorButton();
    m_ui.colorPicker->SetCheckedColorButton(true);
}

void RemoveStep::OnPipetteClicked()
{
    m_panel.Guarded("The pipette could not be reported", [this] {
        m_panel.GetWorkspaceController(true)->GetTrackerEngine().TrackEvent(
            DovizIded::IStatisticsEventHandler::NAME_PIPETTE_TOOL_APPLIED,
            {{DovizIded::IStatisticsEventHandler::KEY_TAB_NAME,
              DovizIded::IToolsId::GetToolName(m_panel.GetId())}});
    });
}

// The argument is ignored because three sliders share this slot; their values are read from the
// widgets instead.
void RemoveStep::OnEffectProcess(int)
{
    m_panel.Guarded("The edges could not be previewed", [this] {
        const SP<DovizIded::IDovizIdedDrawer> drawer =
            m_panel.GetWorkspaceController(true)->GetTirvaneDrawer();
        const DovizIded::SettingsCore latest = drawer->GetSettingsCore(-1);
        const auto& effects = latest.GetEffectsSettings().GetEffects();
        const auto* removal =
            effects.empty() ? nullptr
                            : dynamic_cast<const DovizIded::RemoveBackgroundSettings*>(effects.front().get());
        const std::vector<DovizIded::ShapeInfo> objects = drawer->GetShapes(DovizIded::ShapeTypeForeground);
        // The preview needs both the removal's settings and its cut-out object. Returning here
        // leaves effectEditing as it is, so no paint operation is opened without them.
        if (!removal || objects.empty() || !RemovalStepReader::AsForeground(objects.front())) {
            LOG(WARNING) << "No removal to preview the edges of";
            return;
        }
        // The first change opens the paint operation, and further changes until OnEffectStop reuse
        // it. PaintStart thus runs once per slider movement.
        if (!m_state.effectEditing) {
            m_state.effectEditing = true;
            SP<DovizIded::SettingsPainterEffectsPackageTwoInput> painter =
                DovizIded::SettingsPainterEffectsPackageTwoInput::Create();
            painter->SetPackageName(
                DovizIded::IDovizIdedDrawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_REMOVE_BACKGROUND);
            drawer->SetSettingsPainter(painter, nullptr);
            drawer->PaintStart(DovizIded::PainterConstants::MAX_POS, DovizIded::PainterConstants::MAX_POS);
        }
        const DovizIded::ShapeInfo& object = objects.front();
        // Starting from the document's settings keeps the fields that no slider controls. Position
        // and scale come from the object, which may have been moved since those settings were
        // written.
        Proc::SettingsEffectRemoveBackground values = removal->GetSettings();
        values.Value1 = m_ui.smoothSlider->GetValue();
        values.Value2 = m_ui.morphSlider->GetValue();
        values.Value3 = m_ui.adaptSlider->GetValue();
        values.PositionX = object->position.x;
        values.PositionY = object->position.y;
        values.ScaleX = object->scale.X;
        values.ScaleY = object->scale.Y;
        DovizIded::EffectsSettings preview;
        preview.GetEffects().push_back(
            DovizIded::IEffectSettings::Ptr(new DovizIded::RemoveBackgroundSettings(values)));
        drawer->PaintEffect(preview, false);
    });
}

void RemoveStep::OnEffectStop()
{
    // The end of a change can arrive without an open preview, for example when OnEffectProcess
    // found no removal. PaintStop must not run without its PaintStart.
    if (!m_state.effectEditing)
        return;
    // Reset before the guarded call, so that a failing PaintStop does not keep the next movement
    // from opening its own operation.
    m_state.effectEditing = false;
    m_panel.Guarded("The edges could not be changed", [this] {
        m_panel.GetWorkspaceController(true)->GetTirvaneDrawer()->PaintStop(
            DovizIded::PainterConstants::MAX_POS, DovizIded::PainterConstants::MAX_POS, false);
    });
}

void RemoveStep::OnApply()
{
    BusyCursor busy;
    emit m_panel.setWorkspaceFocus(true);
    m_state.autoSegmentationPending = false;
    try {
        const std::shared_ptr<IWorkspaceController> document = m_panel.GetWorkspaceController(true);
        const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
        // Where the removal began, with the marks it was made from: the marks, the edges, the previews and
        // choices of background, the apply and the selection's clearing are one change for the user, which
        // one undo takes back to the picture as it was before it was marked.
        const DovizIded::SettingsCore latest = drawer->GetSettingsCore(-1);
        // Read before the apply, since afterwards the latest settings no longer hold the removal.
        // The value -1 means there was none, and the joining below is skipped.
        const int basic = RemovalStepReader::HoldsRemoval(latest)
                              ? MarkingStart(*drawer, latest.GetEffectsSettings().GetPackage().GetIndex())
                              : -1;
        // The position tells whether the apply added a step: from 7, success leads to 8, while a
        // failed apply stays at 7 and keeps its marks.
        const int before = drawer->GetCurrentPosition();
        drawer->ApplyEffectsSettings();
        // An apply that failed was reported by the document and left it as it was.
        if (drawer->GetCurrentPosition() == before + 1) {
            // The result shows clean and the tool is ready for the next object: the old marks go with the
            // apply.
            drawer->ClearMask(true);
            // Joined after ClearMask, so the clearing falls within the same undo step. Joining
            // first would leave it as a step of its own.
            if (basic >= 0)
                document->GetUndoEngine()->JoinSteps(basic);
        }
        m_panel.TrackOnce(DovizIded::IStatisticsEventHandler::NAME_BACKGROUND_RM_STEP3 +
                              DovizIded::IStatisticsEventHandler::SUFFIX_APPLIED,
                          m_panel.GetParamStatisticForApply(EraseBackgroundToolsWidget::RemoveBackground));
        // A new object begins with its own marks: the object brush (or the adding lasso) is chosen.
        m_state.selectionButton = m_ui.selectionTabWidget->currentIndex() == 1
                                      ? static_cast<QAbstractButton*>(m_ui.lassoPlusButton)
                                      : static_cast<QAbstractButton*>(m_ui.brushForegroundButton);
        // click() goes through the button's normal handling, as if the user had pressed it. The
        // button is remembered so that OnReset can choose it again.
        m_state.selectionButton->click();
    } catch (...) {
        // Everything thrown is caught here, including types not derived from std::exception, and
        // is both logged and handed on under the name of the step.
        LOG(ERROR) << "The removal could not be applied: "
                   << boost::current_exception_diagnostic_information();
        emit m_panel.throwEvent(
            DovizIded::ICoreEventHandler::ThrowEvent(boost::current_exception(), "BACKGROUND_RM_STEP3", {}));
    }
}

// Takes the removal back through the step machine and chooses the last selection button again. If
// the reset throws, Guarded ends the block, so the statistics are not sent and no button is
// clicked.
void RemoveStep::OnReset()
{
    BusyCursor busy;
    emit m_panel.setWorkspaceFocus(true);
    m_panel.Guarded("The removal could not be reset", [this] {
        // The event names the step the user reset from.
        const DovizIded::ParamListString parameters = m_panel.GetParamStatisticForStep();
        m_state.steps->ResetWithSaveMask(false);
        m_state.autoSegmentationPending = false;
        m_panel.SendResetStatistics(parameters);
        // No selection button may have been recorded yet, in which case the active mode is left
        // alone.
        if (m_state.selectionButton)
            m_state.selectionButton->click();
    });
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
