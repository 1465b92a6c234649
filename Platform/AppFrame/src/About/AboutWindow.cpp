/*
 * Builds a modal about box: a column of labels for picture, product, version, caption,
 * organization and home page, above a Close button. The constructor fills it once from its
 * arguments, and labels with nothing to show stay hidden. ShowAbout() runs it in a nested event
 * loop. A click on the home page link comes back through OnLinkActivated() and goes to the desktop
 * opener, which applies the address rule again.
 */
#include <AppFrame/About/AboutWindow.h>

#include <AppFrame/Customization/ICustomizationManager.h>
#include <AppFrame/Links/ILinksManager.h>
#include <AppFrame/Links/UrlOpener.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace Zelbor {
namespace App {

namespace {

// Plain text makes a product name or caption containing "<" or "&" appear literally. An empty text
// hides the label, so the layout gives it no room; the parent owns the label.
QLabel* AddLabel(QVBoxLayout* layout, const QString& objectName, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignHCenter);
    label->setVisible(!text.isEmpty());
    layout->addWidget(label);
    return label;
}

}  // namespace

AboutWindow::AboutWindow(const QString& productName, const QString& homepageUrl,
                         const std::shared_ptr<ICustomizationManager>& customization,
                         const std::shared_ptr<ILinksManager>& /*links*/,
                         const std::shared_ptr<ILookAndFeelManager>& /*lookAndFeel*/, QWidget* parent,
                         const QString& caption, const QPixmap& picture)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(tr("About %1").arg(productName));

    // Without a customization both texts stay empty, which hides their labels below.
    const QString version =
        customization ? QString::fromStdString(customization->GetProductFullVersion()) : QString();
    const QString organization =
        customization ? QString::fromStdString(customization->GetOrganizationName()) : QString();

    auto* layout = new QVBoxLayout(this);
    auto* pictureLabel = AddLabel(layout, QStringLiteral("pictureLabel"), QString(), this);
    // The label was made with an empty text and is therefore hidden, so a picture has to show it
    // explicitly.
    if (!picture.isNull()) {
        pictureLabel->setPixmap(picture);
        pictureLabel->setVisible(true);
    }
    AddLabel(layout, QStringLiteral("productNameLabel"), productName, this);
    AddLabel(layout, QStringLiteral("versionLabel"),
             version.isEmpty() ? QString() : tr("Version %1").arg(version), this);
    AddLabel(layout, QStringLiteral("captionLabel"), caption, this);
    AddLabel(layout, QStringLiteral("organizationLabel"),
             organization.isEmpty() ? QString() : QStringLiteral("© %1").arg(organization), this);

    // Strict parsing makes a malformed address invalid instead of repairing it; IsOpenableUrl()
    // then refuses it and the link label stays hidden.
    const QUrl homepage(homepageUrl, QUrl::StrictMode);
    // The target is the percent-encoded address and the visible text its readable form. Both are
    // HTML-escaped because they are put into markup: "?a=1&b=2" becomes "?a=1&amp;b=2".
    auto* link =
        AddLabel(layout, QStringLiteral("homepageLabel"),
                 IsOpenableUrl(homepage) ? QStringLiteral("<a href=\"%1\">%2</a>")
                                               .arg(homepage.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                                    homepage.toDisplayString().toHtmlEscaped())
                                         : QString(),
                 this);
    // AddLabel() chose plain text, which would show the anchor's tags instead of a link.
    link->setTextFormat(Qt::RichText);
    // With this off, QLabel emits linkActivated instead of opening the address itself.
    link->setOpenExternalLinks(false);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(link, &QLabel::linkActivated, this, &AboutWindow::OnLinkActivated);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    // Close has the reject role, so the button box reports it as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

AboutWindow::~AboutWindow() = default;

void AboutWindow::ShowAbout(const QString& productName, const QString& homepageUrl,
                            const std::shared_ptr<ICustomizationManager>& customization,
                            const std::shared_ptr<ILinksManager>& links,
                            const std::shared_ptr<ILookAndFeelManager>& lookAndFeel, QWidget* parent,
                            const QString& caption, const QPixmap& picture)
{
    AboutWindow window(productName, homepageUrl, customization, links, lookAndFeel, parent, caption, picture);
    window.exec();
}

void AboutWindow::OnLinkActivated(const QString& link)
{
    OpenUrlOnDesktop(QUrl(link, QUrl::StrictMode));
}

}  // namespace App
}  // namespace Zelbor
