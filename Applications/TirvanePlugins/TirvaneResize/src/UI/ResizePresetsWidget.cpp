/*
 * Builds two sets of buttons from g_Presets, tiles for the main presets and list entries for all
 * of them, and keeps the two in step. A button's id is the preset's position plus one in both
 * groups, so a tile and its list entry share an id. A choice in one group checks the partner in
 * the other, then presetChanged carries the preset to the resize panel. setupUI has to run before
 * updateNames and UpdateState, which work on the pages, tabs and buttons it made.
 */
#include <TirvaneResize/PresetInfo.h>
#include <TirvaneResize/UI/ResizePresetButton.h>
#include <TirvaneResize/UI/ResizePresetsWidget.h>

#include "Ui_ResizePresetsWidget.h"

#include <TirvaneUtil/DrawingTools/ToolActivator.h>
#include <TirvaneUtil/UI/Controls/UncheckableButtonGroup.h>
#include <TirvaneUtil/Utils/Drawing/UOMItems.h>
#include <TirvaneUtil/Utils/StyleProvider.h>

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QTabWidget>

#include <map>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneResize {

namespace {

using SizeUOM = DovizIded::ResizeSettings::SizeUOM;

const char* const PRESET_ID = "PresetID";
const QPoint DROP_DOWN_OFFSET(12, 12);

// Each unit's page in the stacked tiles, which is also its tab in the list.
std::map<SizeUOM, int> g_PresetsMap;

}  // namespace

ResizePresetsWidget::ResizePresetsWidget(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui_ResizePresetsWidget>())
{
    qRegisterMetaType<IPresetInfo::Ptr>("IPresetInfo::Ptr");
    // The hidden defaults live beside the widget (inside it when it stands alone).
    m_tileDefault = new ToolActivator(parent ? parent : this);
    m_listDefault = new ToolActivator(parent ? parent : this);
    m_tileGroup = new UncheckableButtonGroup(QPointer<QAbstractButton>(m_tileDefault.data()), this, 0);
    m_listGroup = new UncheckableButtonGroup(QPointer<QAbstractButton>(m_listDefault.data()), this, 0);
    m_ui->setupUi(this);
    m_ui->additionalSizesButton->SetPopupOffset(DROP_DOWN_OFFSET);
    m_ui->additionalSizesButton->SetPosition(ButtonWithPopup<QPushButton>::Above);
    m_popupList = new QTabWidget(m_ui->additionalSizesButton->popup());
    setupUI();
    updateNames();
    // Done ahead of the connections, so starting without a preset sets off neither handler.
    m_tileDefault->setChecked(true);
    m_listDefault->setChecked(true);
    connect(m_tileGroup, &UncheckableButtonGroup::currentButtonChanged, this,
            &ResizePresetsWidget::OnTileChosen);
    connect(m_listGroup, &UncheckableButtonGroup::currentButtonChanged, this,
            &ResizePresetsWidget::OnListChosen);
    connect(m_ui->mainPresetsWidget, &QStackedWidget::currentChanged, this,
            &ResizePresetsWidget::OnPageChanged);
}

ResizePresetsWidget::~ResizePresetsWidget() = default;

void ResizePresetsWidget::setupUI()
{
    m_popupList->setObjectName(QStringLiteral("popupTab"));
    auto* popupLayout = new QVBoxLayout(m_ui->additionalSizesButton->popup());
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->addWidget(m_popupList);

    QFrame* tilePage = nullptr;
    QWidget* listPage = nullptr;
    SizeUOM unit = SizeUOM::Pixels;
    int counter = 0;
    // Finishes the page and tab of the unit just left. It reads unit by reference, so the loop
    // calls it before moving unit on; the first call finds no page and does nothing.
    const auto closePages = [&] {
        if (!tilePage || !listPage)
            return;
        // Style and layout have to be settled before the height is read, since OnPageChanged later
        // gives that height to the whole stack.
        tilePage->ensurePolished();
        tilePage->adjustSize();
        tilePage->setFixedHeight(tilePage->height());
        // One index serves both, because page and tab are added together in the same order.
        g_PresetsMap[unit] = m_ui->mainPresetsWidget->addWidget(tilePage);
        static_cast<QVBoxLayout*>(listPage->layout())->addStretch();
        m_popupList->addTab(listPage, QString());
    };
    for (size_t id = 0; id < g_Presets.size(); ++id) {
        const PresetInfo& preset = *g_Presets[id];
        // The test for id 0 is needed because unit starts as Pixels, the unit of the first preset,
        // so the comparison alone would open no page.
        if (id == 0 || preset.GetUOM() != unit) {
            closePages();
            unit = preset.GetUOM();
            tilePage = new QFrame(m_ui->mainPresetsWidget);
            auto* grid = new QGridLayout(tilePage);
            grid->setContentsMargins(
                10, 0, 10, StyleProvider::Option(StyleProvider::ResizePresetWidgetBottomSpacing).toInt());
            grid->setHorizontalSpacing(0);
            grid->setVerticalSpacing(StyleProvider::Option(StyleProvider::ResizePresetWidgetSpacing).toInt());
            listPage = new QWidget(m_popupList);
            auto* list = new QVBoxLayout(listPage);
            list->setContentsMargins(0, 5, 0, 9);
            list->setSpacing(0);
            m_popupList->setContentsMargins(0, 0, 0, 0);
            counter = 0;
        }
        // Ids start at 1, as PresetOfButton takes anything lower for no preset. The pixel preset
        // 1280 by 960 has position 4, so its buttons get id 5; as the fourth main preset its tile
        // is number 4, in row 1 and column 1, both counted from 0.
        const int buttonId = static_cast<int>(id) + 1;
        if (preset.IsMain()) {
            auto* tile = new ResizePresetButton(counter + 1, unit, tilePage);
            tile->btn()->setProperty(PRESET_ID, static_cast<int>(id));
            static_cast<QGridLayout*>(tilePage->layout())->addWidget(tile, counter / 2, counter % 2);
            m_tileGroup->addButton(tile->btn(), buttonId);
            ++counter;
        }
        auto* entry = new QPushButton(listPage);
        entry->setCheckable(true);
        entry->setProperty(PRESET_ID, static_cast<int>(id));
        listPage->layout()->addWidget(entry);
        m_listGroup->addButton(entry, buttonId);
    }
    closePages();
}

void ResizePresetsWidget::updateNames()
{
    for (const auto& [unit, index] : g_PresetsMap) {
        m_popupList->setTabText(index, QCoreApplication::translate(
                                           "UOM_Title", UOMItems::GetInfo(unit).title.toUtf8().constData()));
    }
}

void ResizePresetsWidget::UpdateState(SizeUOM uom, Orientation orientation, bool namesOnly)
{
    for (ResizePresetButton* tile : m_ui->mainPresetsWidget->findChildren<ResizePresetButton*>()) {
        const int id = tile->btn()->property(PRESET_ID).toInt();
        tile->UpdateState(g_Presets.at(id)->GetName(orientation, true),
                          orientation == Vertical ? PresetButton::Vertical : PresetButton::Horizontal);
    }
    for (QPushButton* entry : m_popupList->findChildren<QPushButton*>()) {
        const QVariant id = entry->property(PRESET_ID);
        // Leaves out push buttons inside the tab widget that carry no preset.
        if (id.isValid())
            entry->setText(g_Presets.at(id.toInt())->GetName(orientation, true));
    }
    if (namesOnly)
        return;
    const auto page = g_PresetsMap.find(uom);
    // A unit with no presets leaves the shown page and tab as they are.
    if (page == g_PresetsMap.end())
        return;
    m_ui->mainPresetsWidget->setCurrentIndex(page->second);
    m_popupList->setCurrentIndex(page->second);
}

IPresetInfo::Ptr ResizePresetsWidget::PresetOfButton(int id) const
{
    if (id < 1)
        return nullptr;
    // Asked of the list group for tiles too, as the list has a button for each preset.
    QAbstractButton* entry = m_listGroup->button(id);
    if (!entry)
        return nullptr;
    return g_Presets.at(entry->property(PRESET_ID).toInt());
}

IPresetInfo::Ptr ResizePresetsWidget::GetActivePreset() const
{
    return PresetOfButton(m_listGroup->checkedId());
}

void ResizePresetsWidget::ResetActivePreset()
{
    m_tileDefault->setChecked(true);
    m_listDefault->setChecked(true);
}

int ResizePresetsWidget::GetPresetTab() const
{
    return m_presetTab;
}

void ResizePresetsWidget::OnTileChosen(int id)
{
    // The list entry is checked before the signal because the panel's slot can call
    // GetActivePreset, which reads the list.
    if (QAbstractButton* entry = m_listGroup->button(id))
        entry->setChecked(true);
    m_presetTab = 0;
    emit presetChanged(PresetOfButton(id));
}

void ResizePresetsWidget::OnListChosen(int id)
{
    // A preset such as 1280 by 800 has no tile; the hidden default is checked then, so the tile
    // chosen before does not stay marked.
    QAbstractButton* tile = id > 0 ? m_tileGroup->button(id) : nullptr;
    (tile ? tile : m_tileDefault.data())->setChecked(true);
    m_presetTab = 1;
    emit presetChanged(PresetOfButton(id));
    m_ui->additionalSizesButton->ShowPopup(false);
    m_ui->additionalSizesButton->ShowPopup(true);
    m_ui->additionalSizesButton->ShowPopup(false);
}

void ResizePresetsWidget::OnPageChanged(int index)
{
    // A stacked widget asks for room for its largest page; fixing the height makes it fit the
    // current one.
    if (QWidget* page = m_ui->mainPresetsWidget->widget(index))
        m_ui->mainPresetsWidget->setFixedHeight(page->height());
}

// Preset captions are not redone here, as they depend on an orientation this widget does not
// store; the resize panel calls UpdateState for them.
void ResizePresetsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        updateNames();
    }
}

}  // namespace TirvaneResize
}  // namespace Tirvane
}  // namespace Zelbor
