// The share dialog's success page: what its folder button and error line show, and what it counts.
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/Dialogs/SuccessWidget.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QTextDocument>
#include <QToolButton>

#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using Stat = DovizIded::IStatisticsEventHandler;

// A non-empty path or error is enough to show the folder button, while a non-empty error is what
// disables it. So a saved copy gives a usable button, a failed save gives a visible but greyed
// one, and with neither the button is hidden although still enabled. The error label shows exactly
// when its text is not empty.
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
        // isVisible() is true only when the ancestors are shown too, so without this call the rows
        // that expect a visible button or error would fail.
        widget.show();
        widget.SetParams(QUrl(QStringLiteral("http://127.0.0.1/post")), row.path, row.error);
        // Children are found by object name, and the result is used unchecked: renaming folder or
        // labelError in the form yields null here.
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
    // The URL handler invokes the named method with the address. Here that method is a signal, so
    // the invocation emits it and the lambda stores the address in opened; the document's own base
    // URL plays no part.
    QObject::connect(&browser, &QTextDocument::baseUrlChanged, [&opened](const QUrl& url) { opened = url; });
    // The handler replaces the desktop's browser for the whole process, so it has to be set before
    // the first click and taken back before other tests run.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "baseUrlChanged");

    SuccessWidget widget;
    EXPECT_TRUE(widget.GetStatParams().empty());
    const QUrl post(QStringLiteral("http://127.0.0.1/web/10001_5"));
    widget.SetParams(post, QString(), QString());
    auto* button = widget.findChild<QToolButton*>(QStringLiteral("post"));
    // Two clicks still leave a single entry, because the statistic is a yes value under one key
    // and not a running number.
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
    // The two schemes that must be refused get the handler as well. If the widget did open one,
    // the address would land in opened and fail the comparison, and nothing would be launched on
    // the machine.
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
        // A refused address must not be counted as a viewed post either: the key is absent, not
        // present with another value.
        EXPECT_EQ(widget.GetStatParams().count(Stat::KEY_SHARE_VIEW_POST_CLICK), row.opens ? 1u : 0u)
            << row.post;
    }
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

TEST(SuccessWidgetTest, FormCentresTheMessageAndTheButtons)
{
    SuccessWidget widget;
    auto* grid = widget.findChild<QGridLayout*>(QStringLiteral("gridLayout"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->horizontalSpacing(), 0);
    EXPECT_EQ(grid->verticalSpacing(), 29);
    EXPECT_EQ(grid->contentsMargins(), QMargins());
    // Where a layout sits in the grid: row, column, row span, column span.
    const auto place = [&](const char* name) {
        // These starting values are what comes back when the layout is missing from the grid: {-1,
        // -1, 0, 0} equals none of the expected places, so the comparison fails and
        // getItemPosition is not called with a negative index.
        int row = -1, column = -1, rows = 0, columns = 0;
        const int index = grid->indexOf(widget.findChild<QLayout*>(QString::fromLatin1(name)));
        if (index >= 0)
            grid->getItemPosition(index, &row, &column, &rows, &columns);
        return std::vector<int>{row, column, rows, columns};
    };
    // The message takes row 1, columns 3 and 4; the lower block takes row 3, columns 1 to 5. Both
    // are centred on the line between or through the same middle columns only as long as the form
    // keeps these spans.
    EXPECT_EQ(place("horizontalLayout_2"), (std::vector<int>{1, 3, 1, 2}));
    EXPECT_EQ(place("gridLayout_3"), (std::vector<int>{3, 1, 1, 5}));

    auto* message = widget.findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout_2"));
    auto* logo = widget.findChild<QLabel*>(QStringLiteral("logo"));
    auto* text = widget.findChild<QLabel*>(QStringLiteral("text"));
    ASSERT_TRUE(message && logo && text);
    EXPECT_EQ(message->spacing(), 16);
    EXPECT_EQ(message->indexOf(logo), 0);
    EXPECT_EQ(message->indexOf(text), 1);
    EXPECT_EQ(logo->minimumSize(), QSize(64, 64));
    EXPECT_EQ(logo->maximumSize(), QSize(64, 64));
    EXPECT_EQ(text->text(), QStringLiteral("Image have successfully uploaded to Facebook!"));

    auto* lower = widget.findChild<QGridLayout*>(QStringLiteral("gridLayout_3"));
    auto* buttons = widget.findChild<QVBoxLayout*>(QStringLiteral("verticalLayout_2"));
    ASSERT_TRUE(lower && buttons);
    EXPECT_EQ(lower->verticalSpacing(), 16);
    int row = -1, column = -1, rows = 0, columns = 0;
    // The row and column of the error line are compared below; its spans are read because the call
    // fills all four values, but they are left unchecked.
    lower->getItemPosition(lower->indexOf(widget.findChild<QLabel*>(QStringLiteral("labelError"))), &row,
                           &column, &rows, &columns);
    EXPECT_EQ(std::make_pair(row, column), std::make_pair(1, 1));
    EXPECT_EQ(buttons->spacing(), 16);
    EXPECT_EQ(buttons->indexOf(widget.findChild<QToolButton*>(QStringLiteral("post"))), 0);
    EXPECT_EQ(buttons->indexOf(widget.findChild<QToolButton*>(QStringLiteral("folder"))), 1);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
