/*
 * Lets the user choose one kind of text transformation and change it with sliders that write
 * straight into a text record. Checking a button rebuilds the sliders from a table for that kind,
 * while SetupTransformations hands over the record and refreshes the sliders already there. The
 * record is borrowed, not owned, so it must outlive its use here or be replaced by another call.
 * Until one is set, reads give 0 and writes are dropped. A moving slider writes its value first
 * and then signals the change, so listeners find the record up to date.
 */
#include <TirvaneText/UI/TextTransformationFrame.h>

#include <TirvaneText/UI/WaveSelectionWidget.h>

#include <TirvaneUtil/UI/Sliders/LinearConversionSlider.h>

#include <EditCore/Shapes/TextInfo.h>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>

#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {
namespace {

// The record field a slider writes.
enum class Field
{
    Rotation,
    LetterAngle,
    Strength,
    ShearX,
    ShearY,
    ProjectionX,
    ProjectionY,
};

// Describes one slider and the linear mapping from its positions to record values. Positions -100
// to 100 over values -3 to 3 turn position 50 into 1.5.
struct SliderDescriptor
{
    // Also the key by which findChild finds the slider again, so it must be unique in the table
    // and match the name used in OnWaveTypeChanged.
    const char* objectName;
    // A translation key, not the text that is shown.
    const char* accessibleName;
    int sliderMinimum;
    int sliderMaximum;
    int valueMinimum;
    int valueMaximum;
    Field field;
};

// The sliders of each transformation type, in the order they are shown.
const std::vector<std::vector<SliderDescriptor>>& SliderTable()
{
    // Indexed by the transformation type, so the rows must follow the order of its values. The
    // empty first row belongs to None. The wave row has no accessible name because WaveSliderName
    // picks one for the chosen variant.
    static const std::vector<std::vector<SliderDescriptor>> table = {
        {},
        {{"sliderRotationAngle", "rotationAngleName", -180, 180, -180, 180, Field::Rotation}},
        {{"sliderDirectionAngle", "directionAngleName", -180, 180, -180, 180, Field::LetterAngle}},
        {{"sliderWaveStrength", "", -100, 100, -1, 1, Field::Strength}},
        {{"sliderHorizontalShear", "horizontalShearName", -100, 100, -3, 3, Field::ShearX},
         {"sliderVerticalShear", "verticalShearName", -100, 100, -2, 2, Field::ShearY}},
        {{"sliderHorizontalPerspective", "horizontalPerspectiveName", -100, 100, -89, 89, Field::ProjectionX},
         {"sliderVerticalPerspective", "verticalPerspectiveName", -100, 100, -89, 89, Field::ProjectionY}},
    };
    return table;
}

const char* WaveSliderName(int waveType)
{
    // Returns a key for Translated. Any value other than the wave and the circle gets the fish-eye
    // name.
    switch (waveType) {
        case WaveSelectionWidget::Wave:
            return "waveSliderName";
        case WaveSelectionWidget::Circle:
            return "arcSliderName";
        default:
            return "fishEyeSliderName";
    }
}

QString Translated(const char* key)
{
    // All strings of the frame share this one context. When no translation is installed, Qt
    // returns the key itself.
    return QCoreApplication::translate("TextTransformationFrame", key);
}

}  // namespace

struct TextTransformationFrame::Impl
{
    QVBoxLayout* verticalLayout_3 = nullptr;
    QHBoxLayout* deformButtonsLayout = nullptr;
    QToolButton* rotateTextToolButton = nullptr;
    QToolButton* rotateLettersToolButton = nullptr;
    WaveSelectionWidget* waveToolButton = nullptr;
    QToolButton* shearToolButton = nullptr;
    QToolButton* perspectiveToolButton = nullptr;
    QFrame* deformToolFrame = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    // Kept so that RetranslateUi can renew their tooltips after a language change.
    std::vector<QToolButton*> waveVariants;

    // Borrowed from the caller of SetupTransformations and null until the first call.
    DovizIded::TextInfo* record = nullptr;
    int type = None;
    // The deformation type of the chosen wave variant. It goes into the record only when the
    // strength is written.
    int deformation = 0;
    // While set, newly built sliders start at 0 instead of at the record's value. The next
    // SetupTransformations clears it.
    bool reset = false;

    void SetupUi(QFrame* frame)
    {
        if (frame->objectName().isEmpty())
            frame->setObjectName(QStringLiteral("TextTransformationFrame"));
        frame->resize(400, 300);
        frame->setFrameShape(QFrame::NoFrame);
        frame->setFrameShadow(QFrame::Plain);
        verticalLayout_3 = new QVBoxLayout(frame);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setContentsMargins(0, 0, 0, 0);
        deformButtonsLayout = new QHBoxLayout();
        deformButtonsLayout->setObjectName(QStringLiteral("deformButtonsLayout"));
        deformButtonsLayout->setSpacing(4);
        deformButtonsLayout->setContentsMargins(0, 0, 0, 0);
        // Adds each button to the row as it is made, so the order of the calls is the order on
        // screen. The wave button has a class of its own and is therefore built separately,
        // between the others.
        const auto makeButton = [frame, this](const char* name) {
            auto* button = new QToolButton(frame);
            button->setObjectName(QString::fromLatin1(name));
            button->setCheckable(true);
            deformButtonsLayout->addWidget(button);
            return button;
        };
        rotateTextToolButton = makeButton("rotateTextToolButton");
        rotateLettersToolButton = makeButton("rotateLettersToolButton");
        waveToolButton = new WaveSelectionWidget(frame);
        waveToolButton->setObjectName(QStringLiteral("waveToolButton"));
        waveToolButton->setCheckable(true);
        deformButtonsLayout->addWidget(waveToolButton);
        shearToolButton = makeButton("shearToolButton");
        perspectiveToolButton = makeButton("perspectiveToolButton");
        // Takes up the spare width, so the buttons stay together at the start of the row.
        deformButtonsLayout->addStretch();
        verticalLayout_3->addLayout(deformButtonsLayout);
        deformToolFrame = new QFrame(frame);
        deformToolFrame->setObjectName(QStringLiteral("deformToolFrame"));
        deformToolFrame->setMinimumSize(0, 0);
        deformToolFrame->setFrameShape(QFrame::NoFrame);
        deformToolFrame->setFrameShadow(QFrame::Plain);
        // Stays empty here; UpdateSliders fills it with the sliders of the chosen type.
        verticalLayout = new QVBoxLayout(deformToolFrame);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(10);
        verticalLayout->setContentsMargins(0, 6, 0, 0);
        verticalLayout_3->addWidget(deformToolFrame);
    }

    // Needs the buttons to exist. It runs once during construction and again whenever the language
    // changes.
    void RetranslateUi(QFrame* frame)
    {
        frame->setWindowTitle(Translated("Frame"));
        rotateTextToolButton->setText(Translated("rt"));
        rotateTextToolButton->setToolTip(Translated("Rotate text"));
        rotateLettersToolButton->setText(Translated("rl"));
        rotateLettersToolButton->setToolTip(Translated("Rotate text with letters"));
        waveToolButton->setText(Translated("w"));
        waveToolButton->setToolTip(QString());
        shearToolButton->setText(Translated("t"));
        shearToolButton->setToolTip(Translated("Shear text"));
        perspectiveToolButton->setText(Translated("p"));
        perspectiveToolButton->setToolTip(Translated("Perspective text"));
        // Each variant carries its tooltip key as a property, so the key survives when the visible
        // text is replaced. The temporary byte array lives until the end of the statement, which
        // keeps the pointer valid during the call.
        for (QToolButton* variant : waveVariants)
            variant->setToolTip(Translated(variant->property("tooltipText").toByteArray().constData()));
    }

    // The rotation is part of the record's position, while the other fields belong to its
    // rendering settings.
    double Read(Field field) const
    {
        if (!record)
            return 0.0;
        const auto& values = record->RenderingSettings();
        switch (field) {
            case Field::Rotation:
                return record->position.angle;
            case Field::LetterAngle:
                return values.letterAngle;
            case Field::Strength:
                return values.deformationStrength;
            case Field::ShearX:
                return values.shear.X;
            case Field::ShearY:
                return values.shear.Y;
            case Field::ProjectionX:
                return values.projection.X;
            case Field::ProjectionY:
                return values.projection.Y;
        }
        return 0.0;
    }

    void Write(Field field, double value)
    {
        if (!record)
            return;
        auto& values = record->RenderingSettings();
        switch (field) {
            case Field::Rotation:
                record->position.angle = value;
                break;
            case Field::LetterAngle:
                values.letterAngle = value;
                break;
            case Field::Strength:
                // Type and strength are written together. Picking another wave variant thus leaves
                // the record as it was until the strength slider moves.
                if (values.deformationType != deformation)
                    values.deformationType = deformation;
                values.deformationStrength = value;
                break;
            case Field::ShearX:
                values.shear.X = value;
                break;
            case Field::ShearY:
                values.shear.Y = value;
                break;
            case Field::ProjectionX:
                values.projection.X = value;
                break;
            case Field::ProjectionY:
                values.projection.Y = value;
                break;
        }
    }

    // The value a slider of the current type shows for the record: the wave strength only when the
    // record's deformation is the chosen variant's.
    double Shown(Field field) const
    {
        // A record bent as a circle with strength 0.5 shows 0 while the wave variant is chosen,
        // because its 0.5 means something only for the circle.
        if (field == Field::Strength && record &&
            record->RenderingSettings().deformationType !=
                WaveSelectionWidget::DeformationOf(waveToolButton->GetCurrentWaveType()))
            return 0.0;
        return Read(field);
    }
};

TextTransformationFrame::TextTransformationFrame(QWidget* parent)
    : QFrame(parent), m_impl(std::make_unique<Impl>())
{
    m_impl->SetupUi(this);
    WaveSelectionWidget* wave = m_impl->waveToolButton;
    // The variants have to be created before RetranslateUi, which gives them their tooltips.
    m_impl->waveVariants = {
        wave->CreateButton(WaveSelectionWidget::Wave, QStringLiteral("wave"), QStringLiteral("waveTooltip")),
        wave->CreateButton(WaveSelectionWidget::Circle, QStringLiteral("circle"),
                           QStringLiteral("circleTooltip")),
        wave->CreateButton(WaveSelectionWidget::FishEye, QStringLiteral("fishEye"),
                           QStringLiteral("fishEyeTooltip"))};
    m_impl->RetranslateUi(this);

    // One exclusive group covers the four plain buttons and the wave variants, so choosing any of
    // them releases the rest. The wave button itself is not a member.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (QToolButton* button : {m_impl->rotateTextToolButton, m_impl->rotateLettersToolButton,
                                m_impl->shearToolButton, m_impl->perspectiveToolButton})
        group->addButton(button);
    for (QToolButton* variant : m_impl->waveVariants)
        group->addButton(variant);

    const auto onChecked = [this](QAbstractButton* button, int type) {
        // toggled also fires for the button being released. Only the one being checked may rebuild
        // the sliders, or each switch would build them twice.
        connect(button, &QAbstractButton::toggled, this, [this, type](bool checked) {
            if (checked)
                UpdateSliders(type);
        });
    };
    onChecked(m_impl->rotateTextToolButton, RotateText);
    onChecked(m_impl->rotateLettersToolButton, RotateTextWithLetters);
    onChecked(m_impl->shearToolButton, Shear);
    onChecked(m_impl->perspectiveToolButton, Perspective);
    onChecked(wave, Wave);
    connect(wave, &WaveSelectionWidget::waveTypeChanged, this,
            [this](WaveSelectionWidget::WaveType type) { OnWaveTypeChanged(type); });
}

TextTransformationFrame::~TextTransformationFrame() = default;

// Replaces the sliders with those of the given type. Type None, or one beyond the table, leaves
// the frame without sliders but still announces the change.
void TextTransformationFrame::UpdateSliders(int type)
{
    m_impl->type = type;
    // Deleted at once rather than later, so that a lookup by name cannot find an old slider beside
    // its successor. findChildren returns a list of its own, which makes deleting during the loop
    // possible.
    for (AbstractSliderWidget* slider : findChildren<AbstractSliderWidget*>())
        delete slider;
    const int waveType = m_impl->waveToolButton->GetCurrentWaveType();
    if (type == Wave)
        m_impl->deformation = WaveSelectionWidget::DeformationOf(waveType);
    if (type > None && type < static_cast<int>(SliderTable().size())) {
        for (const SliderDescriptor& descriptor : SliderTable()[type]) {
            auto* slider = new LinearConversionSlider();
            slider->setObjectName(QString::fromLatin1(descriptor.objectName));
            const char* name = type == Wave ? WaveSliderName(waveType) : descriptor.accessibleName;
            slider->setAccessibleName(Translated(name));
            {
                const QSignalBlocker blocker(slider);
                slider->Initialize(descriptor.sliderMinimum, descriptor.valueMinimum,
                                   descriptor.sliderMaximum, descriptor.valueMaximum, 0);
                // Starts from the borrowed record, or from 0 after a reset or while there is no
                // record.
                slider->SetValue(m_impl->reset ? 0.0 : m_impl->Read(descriptor.field));
            }
            const Field field = descriptor.field;
            // The signal's integer is ignored, because GetValue gives the value already converted
            // to the record's range.
            connect(slider, &AbstractSliderWidget::valueChanging, this, [this, slider, field](int) {
                m_impl->Write(field, slider->GetValue());
                emit sliderValueChanging();
            });
            connect(slider, &AbstractSliderWidget::valueChangeFinished, this,
                    &TextTransformationFrame::sliderValueChangeFinished);
            slider->setMinimumHeight(slider->sizeHint().height());
            // The slider was created without a parent. Adding it to this layout makes it a child
            // of the tool frame, which gives it an owner and lets findChild reach it.
            m_impl->verticalLayout->addWidget(slider);
        }
    }
    // Deferred to the next turn of the event loop, after the current click has been handled. With
    // the frame as context, the call is dropped if the frame is destroyed first.
    QTimer::singleShot(0, this, &TextTransformationFrame::transformTypeChanged);
}

// Takes the record to edit and shows its values in the sliders already built. A null record is
// allowed and shows 0 everywhere.
void TextTransformationFrame::SetupTransformations(DovizIded::TextInfo* record)
{
    m_impl->record = record;
    m_impl->reset = false;
    // With no type chosen there are no sliders to refresh. The record is already stored, so
    // sliders built later read from it.
    if (m_impl->type == None || m_impl->type >= static_cast<int>(SliderTable().size()))
        return;
    for (const SliderDescriptor& descriptor : SliderTable()[m_impl->type]) {
        auto* slider = findChild<LinearConversionSlider*>(QString::fromLatin1(descriptor.objectName));
        if (!slider)
            continue;
        // Showing a value must not count as an edit, since it would be written back and signalled
        // as a change by the user.
        const QSignalBlocker blocker(slider);
        slider->SetValue(m_impl->Shown(descriptor.field));
    }
}

// Sets the sliders of the current type to 0 and makes those of types chosen later start there too.
// Unlike SetupTransformations it blocks no signals, so whatever the sliders emit is handled as an
// ordinary change.
void TextTransformationFrame::ResetTransformations()
{
    m_impl->reset = true;
    for (LinearConversionSlider* slider : findChildren<LinearConversionSlider*>())
        slider->SetValue(0.0);
}

void TextTransformationFrame::OnWaveTypeChanged(int waveType)
{
    // Stored even when no strength slider exists, so that the next strength written uses the right
    // type.
    m_impl->deformation = WaveSelectionWidget::DeformationOf(waveType);
    auto* slider = findChild<LinearConversionSlider*>(QStringLiteral("sliderWaveStrength"));
    if (!slider)
        return;
    // The same slider serves all the variants; only its accessible name and shown value change,
    // without a rebuild.
    slider->setAccessibleName(Translated(WaveSliderName(waveType)));
    const QSignalBlocker blocker(slider);
    slider->SetValue(m_impl->Shown(Field::Strength));
}

void TextTransformationFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_impl->RetranslateUi(this);
    // The base class still gets every event, the language change included.
    QFrame::changeEvent(event);
}

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
