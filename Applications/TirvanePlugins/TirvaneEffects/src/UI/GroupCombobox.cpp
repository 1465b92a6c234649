#include <TirvaneEffects/UI/GroupCombobox.h>

#include <TirvaneEffects/ModelEffectPreset/ModelEffectPresetGroup.h>
#include <TirvaneEffects/UI/EffectGroupDelegate.h>

#include <TirvaneUtil/Utils/StyleFix.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {
namespace {

const char* const MENU_LABEL_NAME = "menuTitle";
// The title shown when the translations give none for the title's key: the key is a name, no text.
const char* const MENU_TITLE_TEXT = QT_TRANSLATE_NOOP("GroupCombobox", "Effect groups");
const QPoint PICTURE_BOX_OFFSET(12, -12);
constexpr int GROUP_COLUMNS = 2;

}  // namespace

GroupCombobox::GroupCombobox(QWidget* parent) : ButtonWithPopup<QToolButton>(parent)
{
    setCheckable(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    QWidget* box = popup();
    auto* layout = new QVBoxLayout(box);
    layout->setMargin(0);
    layout->setContentsMargins(12, 12, 0, 0);
    layout->setSpacing(20);
    SetPopupOffset(PICTURE_BOX_OFFSET);

    auto* label = new QLabel(box);
    label->setIndent(0);
    label->setObjectName(QString::fromLatin1(MENU_LABEL_NAME));
    layout->addWidget(label);
    UpdateLabelText(QString::fromLatin1(MENU_LABEL_NAME));

    m_view = new QListView(box);
    m_view->setObjectName(QStringLiteral("groupComboBoxPopupView"));
    m_view->setFlow(QListView::LeftToRight);
    m_view->setViewMode(QListView::IconMode);
    m_view->setMovement(QListView::Static);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->viewport()->setAttribute(Qt::WA_Hover);
    layout->addWidget(m_view);
    m_view->installEventFilter(this);
    Util::RemoveMacFocusBorder(m_view);
    m_view->setItemDelegate(new EffectGroupDelegate(*m_view, m_view));

    StyleFix::Instance()->TrackOpacity(QPointer<QWidget>(this), 0.5);
}

GroupCombobox::~GroupCombobox() = default;

void GroupCombobox::SetGroupModel(QAbstractListModel* model)
{
    m_view->setModel(model);
    // The list shows every group, two columns of pictures; in a window too low for all of them the pop-up
    // is cut to the window and the list scrolls, beside its scroll bar.
    const int rows = model ? (model->rowCount() + GROUP_COLUMNS - 1) / GROUP_COLUMNS : 0;
    const int frame = 2 * m_view->frameWidth();
    m_view->setFixedWidth(GROUP_COLUMNS * 126 + 4 + frame + m_view->verticalScrollBar()->sizeHint().width());
    m_listHeight = (rows > 0 ? 92 * (rows - 1) + 68 : 0) + frame;
    m_view->setFixedHeight(m_listHeight);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnCurrentChanged(current); });
}

bool GroupCombobox::eventFilter(QObject* watched, QEvent* event)
{
    // After a choice the list has no current group. Gaining the focus as the pop-up opens, a list
    // without one makes its first row current, which would choose "All effects" and close the pop-up at
    // once: that focus is taken without the list hearing of it. A click gives its row anyway.
    if (watched == m_view && event->type() == QEvent::FocusIn && !m_view->currentIndex().isValid() &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
        return true;
    return ButtonWithPopup<QToolButton>::eventFilter(watched, event);
}

void GroupCombobox::FitPopupTo(const QRect& window)
{
    const int besideList = popup()->sizeHint().height() - m_view->height();
    const int oneRow = 92 + 2 * m_view->frameWidth();
    m_view->setFixedHeight(
        std::max(std::min(m_listHeight, oneRow), std::min(m_listHeight, window.height() - besideList)));
}

void GroupCombobox::SetCurrentIndex(const QModelIndex& index)
{
    QItemSelectionModel* selection = m_view->selectionModel();
    if (!selection)
        return;
    // The list may have made a group current on its own (a layout pass): start from none, so that the
    // choice is always reported.
    selection->clearCurrentIndex();
    selection->clearSelection();
    selection->select(index, QItemSelectionModel::Select);
    selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

QModelIndex GroupCombobox::GetCurrentGroupIndex() const
{
    return m_view->currentIndex();
}

void GroupCombobox::UpdateLabelText(const QString& text)
{
    auto* label = popup()->findChild<QLabel*>(QString::fromLatin1(MENU_LABEL_NAME));
    if (!label)
        return;
    const QByteArray key = text.toUtf8();
    QString translated = QCoreApplication::translate("GroupCombobox", key.constData());
    if (text == QLatin1String(MENU_LABEL_NAME) && translated == text)
        translated = QCoreApplication::translate("GroupCombobox", MENU_TITLE_TEXT);
    label->setText(translated);
}

void GroupCombobox::UpdateCurrentGroupText()
{
    if (QAbstractItemModel* model = m_view->model())
        setText(model->data(QModelIndex(), ModelEffectPresetGroup::CurrentGroupNameRole).toString());
}

void GroupCombobox::OnCurrentChanged(const QModelIndex& current)
{
    if (!current.isValid())
        return;
    emit currentIndexChanged(current);
    m_view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    ShowPopup(false);
    UpdateCurrentGroupText();
    if (QAbstractItemModel* model = m_view->model()) {
        const QIcon icon =
            model->data(QModelIndex(), ModelEffectPresetGroup::CurrentGroupIconRole).value<QIcon>();
        setIcon(icon);
        const QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
        if (!sizes.isEmpty())
            setIconSize(sizes.first());
    }
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(this, &leave);
}

void GroupCombobox::changeEvent(QEvent* event)
{
    ButtonWithPopup<QToolButton>::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        UpdateLabelText(QString::fromLatin1(MENU_LABEL_NAME));
        UpdateCurrentGroupText();
    }
}

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
