#include <TirvaneAdjust/UI/AdjustPanelCall.h>
#include <TirvaneAdjust/UI/AutoEnhanceWidget.h>

#include <TirvaneAdjust/UI/Ui_AutoEnhanceWidget.h>

#include <TirvanePresetsUtil/Settings/BlendingSetting.h>

#include <TirvaneUtil/UI/Controls/ClickableLabel.h>
#include <TirvaneUtil/UI/Sliders/ClickSlider.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/DeepEnhancerSettings.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Effects/EmptySettings.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/History/ResetPackageRequest.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <EditCore/Tools/ToolsId.h>

#include <PathHelper/ResourcePaths.h>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception_ptr.hpp>

#include <glog/logging.h>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>

#include <exception>
#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

namespace {

using DovizIded::DrawerConstants;
using Painter = DovizIded::IDovizIdedDrawerPainter;

constexpr int DEFAULT_INTENSITY = 70;
constexpr int ENHANCER_CHANNELS = 3;
constexpr int ENHANCER_MAX_SIZE = 3072;

// The intensity (1 to 100) as the level of the mask blender that wraps the enhancement (255 to 1). The
// level weighs the photo before the enhancement, as the filters' blending intensity does: the blender
// is marked so (LevelWeighsSource), and intensity 100 gives nearly all of the enhancement.
class EffectMaskBlendingSetting : public TirvanePresets::BlendingSetting
{
public:
    EffectMaskBlendingSetting() : BlendingSetting({1, 255}, {1, 100}) {}

    bool LoadValue(const DovizIded::EffectsSettings& settings) override
    {
        SetValueFromCore(Blender(settings).Level);
        return true;
    }

    bool SaveValue(DovizIded::EffectsSettings& settings) const override
    {
        DovizIded::SettingsEffectMaskBlender blender = Blender(settings);
        blender.Level = ValueToCore();
        blender.LevelWeighsSource = true;
        settings.GetEffects().front()->SetEffectSettings(blender);
        return true;
    }

private:
    // The first effect's blender; std::bad_cast for a set without one.
    static const DovizIded::SettingsEffectMaskBlender& Blender(const DovizIded::EffectsSettings& settings)
    {
        if (settings.GetEffects().empty())
            throw std::bad_cast();
        return dynamic_cast<const DovizIded::SettingsEffectMaskBlender&>(
            settings.GetEffects().front()->GetEffectSettingsRef());
    }
};

// The busy cursor for the life of the object.
struct EnhanceBusyCursor
{
    EnhanceBusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~EnhanceBusyCursor() { QApplication::restoreOverrideCursor(); }
    EnhanceBusyCursor(const EnhanceBusyCursor&) = delete;
    EnhanceBusyCursor& operator=(const EnhanceBusyCursor&) = delete;
};

DovizIded::IEffectSettings::ConstPtr NewEnhancer()
{
    const Proc::SettingsEffectDeepEnhancer settings(
        RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries));
    Proc::SettingsEffectDeepEnhancer sized = settings;
    sized.channels = ENHANCER_CHANNELS;
    sized.maxWidth = ENHANCER_MAX_SIZE;
    sized.maxHeight = ENHANCER_MAX_SIZE;
    return DovizIded::IEffectSettings::ConstPtr(new DovizIded::DeepEnhancerSettings(sized));
}

// One whole run of the painter: start, paint, stop. A failed paint cancels the run (what the cancel throws
// is only logged) and leaves; a failed stop has ended the run itself.
void PaintOneRun(const SP<DovizIded::IDovizIdedDrawer>& drawer, const DovizIded::EffectsSettings& package)
{
    drawer->PaintStart(Painter::MAX_POS, Painter::MAX_POS);
    try {
        drawer->PaintEffect(package, false);
    } catch (...) {
        LoggedCall("Cancelling the enhancement run", [&drawer] { drawer->Cancel(true); });
        throw;
    }
    drawer->PaintStop(Painter::MAX_POS, Painter::MAX_POS, false);
}

// The enhancement painted as one run, and the document's step after it. The full-size render of the run
// ends on the document's own thread after the stop, and the document answers again only once it has
// ended: reading the step here waits for the render.
struct EnhancementRun
{
    void operator()(const SP<DovizIded::IDovizIdedDrawer>& drawer, const DovizIded::EffectsSettings& package)
    {
        PaintOneRun(drawer, package);
        after = drawer->GetSettingsCore(-1);
        position = drawer->GetCurrentPosition();
    }

    DovizIded::SettingsCore after;
    int position = -1;
};

// The settings are a step of the enhancement: its package, a mask blender first, the enhancer inside.
bool IsEnhancement(const DovizIded::EffectsSettings& settings)
{
    if (settings.GetPackage().GetName() != DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_ENHANCE ||
        settings.GetEffects().empty() ||
        settings.GetEffects().front()->GetClassId() != DovizIded::SettingsEffectMaskBlender::CLASS_ID)
        return false;
    const auto& blender = dynamic_cast<const DovizIded::SettingsEffectMaskBlender&>(
        settings.GetEffects().front()->GetEffectSettingsRef());
    return DovizIded::IEffectSettings::Find(blender.Effects, Proc::SettingsEffectDeepEnhancer::CLASS_ID) !=
           nullptr;
}

}  // namespace

class AutoEnhanceWidget::Impl
{
public:
    int m_stepMarker = -1;
    EffectMaskBlendingSetting m_intensity;
    bool m_waitApply = false;
    std::function<void()> m_beforeMagicEnhanceButtonClicked = [] {};
    std::function<void()> m_beforeApplyButtonClicked = [] {};
    std::function<void()> m_beforeIntensityChanged = [] {};
    // The drawer of the run this strip opened on the painter; null while none is open.
    SP<DovizIded::IDovizIdedDrawer> m_runDrawer;
    // Where the enhancement renders; none: here.
    QPointer<DocumentWork> m_work;
    // What follows the enhancement rendering on the work, once the work has ended.
    std::function<void()> m_afterWork;

    SP<DovizIded::IDovizIdedDrawer> Drawer(const IWorkspaceUser& user) const
    {
        return user.GetWorkspaceController(true)->GetTirvaneDrawer();
    }

    // The package of one paint: the effect inside a mask blender (both switches on) whose level is saved
    // by save.
    DovizIded::EffectsSettings MakePackage(const DovizIded::IEffectSettings::ConstPtr& effect,
                                           const std::function<void(DovizIded::EffectsSettings&)>& save,
                                           bool enabled, int marker) const
    {
        DovizIded::SettingsEffectMaskBlender blender;
        blender.SetEffectImpl(effect, true);
        blender.UseSelection = true;
        blender.WholeImageWithoutSelection = true;
        blender.StepMarker = marker;
        DovizIded::EffectsSettings settings(
            DovizIded::IEffectSettings::ConstPtr(new DovizIded::EffectsPackageWithBrushSettings(blender)));
        settings.GetPackage().SetName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_ENHANCE);
        settings.SetEnabled(enabled);
        save(settings);
        return settings;
    }

    std::function<void(DovizIded::EffectsSettings&)> SaveIntensity() const
    {
        return [this](DovizIded::EffectsSettings& settings) { m_intensity.SaveValue(settings); };
    }

    void StartRun(const SP<DovizIded::IDovizIdedDrawer>& drawer)
    {
        drawer->PaintStart(Painter::MAX_POS, Painter::MAX_POS);
        m_runDrawer = drawer;
    }

    void StopRun()
    {
        const SP<DovizIded::IDovizIdedDrawer> drawer = std::move(m_runDrawer);
        m_runDrawer = nullptr;
        if (drawer)
            drawer->PaintStop(Painter::MAX_POS, Painter::MAX_POS, false);
    }

    // Gives up the open run, if any; what the cancel throws is only logged (a failure is on its way).
    void CancelRun()
    {
        const SP<DovizIded::IDovizIdedDrawer> drawer = std::move(m_runDrawer);
        m_runDrawer = nullptr;
        m_waitApply = false;
        if (!drawer)
            return;
        try {
            drawer->Cancel(true);
        } catch (...) {
            LOG(ERROR) << "The enhancement run could not be cancelled: "
                       << boost::current_exception_diagnostic_information();
        }
    }

    // One whole run: start, paint, stop; a failure cancels the run before it leaves.
    void Process(const SP<DovizIded::IDovizIdedDrawer>& drawer,
                 const DovizIded::IEffectSettings::ConstPtr& effect,
                 const std::function<void(DovizIded::EffectsSettings&)>& save)
    {
        EnhanceBusyCursor busy;
        StartRun(drawer);
        try {
            drawer->PaintEffect(MakePackage(effect, save, m_waitApply, -1), false);
            StopRun();
        } catch (...) {
            CancelRun();
            throw;
        }
    }
};

AutoEnhanceWidget::AutoEnhanceWidget(QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags), m_ui(new Ui_AutoEnhanceWidget()), m_impl(new Impl())
{
    m_ui->setupUi(this);
    connect(m_ui->saveBtn, &QToolButton::clicked, this, &AutoEnhanceWidget::OnApply, Qt::QueuedConnection);
    connect(m_ui->resetBtn, &QToolButton::clicked, this, &AutoEnhanceWidget::OnReset, Qt::QueuedConnection);
    connect(m_ui->intensitySlider, &QSlider::valueChanged, this, &AutoEnhanceWidget::OnIntensityChanged);
    connect(m_ui->intensitySlider, &QSlider::sliderReleased, this, &AutoEnhanceWidget::OnIntensityStop);
    connect(m_ui->intensitySlider, &ClickSlider::wheelFinished, this, &AutoEnhanceWidget::OnIntensityStop);
    connect(
        m_ui->intensitySlider, &ClickSlider::sliderPressedBeforeChanged, this,
        [this] { Guarded("Preparing the intensity change", [this] { m_impl->m_beforeIntensityChanged(); }); },
        Qt::DirectConnection);
    connect(m_ui->label, &ClickableLabel::doubleClicked, this, &AutoEnhanceWidget::OnIntensityReset,
            Qt::DirectConnection);
    m_impl->m_intensity.SetValue(DEFAULT_INTENSITY);
    m_ui->autoEnhanceButton->hide();
    m_ui->deepEnhanceButton->show();
    connect(m_ui->deepEnhanceButton, &QToolButton::clicked, this, &AutoEnhanceWidget::OnClicked,
            Qt::QueuedConnection);
}

AutoEnhanceWidget::~AutoEnhanceWidget()
{
    m_impl->CancelRun();
}

void AutoEnhanceWidget::Initialize(DownloadableResourceButton::Initializer&& initializer)
{
    m_ui->deepEnhanceButton->Initialize(std::move(initializer));
}

void AutoEnhanceWidget::SetWork(DocumentWork* work)
{
    if (m_impl->m_work)
        disconnect(m_impl->m_work, nullptr, this, nullptr);
    m_impl->m_work = work;
    if (!work)
        return;
    connect(work, &DocumentWork::jobEnded, this, [this] {
        if (!m_impl->m_work || m_impl->m_work->IsBusy() || !m_impl->m_afterWork)
            return;
        const std::function<void()> after = std::move(m_impl->m_afterWork);
        m_impl->m_afterWork = nullptr;
        after();
    });
}

void AutoEnhanceWidget::SetBeforeMagicEnhanceClicked(std::function<void()> hook)
{
    m_impl->m_beforeMagicEnhanceButtonClicked = std::move(hook);
}

void AutoEnhanceWidget::SetBeforeApplyClicked(std::function<void()> hook)
{
    m_impl->m_beforeApplyButtonClicked = std::move(hook);
}

void AutoEnhanceWidget::SetBeforeIntensityChanged(std::function<void()> hook)
{
    m_impl->m_beforeIntensityChanged = std::move(hook);
}

std::string AutoEnhanceWidget::GetPackageName() const
{
    return DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_ENHANCE;
}

bool AutoEnhanceWidget::GetWaitApply() const
{
    return m_impl->m_waitApply;
}

void AutoEnhanceWidget::Init()
{
    m_ui->autoEnhanceButton->hide();
    m_ui->deepEnhanceButton->show();
    connect(m_ui->deepEnhanceButton, &QToolButton::clicked, this, &AutoEnhanceWidget::OnClicked,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
}

void AutoEnhanceWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // A run left open on the previous document ends with it; an enhancement still rendering on it is not
    // taken up on the next.
    m_impl->CancelRun();
    m_impl->m_afterWork = nullptr;
    m_impl->m_stepMarker = -1;
    IWorkspaceUser::SetWorkspaceController(controller);
}

template <class Call>
void AutoEnhanceWidget::Guarded(const char* during, Call&& call)
{
    try {
        call();
    } catch (...) {
        const boost::exception_ptr error = boost::current_exception();
        if (IsMissingDocument(error))
            return;
        LOG(ERROR) << during << ": " << boost::diagnostic_information(error);
        emit throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(error, std::string(), {}));
    }
}

void AutoEnhanceWidget::OnClicked()
{
    // One enhancement at a time: a click while the work runs starts nothing.
    if (m_impl->m_work && m_impl->m_work->IsBusy())
        return;
    Guarded("Applying HDR lighting", [this] {
        m_impl->m_beforeMagicEnhanceButtonClicked();
        setFocus(Qt::OtherFocusReason);
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
        const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
        m_impl->m_intensity.SetValue(DEFAULT_INTENSITY);
        const DovizIded::SettingsCore before = drawer->GetSettingsCore(-1);
        const int position = drawer->GetCurrentPosition();
        const DovizIded::EffectsSettings package =
            m_impl->MakePackage(NewEnhancer(), m_impl->SaveIntensity(), m_impl->m_waitApply, -1);
        m_impl->m_waitApply = false;
        // A render that failed adds no step and has been reported by the document: nothing to count.
        const auto count = [this, document, before, position](const EnhancementRun& run) {
            if (!IsEnhancement(run.after.GetEffectsSettings()) ||
                (run.position == position && run.after.GetEffectsSettings() == before.GetEffectsSettings()))
                return;
            m_impl->m_stepMarker = run.after.GetEffectsSettings().GetPackage().GetStepIndex();
            if (DovizIded::IStatisticsEventHandler* statistics = document->GetStatisticsEventHandler()) {
                statistics->TrackEventString(DovizIded::IStatisticsEventHandler::NAME_HDR_LIGHTING +
                                                 DovizIded::IStatisticsEventHandler::SUFFIX_APPLIED,
                                             {{DovizIded::IStatisticsEventHandler::KEY_ENHANCE_TYPE,
                                               DovizIded::IStatisticsEventHandler::VAL_DEEP_ENHANCE}});
            }
        };
        if (!m_impl->m_work) {
            EnhanceBusyCursor busy;
            EnhancementRun run;
            run(drawer, package);
            count(run);
            return;
        }
        // The enhancement of the whole photo renders on the work's thread, which touches nothing of the
        // strip, and waits there for the full-size render; its failure and the step it made are taken up
        // here once the work has ended.
        const auto run = std::make_shared<EnhancementRun>();
        const auto failure = std::make_shared<std::exception_ptr>();
        m_impl->m_afterWork = [this, run, failure, count] {
            Guarded("Applying HDR lighting", [&] {
                if (*failure)
                    std::rethrow_exception(*failure);
                count(*run);
            });
        };
        m_impl->m_work->Run([drawer, package, run, failure] {
            try {
                (*run)(drawer, package);
            } catch (...) {
                *failure = std::current_exception();
            }
        });
    });
}

void AutoEnhanceWidget::OnIntensityChanged(int value)
{
    if (value == m_impl->m_intensity.Value())
        return;
    Guarded("Changing the HDR lighting intensity", [this, value] {
        try {
            const SP<DovizIded::IDovizIdedDrawer> drawer = m_impl->Drawer(*this);
            if (!m_impl->m_waitApply) {
                m_impl->StartRun(drawer);
                m_impl->m_waitApply = true;
            }
            m_impl->m_intensity.SetValue(value);
            drawer->PaintEffect(m_impl->MakePackage(NewEnhancer(), m_impl->SaveIntensity(),
                                                    m_impl->m_waitApply, m_impl->m_stepMarker),
                                false);
        } catch (...) {
            m_impl->CancelRun();
            throw;
        }
    });
}

void AutoEnhanceWidget::OnIntensityStop()
{
    if (!m_impl->m_waitApply)
        return;
    m_impl->m_waitApply = false;
    Guarded("Ending the HDR lighting intensity change", [this] {
        EnhanceBusyCursor busy;
        m_impl->StopRun();
    });
}

void AutoEnhanceWidget::OnIntensityReset()
{
    if (m_ui->intensitySlider->value() == DEFAULT_INTENSITY)
        return;
    OnIntensityChanged(DEFAULT_INTENSITY);
    OnIntensityStop();
}

void AutoEnhanceWidget::CheckForPaintStop(bool temporary)
{
    if (!temporary || m_impl->m_waitApply || !m_impl->m_runDrawer)
        return;
    Guarded("Ending the HDR lighting", [this] {
        const SP<DovizIded::IDovizIdedDrawer> drawer = m_impl->m_runDrawer;
        m_impl->StopRun();
        m_impl->m_stepMarker = drawer->GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetStepIndex();
    });
}

void AutoEnhanceWidget::OnApply()
{
    if (!m_ui->intensitySlider->isVisible())
        return;
    Guarded("Applying the HDR lighting", [this] {
        m_impl->m_beforeApplyButtonClicked();
        m_impl->Process(m_impl->Drawer(*this),
                        DovizIded::IEffectSettings::ConstPtr(new DovizIded::EmptySettings()),
                        [](DovizIded::EffectsSettings&) {});
        m_impl->m_stepMarker = -1;
    });
}

void AutoEnhanceWidget::OnReset()
{
    m_impl->m_stepMarker = -1;
    Guarded("Cancelling the HDR lighting", [this] {
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
        const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
        const int index =
            drawer->FindEffectsPackage(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_ENHANCE);
        // No enhancement to return from, or an index past the document's frames: a reset would return
        // to the image as opened, or nowhere.
        if (index == -1 || static_cast<unsigned>(index) >= drawer->GetFrameCount())
            return;
        document->GetUndoEngine()->ResetEffectsPackage(
            DovizIded::ResetPackageRequest(index, false, true, DovizIded::ToolsId(-1)));
    });
}

void AutoEnhanceWidget::SetSetings(const DovizIded::SettingsCore& settings)
{
    const DovizIded::EffectsSettings& effects = settings.GetEffectsSettings();
    if (!IsEnhancement(effects)) {
        m_ui->stackedWidget->setCurrentWidget(m_ui->magicButton);
        return;
    }
    const bool blocked = m_ui->intensitySlider->blockSignals(true);
    m_impl->m_intensity.LoadValue(effects);
    m_ui->intensitySlider->setValue(m_impl->m_intensity.Value());
    m_ui->intensitySlider->blockSignals(blocked);
    m_ui->stackedWidget->setCurrentWidget(m_ui->magicIntensity);
}

void AutoEnhanceWidget::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    m_ui->retranslateUi(this);
    // The download button's own text replaces the form's placeholder again.
    QEvent again(QEvent::LanguageChange);
    QCoreApplication::sendEvent(m_ui->deepEnhanceButton, &again);
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
