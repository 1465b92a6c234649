#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QScopedPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <map>
#include <string>

class Ui_SuccessWidget;

namespace Zelbor {
namespace Tirvane {

// The share dialog's page after a successful share: opens the post and the folder of the local copy,
// and counts which of the two the user opened.
class TIRVANEUI_EXPORT SuccessWidget : public QWidget
{
public:
    SuccessWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~SuccessWidget() override;

    // The post, the local copy (empty when none) and the error of the local copy (a translation source;
    // empty when it was saved or not asked for).
    void SetParams(const QUrl& post, const QString& path, const QString& error);
    // What the user opened: KEY_SHARE_VIEW_POST_CLICK and KEY_SHARE_VIEW_FOLDER_CLICK, VAL_YES once
    // clicked.
    std::map<std::string, std::string> GetStatParams() const;

private:
    void OnPostClicked();
    void OnFolderClicked();

    QScopedPointer<Ui_SuccessWidget> m_ui;
    QUrl m_post;
    QString m_path;
    std::map<std::string, std::string> m_statistics;
};

}  // namespace Tirvane
}  // namespace Zelbor
