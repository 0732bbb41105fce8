/*
 * Builds the colour adjustment window and keeps its widgets, the edited ColourSettings and the
 * preview in step. Every edit flows into m_edited through SetValue or ShowSettings, whether it is
 * typed, slid, dragged on the diagram, taken from a preset or picked in a colour dialog. Each of
 * those paths ends in OnEdited, which redraws the band preview and the diagram, rechecks the
 * warnings, and enables Apply while m_edited differs from m_stored. Widget updates made on the
 * model's behalf run under QSignalBlocker, so they do not loop back into the edit path. Apply
 * writes the difference from m_stored, then requests a braid rebuild and reports the answer in the
 * status line.
 */
#include "tools/tintrax/ColourWindow.h"

#include "tools/tintrax/BandPreview.h"
#include "tools/tintrax/BraidRebuild.h"
#include "tools/tintrax/ChromaticityDiagram.h"
#include "tools/tintrax/core/Chromaticity.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kDefaultBells = 12;
constexpr int kMostBells = 2000; // more than any screen is wide at zoom 1

// The settings with a slider as well as a spin box.
constexpr Setting kSliderSettings[] = {Setting::Bottom, Setting::Top, Setting::Intensity,
                                       Setting::Gamma};

// The rows of the colour space: the label, then its x and y values.
struct SpaceRow {
    const char* label;
    Setting x;
    Setting y;
};
// Listed in the order of CChromaticityDiagram::Point (Red, Green, Blue, White), because the
// pointDragged handler indexes this table by the point number it receives.
constexpr SpaceRow kSpaceRows[] = {{"Red", Setting::RedX, Setting::RedY},
                                   {"Green", Setting::GreenX, Setting::GreenY},
                                   {"Blue", Setting::BlueX, Setting::BlueY},
                                   {"White", Setting::WhiteX, Setting::WhiteY}};

constexpr Highlight kHighlights[] = {Highlight::Treble, Highlight::Tenor};

// Gives each warning label a distinct object name built from its setting's name, such as "warning
// Gamma".
QString WarningObjectName(Setting setting) {
    return QStringLiteral("warning ") + InfoOf(setting).name;
}

// Converts a value to a slider position counted in the setting's steps, after clamping it to the
// setting's range; a NaN or infinite value goes to the minimum. Intensity 1.5 with step 0.01 gives
// 150, and Gamma's −5 … 5 in steps of 0.05 gives a slider of −100 … 100.
int SliderPosition(Setting setting, double value) {
    const SettingInfo& info = InfoOf(setting);
    const double clamped =
        std::isfinite(value) ? std::clamp(value, info.minimum, info.maximum) : info.minimum;
    return static_cast<int>(std::lround(clamped / info.step));
}

} // namespace

// m_stored starts as a copy of what was read, so Apply at first writes only values edited
// afterwards; m_edited is filled again by ShowSettings at the end.
CColourWindow::CColourWindow(QWidget* parent)
    : QMainWindow(parent), m_start(ReadColourSettings()), m_stored(m_start), m_edited(m_start),
      m_shown(ReadHighlightsShown()) {
    setWindowTitle(QStringLiteral("Colour Adjustment"));

    auto* editors = new QWidget;
    auto* grid = new QGridLayout(editors);
    // One row counter runs through the three setup functions, each adding its rows below the
    // previous one's. The stretch on the row after the last keeps the editors packed at the top.
    int row = 0;
    setupEditors(*grid, row);
    setupSpace(*grid, row);
    setupHighlights(*grid, row);
    grid->setRowStretch(row, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(editors);
    left->addWidget(setupActions());

    auto* central = new QWidget;
    auto* columns = new QHBoxLayout(central);
    columns->addLayout(left);
    columns->addWidget(setupPreview(), 1);
    setCentralWidget(central);

    // The timer is single-shot and is started only when it is not already running. The first edit
    // of a burst therefore starts it, and Apply runs once, kDragApplyMs later, taking in every
    // edit made meanwhile.
    m_dragApply.setSingleShot(true);
    m_dragApply.setInterval(kDragApplyMs);
    connect(&m_dragApply, &QTimer::timeout, this, &CColourWindow::Apply);

    // This call must come after every widget exists, since OnEdited reads the bell count and
    // redraws the preview, diagram, warnings and buttons.
    ShowSettings(m_start);
}

// Maps a colour-space y value to its row's x value, which is where that row's single warning label
// is filed; every other setting is its own row. GreenY gives GreenX, and Gamma gives Gamma.
Setting CColourWindow::RowOf(Setting setting) {
    for (const SpaceRow& r : kSpaceRows)
        if (setting == r.y)
            return r.x;
    return setting;
}

// Adds a hidden, word-wrapped label on its own row, spanning the value columns, and files it in
// m_warnings under `setting`; OnEdited fills it and shows it.
QLabel* CColourWindow::AddWarningRow(QGridLayout& grid, int& row, Setting setting) {
    auto* warning = new QLabel;
    warning->setObjectName(WarningObjectName(setting));
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: #b01818;"));
    warning->hide();
    grid.addWidget(warning, row++, 1, 1, 3);
    m_warnings[Index(setting)] = warning;
    return warning;
}

void CColourWindow::setupEditors(QGridLayout& grid, int& row) {
    auto* heading = new QLabel(QStringLiteral("<b>Spectrum and output</b>"));
    grid.addWidget(heading, row++, 0, 1, 4);
    for (Setting setting : kSliderSettings) {
        const SettingInfo& info = InfoOf(setting);
        auto* spin = new QDoubleSpinBox;
        spin->setObjectName(info.name);
        spin->setRange(info.minimum, info.maximum);
        spin->setSingleStep(info.step);
        spin->setDecimals(info.decimals);
        spin->setSuffix(QString::fromUtf8(info.unit));
        // With keyboard tracking off, valueChanged fires once when typing is finished rather than
        // at each keystroke, so each typed number makes one edit.
        spin->setKeyboardTracking(false);
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setObjectName(QStringLiteral("slider ") + info.name);
        slider->setRange(SliderPosition(setting, info.minimum),
                         SliderPosition(setting, info.maximum));
        slider->setMinimumWidth(160);
        m_editors[Index(setting)] = spin;
        m_sliders[Index(setting)] = slider;
        grid.addWidget(new QLabel(QString::fromUtf8(info.name)), row, 0);
        grid.addWidget(slider, row, 1, 1, 2);
        grid.addWidget(spin, row++, 3);
        AddWarningRow(grid, row, setting);

        // The slider only moves the spin box, and the spin box's valueChanged makes the edit.
        // SetValue then moves the slider back under a signal blocker, so the chain stops there.
        // Position 150 on Intensity sets 1.5.
        connect(slider, &QSlider::valueChanged, this,
                [spin, step = info.step](int position) { spin->setValue(position * step); });
        connect(spin, &QDoubleSpinBox::valueChanged, this,
                [this, setting](double value) { SetValue(setting, value); });
    }
}

void CColourWindow::setupSpace(QGridLayout& grid, int& row) {
    grid.addWidget(new QLabel(QStringLiteral("<b>Colour space</b> (CIE x, y)")), row, 0, 1, 3);
    m_presets = new QComboBox;
    m_presets->setObjectName(QStringLiteral("presets"));
    m_presets->addItem(QStringLiteral("Preset…"));
    for (const ColourPreset& preset : ColourPresets())
        m_presets->addItem(QString::fromUtf8(preset.name));
    // Item 0 is the "Preset…" prompt, so item k picks ColourPresets()[k − 1]; the list is then set
    // back to the prompt so it keeps showing it.
    connect(m_presets, &QComboBox::activated, this, [this](int item) {
        if (item > 0)
            ChoosePreset(item - 1);
        m_presets->setCurrentIndex(0);
    });
    grid.addWidget(m_presets, row++, 3);
    for (const SpaceRow& r : kSpaceRows) {
        grid.addWidget(new QLabel(QString::fromUtf8(r.label)), row, 0);
        int column = 1;
        for (Setting setting : {r.x, r.y}) {
            const SettingInfo& info = InfoOf(setting);
            auto* spin = new QDoubleSpinBox;
            spin->setObjectName(info.name);
            spin->setRange(info.minimum, info.maximum);
            spin->setSingleStep(info.step);
            spin->setDecimals(info.decimals);
            spin->setPrefix(setting == r.x ? QStringLiteral("x ") : QStringLiteral("y "));
            spin->setKeyboardTracking(false);
            m_editors[Index(setting)] = spin;
            grid.addWidget(spin, row, column++);
            connect(spin, &QDoubleSpinBox::valueChanged, this,
                    [this, setting](double value) { SetValue(setting, value); });
        }
        ++row;
        // There is one warning row per point, filed under its x value; RowOf sends the y value's
        // warnings to the same label.
        AddWarningRow(grid, row, r.x);
    }
}

void CColourWindow::setupHighlights(QGridLayout& grid, int& row) {
    grid.addWidget(new QLabel(QStringLiteral("<b>Highlights</b>")), row++, 0, 1, 4);
    for (Highlight h : kHighlights) {
        auto* button = new QPushButton;
        button->setObjectName(NameOf(h));
        button->setMinimumWidth(110);
        // Indexed by the Highlight's value, matching the two slots of m_colourButtons and the
        // order of kHighlights.
        m_colourButtons[static_cast<std::size_t>(h)] = button;
        grid.addWidget(new QLabel(QString::fromUtf8(NameOf(h))), row, 0);
        grid.addWidget(button, row++, 1, 1, 2);
        connect(button, &QPushButton::clicked, this, [this, h] { PickColour(h); });
    }
}

QWidget* CColourWindow::setupPreview() {
    auto* box = new QGroupBox(QStringLiteral("Preview"));
    auto* layout = new QVBoxLayout(box);

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("Bells")));
    m_bells = new QSpinBox;
    m_bells->setObjectName(QStringLiteral("bells"));
    m_bells->setRange(1, kMostBells);
    // This value is set before valueChanged is connected below, so it does not run OnEdited while
    // the preview and diagram are still null.
    m_bells->setValue(kDefaultBells);
    controls->addWidget(m_bells);
    for (int bells : {8, 12, 50}) {
        auto* quick = new QPushButton(QString::number(bells));
        quick->setMaximumWidth(40);
        controls->addWidget(quick);
        connect(quick, &QPushButton::clicked, this, [this, bells] { SetBells(bells); });
    }
    m_showTreble = new QCheckBox(QStringLiteral("Treble"));
    m_showTreble->setChecked(m_shown.treble);
    m_showTenor = new QCheckBox(QStringLiteral("Tenor"));
    m_showTenor->setChecked(m_shown.tenor);
    controls->addStretch(1);
    controls->addWidget(m_showTreble);
    controls->addWidget(m_showTenor);
    layout->addLayout(controls);

    m_preview = new CBandPreview;
    layout->addWidget(m_preview);
    m_diagram = new CChromaticityDiagram;
    layout->addWidget(m_diagram, 1);

    connect(m_bells, &QSpinBox::valueChanged, this, [this] { OnEdited(); });
    connect(m_showTreble, &QCheckBox::toggled, this, [this](bool on) {
        m_shown.treble = on;
        OnEdited();
    });
    connect(m_showTenor, &QCheckBox::toggled, this, [this](bool on) {
        m_shown.tenor = on;
        OnEdited();
    });
    connect(m_diagram, &CChromaticityDiagram::pointDragged, this,
            [this](int point, double x, double y) {
                // To the editors' four decimals, so the value held is the value shown.
                const auto shown = [](double v) { return std::round(v * 1e4) / 1e4; };
                const SpaceRow& r = kSpaceRows[point];
                // A dragged 0.312749 is held as 0.3127. Each SetValue redraws, so every drag step
                // redraws twice, once for x and once for y.
                SetValue(r.x, shown(x));
                SetValue(r.y, shown(y));
            });
    return box;
}

QWidget* CColourWindow::setupActions() {
    auto* actions = new QWidget;
    auto* layout = new QGridLayout(actions);
    auto* revert = new QPushButton(QStringLiteral("Revert"));
    revert->setObjectName(QStringLiteral("revert"));
    auto* defaults = new QPushButton(QStringLiteral("Defaults"));
    defaults->setObjectName(QStringLiteral("defaults"));
    m_apply = new QPushButton(QStringLiteral("Apply"));
    m_apply->setObjectName(QStringLiteral("apply"));
    m_apply->setDefault(true);
    m_applyAsDrag = new QCheckBox(QStringLiteral("Apply as I drag"));
    m_status = new QLabel;
    m_status->setWordWrap(true);
    layout->addWidget(revert, 0, 0);
    layout->addWidget(defaults, 0, 1);
    layout->addWidget(m_apply, 0, 2);
    layout->addWidget(m_applyAsDrag, 1, 0, 1, 3);
    layout->addWidget(m_status, 2, 0, 1, 3);
    connect(revert, &QPushButton::clicked, this, &CColourWindow::Revert);
    connect(defaults, &QPushButton::clicked, this, &CColourWindow::RestoreDefaults);
    connect(m_apply, &QPushButton::clicked, this, &CColourWindow::Apply);
    return actions;
}

// Looks the label up through RowOf, so asking about a y value gives its row's warnings. A hidden
// label means the row has no warnings and gives an empty string.
QString CColourWindow::Warnings(Setting setting) const {
    const QLabel* label = m_warnings[Index(RowOf(setting))];
    return label && !label->isHidden() ? label->text() : QString();
}

void CColourWindow::SetValue(Setting setting, double value) {
    m_edited.Set(setting, value);
    QDoubleSpinBox* spin = m_editors[Index(setting)];
    if (spin->value() != value) {
        const QSignalBlocker quiet(spin);
        spin->setValue(value);
    }
    if (QSlider* slider = m_sliders[Index(setting)]) {
        const QSignalBlocker quiet(slider);
        slider->setValue(SliderPosition(setting, value));
    }
    OnEdited();
    if (m_applyAsDrag->isChecked() && !m_dragApply.isActive())
        m_dragApply.start();
}

void CColourWindow::SetHighlightColour(Highlight highlight, ColourRef colour) {
    m_edited.SetColour(highlight, colour);
    OnEdited();
}

// Copies the edited settings and replaces only the eight space values, so the spectrum, output and
// highlight colours stay as edited. An index outside the list does nothing.
void CColourWindow::ChoosePreset(int index) {
    const std::vector<ColourPreset>& presets = ColourPresets();
    if (index < 0 || index >= static_cast<int>(presets.size()))
        return;
    ColourSettings settings = m_edited;
    settings.SetSpace(presets[static_cast<std::size_t>(index)].space);
    ShowSettings(settings);
}

void CColourWindow::SetBells(int bells) {
    m_bells->setValue(bells); // redraws through its valueChanged
}

// Returns to the values found when the window opened, not to the last applied ones; after an Apply
// this makes Apply enabled again whenever those values differ.
void CColourWindow::Revert() {
    ShowSettings(m_start);
}

void CColourWindow::RestoreDefaults() {
    ShowSettings(DefaultColourSettings());
}

void CColourWindow::Apply() {
    // Stopping a pending timer keeps it from running a second Apply just after this one.
    m_dragApply.stop();
    const SettingsWritten result = WriteChangedSettings(m_edited, m_stored);
    if (!result.error.empty()) {
        // The edits stay unapplied, so Apply can be tried again once the folder is fixed; a
        // running Vantrel has nothing new to read.
        m_status->setText(
            QStringLiteral("Nothing was written: %1.").arg(QString::fromStdString(result.error)));
        emit applied(0, false);
        return;
    }
    // m_stored takes the edits only on success; OnEdited then finds edited equal to stored and
    // disables Apply.
    const int written = result.values;
    m_stored = m_edited;
    OnEdited();
    const QString what = written == 1 ? QStringLiteral("1 value written")
                                      : QStringLiteral("%1 values written").arg(written);
    m_status->setText(what + QStringLiteral("; asking Vantrel to rebuild its braid…"));
    // The status line first says what was written and then, when the callback runs, adds the
    // rebuild request's answer; `what` is captured by value because the callback can run after
    // this call returns. The applied signal is emitted only from the callback.
    RequestBraidRebuild(this, [this, written, what](bool answered) {
        m_status->setText(what + (answered ? QStringLiteral("; Vantrel has rebuilt its braid.")
                                           : QStringLiteral("; no running Vantrel answered.")));
        emit applied(written, answered);
    });
}

// Replaces the whole model, then writes every editor and slider under signal blockers, so the
// setValue calls do not each run SetValue and redraw; a single OnEdited follows. Every setting
// must have an editor, because m_editors[i] is used without a null check.
void CColourWindow::ShowSettings(const ColourSettings& settings) {
    m_edited = settings;
    for (std::size_t i = 0; i < kSettingCount; ++i) {
        const Setting setting = static_cast<Setting>(i);
        const QSignalBlocker quiet(m_editors[i]);
        m_editors[i]->setValue(settings.Get(setting));
        if (QSlider* slider = m_sliders[i]) {
            const QSignalBlocker quietSlider(slider);
            slider->setValue(SliderPosition(setting, settings.Get(setting)));
        }
    }
    OnEdited();
    if (m_applyAsDrag->isChecked() && !m_dragApply.isActive())
        m_dragApply.start();
}

// Recomputes everything that depends on the model. The bands come first because the diagram's dots
// take their colours from the working bells' slice of them. With 12 bells and both highlights
// shown, low is 1, working is 10, and bands[1 … 10] colour the ten wavelengths. With 1 bell and
// both shown, working is max(−1, 0) = 0 and the slice is empty.
void CColourWindow::OnEdited() {
    const int bells = m_bells->value();
    const std::vector<ColourRef> bands = PreviewBands(m_edited, bells, m_shown);
    m_preview->SetBands(bands);

    // The working bells' places on the spectrum, coloured as their bands.
    const int low = m_shown.treble ? 1 : 0;
    const int working = std::max(bells - low - (m_shown.tenor ? 1 : 0), 0);
    m_diagram->SetSpace(m_edited.Space());
    m_diagram->SetBells(
        BellWavelengths(working, m_edited.Get(Setting::Bottom), m_edited.Get(Setting::Top)),
        std::vector<ColourRef>(bands.begin() + low, bands.begin() + low + working));

    // Warnings are grouped by row through RowOf and joined with a ⚠ before each line. A label is
    // shown only while its row has any warnings, so rows that stop warning are hidden again.
    std::array<QStringList, kSettingCount> texts;
    for (const SettingWarning& warning : CheckSettings(m_edited))
        texts[Index(RowOf(warning.setting))] << QString::fromStdString(warning.text);
    for (std::size_t i = 0; i < kSettingCount; ++i) {
        if (QLabel* label = m_warnings[i]) {
            label->setText(QStringLiteral("⚠ ") + texts[i].join(QStringLiteral("\n⚠ ")));
            label->setVisible(!texts[i].isEmpty());
        }
    }
    for (Highlight h : kHighlights)
        UpdateColourButton(h);
    // Apply is enabled only while the edits differ from what the store holds.
    m_apply->setEnabled(!(m_edited == m_stored));
}

// QColorDialog::getColor returns an invalid colour when the dialog is cancelled, and nothing
// changes then.
void CColourWindow::PickColour(Highlight highlight) {
    const QColor chosen = QColorDialog::getColor(ToQColor(m_edited.Colour(highlight)), this,
                                                 QString::fromUtf8(NameOf(highlight)));
    if (chosen.isValid())
        SetHighlightColour(highlight, FromQColor(chosen));
}

void CColourWindow::UpdateColourButton(Highlight highlight) {
    QPushButton* button = m_colourButtons[static_cast<std::size_t>(highlight)];
    const QColor colour = ToQColor(m_edited.Colour(highlight));
    button->setText(colour.name());
    // Uses black text on light colours and white on dark ones, with the threshold near the middle
    // of QColor's 0 … 255 lightness.
    const QString text =
        colour.lightness() > 128 ? QStringLiteral("black") : QStringLiteral("white");
    button->setStyleSheet(
        QStringLiteral("background-color: %1; color: %2;").arg(colour.name(), text));
}
