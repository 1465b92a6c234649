/*
 * Describes the selection tools of the adjust panel, each with its button and sliders, as one
 * constant table and wraps the rows in the interfaces that SelectionToolsWidget reads. The table
 * is built once and never changes. Create() makes new wrapper objects on every call, but these
 * only point into the table, so they are cheap and rely on it staying alive. Texts are kept as
 * source texts and translated each time a Retranslate method runs.
 */
#include <TirvaneAdjust/UI/AdjustSelectorSetups.h>

#include <TirvaneUtil/UI/Sliders/IWidgetNameAccessible.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QAbstractButton>
#include <QCoreApplication>

#include <functional>
#include <string>
#include <tuple>
#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

// Stands for "no channel" in the slider rows. It has to be a lasting object, not a temporary,
// because the rows keep a reference to it.
const QString AdjustSelectorSetups::EMPTY_STRING;

namespace {

// Has to match the context literal in the table's QT_TRANSLATE_NOOP calls; otherwise the lookups
// in the Retranslate methods find nothing and the English source text is shown.
constexpr const char* SELECTOR_CONTEXT = "Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget";

// Object name, caption, range, initial value, the bus channel that steps it (or none).
using SliderRow =
    std::tuple<QString, const char*, std::pair<int, int>, int, std::reference_wrapper<const QString>>;

struct SelectorEntry
{
    // 1 for the lasso and the polygon, whose object names share the prefix "lassoSelectorButton.";
    // 0 for the other tools.
    int metaType;
    SelectionToolsWidget::SelectorType type;
    QString objectName;
    // Source text in the SELECTOR_CONTEXT context, a string literal and so never freed.
    const char* toolTip;
    std::vector<SliderRow> sliders;
};

// Returns the one shared table. As a function-local static it is built on the first call and
// outlives the setup objects' use of it, and being const it never moves its rows, which is what
// lets the wrappers below hold plain references.
const std::vector<SelectorEntry>& SelectorTable()
{
    using Channels = std::reference_wrapper<const QString>;
    // These two wrappers are locals, yet the rows may keep copies: a copy refers to the long-lived
    // QString, not to the local. They are made on every call but matter only on the first, when
    // the table is filled.
    const Channels size(TirvaneInt::IObjectsConnectorID::BRUSH_SIZE_CHANGED);
    const Channels none(AdjustSelectorSetups::EMPTY_STRING);
    // The order of the entries is the order in which Create() returns the setups. Only the size
    // sliders of brush, wand and eraser name the size channel, so one message can step whichever
    // of them listens. Each initial value must lie inside its range, as with the wand size of 30
    // in 10 to 100. Opacity starts at 1, not 0, while smoothing may be 0.
    static const std::vector<SelectorEntry> table = {
        {0,
         SelectionToolsWidget::Brush,
         QStringLiteral("brushButton"),
         QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Brush selector"),
         {SliderRow(QStringLiteral("sliderBrushSize"),
                    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Brush size"),
                    {10, 100}, 50, size),
          SliderRow(QStringLiteral("sliderBrushSmooth"),
                    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Brush smooth"),
                    {0, 100}, 50, none),
          SliderRow(QStringLiteral("sliderBrushOpacity"),
                    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Brush opacity"),
                    {1, 100}, 100, none)}},
        {1,
         SelectionToolsWidget::Lasso,
         QStringLiteral("lassoSelectorButton.lassoButton"),
         QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Lasso"),
         {SliderRow(QStringLiteral("sliderLassoSmooth"),
                    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Lasso smooth"),
                    {0, 100}, 30, none),
          SliderRow(QStringLiteral("sliderLassoOpacity"),
                    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Lasso opacity"),
                    {1, 100}, 100, none)}},
        {1,
         SelectionToolsWidget::Polygon,
         QStringLiteral("lassoSelectorButton.polygonButton"),
         QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Polygonal Lasso"),
         {SliderRow(QStringLiteral("sliderPolygonSmooth"),
                    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Polygon smooth"),
                    {0, 100}, 30, none),
          SliderRow(QStringLiteral("sliderPolygonOpacity"),
                    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Polygon opacity"),
                    {1, 100}, 100, none)}},
        {0,
         SelectionToolsWidget::Wand,
         QStringLiteral("wandButton"),
         QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Wand selector"),
         {SliderRow(QStringLiteral("sliderWandSize"),
                    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Wand size"),
                    {10, 100}, 30, size),
          SliderRow(QStringLiteral("sliderWandSmooth"),
                    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Wand smooth"),
                    {0, 100}, 10, none),
          SliderRow(QStringLiteral("sliderWandOpacity"),
                    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Wand opacity"),
                    {1, 100}, 100, none),
          SliderRow(
              QStringLiteral("sliderWandSense"),
              QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Wand sensitivity"),
              {1, 100}, 80, none)}},
        {0,
         SelectionToolsWidget::Rect,
         QStringLiteral("rectButton"),
         QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Rectangle selector"),
         {SliderRow(QStringLiteral("sliderRectRound"),
                    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget",
                                      "Rectangle round angles"),
                    {0, 100}, 0, none),
          SliderRow(
              QStringLiteral("sliderRectSmooth"),
              QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Rectangle smooth"),
              {0, 100}, 30, none),
          SliderRow(
              QStringLiteral("sliderRectOpacity"),
              QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Rectangle opacity"),
              {1, 100}, 100, none)}},
        {0,
         SelectionToolsWidget::Eraser,
         QStringLiteral("eraseButton"),
         QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Selection eraser"),
         {SliderRow(QStringLiteral("sliderEraserSize"),
                    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Eraser size"),
                    {10, 100}, 50, size),
          SliderRow(QStringLiteral("sliderEraserSmooth"),
                    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Eraser smooth"),
                    {0, 100}, 50, none),
          SliderRow(QStringLiteral("sliderEraserOpacity"),
                    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Eraser opacity"),
                    {1, 100}, 100, none)}},
    };
    return table;
}

// Presents one slider row through the widget's interface. The getters read the tuple by position,
// so a change to the field order of SliderRow has to be repeated here.
class SliderSetup : public SelectionToolsWidget::ISliderSetup
{
public:
    // Keeps a reference and not a copy: pass a row of the static table, since a temporary would be
    // gone after the call.
    explicit SliderSetup(const SliderRow& row) : m_row(row) {}

    const QString& GetObjectName() const override { return std::get<0>(m_row); }
    std::pair<int, int> GetRanges() const override { return std::get<2>(m_row); }
    int GetValue() const override { return std::get<3>(m_row); }
    // Translates anew on each call, so calling it again after a language change updates the
    // slider's accessible name.
    void Retranslate(IWidgetNameAccessible* slider) const override
    {
        slider->SetAccessibleName(QCoreApplication::translate(SELECTOR_CONTEXT, std::get<1>(m_row)));
    }
    // get() unwraps the stored reference, so the caller receives the channel's own QString;
    // sliders without a channel return EMPTY_STRING.
    const QString& GetIncreaseEventName() const override { return std::get<4>(m_row).get(); }

private:
    const SliderRow& m_row;
};

// Presents one table entry through the widget's interface and owns the wrappers for its sliders.
// The entry itself belongs to the table.
class SelectorSetup : public SelectionToolsWidget::ISelectorSetup
{
public:
    // Makes one wrapper for each row, in row order. Iterating by reference matters: a copied row
    // would die at the end of its loop step and leave the wrapper's reference dangling.
    explicit SelectorSetup(const SelectorEntry& entry) : m_entry(entry)
    {
        m_sliders.reserve(entry.sliders.size());
        for (const SliderRow& row : entry.sliders)
            m_sliders.push_back(std::make_unique<SliderSetup>(row));
    }
    // Destroys the slider wrappers last to first, the reverse of their creation; a vector's own
    // destructor leaves the order open.
    ~SelectorSetup() override
    {
        while (!m_sliders.empty())
            m_sliders.pop_back();
    }

    int GetMetaType() const override { return m_entry.metaType; }
    SelectionToolsWidget::SelectorType GetType() const override { return m_entry.type; }
    const QString& GetObjectName() const override { return m_entry.objectName; }
    // Hands out a reference to the owned list: the wrappers stay with this setup and are gone when
    // it is destroyed.
    const std::vector<std::unique_ptr<SelectionToolsWidget::ISliderSetup>>& GetSliderSetup() const override
    {
        return m_sliders;
    }
    void Retranslate(QAbstractButton* button) const override
    {
        button->setToolTip(QCoreApplication::translate(SELECTOR_CONTEXT, m_entry.toolTip));
    }
    // Returns the source text without translating it, unlike Retranslate, which puts the
    // translated text on the button.
    QString GetToolTipText() const override { return QString::fromLatin1(m_entry.toolTip); }

private:
    const SelectorEntry& m_entry;
    std::vector<std::unique_ptr<SelectionToolsWidget::ISliderSetup>> m_sliders;
};

}  // namespace

// The caller owns the setups and may drop them at any time; the table stays. Each call gives six
// independent objects, one for each table entry.
std::vector<std::unique_ptr<SelectionToolsWidget::ISelectorSetup>> AdjustSelectorSetups::Create()
{
    std::vector<std::unique_ptr<SelectionToolsWidget::ISelectorSetup>> setups;
    setups.reserve(SelectorTable().size());
    for (const SelectorEntry& entry : SelectorTable())
        setups.push_back(std::make_unique<SelectorSetup>(entry));
    return setups;
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
