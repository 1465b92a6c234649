#pragma once

#include <TirvaneAutoRestorer/TirvaneAutoRestorerExport.h>

#include <QString>
#include <QWidget>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAutoRestorer {

class Ui_InfoLabel;

// One advice line of the restoration panel's information box: a picture, the text and a separator.
class TIRVANEAUTORESTORER_EXPORT InfoLabel : public QWidget
{
    Q_OBJECT

public:
    InfoLabel(const QString& text, QWidget* parent);
    ~InfoLabel() override;

    void SetText(const QString& text);
    QString GetText() const;

private:
    std::unique_ptr<Ui_InfoLabel> m_ui;
};

}  // namespace TirvaneAutoRestorer
}  // namespace Tirvane
}  // namespace Zelbor
