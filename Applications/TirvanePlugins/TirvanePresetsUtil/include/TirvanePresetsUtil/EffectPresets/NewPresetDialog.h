#pragma once

#include <TirvanePresetsUtil/TirvanePresetsUtilExport.h>

#include <QDialog>
#include <QString>
#include <QStringList>

class Ui_NewPresetDialog;

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// Names a new user preset or renames one. Save is enabled for a name (trimmed) that is not empty and not
// the name given by SetName; a name already in use is refused with an alert and the dialog stays open.
class TIRVANEPRESETSUTIL_EXPORT NewPresetDialog : public QDialog
{
    Q_OBJECT

public:
    enum Mode
    {
        Rename = 0,
        Create = 1,
    };

    static constexpr int MAX_NAME_LENGTH = 50;

    NewPresetDialog(const QStringList& names, Mode mode, QWidget* parent = nullptr);
    ~NewPresetDialog() override;

    void SetName(const QString& name);
    QString GetName() const;

public slots:
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void UpdateState();

private:
    Ui_NewPresetDialog* m_form;
    QStringList m_names;
    QString m_initialName;
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
