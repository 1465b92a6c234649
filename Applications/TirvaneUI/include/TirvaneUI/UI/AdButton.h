#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QToolButton>

namespace Zelbor {
namespace Tirvane {

// The what's-new button of the top bar; it opens the link of its URL key.
class TIRVANEUI_EXPORT AdButton : public QToolButton
{
    Q_OBJECT

public:
    explicit AdButton(QWidget* parent = nullptr);
    ~AdButton() override;

    void SetUrl(int urlKey);
    int GetUrl() const { return m_urlKey; }

private:
    int m_urlKey = -1;
};

}  // namespace Tirvane
}  // namespace Zelbor
