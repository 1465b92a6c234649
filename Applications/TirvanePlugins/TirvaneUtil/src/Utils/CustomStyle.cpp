#include <TirvaneUtil/Utils/CustomStyle.h>

#include <QProxyStyle>
#include <QString>

#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace {

const std::pair<StyleMode, const char*> BASE_STYLES[] = {
    {StyleMode::Fusion, "Fusion"},
    {StyleMode::Windows, "Windows"},
    {StyleMode::Macintosh, "Macintosh"},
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
                return 0;
            case QStyle::SH_Slider_AbsoluteSetButtons:
                return Qt::LeftButton;
            default:
                return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }
};

}  // namespace

QStyle* CreateCustomStyle(QObject* parent, StyleMode mode)
{
    CustomStyle* style = nullptr;
    if (mode == StyleMode::Default) {
        style = new CustomStyle();
    } else {
        QString key = QStringLiteral("Windows");
        for (const auto& entry : BASE_STYLES) {
            if (entry.first == mode)
                key = QString::fromLatin1(entry.second);
        }
        style = new CustomStyle(key);
    }
    style->setParent(parent);
    return style;
}

}  // namespace Tirvane
}  // namespace Zelbor
