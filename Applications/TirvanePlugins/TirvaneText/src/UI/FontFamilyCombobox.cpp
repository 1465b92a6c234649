/*
 * Offers the installed font families in a combobox, grouped into recent, popular and other ones,
 * and keeps the recent list in the settings. Init posts a task that collects families, sizes and
 * text widths into a shared InitData, and Loaded then copies the result into the box. A pick from
 * the list, the wheel or the arrow keys arrives at OnFontFamilyChanged, which reorders m_recent,
 * finds the new neighbours and rebuilds the list model with signals blocked. Search mode makes the
 * box editable; the box asks to leave it with exitSearchMode, and OnSearchModeChanged(false) ends
 * it.
 */
#include <TirvaneText/UI/FontFamilyCombobox.h>

#include <TirvaneUtil/Utils/EmbeddedFonts.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Utils/StyleProvider.h>

#include <AppFrame/Settings/ISettingsManager.h>

#include <QtBridge/Threading/AsyncService.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {
namespace {

// The order matters: FillFontsFamilyComboBox picks captions by index. The strings are only marked
// here and translated at each fill, so the context must match the one passed to translate there.
const char* const s_groupName[] = {
    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneText::FontFamilyCombobox", "LastUse"),
    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneText::FontFamilyCombobox", "Popular"),
    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneText::FontFamilyCombobox", "Other")};
const QString COMBOBOX_CAPTION_FONT_COLOR = QStringLiteral("#FFFFFF");
const QString COMBOBOX_CAPTION_FONT_FAMILY = QStringLiteral("Cantarell");
const QString COMBOBOX_SEPARATOR_COLOR = QStringLiteral("#DCECFF");
const std::string SERIALIZE_FONT_LAST_USED_NAME = "lastUsedFonts";
const QString ABCD = QStringLiteral("abcABC");
constexpr std::size_t RECENT_COUNT = 5;
constexpr int MIN_SIZE = 10;
constexpr int MAX_SIZE = 9999;

// Paints a family's name followed by a sample in the family itself, group captions in bold and blank
// entries as a thin line.
class FontFamilyDelegate : public QStyledItemDelegate
{
public:
    FontFamilyDelegate(int maxFamilyWidth, int maxSampleWidth, QObject* parent)
        : QStyledItemDelegate(parent), m_maxFamilyWidth(maxFamilyWidth), m_maxSampleWidth(maxSampleWidth)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool enabled = index.flags() & Qt::ItemIsEnabled;
        const QString text = index.data(Qt::DisplayRole).toString();
        if (enabled) {
            // The base class draws the background, selection and family name; the sample is then
            // added on top.
            QStyledItemDelegate::paint(painter, option, index);
            painter->save();
            QFont sample(text);
            sample.setPointSizeF(painter->font().pointSizeF());
            painter->setFont(sample);
            // The sample column starts after the widest family name, not after this one, so the
            // samples line up in all rows.
            const QRect area(option.rect.left() + m_maxFamilyWidth + 15, option.rect.top(),
                             m_maxSampleWidth + 20, option.rect.height());
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, ABCD);
            painter->restore();
            return;
        }
        painter->save();
        if (!text.isEmpty()) {
            QFont caption = painter->font();
            caption.setWeight(75);
            caption.setFamily(COMBOBOX_CAPTION_FONT_FAMILY);
            caption.setPixelSize(12);
            painter->setFont(caption);
            painter->setPen(QColor(COMBOBOX_CAPTION_FONT_COLOR));
            // DecorationRole holds a flag instead of an icon: true marks the first caption, which
            // is drawn 4 pixels lower to suit its taller row.
            const int lower = index.data(Qt::DecorationRole).toBool() ? 4 : 0;
            painter->drawText(QRect(option.rect.left() + 5, option.rect.top() + 8 + lower,
                                    option.rect.width(), option.rect.height()),
                              text, QTextOption());
        } else {
            painter->setPen(QColor(COMBOBOX_SEPARATOR_COLOR));
            const int y = option.rect.top() + option.rect.height() / 2;
            painter->drawLine(option.rect.left(), y, option.rect.right(), y);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.data(Qt::DecorationRole).toBool())
            return QSize(0, 30);
        // A separator has no display data at all, while a caption has some. This is why Caption
        // leaves the role unset for a null text.
        if (!(index.flags() & Qt::ItemIsEnabled) && !index.data(Qt::DisplayRole).isValid())
            return QSize(0, 11);
        return QStyledItemDelegate::sizeHint(option, index);
    }

private:
    int m_maxFamilyWidth;
    int m_maxSampleWidth;
};

// Appends a disabled row that cannot be selected: a caption for a non-null text, a separator for a
// null one. The delegate tells such rows from families by the missing ItemIsEnabled flag.
QListWidgetItem* Caption(QListWidget& list, const QString& text, bool first)
{
    auto* item = new QListWidgetItem(&list);
    item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    if (!text.isNull()) {
        item->setData(Qt::DisplayRole, text);
        item->setData(Qt::DecorationRole, first);
    }
    return item;
}

}  // namespace

FontValidator::FontValidator(const QStringList& families, QObject* parent)
    : QValidator(parent), m_families(families), m_fallback(families.isEmpty() ? QString() : families.first())
{
}

// Never returns Invalid, so no keystroke is rejected while a name is still incomplete. An unknown
// name stays Intermediate, which makes the line edit call fixup when editing ends. The match is
// case-sensitive.
QValidator::State FontValidator::validate(QString& input, int&) const
{
    return m_families.contains(input, Qt::CaseSensitive) ? Acceptable : Intermediate;
}

void FontValidator::fixup(QString& input) const
{
    if (!m_families.contains(input, Qt::CaseSensitive))
        input = m_fallback;
}

const std::set<int>& FontFamilyCombobox::DefaultSizes()
{
    static const std::set<int> sizes = {96, 120, 144};
    return sizes;
}

const QStringList& FontFamilyCombobox::DefaultRecentFamilies()
{
    static const QStringList families = {QStringLiteral("Cantarell"), QStringLiteral("Comfortaa"),
                                         QStringLiteral("Quicksand"), QStringLiteral("League Spartan"),
                                         QStringLiteral("Bebas Neue")};
    return families;
}

const QStringList& FontFamilyCombobox::PopularFamilies()
{
    static const QStringList families = {QStringLiteral("League Spartan"),  QStringLiteral("Bebas Neue"),
                                         QStringLiteral("Comfortaa"),       QStringLiteral("Quicksand"),
                                         QStringLiteral("Quicksand Light"), QStringLiteral("Lobster Two"),
                                         QStringLiteral("Leckerli One"),    QStringLiteral("Cantarell")};
    return families;
}

// Runs inside the posted task, so it works on the InitData alone and touches no member of the box.
void FontFamilyCombobox::Setup(InitData& data)
{
    QFontDatabase database;
    data.families = database.families();
    data.items.clear();
    for (const QString& family : data.families) {
        if (family.startsWith(QLatin1Char('.')))
            continue;
        FontFamily entry;
        entry.family = family;
        for (const QString& style : database.styles(family)) {
            for (int size : database.smoothSizes(family, style)) {
                // Sizes outside 10 to 9999 are dropped, so 8 is left out and 10 is kept. The set
                // then also receives 96, 120 and 144, which gives every family at least these
                // three.
                if (size >= MIN_SIZE && size <= MAX_SIZE)
                    entry.sizes.insert(size);
            }
        }
        entry.sizes.insert(DefaultSizes().begin(), DefaultSizes().end());
        data.items.push_back(std::move(entry));
    }
    for (const QString& popular : PopularFamilies()) {
        auto found = std::find_if(data.items.begin(), data.items.end(),
                                  [&popular](const FontFamily& entry) { return entry.family == popular; });
        // A popular family that is not installed is skipped. Group 0 is listed under the popular
        // caption, group 1 under the last one.
        if (found != data.items.end())
            found->group = 0;
    }
    data.maxFamilyWidth = 0;
    data.maxSampleWidth = 0;
    const QFontMetrics names(data.font);
    for (const FontFamily& entry : data.items) {
        // Names are measured in the list's font and samples in each family's own font at the same
        // point size, as the delegate draws them.
        data.maxFamilyWidth = std::max(data.maxFamilyWidth, names.horizontalAdvance(entry.family));
        QFont sample(entry.family);
        sample.setPointSizeF(data.font.pointSizeF());
        data.maxSampleWidth = std::max(data.maxSampleWidth, QFontMetrics(sample).horizontalAdvance(ABCD));
    }
}

FontFamilyCombobox::FontFamilyCombobox(QWidget* parent)
    : QComboBox(parent), m_recent(DefaultRecentFamilies()), m_service(std::make_unique<Util::AsyncService>())
{
    // Stored families replace the defaults set in the initializer list; with nothing stored the
    // defaults stay.
    LoadSettings();
    m_clearButton = new QToolButton(this);
    m_clearButton->setObjectName(QStringLiteral("clearBtn"));
    m_clearButton->hide();
    connect(this, QOverload<const QString&>::of(&QComboBox::currentIndexChanged), this,
            &FontFamilyCombobox::OnFontFamilyChanged);
    connect(m_clearButton.data(), &QToolButton::clicked, this, [this] {
        if (isEditable())
            clearEditText();
    });
}

FontFamilyCombobox::~FontFamilyCombobox()
{
    // The service first: a running task ends and no completion reaches a box being destroyed.
    m_service.reset();
    LoggedCall("Font box: saving the recent families", [this] { SaveSettings(); });
    delete m_list;
}

void FontFamilyCombobox::Init(std::function<void()> loaded)
{
    // The embedded fonts are registered here, on the interface thread, before the task reads the database.
    LoadPathForFonts();
    auto data = std::make_shared<InitData>();
    // The view's font is copied here because the task must not touch widgets.
    data->font = view()->font();
    std::shared_ptr<Util::AsyncService::Task> task = m_service->post([data] { Setup(*data); });
    // The lambda holds the shared data too, so the result outlives the task until Loaded has
    // copied it. The completion is attached before the task is run.
    task->SetCompletion([this, data, loaded = std::move(loaded)] { Loaded(*data, loaded); });
    m_service->run(task);
}

void FontFamilyCombobox::Loaded(const InitData& data, const std::function<void()>& loaded)
{
    // Must come first: Find, used just below, searches m_items.
    m_items = data.items;
    QStringList recent;
    for (const QString& family : m_recent) {
        // Remembered families that are no longer installed drop out here, as do empty parts of the
        // stored string.
        if (Find(family))
            recent.append(family);
    }
    // With no remembered family left, the first one of group 1 takes the place, so that there is a
    // family to select. The list stays empty if that group is empty too.
    if (recent.isEmpty()) {
        auto other = std::find_if(m_items.begin(), m_items.end(),
                                  [](const FontFamily& entry) { return entry.group == 1; });
        if (other != m_items.end())
            recent.append(other->family);
    }
    m_recent = recent;

    m_validator = new FontValidator(data.families, this);
    setValidator(m_validator);
    // Called directly rather than through the index signal, as the model has no families yet and
    // the order of m_recent must not change.
    OnFontFamilyChangedImpl(m_recent.isEmpty() ? QString() : m_recent.first(), true);
    const QVariant visible = StyleProvider::Option(StyleProvider::MaxVisibleFontsItems);
    if (visible.isValid())
        setMaxVisibleItems(visible.toInt());
    setItemDelegate(new FontFamilyDelegate(data.maxFamilyWidth, data.maxSampleWidth, this));
    // The extra 50 pixels cover the delegate's gaps. With widths of 180 and 60 the list is 290
    // wide, and the sample area spans 180 + 15 to 195 + 80 = 275.
    m_listWidth = data.maxFamilyWidth + data.maxSampleWidth + 50;
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view()->setMinimumWidth(m_listWidth);
    view()->setMaximumWidth(m_listWidth);
    loaded();
}

// Returns a pointer into m_items, or null for an unknown family. It is valid only until m_items is
// next assigned.
const FontFamilyCombobox::FontFamily* FontFamilyCombobox::Find(const QString& family) const
{
    auto found = std::find_if(m_items.begin(), m_items.end(),
                              [&family](const FontFamily& entry) { return entry.family == family; });
    return found == m_items.end() ? nullptr : &*found;
}

void FontFamilyCombobox::SetCurrentFont(const std::string& family)
{
    const QString name = QString::fromStdString(family);
    const int index = findData(name, Qt::DisplayRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An unknown family leaves the selection as it is, and the current one causes no signal or
    // refill.
    if (index < 0 || index == currentIndex())
        return;
    setCurrentIndex(index);
    // The index signal has normally led to OnFontFamilyChanged already. Setting the sizes again
    // keeps them right when the box's signals are blocked and that slot did not run.
    const FontFamily* entry = Find(name);
    m_currentSizes = entry ? entry->sizes : DefaultSizes();
    emit updateFontSizes();
}

void FontFamilyCombobox::OnFontFamilyChanged(const QString& family)
{
    if (family.isEmpty())
        return;
    // Removing before prepending keeps each family once. From A, B, C, D, E, picking D gives D, A,
    // B, C, E, and picking F gives F, A, B, C, D.
    m_recent.removeAll(family);
    m_recent.prepend(family);
    while (static_cast<std::size_t>(m_recent.size()) > RECENT_COUNT)
        m_recent.removeLast();
    OnFontFamilyChangedImpl(family, true);
}

// Brings the box in line with the given family. With refill it also recomputes the neighbours and
// rebuilds the list; the sizes are updated either way, with the default ones for an unknown
// family.
void FontFamilyCombobox::OnFontFamilyChangedImpl(const QString& family, bool refill)
{
    if (refill) {
        // Neighbours follow the order of m_items, not the rows. A picked family moves to the top
        // of the recent group, so stepping by rows would lose its place. At either end, or for an
        // unknown family, the missing neighbour stays empty.
        m_previousFamily.clear();
        m_nextFamily.clear();
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i].family != family)
                continue;
            if (i > 0)
                m_previousFamily = m_items[i - 1].family;
            if (i + 1 < m_items.size())
                m_nextFamily = m_items[i + 1].family;
            break;
        }
        {
            // Without the blocker, setCurrentIndex would emit the index signal and enter
            // OnFontFamilyChanged again.
            const QSignalBlocker blocker(this);
            const int index = findData(family, Qt::DisplayRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
            // Row 0 is the first caption and -1 means not found; both fall back to row 1, where
            // the first recent family stands if there is one.
            setCurrentIndex(index <= 0 ? 1 : index);
        }
        FillFontsFamilyComboBox();
    }
    const FontFamily* entry = Find(family);
    m_currentSizes = entry ? entry->sizes : DefaultSizes();
    emit updateFontSizes();
}

void FontFamilyCombobox::FillFontsFamilyComboBox()
{
    // Read before setModel, which changes the current index.
    const QString remembered = currentText();
    // The list widget is never shown; it serves as the owner of the model that the box displays.
    auto* list = new QListWidget();
    list->hide();
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("Zelbor::Tirvane::TirvaneText::FontFamilyCombobox", text);
    };
    Caption(*list, tr(s_groupName[0]), true);
    for (const QString& family : m_recent)
        list->addItem(family);
    Caption(*list, QString(), false);
    // The popular caption and its separator are left out when all popular families already stand
    // among the recent ones. Recent families are also skipped in the lower groups, so a family is
    // listed under one caption only.
    const bool popular = std::any_of(m_items.begin(), m_items.end(), [this](const FontFamily& entry) {
        return entry.group == 0 && !m_recent.contains(entry.family);
    });
    if (popular) {
        Caption(*list, tr(s_groupName[1]), false);
        for (const FontFamily& entry : m_items) {
            if (entry.group == 0 && !m_recent.contains(entry.family))
                list->addItem(entry.family);
        }
        Caption(*list, QString(), false);
    }
    Caption(*list, tr(s_groupName[2]), false);
    for (const FontFamily& entry : m_items) {
        if (entry.group == 1 && !m_recent.contains(entry.family))
            list->addItem(entry.family);
    }
    {
        // setModel selects a row by itself, which would otherwise be taken for a user's pick and
        // reorder m_recent.
        const QSignalBlocker blocker(this);
        setModel(list->model());
        const int index = findData(remembered, Qt::DisplayRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        setCurrentIndex(index <= 0 ? 1 : index);
    }
    // The old list owns the old model, so it may go only after the box has switched to the new
    // one.
    delete m_list;
    m_list = list;
}

void FontFamilyCombobox::SelectNeighbour(const QString& family)
{
    if (family.isEmpty())
        return;
    const int index = findData(family, Qt::DisplayRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The family argument refers to m_previousFamily or m_nextFamily, which the slot behind this
    // call rewrites. It must not be read after this line.
    if (index >= 0)
        setCurrentIndex(index);
}

bool FontFamilyCombobox::event(QEvent* event)
{
    switch (event->type()) {
        case QEvent::Wheel: {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            // A purely horizontal scroll has no vertical delta and goes to the base class.
            if (delta == 0)
                break;
            SelectNeighbour(delta > 0 ? m_previousFamily : m_nextFamily);
            // Returning here keeps QComboBox from also stepping by rows, which would cross the
            // groups instead of following the order of m_items.
            return true;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                SelectNeighbour(key == Qt::Key_Up ? m_previousFamily : m_nextFamily);
                return true;
            }
            if (key == Qt::Key_Escape && isEditable())
                emit exitSearchMode();
            break;
        }
        case QEvent::FocusOut:
            if (isEditable())
                emit exitSearchMode();
            break;
        default:
            break;
    }
    return QComboBox::event(event);
}

void FontFamilyCombobox::changeEvent(QEvent* event)
{
    // Captions are translated during the fill, so a new language needs a rebuild. Before the first
    // fill there is no list and nothing to translate.
    if (event->type() == QEvent::LanguageChange && m_list)
        FillFontsFamilyComboBox();
    QComboBox::changeEvent(event);
}

void FontFamilyCombobox::OnSearchModeChanged(bool on)
{
    // Turning this on creates a new line edit and turning it off deletes it, so the validator,
    // style and connection below are applied on each entry.
    setEditable(on);
    if (!on) {
        if (m_clearButton)
            m_clearButton->hide();
        setFocusPolicy(Qt::WheelFocus);
        return;
    }
    QLineEdit* edit = lineEdit();
    edit->setStyleSheet(QStringLiteral("QLineEdit{}"));
    if (m_validator) {
        // The current family becomes the fallback that fixup restores for an unknown name. It has
        // to be read before clearEditText below empties the text.
        m_validator->SetFallback(currentText());
        edit->setValidator(m_validator);
    }
    // The unique connection prevents a second one if search mode is switched on while already
    // active.
    connect(edit, &QLineEdit::editingFinished, this, &FontFamilyCombobox::OnExitSearchMode,
            Qt::UniqueConnection);
    if (m_clearButton) {
        m_clearButton->show();
        m_clearButton->raise();
        m_clearButton->move(width() - m_clearButton->width(), height() - m_clearButton->height());
    }
    if (QCompleter* completer = this->completer()) {
        completer->setCompletionMode(QCompleter::PopupCompletion);
        QAbstractItemView* popup = completer->popup();
        popup->setObjectName(QStringLiteral("fontFamilyCompleter"));
        if (QScrollBar* bar = popup->verticalScrollBar()) {
            bar->setObjectName(QStringLiteral("fontFamilyCompleterScrollBar"));
            // The style is applied again so that style sheet rules for the new object name take
            // effect.
            bar->style()->unpolish(bar);
            bar->style()->polish(bar);
        }
        // The completer's popup shares the delegate and width of the main list, so its samples
        // fall in the same column.
        popup->setItemDelegate(itemDelegate());
        popup->setMinimumWidth(m_listWidth);
        popup->setMaximumWidth(m_listWidth);
    }
    clearEditText();
    setFocus(Qt::OtherFocusReason);
}

void FontFamilyCombobox::OnExitSearchMode()
{
    // editingFinished may arrive after the box has left search mode, and then no further request
    // is sent.
    if (isEditable())
        emit exitSearchMode();
}

void FontFamilyCombobox::LoadSettings()
{
    const std::string key =
        RudidUtil::Settings::Name(SERIALIZE_FONT_LAST_USED_NAME, IRestorable::VALUE, className(this));
    const QString stored = QString::fromStdString(m_settingsManager->GetString(key, std::string()));
    // The string holds family names joined with semicolons, newest first. Names that are not
    // installed stay in until Loaded filters them.
    if (!stored.isEmpty())
        m_recent = stored.split(QLatin1Char(';'), Qt::KeepEmptyParts);
}

void FontFamilyCombobox::SaveSettings() const
{
    // The key must be built exactly as in LoadSettings, or the saved list would not be found
    // again.
    const std::string key =
        RudidUtil::Settings::Name(SERIALIZE_FONT_LAST_USED_NAME, IRestorable::VALUE, className(this));
    m_settingsManager->SetString(key, m_recent.join(QLatin1Char(';')).toStdString());
}

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
