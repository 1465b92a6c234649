#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QPlainTextEdit>

namespace Zelbor {
namespace Tirvane {

// A plain-text edit that drops its selection when it loses the focus, keeping the text and the cursor.
class TIRVANEUTIL_EXPORT CustomSelectionTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit CustomSelectionTextEdit(QWidget* parent = nullptr);
    ~CustomSelectionTextEdit() override;

protected:
    bool event(QEvent* event) override;
};

}  // namespace Tirvane
}  // namespace Zelbor
