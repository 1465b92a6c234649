/*
 * Creates a proxy style over a chosen Qt base style, changing two style hints and putting off the
 * loading of the tool-bar extension icons. Such an icon carries an engine that asks the base style
 * for the real one at its first use and then keeps it.
 */
#include <TirvaneUtil/Utils/CustomStyle.h>

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QString>
#include <QWidget>

#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace {

// Default is not listed, because it is handled before the table is searched.
const std::pair<StyleMode, const char*> BASE_STYLES[] = {
    {StyleMode::Fusion, "Fusion"},
    {StyleMode::Windows, "Windows"},
    {StyleMode::Macintosh, "Macintosh"},
};

// A standard icon of the base style made the first time it is asked for. The base style reads its icons
// from PNG files without naming their format, which makes Qt load every image plug-in to ask it; the
// tool-bar extension arrows, made with every menu bar and shown only when its menus overflow, so cost
// nothing at start.
class DeferredStandardIconEngine : public QIconEngine
{
public:
    DeferredStandardIconEngine(const QStyle* style, QStyle::StandardPixmap icon, const QWidget* widget)
        : m_style(style), m_icon(icon), m_widget(widget)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Made().pixmap(size, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Made().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        return Made().availableSizes(mode, state);
    }

    QIconEngine* clone() const override
    {
        // The copy takes over the loaded icon and its flag, so copying after the first use does
        // not load it again.
        auto* copy = new DeferredStandardIconEngine(m_style, m_icon, m_widget);
        copy->m_made = m_made;
        copy->m_isMade = m_isMade;
        return copy;
    }

private:
    const QIcon& Made() const
    {
        if (!m_isMade) {
            // Set before the style is asked, so the request is made once at most. If the style is
            // already gone, the icon stays empty for good.
            m_isMade = true;
            if (m_style)
                m_made = m_style->standardIcon(m_icon, nullptr, m_widget);
        }
        return m_made;
    }

    // An icon can outlive the style and the widget it was asked for; these pointers turn null then
    // instead of dangling.
    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_icon;
    QPointer<const QWidget> m_widget;
    // Mutable because availableSizes() is const and may be the first call to load the icon.
    mutable QIcon m_made;
    mutable bool m_isMade = false;
};

class CustomStyle : public QProxyStyle
{
public:
    CustomStyle() = default;
    explicit CustomStyle(const QString& key) : QProxyStyle(key) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        switch (hint) {
            case QStyle::SH_UnderlineShortcut:
                // Zero turns off the underline of shortcut letters.
                return 0;
            case QStyle::SH_Slider_AbsoluteSetButtons:
                // The hint is a mask of mouse buttons: a left click on the groove moves the slider
                // straight to that point instead of by a page.
                return Qt::LeftButton;
            default:
                return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        // An option is valid only during the call and cannot be kept for later, so a request that
        // has one is answered at once. The engine gets the base style because asking this one
        // would end in the same branch and give another deferred icon.
        if (option == nullptr &&
            (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton))
            return QIcon(new DeferredStandardIconEngine(baseStyle(), icon, widget));
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

}  // namespace

QStyle* CreateCustomStyle(QObject* parent, StyleMode mode)
{
    CustomStyle* style = nullptr;
    if (mode == StyleMode::Default) {
        // Without a key the proxy works over the application's default style.
        style = new CustomStyle();
    } else {
        // Stays in force for a mode missing from the table; for Fusion the loop replaces it with
        // "Fusion".
        QString key = QStringLiteral("Windows");
        for (const auto& entry : BASE_STYLES) {
            if (entry.first == mode)
                key = QString::fromLatin1(entry.second);
        }
        style = new CustomStyle(key);
    }
    // A parent deletes the style with itself; with a null parent the caller has to see to its
    // deletion.
    style->setParent(parent);
    return style;
}

}  // namespace Tirvane
}  // namespace Zelbor
