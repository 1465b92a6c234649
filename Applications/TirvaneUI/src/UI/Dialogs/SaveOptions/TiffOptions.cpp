/*
 * Lets the user pick the TIFF compression for saving from a combo box whose items carry the
 * setting's value as data. The constructor takes the settings from the caller's list, or the last
 * stored compression when the list has none for TIFF, and selects the matching item.
 * OnCompressionChanged keeps m_settings equal to the selection, and SaveToReplaceSettings puts
 * them into a list. The destructor stores the compression for the next panel.
 */
#include <TirvaneUI/UI/Dialogs/SaveOptions/TiffOptions.h>

#include "ui_TiffOptions.h"

#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/SettingsName.h>

#include <ImageQt/Format/FormatHelperQt.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <FormatInfo/Format/FormatHelper.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <QAbstractItemView>
#include <QEvent>
#include <QListView>
#include <QScrollBar>

#include <algorithm>
#include <array>

namespace Zelbor {
namespace Tirvane {
namespace SaveOptions {

namespace TiffOptionsDetail {

namespace Tiff = RudidUtil::Settings::SaveOptions::Tiff;

struct CompressionItem
{
    const char* text;
    // A reference, not a copy: the string it is bound to must outlive the table, which lives until
    // the program ends.
    const std::string& value;
};

const std::array<CompressionItem, 4>& CompressionItems()
{
    // The order is the order in the combo box, and the first entry is also the fallback for a
    // compression that is not listed. Moving another entry to the front changes that fallback.
    static const std::array<CompressionItem, 4> items = {
        {{QT_TRANSLATE_NOOP("Zelbor::Tirvane::SaveOptions::TiffOptions", "PackBits"),
          Tiff::VAL_COMPRESSION_ALGORITHM_PACKBITS},
         {QT_TRANSLATE_NOOP("Zelbor::Tirvane::SaveOptions::TiffOptions", "None"),
          Tiff::VAL_COMPRESSION_ALGORITHM_RAW},
         {QT_TRANSLATE_NOOP("Zelbor::Tirvane::SaveOptions::TiffOptions", "LZW"),
          Tiff::VAL_COMPRESSION_ALGORITHM_LZW},
         {QT_TRANSLATE_NOOP("Zelbor::Tirvane::SaveOptions::TiffOptions", "ZIP"),
          Tiff::VAL_COMPRESSION_ALGORITHM_DEFLATE}}};
    return items;
}

bool IsListedCompression(const std::string& value)
{
    const auto& items = CompressionItems();
    return std::any_of(items.begin(), items.end(),
                       [&](const CompressionItem& item) { return item.value == value; });
}

}  // namespace TiffOptionsDetail

QPointer<IFormatOptionsWidget> TiffOptions::Create(RudidUtil::IFormatSettings::List& settings,
                                                   QWidget* parent)
{
    // Ownership lies with the parent. The returned QPointer only observes the panel and turns null
    // once it is deleted.
    return new TiffOptions(settings, parent);
}

TiffOptions::TiffOptions(RudidUtil::IFormatSettings::List& settings, QWidget* parent)
    : IFormatOptionsWidget(parent), m_form(std::make_unique<Ui::TiffOptions>())
{
    m_form->setupUi(this);
    QComboBox* combo = m_form->comboBoxCompressionAlgorithm;
    auto* view = new QListView(combo);
    // The combo box takes ownership of the view, so nothing here deletes it.
    combo->setView(view);
    MakeItemViewDesignable(view);
    view->setSpacing(0);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->verticalScrollBar()->setEnabled(false);

    bool listHasTiff = false;
    m_settings = SettingsToEdit<RudidUtil::TiffFormatSettings>(RudidUtil::FormatHelper::FORMAT_TIFF, settings,
                                                               listHasTiff);
    if (!listHasTiff) {
        // The defaults know nothing of the last choice: start from it when it is one.
        const std::string stored =
            GetApplication().GetSettingsManager()->GetString(StoredCompressionKey(), std::string());
        // A stored string that matches none of the four items is ignored, and the settings keep
        // the compression they came with.
        if (TiffOptionsDetail::IsListedCompression(stored))
            m_settings->SetCompressionAlgorithm(stored);
    }

    for (const TiffOptionsDetail::CompressionItem& item : TiffOptionsDetail::CompressionItems())
        combo->addItem(tr(item.text), QString::fromStdString(item.value));
    // Connected after the items are added, because QComboBox selects the first item put into an
    // empty box and OnCompressionChanged would then overwrite the loaded compression with PackBits
    // before findData looks it up.
    connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, &TiffOptions::OnCompressionChanged);

    const int found = combo->findData(QString::fromStdString(m_settings->GetCompressionAlgorithm()),
                                      Qt::UserRole, Qt::MatchCaseSensitive | Qt::MatchExactly);
    if (found < 0) {
        // A compression this panel does not offer would be written as no compression at all: the panel
        // starts on its first item and the settings say so.
        m_initialIndex = 0;
        combo->setCurrentIndex(0);
        // Set explicitly, because the first item is normally current already and
        // setCurrentIndex(0) then emits no change that would bring the value into the settings.
        m_settings->SetCompressionAlgorithm(TiffOptionsDetail::CompressionItems()[0].value);
        return;
    }
    m_initialIndex = found;
    // For an index other than the current one this runs OnCompressionChanged, which writes back
    // the value just looked up, so the settings stay the same.
    combo->setCurrentIndex(found);
}

TiffOptions::~TiffOptions()
{
    // Without an application there is no settings manager to write to, so the choice is dropped.
    if (App::Application* application = FindApplication())
        application->GetSettingsManager()->SetString(StoredCompressionKey(),
                                                     m_settings->GetCompressionAlgorithm());
}

std::string TiffOptions::StoredCompressionKey()
{
    return RudidUtil::Settings::Name(RudidUtil::FormatHelper::FORMAT_TIFF,
                                     RudidUtil::Settings::SaveOptions::Tiff::TAG_COMPRESSION_ALGORITHM,
                                     RudidUtil::Settings::FORMAT_SAVE_SETTINGS);
}

std::string TiffOptions::GetCompression() const
{
    return m_settings->GetCompressionAlgorithm();
}

void TiffOptions::OnCompressionChanged(int index)
{
    // QComboBox reports -1 when nothing is selected. There is no item data to read then, so the
    // last compression stays.
    if (index < 0)
        return;
    m_settings->SetCompressionAlgorithm(
        m_form->comboBoxCompressionAlgorithm->itemData(index, Qt::UserRole).toString().toStdString());
    emit settingsChanged();
}

QString TiffOptions::toString() const
{
    return QStringLiteral("%1 (%2)").arg(m_form->labelCompressionAlgorithm->text(),
                                         m_form->comboBoxCompressionAlgorithm->currentText());
}

void TiffOptions::UpdateStatisticsParameters(std::map<std::string, std::string>& parameters) const
{
    // Compares with the item the panel started on, so going from LZW to ZIP and back counts as
    // unchanged, and so does starting on the fallback item.
    const bool changed = m_form->comboBoxCompressionAlgorithm->currentIndex() != m_initialIndex;
    parameters.emplace(
        DovizIded::IStatisticsEventHandler::KEY_SAVING_IMAGE_TIFF_SETTINGS_CHANGED,
        changed ? DovizIded::IStatisticsEventHandler::VAL_YES : DovizIded::IStatisticsEventHandler::VAL_NO);
}

void TiffOptions::SaveToReplaceSettings(RudidUtil::IFormatSettings::List& settings)
{
    RudidUtil::FormatHelperQt::SetFormatSettingForFormat(settings, m_settings,
                                                         RudidUtil::FormatHelper::FORMAT_TIFF);
}

void TiffOptions::changeEvent(QEvent* event)
{
    IFormatOptionsWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_form->retranslateUi(this);
}

}  // namespace SaveOptions
}  // namespace Tirvane
}  // namespace Zelbor
