/*
 * Shows a two-level preset model as tabs: each top-level row becomes a scrollable tab and each of
 * its child rows a preset button. SetModel builds the tabs once, and LoadPresets then runs on
 * every dataChanged to add missing buttons, bind them to their rows and bring the applied or newly
 * added one into view. Tab i, m_groups[i] and top-level row i always mean the same group, and a
 * button's place in its group is its row. LoadPresets just adds buttons; OnRowsRemoved takes them
 * away. The remaining methods pass the end of a rendering on to the buttons and their popups.
 */
#include <TirvaneDenoise/UI/EffectPresetItemWidget.h>
#include <TirvaneDenoise/UI/EffectPresetSettingsWidget.h>
#include <TirvaneDenoise/UI/EffectPresetTabWidget.h>

#include <TirvanePresetsUtil/EffectPresets/EffectPresetModel.h>

#include <QAbstractItemModel>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDenoise {

namespace {

using Model = TirvanePresets::EffectPresetModel;

// Pixels kept free around a button when it is scrolled into view.
constexpr int SCROLL_MARGIN = 50;

// Whether a denoise tab widget with a model has been shown in this process.
bool g_wasShown = false;

}  // namespace

EffectPresetTabWidget::EffectPresetTabWidget(QWidget* parent) : QTabWidget(parent)
{
    setUsesScrollButtons(false);
}

EffectPresetTabWidget::~EffectPresetTabWidget() = default;

// Call this once, with a model that is not null: InitGroups appends its tabs and groups to those
// already there, and the connections are made anew on each call.
void EffectPresetTabWidget::SetModel(QAbstractItemModel* model)
{
    m_model = model;
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last, const QVector<int>& roles) {
                LoadPresets(first, last, roles);
            });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &EffectPresetTabWidget::OnRowsRemoved);
    InitGroups();
}

void EffectPresetTabWidget::InitGroups()
{
    const int count = m_model->rowCount(QModelIndex());
    for (int i = 0; i < count; ++i) {
        const QModelIndex groupIndex = m_model->index(i, 0);
        // For a top-level row IdRole is read as a flag that tells whether the user can edit the
        // group.
        const bool editable = groupIndex.data(Model::IdRole).toBool();
        auto* scroll = new QScrollArea(this);
        scroll->setContentsMargins(0, 0, 0, 0);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setWidgetResizable(true);
        auto* content = new QWidget(scroll);
        content->setObjectName(QStringLiteral("content"));
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        // The placeholder exists in editable groups alone. UpdateGroupNames and UpdateTabUI find
        // it later by object name, so these names must match theirs.
        if (editable) {
            auto* stubFrame = new QFrame(content);
            stubFrame->setObjectName(QStringLiteral("stubLabelFrame"));
            auto* stubLayout = new QVBoxLayout(stubFrame);
            stubLayout->addStretch();
            auto* stub = new QLabel(stubFrame);
            stub->setObjectName(QStringLiteral("stubLabel"));
            stub->setWordWrap(true);
            stubLayout->addWidget(stub);
            layout->addWidget(stubFrame);
        }
        // This stretch has to remain the layout's last item: it keeps the buttons at the top, and
        // LoadPresets inserts in front of it.
        layout->addStretch();
        // QScrollArea expects the content to have its layout before it is handed over, or the
        // content may not show.
        scroll->setWidget(content);
        addTab(scroll, QString());

        auto group = std::make_shared<PresetGroup>();
        // The untranslated name is stored, so that each language change translates from the source
        // text and not from an earlier translation.
        group->name = groupIndex.data(Model::NameRole).toString();
        group->editable = editable;
        group->layout = layout;
        m_groups.push_back(group);
    }
    // The tabs were added without a title; the names are filled in here, by the same code that
    // serves a language change.
    UpdateGroupNames();
    LoadPresets();
}

void EffectPresetTabWidget::UpdateGroupNames()
{
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        const PresetGroup& group = *m_groups[i];
        setTabText(static_cast<int>(i), tr(group.name.toUtf8().constData()));
        if (!group.editable)
            continue;
        if (auto* stub = widget(static_cast<int>(i))->findChild<QLabel*>(QStringLiteral("stubLabel")))
            stub->setText(tr("There are no saved presets yet"));
    }
}

void EffectPresetTabWidget::UpdateTabUI(PresetGroup& group)
{
    if (!group.editable)
        return;
    // The group does not know its own position, so it is found by address to reach the matching
    // tab page.
    for (int i = 0; i < static_cast<int>(m_groups.size()); ++i) {
        if (m_groups[static_cast<std::size_t>(i)].get() != &group)
            continue;
        // The placeholder shows exactly while the group has no buttons.
        if (auto* stub = widget(i)->findChild<QFrame*>(QStringLiteral("stubLabelFrame")))
            stub->setVisible(group.buttons.empty());
    }
}

void EffectPresetTabWidget::LoadPresets(const QModelIndex& indexFirst, const QModelIndex&,
                                        const QVector<int>& roles)
{
    if (m_model == nullptr)
        return;
    EffectPresetItemWidget* remembered = nullptr;
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        PresetGroup& group = *m_groups[g];
        const QModelIndex groupIndex = m_model->index(static_cast<int>(g), 0);
        const int rows = m_model->rowCount(groupIndex);
        // Grows the group to its row count: with 6 rows and 4 buttons, two are added. Surplus
        // buttons are not dropped here.
        while (static_cast<int>(group.buttons.size()) < rows) {
            auto* button = new EffectPresetItemWidget(this);
            // In an editable group without buttons the layout holds the placeholder and the
            // stretch, so count() is 2 and the button goes in at 1, between them. insertWidget
            // also moves the button from this widget to the tab's content.
            group.layout->insertWidget(group.layout->count() - 1, button);
            group.buttons.push_back(button);
            // A button that asks for the progress bar makes all the others give up their rendering
            // display.
            connect(button, &EffectPresetItemWidget::setProgressBar, this,
                    [this, button] { LeaveRenderingsBut(button); });
        }
        UpdateTabUI(group);
        for (int r = 0; r < rows; ++r) {
            EffectPresetItemWidget* button = group.buttons[static_cast<std::size_t>(r)];
            // Each button is bound again on every load, since rows may have been added or removed
            // since the last one.
            button->SetPersistentIndex(QPersistentModelIndex(m_model->index(r, 0, groupIndex)));
            // If several buttons report being applied, the last one decides the tab and the scroll
            // target.
            if (button->IsApplied()) {
                setCurrentIndex(static_cast<int>(g));
                remembered = button;
            }
        }
    }
    // A preset just added takes precedence over the applied one. The parent must be valid because
    // presets are child rows; a top-level index names a group.
    if (roles.contains(Model::AddUserPresetRole) && indexFirst.isValid() && indexFirst.parent().isValid()) {
        const int g = indexFirst.parent().row();
        if (g >= 0 && g < static_cast<int>(m_groups.size())) {
            setCurrentIndex(g);
            const auto& buttons = m_groups[static_cast<std::size_t>(g)]->buttons;
            if (indexFirst.row() >= 0 && indexFirst.row() < static_cast<int>(buttons.size()))
                remembered = buttons[static_cast<std::size_t>(indexFirst.row())];
        }
    }
    // Other changes, such as a slider being dragged, refresh the buttons without moving the scroll
    // position.
    if (remembered != nullptr &&
        (roles.contains(Model::AppliedRole) || roles.contains(Model::AddUserPresetRole))) {
        // A button made just now has no place yet: its tab's layout and scroll area settle in the event
        // loop, and the scroll waits for them.
        if (auto* scroll = qobject_cast<QScrollArea*>(currentWidget())) {
            // With the scroll area as context the call is dropped if the area is destroyed first,
            // and QPointer covers a button deleted in the meantime.
            QTimer::singleShot(0, scroll, [scroll, button = QPointer<EffectPresetItemWidget>(remembered)] {
                if (button)
                    scroll->ensureWidgetVisible(button, SCROLL_MARGIN, SCROLL_MARGIN);
            });
        }
    }
}

// One button is removed per signal, the one at the first row, so rows are expected to go one at a
// time.
void EffectPresetTabWidget::OnRowsRemoved(const QModelIndex& parent, int first, int)
{
    const int g = parent.row();
    if (!parent.isValid() || g < 0 || g >= static_cast<int>(m_groups.size()))
        return;
    PresetGroup& group = *m_groups[static_cast<std::size_t>(g)];
    if (first < 0 || first >= static_cast<int>(group.buttons.size()))
        return;
    EffectPresetItemWidget* button = group.buttons[static_cast<std::size_t>(first)];
    // Erasing moves the later buttons up by one, which keeps them in step with the model's rows.
    group.buttons.erase(group.buttons.begin() + first);
    group.layout->removeWidget(button);
    button->hide();
    // Removal can start from the button's own delete handler, so deletion waits for the event
    // loop; hide() takes the button off the screen until then.
    button->deleteLater();
    UpdateTabUI(group);
}

void EffectPresetTabWidget::FinishRenderings()
{
    for (const auto& group : m_groups) {
        for (EffectPresetItemWidget* button : group->buttons) {
            // Button and popup keep separate running states, so each is checked and ended by
            // itself; an idle one gets no finish report.
            if (button->IsRendering())
                button->OnFinished(Core::NotifyFinished);
            EffectPresetSettingsWidget* popup = button->GetSettingsWidget();
            if (popup && popup->IsRunning())
                popup->OnFinished(Core::NotifyFinished);
        }
    }
}

void EffectPresetTabWidget::LeaveRenderingsBut(EffectPresetItemWidget* reporting)
{
    for (const auto& group : m_groups) {
        for (EffectPresetItemWidget* button : group->buttons) {
            if (button != reporting)
                button->LeaveRendering();
        }
    }
}

void EffectPresetTabWidget::showEvent(QShowEvent* event)
{
    QTabWidget::showEvent(event);
    if (g_wasShown || m_model == nullptr)
        return;
    // Set after the model check, so a show without a model does not use up the first time.
    g_wasShown = true;
    // An invalid index skips the part for added presets, while AppliedRole lets the scroll to the
    // applied button through.
    LoadPresets(QModelIndex(), QModelIndex(), {Model::AppliedRole});
}

void EffectPresetTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        UpdateGroupNames();
    QTabWidget::changeEvent(event);
}

}  // namespace TirvaneDenoise
}  // namespace Tirvane
}  // namespace Zelbor
