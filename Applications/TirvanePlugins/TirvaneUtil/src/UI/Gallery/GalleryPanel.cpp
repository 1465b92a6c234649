/*
 * Connects a list of presets with its pages and settings controls. Show must run before the
 * functions that need a model or a selection, since it sets m_model and gives the list its
 * selection model. The list and the pages are held by reference and belong to the caller, while
 * the settings controls belong to the panel. AskBeforeLeaving works apart from the model and turns
 * the user's answer into a call or a refusal.
 */
#include <TirvaneUtil/UI/Gallery/GalleryPanel.h>
#include <TirvaneUtil/UI/Gallery/WheelStepFilter.h>

#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/SettingsName.h>

#include <FormatInfo/Config/BaseConfig.h>

#include <QtBridge/Dialogs/AlertBox.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <QBoxLayout>
#include <QEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QMainWindow>
#include <QScrollBar>
#include <QStackedWidget>

#include <boost/throw_exception.hpp>

#include <stdexcept>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace {

const std::string LAST_PRESET_SETTINGS = "LastSettingsPreset";
// Compares the whole id with case. The wrap flag makes the search continue at the top, so a start
// in the middle of the list still reaches the rows before it.
constexpr Qt::MatchFlags MATCH_FLAGS = Qt::MatchFixedString | Qt::MatchCaseSensitive | Qt::MatchWrap;

}  // namespace

GalleryPanel::GalleryPanel(QWidget& panel, QListView& list, QStackedWidget& pages, QBoxLayout& settingsLayout,
                           std::string context, int wheelStep)
    : m_list(list),
      m_pages(pages),
      m_controls(std::make_unique<GallerySettingsControls>(settingsLayout, panel, std::move(context)))
{
    Util::RemoveMacFocusBorder(&list);
    // Without this attribute Qt sends no hover events, and cells could not react to the cursor.
    list.setAttribute(Qt::WA_Hover);
    list.viewport()->setAttribute(Qt::WA_Hover);
    auto* wheelFilter = new WheelStepFilter(list.verticalScrollBar(), wheelStep);
    // One filter object watches both widgets, so the wheel step is the same over the cells and
    // over the scroll bar.
    list.viewport()->installEventFilter(wheelFilter);
    list.verticalScrollBar()->installEventFilter(wheelFilter);
}

GalleryPanel::~GalleryPanel()
{
    // The list outlives the panel, so it is detached from the model before the controls go.
    m_list.setModel(nullptr);
    m_controls.reset();
}

void GalleryPanel::Show(PresetGalleryModel& model, const std::string& resourceFolder,
                        const std::string& fileName, const QSize& previewSize)
{
    m_model = &model;
    // Setting a model gives the list a new selection model, so the connection below has to be made
    // after this line.
    m_list.setModel(&model);
    RudidUtil::Config::BaseConfig().Parse(model, resourceFolder, fileName, true);
    // The invalid index addresses no row: the preview size is passed for the model as a whole.
    model.setData(QModelIndex(), previewSize, PresetGalleryModel::PreviewSizeRole);
    QListView* list = &m_list;
    // A changed selection lays out the items again. The lambda holds the list rather than the
    // panel, and the connection ends with the list, so it stays valid after the panel is
    // destroyed.
    QObject::connect(m_list.selectionModel(), &QItemSelectionModel::selectionChanged, list,
                     [list] { list->doItemsLayout(); });
}

QModelIndex GalleryPanel::CurrentIndex() const
{
    return m_list.currentIndex();
}

// Returns an invalid index before Show or when no row has the id. The search starts at the current
// row, so if several rows share an id, the current one is preferred.
QModelIndex GalleryPanel::Match(const std::string& presetId) const
{
    if (!m_model)
        return QModelIndex();
    const QModelIndex current = m_list.currentIndex();
    const QModelIndex start = current.isValid() ? current : m_model->index(0, 0);
    const QModelIndexList hits = m_model->match(start, PresetGalleryModel::PresetIdRole,
                                                QString::fromUtf8(presetId.c_str()), 1, MATCH_FLAGS);
    return hits.isEmpty() ? QModelIndex() : hits.front();
}

bool GalleryPanel::HasSelection() const
{
    // Needs a model in the list, because the view has no selection model before it gets one.
    return m_list.selectionModel()->hasSelection();
}

QString GalleryPanel::SelectedPresetId() const
{
    // A list can have a current row that is not selected, hence the separate test; the id is empty
    // in that case.
    return HasSelection() ? m_list.currentIndex().data(PresetGalleryModel::PresetIdRole).toString()
                          : QString();
}

std::string GalleryPanel::PresetKey(const std::string& presetId, const std::string& settingsName)
{
    return RudidUtil::Settings::Name(LAST_PRESET_SETTINGS, presetId, settingsName);
}

void GalleryPanel::ShowPage(int page)
{
    m_pages.setCurrentIndex(page);
}

int GalleryPanel::Page() const
{
    return m_pages.currentIndex();
}

void GalleryPanel::SetRowInfo(const QModelIndex& row, const QVariant& provider)
{
    // Uses the model without a check, so Show must have been called.
    m_model->setData(row, provider, PresetGalleryModel::InfoProviderRole);
}

void GalleryPanel::ThrowNotImplemented()
{
    // AddStack wraps the error before it is thrown, so a function that a gallery does not support
    // ends in an exception and not in a silent return.
    BOOST_THROW_EXCEPTION(AddStack(std::runtime_error("Not implemented")));
}

// Yes calls apply and No calls drop, and both leave the response as it came in. Cancel, or any
// other result, refuses the request and calls neither.
void GalleryPanel::AskBeforeLeaving(const QString& title, const QString& question, RequestResponse& response,
                                    const std::function<void()>& apply, const std::function<void()>& drop)
{
    Util::AlertBox box(Util::AlertBox::Question, title, question, QMessageBox::NoButton, GetMainWindow());
    const auto run =
        StyleAlertBox(box, {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::NoButton);
    switch (run()) {
        case QMessageBox::Yes:
            apply();
            break;
        case QMessageBox::No:
            drop();
            break;
        default:
            response.accepted = false;
            break;
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
