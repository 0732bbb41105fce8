#pragma once

// The Colour Adjustment window: an editor for each colour setting with its warnings, the
// presets, a live preview of the bands and the chromaticity diagram. The window only forwards
// edits to the value model (ColourSettings) and shows what the model makes of them.

#include "tools/tintrax/core/ColourSettings.h"

#include <QMainWindow>
#include <QTimer>

#include <array>

class CBandPreview;
class CChromaticityDiagram;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

class CColourWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kDragApplyMs = 250; // "Apply as I drag" writes at most this often

    // Reads the settings as they stand now; they are what Revert returns to.
    explicit CColourWindow(QWidget* parent = nullptr);

    const ColourSettings& Edited() const { return m_edited; } // as the editors show them
    const ColourSettings& Start() const { return m_start; }   // as found at start

    QDoubleSpinBox* Editor(Setting setting) const { return m_editors[Index(setting)]; }
    QString Warnings(Setting setting) const; // the warnings beside that value's row, or ""
    CBandPreview& Preview() const { return *m_preview; }
    CChromaticityDiagram& Diagram() const { return *m_diagram; }
    QComboBox& PresetList() const { return *m_presets; }
    QCheckBox& ApplyAsIDrag() const { return *m_applyAsDrag; }
    QLabel& Status() const { return *m_status; }

public slots:
    void SetValue(Setting setting, double value); // as if typed into its editor
    void SetHighlightColour(Highlight highlight, ColourRef colour);
    void ChoosePreset(int index); // one of ColourPresets()
    void SetBells(int bells);     // bells in the preview
    void Apply();  // writes what changed, then asks Vantrel to rebuild; says when it could not
    void Revert(); // the values found at start
    void RestoreDefaults(); // the values of a first start

signals:
    // After Apply's message was answered; at once, with 0 and false, when nothing could be
    // written (the status line says why).
    void applied(int written, bool vantrelAnswered);

private:
    static std::size_t Index(Setting setting) { return static_cast<std::size_t>(setting); }
    static Setting RowOf(Setting setting); // the row a value's warnings are shown in

    void setupEditors(QGridLayout& grid, int& row);
    void setupSpace(QGridLayout& grid, int& row);
    void setupHighlights(QGridLayout& grid, int& row);
    QWidget* setupPreview();
    QWidget* setupActions();
    QLabel* AddWarningRow(QGridLayout& grid, int& row, Setting setting);

    void OnEdited();                                   // the model changed: redraw and recheck
    void ShowSettings(const ColourSettings& settings); // into every editor, then OnEdited
    void PickColour(Highlight highlight);
    void UpdateColourButton(Highlight highlight);

    ColourSettings m_start;  // found at start
    ColourSettings m_stored; // what the store holds since the last Apply
    ColourSettings m_edited; // what the editors show
    HighlightsShown m_shown; // highlights in the preview

    std::array<QDoubleSpinBox*, kSettingCount> m_editors{};
    std::array<QSlider*, kSettingCount> m_sliders{}; // only for the spectrum and the output
    std::array<QLabel*, kSettingCount> m_warnings{}; // by the row's first setting
    std::array<QPushButton*, 2> m_colourButtons{};   // by Highlight
    CBandPreview* m_preview = nullptr;
    CChromaticityDiagram* m_diagram = nullptr;
    QSpinBox* m_bells = nullptr;
    QCheckBox* m_showTreble = nullptr;
    QCheckBox* m_showTenor = nullptr;
    QComboBox* m_presets = nullptr;
    QPushButton* m_apply = nullptr;
    QCheckBox* m_applyAsDrag = nullptr;
    QLabel* m_status = nullptr;
    QTimer m_dragApply; // holds back "Apply as I drag" between writes
};
