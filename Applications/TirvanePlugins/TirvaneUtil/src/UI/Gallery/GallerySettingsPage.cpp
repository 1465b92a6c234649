/*
 * Builds a gallery's settings page in code and adds it to a page stack. From top to bottom it has
 * a header with the back button and title, an empty layout for controls, a separator line, the two
 * closing buttons and free space. Setup sets no visible texts; Retranslate writes them through the
 * pointers Setup has filled, so Setup has to run first, while Retranslate can be repeated whenever
 * the language changes.
 */
#include <TirvaneUtil/UI/Gallery/GallerySettingsPage.h>

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {

void GallerySettingsPage::Setup(QStackedWidget& pages)
{
    // Made without a parent: addWidget at the end hands the page to the stack, which then owns it
    // together with everything built under it.
    pageSettings = new QWidget();
    pageSettings->setObjectName(QStringLiteral("pageSettings"));
    verticalLayout_3 = new QVBoxLayout(pageSettings);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(12);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    returnFrame = new QFrame(pageSettings);
    returnFrame->setObjectName(QStringLiteral("returnFrame"));
    horizontalLayoutTop = new QHBoxLayout(returnFrame);
    horizontalLayoutTop->setObjectName(QStringLiteral("horizontalLayoutTop"));
    horizontalLayoutTop->setSpacing(0);
    btnBack = new QToolButton(returnFrame);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    horizontalLayoutTop->addWidget(btnBack, 0, Qt::AlignVCenter);
    lblSettings = new QLabel(returnFrame);
    lblSettings->setObjectName(QStringLiteral("lblSettings"));
    lblSettings->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    horizontalLayoutTop->addWidget(lblSettings);
    verticalLayout_3->addWidget(returnFrame);
    // Stays empty here and is added now only to fix its place between header and line.
    // GalleryToolWidget::ShowGallery passes it on to the GalleryPanel.
    verticalLayoutSettings = new QVBoxLayout();
    verticalLayoutSettings->setObjectName(QStringLiteral("verticalLayoutSettings"));
    verticalLayout_3->addLayout(verticalLayoutSettings);
    line = new QFrame(pageSettings);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout_3->addWidget(line);
    horizontalLayoutOkCancel = new QHBoxLayout();
    horizontalLayoutOkCancel->setObjectName(QStringLiteral("horizontalLayoutOkCancel"));
    btnOk = new QToolButton(pageSettings);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setProperty("manageTag", QVariant(QStringLiteral("reset")));
    horizontalLayoutOkCancel->addWidget(btnOk);
    btnCancel = new QToolButton(pageSettings);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setProperty("manageTag", QVariant(QStringLiteral("reset")));
    horizontalLayoutOkCancel->addWidget(btnCancel);
    verticalLayout_3->addLayout(horizontalLayoutOkCancel);
    // The spacer expands vertically and takes up the spare height, so the rows above stay together
    // at the top.
    verticalLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    pages.addWidget(pageSettings);
}

// The context selects the translations to search; where it has no entry for a text, Qt returns the
// source text given here.
void GallerySettingsPage::Retranslate(const char* context)
{
    btnBack->setText(QCoreApplication::translate(context, "<-"));
    btnBack->setToolTip(QCoreApplication::translate(context, "Back"));
    lblSettings->setText(QCoreApplication::translate(context, "Settings"));
    btnOk->setText(QCoreApplication::translate(context, "Ok"));
    btnOk->setToolTip(QCoreApplication::translate(context, "Ok"));
    btnCancel->setText(QCoreApplication::translate(context, "Cancel"));
    btnCancel->setToolTip(QCoreApplication::translate(context, "Cancel"));
}

}  // namespace Tirvane
}  // namespace Zelbor
