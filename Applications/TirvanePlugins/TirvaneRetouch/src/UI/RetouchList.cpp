/*
 * Holds the catalogue of retouch items in four groups and shows them as pages of buttons. The
 * constructor creates every setting with its defaults, and Initialize later builds a page for each
 * group and hands the paint tool to the settings. Page numbers and group indexes must stay equal,
 * because titles and group activation rely on it. Picking an item, by button or through
 * SetupRetouch, ends in the openRetouchSettings signal, which carries the setting to whoever shows
 * its controls.
 */
#include <TirvaneRetouch/UI/RetouchList.h>

#include <TirvaneRetouch/Settings/AutomaticallySetting.h>
#include <TirvaneRetouch/Settings/ColorBrushSetting.h>
#include <TirvaneRetouch/Settings/EffectBrushSetting.h>
#include <TirvaneRetouch/Settings/FaceToolsSettings.h>
#include <TirvaneRetouch/Settings/NoIntensitySetting.h>
#include <TirvaneRetouch/Settings/RedEyeSetting.h>
#include <TirvaneRetouch/Settings/ReshapeSetting.h>
#include <TirvaneRetouch/Settings/RetouchSetting.h>
#include <TirvaneRetouch/Settings/WrinklesRemoveSetting.h>
#include <TirvaneRetouch/Stub.h>
#include <TirvaneRetouch/UI/DownloadableRetouchButton.h>

#include <TirvaneUtil/Utils/LoggedCall.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Effects/BalanceLumaSettings.h>
#include <EditCore/Effects/BlurSettings.h>
#include <EditCore/Effects/ColorReduceSettings.h>
#include <EditCore/Effects/DirectionalAreaDeformationSettings.h>
#include <EditCore/Effects/EyeExtendingSettings.h>
#include <EditCore/Effects/FaceThinningSettings.h>
#include <EditCore/Effects/ImplodeSettings.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <MediaCore/Settings/SettingsEffectBlur.h>
#include <PictureParams/SettingsEffectBalanceLuma.h>
#include <PictureParams/SettingsEffectColorReduce.h>
#include <PictureParams/SettingsEffectDirectionalAreaDeformation.h>
#include <PictureParams/SettingsEffectEyeExtending.h>
#include <PictureParams/SettingsEffectFaceThinning.h>
#include <PictureParams/SettingsEffectImplode.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

namespace {

// The colour of the items without colour controls.
const Proc::Color TRANSPARENT(0, 0, 0, 0);

using Stat = DovizIded::IStatisticsEventHandler;
using Colors = std::vector<Proc::Color>;

// Fills in what all items share; WithColors and WithToolTip then refine the result. Size and
// softness are neighbouring ints that the compiler can't tell apart: Row(SKIN, 50, 30, true, ...)
// means size 50 and softness 30. The paint modes are held as references, so they must name strings
// that outlive the initializer, as namespace-level constants do.
IRetouchSetting::Initializer Row(const std::string& name, int size, int softness, bool showSoftness,
                                 IRetouchSetting::Initializer::IntensitySetting intensity,
                                 IRetouchSetting::Adjusters adjusters,
                                 std::vector<std::reference_wrapper<const std::string>> paintModes)
{
    IRetouchSetting::Initializer initializer(name);
    initializer.size = size;
    initializer.softness = softness;
    initializer.showSoftness = showSoftness;
    initializer.intensity = intensity;
    initializer.adjusters = adjusters;
    initializer.paintModes = std::move(paintModes);
    // Items without a palette keep this transparent colour, while WithColors overwrites both
    // fields.
    initializer.color = TRANSPARENT;
    initializer.customColor = TRANSPARENT;
    return initializer;
}

// The first palette entry becomes the initial colour, so the order of a palette matters and it
// must not be empty. The custom colour is stored separately and needn't occur in the palette.
IRetouchSetting::Initializer WithColors(IRetouchSetting::Initializer&& initializer, const Colors& palette,
                                        const Proc::Color& customColor)
{
    initializer.color = palette.front();
    initializer.customColor = customColor;
    initializer.defaultColors = palette;
    return std::move(initializer);
}

// The key has to be one known to GetToolTipTextGetter. An unknown key throws, and as the rows are
// built in the RetouchList constructor, the whole list would then fail to construct.
IRetouchSetting::Initializer WithToolTip(IRetouchSetting::Initializer&& initializer, const char* key,
                                         bool hasAnimation, const std::string& statisticsName)
{
    initializer.toolTip.getter = GetToolTipTextGetter(QString::fromLatin1(key));
    initializer.toolTip.hasAnimation = hasAnimation;
    initializer.toolTip.statisticsName = statisticsName;
    return std::move(initializer);
}

// Callers pass locals and temporaries, so a wrapper used here has to keep its own copy of the
// settings and not a reference to them. Only Wrapper has to be spelled out; Settings is deduced.
template <class Wrapper, class Settings>
DovizIded::IEffectSettings::Ptr Wrap(const Settings& settings)
{
    return DovizIded::IEffectSettings::Ptr(new Wrapper(settings));
}

DovizIded::IEffectSettings::Ptr SkinBlur()
{
    Proc::SettingsEffectBlur blur(Proc::SettingsEffectBlur::ALGORITHM_GAUSSIAN);
    // Only SigmaX is changed here; the other blur parameters keep what the constructor gave them.
    blur.SigmaX = 25.0;
    return Wrap<DovizIded::BlurSettings>(blur);
}

// The arguments are easy to swap: mascara uses Luma(-100, 0) to act on the shadows alone, and
// teeth use Luma(0, 100) to act on the highlights alone.
DovizIded::IEffectSettings::Ptr Luma(int shadows, int highlights)
{
    Proc::SettingsEffectBalanceLuma luma;
    luma.Shadows = shadows;
    luma.Highlights = highlights;
    return Wrap<DovizIded::BalanceLumaSettings>(luma);
}

// Writes the detected eyes into the existing effect, so the effect object itself isn't replaced.
// The effect must be the first in the list and of the eye-extending type: at(0) throws on an empty
// list, and the reference cast throws std::bad_cast on another type.
void CopyEyes(std::vector<DovizIded::IEffectSettings::Ptr>& effects, const Proc::Face& face)
{
    auto& extending = dynamic_cast<Proc::SettingsEffectEyeExtending&>(effects.at(0)->GetEffectSettingsRef());
    extending.Eyes = face.eyes;
}

// The counterpart of CopyEyes for the face outline, with the same demands on the first effect. It
// takes only the points of the outline.
void CopyOutline(std::vector<DovizIded::IEffectSettings::Ptr>& effects, const Proc::Face& face)
{
    auto& thinning = dynamic_cast<Proc::SettingsEffectFaceThinning&>(effects.at(0)->GetEffectSettingsRef());
    thinning.Outline = face.outline.points;
}

RetouchSettingPtr Keep(IRetouchSetting* setting)
{
    return RetouchSettingPtr(setting);
}

// Returns the setting with the index of its group, or a null setting with -1 if no name matches.
// The comparison is exact and the first match wins, so names must be unique across all groups. For
// "teeth" it passes Skin (0) and Eyes (1) and returns index 2, for Lips.
std::pair<RetouchSettingPtr, int> FindRetouchIndex(const std::vector<RetouchList::RetouchGroup>& groups,
                                                   const std::string& name)
{
    for (std::size_t group = 0; group < groups.size(); ++group) {
        for (const RetouchSettingPtr& setting : groups[group].settings) {
            if (setting->GetName() == name)
                return {setting, static_cast<int>(group)};
        }
    }
    return {RetouchSettingPtr(), -1};
}

}  // namespace

// Hands out a function instead of a text, so the translation happens when the tool tip is asked
// for and follows the language in use at that moment.
IRetouchSetting::ToolTipSetting::StringGetter GetToolTipTextGetter(const QString& key)
{
    using Getter = IRetouchSetting::ToolTipSetting::StringGetter;
    // Built once, on the first call. A new tool tip needs an entry here before an item can refer
    // to its key.
    static const std::map<QString, Getter> s_RetouchToolTips = {
        {QStringLiteral("BlemishTooltip"),
         [] { return QCoreApplication::translate("RetouchTooltip", "How to remove blemishes"); }},
        {QStringLiteral("WrinklesTooltip"),
         [] { return QCoreApplication::translate("RetouchTooltip", "How to remove wrinkles"); }},
        {QStringLiteral("GlareTooltip"),
         [] { return QCoreApplication::translate("RetouchTooltip", "How to remove glares"); }},
        {QStringLiteral("RedeyeTooltip"),
         [] {
             // Each arg() replaces the lowest-numbered marker still present, so the heading must
             // come first and the two steps after it. For the same reason a translated text must
             // not contain a marker such as %2 itself, or the next arg() would fill that one too.
             return QStringLiteral("%1:<br><br>1. %2<br>2. %3")
                 .arg(QCoreApplication::translate("RetouchTooltip", "How to remove the red-eye effect"))
                 .arg(QCoreApplication::translate("RetouchTooltip",
                                                  "Set the brush size to slightly larger than the pupil."))
                 .arg(QCoreApplication::translate("RetouchTooltip",
                                                  "Click on the pupil to remove the red-eye effect."));
         }},
        {QStringLiteral("EyecolorTooltip"),
         [] { return QCoreApplication::translate("RetouchTooltip", "How to change eye color"); }},
        {QStringLiteral("MascaraTooltip"),
         [] { return QCoreApplication::translate("RetouchTooltip", "How to add mascara"); }},
        {QStringLiteral("ReshapeTooltip"),
         [] { return QCoreApplication::translate("RetouchTooltip", "How to use reshape"); }},
    };
    const auto found = s_RetouchToolTips.find(key);
    // A missing key is a programming error, so it is reported at once and not when the tool tip is
    // first shown.
    if (found == s_RetouchToolTips.end())
        BOOST_THROW_EXCEPTION(AddStack(std::invalid_argument("tooltip for retouch type must exist!")));
    return found->second;
}

// The order of the groups decides the order of the pages, and the order inside a group that of its
// buttons. No widgets for the items are created yet; that is left to Initialize.
RetouchList::RetouchList(QWidget* parent) : CustomToolBox(parent)
{
    // The announcement of a picked item may cross to a queued receiver.
    qRegisterMetaType<RetouchSettingPtr>("RetouchSettingPtr");
    using namespace IRetouchNames;
    namespace P = PaintTools;
    const IRetouchSetting::Adjusters intensity = IRetouchSetting::IntensityAdjusters;
    // The flags are combined because items with a palette offer intensity as well as colour.
    const IRetouchSetting::Adjusters colors =
        IRetouchSetting::IntensityAdjusters | IRetouchSetting::ColorAdjusters;
    const IRetouchSetting::Adjusters none = IRetouchSetting::NoAdjusters;

    // The group name is the English source text that UpdateNames translates for the page title.
    RetouchGroup skin{"Skin", {}};
    skin.settings.push_back(
        Keep(new EffectBrushSetting(Row(SKIN, 50, 30, true, {70, 15, 70, false}, intensity,
                                        {P::RETOUCH_SKIN_SMOOTH_BRUSH, P::RETOUCH_SKIN_SMOOTH_ERASE}),
                                    {SkinBlur()})));
    // The calls nest from the inside out: Row creates the initializer, and WithToolTip adds the
    // help text to it before the setting receives it.
    skin.settings.push_back(Keep(new WrinklesRemoveSetting(WithToolTip(
        Row(WRINKLES, 25, 20, true, {100, 15, 100, false}, intensity, {P::RETOUCH_WRINKLES_REMOVE}),
        "WrinklesTooltip", true, Stat::VAL_HINT_NAME_WRINKLE_RM))));
    skin.settings.push_back(Keep(new NoIntensitySetting(
        WithToolTip(Row(BLEMISH, 30, 0, false, {100, 15, 100, false}, none, {P::RETOUCH_BLEMISH_REMOVE}),
                    "BlemishTooltip", true, Stat::VAL_HINT_NAME_BLEMISH_RM))));
    skin.settings.push_back(Keep(new GlareRemoveSetting(
        WithToolTip(Row(GLARE_REMOVE, 50, 90, false, {100, 15, 100, false}, none, {P::RETOUCH_GLARE_REMOVE}),
                    "GlareTooltip", true, Stat::VAL_HINT_NAME_GLARE_RM))));
    // With this palette the item starts with colour {242, 227, 200}, its first entry, while {81,
    // 38, 1} is kept as the custom colour.
    skin.settings.push_back(
        Keep(new ColorBrushSetting(WithColors(Row(FOUNDATION, 50, 25, true, {40, 15, 100, false}, colors,
                                                  {P::RETOUCH_FOUNDATION_BRUSH, P::RETOUCH_FOUNDATION_ERASE}),
                                              {{242, 227, 200},
                                               {244, 204, 163},
                                               {222, 185, 147},
                                               {182, 136, 95},
                                               {150, 108, 71},
                                               {112, 70, 33}},
                                              {81, 38, 1}),
                                   true)));
    skin.settings.push_back(
        Keep(new ColorBrushSetting(WithColors(Row(BLUSHER, 70, 25, true, {30, 15, 100, false}, colors,
                                                  {P::RETOUCH_BLUSHER_BRUSH, P::RETOUCH_BLUSHER_ERASE}),
                                              {{251, 194, 208},
                                               {234, 128, 145},
                                               {211, 127, 141},
                                               {177, 98, 98},
                                               {161, 103, 110},
                                               {110, 53, 71},
                                               {244, 196, 180},
                                               {255, 182, 118},
                                               {229, 140, 110},
                                               {138, 92, 63},
                                               {170, 82, 52},
                                               {117, 54, 40}},
                                              {223, 163, 174}),
                                   true)));
    // The group is copied here, so a setting added to the local variable after this line would not
    // appear in the list.
    groups.push_back(skin);

    RetouchGroup eyes{"Eyes", {}};
    // This is the one tool tip without an animation; its text instead spells out the steps as a
    // numbered list.
    eyes.settings.push_back(Keep(new RedEyeSetting(
        WithToolTip(Row(RED_EYES, 40, 20, false, {100, 15, 100, false}, none, {P::RETOUCH_REDEYE_BRUSH}),
                    "RedeyeTooltip", false, Stat::VAL_HINT_NAME_RED_EYE_RM),
        {Wrap<DovizIded::ColorReduceSettings>(Proc::SettingsEffectColorReduce())})));
    // The two default-constructed eyes only fill the place until CopyEyes overwrites them with
    // those of a face. The eye-extending effect must stay first in the list, where CopyEyes looks
    // for it.
    eyes.settings.push_back(Keep(new FaceToolsSettings(
        Row(EYE_WIDENING, 40, 20, false, {25, 0, 100, true}, intensity, {P::RETOUCH_EYE_WIDENING}),
        {Wrap<DovizIded::EyeExtendingSettings>(
            Proc::SettingsEffectEyeExtending(Proc::Face::Eyes(Proc::Face::Eye(), Proc::Face::Eye())))},
        &CopyEyes)));
    // WithColors and WithToolTip touch different fields, so their order doesn't matter as long as
    // Row is innermost.
    eyes.settings.push_back(Keep(new ColorBrushSetting(
        WithToolTip(
            WithColors(Row(EYE_COLOR, 40, 30, false, {30, 15, 100, false}, colors,
                           {P::RETOUCH_EYECOLOR_BRUSH, P::RETOUCH_EYECOLOR_ERASE}),
                       {{49, 123, 81}, {15, 64, 8}, {8, 87, 113}, {33, 49, 139}, {81, 81, 82}, {121, 91, 58}},
                       {0, 64, 64}),
            "EyecolorTooltip", true, Stat::VAL_HINT_NAME_EYE_COLOUR),
        false)));
    eyes.settings.push_back(
        Keep(new ColorBrushSetting(WithColors(Row(EYE_SHADOW, 30, 30, true, {35, 15, 100, false}, colors,
                                                  {P::RETOUCH_EYESHADOW_BRUSH, P::RETOUCH_EYESHADOW_ERASE}),
                                              {{255, 228, 225},
                                               {159, 132, 162},
                                               {113, 111, 80},
                                               {83, 108, 112},
                                               {78, 59, 90},
                                               {74, 73, 74},
                                               {249, 233, 212},
                                               {244, 209, 170},
                                               {229, 184, 95},
                                               {133, 95, 77},
                                               {141, 111, 34},
                                               {56, 43, 10},
                                               {61, 97, 54},
                                               {145, 199, 210},
                                               {115, 151, 202},
                                               {69, 124, 148},
                                               {39, 81, 62},
                                               {17, 44, 69}},
                                              {0, 64, 64}),
                                   true)));
    // An EffectBrushSetting takes a list of effects and no palette, so mascara works through its
    // shadow adjustment, and its colours stay transparent.
    eyes.settings.push_back(
        Keep(new EffectBrushSetting(WithToolTip(Row(MASCARA, 25, 20, false, {50, 15, 100, false}, intensity,
                                                    {P::RETOUCH_MASCARA_BRUSH, P::RETOUCH_MASCARA_ERASE}),
                                                "MascaraTooltip", true, Stat::VAL_HINT_NAME_MASCARA),
                                    {Luma(-100, 0)})));
    eyes.settings.push_back(Keep(new ColorBrushSetting(
        WithColors(Row(EYEBROW, 20, 30, true, {60, 15, 100, false}, colors,
                       {P::RETOUCH_EYEBROW_BRUSH, P::RETOUCH_EYEBROW_ERASE}),
                   {{210, 189, 147}, {180, 140, 99}, {89, 73, 41}, {38, 26, 3}, {35, 25, 6}, {0, 0, 0}},
                   {40, 40, 40}),
        true)));
    groups.push_back(eyes);

    RetouchGroup lips{"Lips", {}};
    lips.settings.push_back(
        Keep(new ColorBrushSetting(WithColors(Row(LIPSTICK, 25, 15, true, {50, 15, 100, false}, colors,
                                                  {P::RETOUCH_LIPSTICK_BRUSH, P::RETOUCH_LIPSTICK_ERASE}),
                                              {{251, 165, 160},
                                               {228, 110, 132},
                                               {251, 78, 90},
                                               {229, 46, 89},
                                               {231, 19, 59},
                                               {157, 17, 43},
                                               {197, 32, 94},
                                               {192, 45, 123},
                                               {213, 13, 124},
                                               {159, 26, 97},
                                               {133, 63, 122},
                                               {77, 8, 66},
                                               {205, 148, 89},
                                               {244, 140, 55},
                                               {210, 99, 52},
                                               {210, 20, 20},
                                               {161, 32, 9},
                                               {115, 1, 20}},
                                              {218, 52, 22}),
                                   true)));
    // Uses the same effect type as mascara, but raises the highlights and leaves the shadows at 0.
    lips.settings.push_back(
        Keep(new EffectBrushSetting(Row(TEETH, 20, 25, false, {70, 15, 100, false}, intensity,
                                        {P::RETOUCH_TEETH_BRUSH, P::RETOUCH_TEETH_ERASE}),
                                    {Luma(0, 100)})));
    groups.push_back(lips);

    RetouchGroup other{"Other", {}};
    other.settings.push_back(Keep(new ColorBrushSetting(
        WithColors(Row(HAIR, 50, 30, true, {45, 15, 100, false}, colors,
                       {P::RETOUCH_HAIR_BRUSH, P::RETOUCH_HAIR_ERASE}),
                   {{245, 226, 168}, {177, 138, 98}, {162, 110, 27}, {78, 18, 0}, {47, 28, 8}, {8, 8, 8}},
                   {63, 47, 63}),
        true)));
    // Starts from an empty outline, which CopyOutline replaces with the points of a face. As with
    // eye widening, the effect it casts to has to be the first one.
    other.settings.push_back(Keep(new FaceToolsSettings(
        Row(FACE_SHAPE, 40, 20, false, {30, 0, 100, true}, intensity, {P::RETOUCH_FACE_SHAPE}),
        {Wrap<DovizIded::FaceThinningSettings>(Proc::SettingsEffectFaceThinning(Proc::Face::Outline()))},
        &CopyOutline)));
    // Here every paint mode has an effect of its own, so the keys of this table must match the
    // three modes listed in the row. Slim and fat share one effect type and differ only in pinch
    // or bulge. The effects are created with an amount of 0.0.
    other.settings.push_back(Keep(new ReshapeSetting(
        WithToolTip(Row(RESHAPE, 50, 0, false, {30, 15, 100, false}, intensity,
                        {P::RETOUCH_BRUSH_FINGER, P::RETOUCH_BRUSH_SLIM, P::RETOUCH_BRUSH_FAT}),
                    "ReshapeTooltip", true, Stat::VAL_HINT_NAME_RESHAPE),
        {{P::RETOUCH_BRUSH_FINGER, Wrap<DovizIded::DirectionalAreaDeformationSettings>(
                                       Proc::SettingsEffectDirectionalAreaDeformation(0.0))},
         {P::RETOUCH_BRUSH_SLIM, Wrap<DovizIded::ImplodeSettings>(Proc::SettingsEffectImplode(
                                     0.0, Proc::SettingsEffectImplode::MODE_PINCH))},
         {P::RETOUCH_BRUSH_FAT, Wrap<DovizIded::ImplodeSettings>(Proc::SettingsEffectImplode(
                                    0.0, Proc::SettingsEffectImplode::MODE_BULGE))}})));
    groups.push_back(other);
}

RetouchList::~RetouchList() = default;

// Meant to be called once, since it adds a page for every group each time it runs. The settings
// already exist by then; this connects them to buttons and to the paint tool.
void RetouchList::Initialize(std::shared_ptr<IPaintTool> paintTool)
{
    for (const RetouchGroup& group : groups) {
        auto* page = new QWidget(this);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (const RetouchSettingPtr& setting : group.settings) {
            QPushButton* button = nullptr;
            if (setting->IsDownloadable()) {
                // Its constructor registers for the download status and is called back at once, so
                // a downloadable setting hears about its library before its own Initialize below
                // runs.
                auto* downloadable = new DownloadableRetouchButton(setting, page);
                layout->addWidget(downloadable);
                button = downloadable->GetItemButton();
            } else {
                button = new QPushButton(page);
                layout->addWidget(button);
            }
            // The object name is the item's name and doubles as the translation key from which
            // UpdateNames makes the caption.
            button->setObjectName(QString::fromStdString(setting->GetName()));
            // The handler holds its own copy of the setting pointer. The signal is emitted before
            // the opening is reported, so directly connected receivers run first.
            connect(button, &QPushButton::clicked, this, [this, setting] {
                emit openRetouchSettings(setting);
                LoggedCall("Reporting the opened retouch item", [&setting] { setting->TrackOpened(); });
            });
            setting->Initialize(paintTool);
        }
        // The index -1 stands for appending, which keeps page n in step with groups[n]. The title
        // stays blank until UpdateNames runs after the loop.
        insertItem(-1, page, QIcon(), QString());
        setCurrentWidget(page);
    }
    UpdateNames();
}

// Goes through the groups and not the pages, so it reaches every setting whether or not Initialize
// has been called. The controller is passed on as a weak pointer, so handing it out here doesn't
// keep it alive.
void RetouchList::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
    for (const RetouchGroup& group : groups) {
        for (const RetouchSettingPtr& setting : group.settings)
            setting->SetWorkspaceController(controller);
    }
}

// Returns a null pointer for an unknown name, which callers have to check for.
RetouchSettingPtr RetouchList::FindRetouch(const std::string& name) const
{
    return FindRetouchIndex(groups, name).first;
}

// Relies on the group index being the page index: "hair" is found in group 3, so page 3 becomes
// current.
void RetouchList::ActivateGroupForRetouch(std::string retouchName)
{
    const int index = FindRetouchIndex(groups, retouchName).second;
    if (index >= 0) {
        setCurrentIndex(index);
        return;
    }
    // No group contains the name, so each page is made current in turn, which leaves the last one
    // as the final choice.
    for (int page = 0; page < count(); ++page)
        setCurrentIndex(page);
}

// Opens an item from existing effect settings instead of a button click. An unknown name is
// ignored without a signal. Unlike a click, this path does not call TrackOpened.
void RetouchList::SetupRetouch(const std::string& name, const DovizIded::EffectsSettings& settings)
{
    const RetouchSettingPtr setting = FindRetouch(name);
    if (!setting)
        return;
    // The check decides whether the setting takes its values from the given effects or is merely
    // told that it was reopened elsewhere.
    if (RetouchSetting::IsNonApplyRetouchSettings(name, settings))
        setting->SetupFromEffectSettings(settings);
    else
        setting->OnStateUpdate(IRetouchSetting::ReopenedElsewhere);
    // Comes last, so that receivers find the setting already updated.
    emit openRetouchSettings(setting);
}

// Safe to call before Initialize, as there are no pages to go through yet. The second bound keeps
// the access to groups within range should there be more pages than groups.
void RetouchList::UpdateNames()
{
    for (int page = 0; page < count() && page < static_cast<int>(groups.size()); ++page) {
        setItemText(page, tr(groups[page].name.c_str()));
        // findChildren searches recursively, which is how it also reaches the item buttons nested
        // inside a DownloadableRetouchButton. Each push button found is captioned from its own
        // object name.
        for (QPushButton* button : widget(page)->findChildren<QPushButton*>()) {
            button->setText(
                QCoreApplication::translate("Retouch", button->objectName().toUtf8().constData()));
        }
    }
}

// Titles and captions are stored as translated text, so they have to be set again when the
// language changes.
void RetouchList::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        UpdateNames();
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
