// The share dialog's success page: what its folder button and error line show, and what it counts.
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/Dialogs/SuccessWidget.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QTextDocument>
#include <QToolButton>

namespace Zelbor {
namespace Tirvane {
namespace {

using Stat = DovizIded::IStatisticsEventHandler;

TEST(SuccessWidgetTest, FolderButtonAndErrorFollowTheLocalCopy)
{
    struct Row
    {
        QString path;
        QString error;
        bool folderVisible;
        bool folderEnabled;
    };
    const Row rows[] = {
        {QStringLiteral("/pictures/fb_1.jpg"), QString(), true, true},
        {QString(), QStringLiteral("Can't save file to directory"), true, false},
        {QString(), QString(), false, true},
    };
    for (const Row& row : rows) {
        SuccessWidget widget;
        widget.show();
        widget.SetParams(QUrl(QStringLiteral("http://127.0.0.1/post")), row.path, row.error);
        const auto* folder = widget.findChild<QToolButton*>(QStringLiteral("folder"));
        const auto* error = widget.findChild<QLabel*>(QStringLiteral("labelError"));
        EXPECT_EQ(folder->isVisible(), row.folderVisible) << row.path.toStdString();
        EXPECT_EQ(folder->isEnabled(), row.folderEnabled) << row.path.toStdString();
        EXPECT_EQ(error->isVisible(), !row.error.isEmpty());
        EXPECT_EQ(error->text(), row.error);
    }
}

TEST(SuccessWidgetTest, OpeningThePostCountsOnce)
{
    // The post opens in a browser; a document stands in for it.
    QTextDocument browser;
    QUrl opened;
    QObject::connect(&browser, &QTextDocument::baseUrlChanged, [&opened](const QUrl& url) { opened = url; });
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "baseUrlChanged");

    SuccessWidget widget;
    EXPECT_TRUE(widget.GetStatParams().empty());
    const QUrl post(QStringLiteral("http://127.0.0.1/web/10001_5"));
    widget.SetParams(post, QString(), QString());
    auto* button = widget.findChild<QToolButton*>(QStringLiteral("post"));
    button->click();
    button->click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));

    EXPECT_EQ(opened, post);
    const std::map<std::string, std::string> expected = {{Stat::KEY_SHARE_VIEW_POST_CLICK, Stat::VAL_YES}};
    EXPECT_EQ(widget.GetStatParams(), expected);
}

// The post's address comes from the service: only a web page is opened, never a local file or another
// program's scheme.
TEST(SuccessWidgetTest, OnlyWebAddressesOfThePostAreOpened)
{
    QTextDocument browser;
    QUrl opened;
    QObject::connect(&browser, &QTextDocument::baseUrlChanged, [&opened](const QUrl& url) { opened = url; });
    const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                                 QStringLiteral("glimmora-run")};
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &browser, "baseUrlChanged");

    struct Row
    {
        const char* post;
        bool opens;
    };
    for (const Row& row : {Row{"https://127.0.0.1/web/1", true}, Row{"http://127.0.0.1/web/2", true},
                           Row{"file:///bin/sh", false}, Row{"glimmora-run:payload", false}}) {
        opened = QUrl();
        SuccessWidget widget;
        widget.SetParams(QUrl(QString::fromLatin1(row.post)), QString(), QString());
        widget.findChild<QToolButton*>(QStringLiteral("post"))->click();
        EXPECT_EQ(opened, row.opens ? QUrl(QString::fromLatin1(row.post)) : QUrl()) << row.post;
        EXPECT_EQ(widget.GetStatParams().count(Stat::KEY_SHARE_VIEW_POST_CLICK), row.opens ? 1u : 0u)
            << row.post;
    }
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
