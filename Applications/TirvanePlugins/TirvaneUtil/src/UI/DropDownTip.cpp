/*
 * A tip with an image label and a text label that places itself in its parent's layout and can
 * hide itself after a given time. ShowHeaderTip adjusts the stretch in that layout, sets the text,
 * starts the timer and shows the frame. The text is stored as a translation context and a source
 * string, so a language change can translate it again. A workspace reset hides the tip and deletes
 * it.
 */
#include <TirvaneUtil/UI/DropDownTip.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <string>

namespace Zelbor {
namespace Tirvane {

class DropDownTip::Impl
{
public:
    explicit Impl(DropDownTip& owner) : owner(owner)
    {
        hideTimer.setSingleShot(true);
        // The captured this stays valid for the timer, which is a member of Impl and is destroyed
        // with it.
        QObject::connect(&hideTimer, &QTimer::timeout, &owner, [this] { this->owner.setVisible(false); });
    }

    ~Impl()
    {
        // Only a layout this tip created is removed. The guarded pointer is null if the layout has
        // already gone, as when the parent itself is being destroyed.
        if (createdLayout)
            delete createdLayout.data();
    }

    void SetupUi()
    {
        if (owner.objectName().isEmpty())
            owner.setObjectName(QStringLiteral("DropDownTip"));
        owner.resize(77, 47);
        verticalLayout = new QVBoxLayout(&owner);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(5);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        // This spacer and its twin at the end share the spare height, which keeps the labels in
        // the middle.
        verticalLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
        imgLabel = new QLabel(&owner);
        imgLabel->setObjectName(QStringLiteral("imgLabel"));
        imgLabel->setAlignment(Qt::AlignCenter);
        verticalLayout->addWidget(imgLabel);
        textLabel = new QLabel(&owner);
        textLabel->setObjectName(QStringLiteral("textLabel"));
        textLabel->setAlignment(Qt::AlignCenter);
        verticalLayout->addWidget(textLabel);
        verticalLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
        RetranslateUi();
    }

    void RetranslateUi()
    {
        owner.setWindowTitle(QCoreApplication::translate("DropDownTip", "Form"));
        // Both label texts are placeholders until SetText puts the real tip text in.
        imgLabel->setText(QStringLiteral("Img"));
        textLabel->setText(QCoreApplication::translate("DropDownTip", "infotip text..."));
    }

    void SetText(const QString& context, const QString& sourceText)
    {
        // An empty argument keeps the stored value, so a call with two empty strings translates
        // the last text again.
        if (!context.isEmpty())
            tipContext = context.toStdString();
        if (!sourceText.isEmpty())
            tipSourceText = sourceText.toStdString();
        textLabel->setText(QCoreApplication::translate(tipContext.c_str(), tipSourceText.c_str()));
    }

    DropDownTip& owner;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* imgLabel = nullptr;
    QLabel* textLabel = nullptr;
    QTimer hideTimer;
    std::string tipContext;
    std::string tipSourceText;
    QPointer<QVBoxLayout> createdLayout;
};

DropDownTip::DropDownTip(QWidget* parent) : QFrame(parent), m_impl(std::make_unique<Impl>(*this))
{
    m_impl->SetupUi();
    setObjectName(QStringLiteral("dropDownTip"));
    hide();
    m_impl->imgLabel->hide();
    m_impl->textLabel->setWordWrap(true);

    // The parent must not be null, since its layout is read here and the tip is added to it.
    QLayout* layout = parent->layout();
    if (!layout) {
        auto* created = new QVBoxLayout(parent);
        m_impl->createdLayout = created;
        layout = created;
    }
    // Also clears the margins of a layout the parent already had.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);

    // The leading 1 in the slot string is the prefix that the SLOT macro would add.
    Util::ObjectsConnector::registerReceiver(
        TirvaneInt::IObjectsConnectorID::BEFORE_RESET_WORKSPACECONTROLLER, this,
        "1OnResetWorkspaceController()", false);
}

DropDownTip::~DropDownTip() = default;

void DropDownTip::ShowHeaderTip(const QString& context, const QString& sourceText, ShowMode mode,
                                int durationMs)
{
    // Repeated calls do not pile up stretches: with the tip alone the count is 1 and nothing is
    // removed, while after a call with AddStretch it is 2 and the spacer goes before a new one is
    // added.
    if (auto* layout = qobject_cast<QBoxLayout*>(parentWidget() ? parentWidget()->layout() : nullptr)) {
        // The stretch an earlier call appended is the last item.
        if (layout->count() >= 2 && layout->itemAt(layout->count() - 1)->spacerItem())
            delete layout->takeAt(layout->count() - 1);
        if (mode & AddStretch)
            layout->addStretch(1);
    }
    m_impl->imgLabel->setVisible((mode & ShowImage) != 0);
    m_impl->SetText(context, sourceText);
    // Zero starts no timer. Starting a running timer restarts it, so a new tip gets its full
    // duration.
    if (durationMs != 0) {
        m_impl->hideTimer.setInterval(durationMs);
        m_impl->hideTimer.start();
    }
    setVisible(true);
}

void DropDownTip::Hide()
{
    setVisible(false);
}

void DropDownTip::OnResetWorkspaceController()
{
    // Hidden at once, because deleteLater takes effect only when control returns to the event
    // loop.
    setVisible(false);
    deleteLater();
}

void DropDownTip::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_impl) {
        // Has to come first: it writes the placeholders, and SetText then puts the stored text
        // over them in the new language.
        m_impl->RetranslateUi();
        m_impl->SetText(QString(), QString());
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
