// The main window's toolbars: their controls, placed as the toolbar resource's buttons stood,
// and the fields and Speed controls they show.
#include "shell/MainToolBars.h"

#include "shell/BraidSizeControls.h"
#include "shell/CommandIds.h"
#include "shell/MethodList.h"
#include "shell/MyToolBar.h"
#include "shell/StatusField.h"
#include "shell/config/Defaults.h"
#include "shell/config/Registry.h"
#include "shell/config/Speed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>

#include <algorithm>
#include <initializer_list>

namespace {

// Characters of the method and touch lists' text boxes: room for the common names (the list
// drops wider than the box for longer ones), small enough that the bar docks in a window about
// a thousand pixels wide. The widths come from the font, so a larger font or a scaled screen
// widens the box in step.
constexpr int kMethodListChars = 15;
constexpr int kTouchListChars = 14;

// A control placed where a toolbar button of the same identifier stood, that button turned
// into a separator of `width` pixels; with no width, the caller fits it to what it shows.
template <typename Control>
Control* AddControl(QToolBar& bar, Control* control, int id, int width = 0) {
    control->setObjectName(QString::number(id));
    if (width > 0)
        control->setFixedWidth(width);
    bar.addWidget(control);
    return control;
}

// Fixes `label` at the width that shows the widest of `texts` whole in its own font, with its
// frame, margins and indent, and leaves its text as it was. A caption keeps an indent on its
// text's side; a centred value gets half a character's room on each side instead, so that its
// text does not touch the frame.
void FitLabel(QLabel& label, std::initializer_list<QString> texts) {
    const QString shown = label.text();
    int width = label.sizeHint().width();
    for (const QString& text : texts) {
        label.setText(text);
        width = std::max(width, label.sizeHint().width());
    }
    label.setText(shown);
    if (label.alignment() & Qt::AlignHCenter)
        width += label.fontMetrics().horizontalAdvance(QLatin1Char('x'));
    label.setFixedWidth(width);
}

// Fixes a list at `chars` of its font's characters beside its arrow, as the style draws it.
void FitList(QComboBox& list, int chars) {
    list.setMinimumContentsLength(chars);
    list.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list.setFixedWidth(list.sizeHint().width());
}

// A sunken text field; `alignment` as the static control's SS_RIGHT, SS_CENTER or left.
QLabel* SunkenLabel(const QString& text, Qt::Alignment alignment) {
    auto* label = new QLabel(text);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// The help button that ends two of the toolbars; nothing handles it.
void AddHelpButton(QToolBar& bar) {
    QAction* help = bar.addAction(bar.style()->standardIcon(QStyle::SP_TitleBarContextHelpButton),
                                  QStringLiteral("Help"));
    help->setObjectName(QString::number(ids::ID_HELP));
}

} // namespace

void CMainToolBars::MakeBars(QMainWindow& window) {
    m_pInfoBar = new CMyToolBar(&window);
    m_pControlsBar = new CMyToolBar(&window);
    m_pOptionsBar = new CMyToolBar(&window);
}

void CMainToolBars::Build(QMainWindow& window, CRegistry& config) {
    CMyToolBar& controls = *m_pControlsBar;
    m_pMethodCaption =
        AddControl(controls, SunkenLabel("Method:", Qt::AlignRight), ids::ID_METHOD_CAPTION);
    m_pMethodList = AddControl(controls, new CMethodList, ids::ID_METHOD_LIST);
    m_pTouchCaption =
        AddControl(controls, SunkenLabel("Touch:", Qt::AlignRight), ids::ID_TOUCH_CAPTION);
    m_pTouchList = AddControl(controls, new CMethodList, ids::ID_TOUCH_LIST);
    m_pTouchList->addItem(QStringLiteral("Plain Course"));
    m_pTouchList->setToolTip("Ring the method's plain course, or one of its touches");
    m_pZoomCaption =
        AddControl(controls, SunkenLabel("Zoom:", Qt::AlignRight), ids::ID_ZOOM_CAPTION);
    m_pZoomLabel =
        AddControl(controls, SunkenLabel(braidsize::ZoomText(controls.m_nZoom), Qt::AlignHCenter),
                   ids::ID_ZOOM_LABEL);
    m_pZoomSlider = AddControl(controls, new QSlider(Qt::Horizontal), ids::ID_ZOOM_SLIDER, 100);
    m_pZoomSlider->setRange(1, braidsize::ZoomPositions());
    m_pZoomSlider->setValue(braidsize::ZoomPosition(controls.m_nZoom));
    m_pZoomSlider->setToolTip("Band width in pixels; at the right end, Fit: bands fill the view");
    m_pBellsCaption =
        AddControl(controls, SunkenLabel("Bells:", Qt::AlignRight), ids::ID_BELLS_CAPTION);
    m_pBellsBox =
        AddControl(controls, braidsize::MakeBellsBox(controls.m_nBells), ids::ID_BELLS_BOX);
    m_pZoomSlider->setTickPosition(QSlider::TicksBelow);
    m_pZoomSlider->setTickInterval(1);
    m_pSpeedCaption =
        AddControl(controls, SunkenLabel("Speed:", Qt::AlignRight), ids::ID_SPEED_CAPTION);
    m_pSpeedSlider = AddControl(controls, new QSlider(Qt::Horizontal), ids::ID_SPEED_SLIDER, 100);
    m_pSpeedSlider->setRange(0, kUnlimitedSpeedPosition);
    m_pSpeedSlider->setPageStep(kSpeedSliderSteps / 10);
    m_pSpeedSlider->setValue(SpeedPosition(controls.m_nSpeed));
    m_pSpeedSlider->setToolTip("Changes per second; at the right end, as fast as drawing allows");
    m_pSpeedLabel = AddControl(
        controls, SunkenLabel(SpeedText(controls.m_nSpeed), Qt::AlignHCenter), ids::ID_SPEED_LABEL);
    FitControls();
    AddHelpButton(controls);

    CMyToolBar& info = *m_pInfoBar;
    m_pStageField = AddControl(info, new CStatusField(Qt::AlignHCenter), ids::ID_STAGE_FIELD, 80);
    m_pLeadField = AddControl(info, new CStatusField(Qt::AlignHCenter), ids::ID_LEAD_FIELD, 115);
    m_pRowField = AddControl(info, new CStatusField(Qt::AlignLeft), ids::ID_ROW_FIELD, 160);
    m_pVerdictField = AddControl(info, new CStatusField(Qt::AlignLeft), ids::ID_VERDICT_FIELD);
    // Narrow enough that the Info and Options bars still share a line of a 1,000-pixel window.
    FitLabel(*m_pVerdictField, {QStringLiteral("5040 true"), QStringLiteral("not round")});
    m_pNextField = AddControl(info, new CStatusField(Qt::AlignLeft), ids::ID_NEXT_CALL_FIELD, 90);
    m_pPlaceBellField =
        AddControl(info, new CStatusField(Qt::AlignLeft), ids::ID_PLACE_BELL_FIELD, 190);
    AddHelpButton(info);

    CMyToolBar& options = *m_pOptionsBar;
    m_pShowTreble = AddControl(options, new QCheckBox("Show Treble"), ids::ID_SHOW_TREBLE, 106);
    m_pShowTenor = AddControl(options, new QCheckBox("Show Tenor"), ids::ID_SHOW_TENOR, 106);
    m_pShowTreble->setChecked(config.Entry("Show Treble").AsInt() != 0);
    m_pShowTenor->setChecked(config.Entry("Show Tenor").AsInt() != 0);

    QObject::connect(m_pZoomSlider, &QSlider::valueChanged, &controls, &CMyToolBar::OnHScroll);
    QObject::connect(m_pBellsBox, &QSpinBox::valueChanged, &controls, &CMyToolBar::OnBellsChanged);
    QObject::connect(m_pSpeedSlider, &QSlider::valueChanged, &controls,
                     [this, &controls](int position) {
                         controls.OnSpeedMoved(position);
                         m_pSpeedLabel->setText(SpeedText(controls.m_nSpeed));
                     });
    QObject::connect(m_pShowTreble, &QCheckBox::clicked, &options, &CMyToolBar::OnShowTreble);
    QObject::connect(m_pShowTenor, &QCheckBox::clicked, &options, &CMyToolBar::OnShowTenor);

    struct Bar {
        CMyToolBar* bar;     // the toolbar
        const char* caption; // its window text, shown while it floats
        const char* shown;   // the setting that shows it at start
    };
    const Bar bars[] = {{m_pInfoBar, "Vantrel - Status", "Show Info"},
                        {m_pControlsBar, "Vantrel - Method and Zoom", "Show Controls"},
                        {m_pOptionsBar, "Options", "Show Options"}};
    for (const Bar& b : bars) {
        b.bar->setObjectName(QString::number(ids::AFX_IDW_TOOLBAR));
        b.bar->setWindowTitle(b.caption);
        b.bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
        b.bar->setFloatable(false);
        b.bar->setIconSize(QSize(16, 15));
        if (b.bar != m_pInfoBar)
            window.addToolBarBreak(Qt::TopToolBarArea);
        window.addToolBar(Qt::TopToolBarArea, b.bar);
        b.bar->setVisible(config.Entry(b.shown).AsBool());
    }
}

// Each caption, label and box of the Controls bar as wide as the widest text it shows, in the
// bar's font: the bar keeps its captions whole at any font size and still docks, at the usual
// font, in a window a thousand pixels wide.
void CMainToolBars::FitControls() {
    for (QLabel* caption :
         {m_pMethodCaption, m_pTouchCaption, m_pZoomCaption, m_pBellsCaption, m_pSpeedCaption})
        FitLabel(*caption, {});
    FitLabel(*m_pZoomLabel, {braidsize::ZoomText(kFitZoom), braidsize::ZoomText(kMaxZoom)});
    // The set paces, and the bells' pace while they sound ("12.34/s").
    FitLabel(*m_pSpeedLabel, {SpeedText(0), SpeedText(kMaxSpeed), QStringLiteral("00.00/s")});
    FitList(*m_pMethodList, kMethodListChars);
    FitList(*m_pTouchList, kTouchListChars);
    // The box's own hint measures the widest of its values and "Fit" beside its arrows.
    m_pBellsBox->setFixedWidth(m_pBellsBox->sizeHint().width());
}

// The one place the Info toolbar's formats are written; a field whose text is unchanged is left.
void CMainToolBars::WriteStatus(int stage, int lead, long row) {
    m_pStageField->Write(QString::asprintf("Stage: %d", stage));
    m_pLeadField->Write(QString::asprintf("Lead: %d", lead));
    m_pRowField->Write(QString::asprintf(" Row: %ld", row));
    m_pVerdictField->Write(QString());
    m_pNextField->Write(QString());
}

void CMainToolBars::WriteTouchStatus(int stage, const QString& lead, const QString& row,
                                     const QString& verdict, const QString& next) {
    m_pStageField->Write(QString::asprintf("Stage: %d", stage));
    m_pLeadField->Write(lead);
    m_pRowField->Write(row);
    m_pVerdictField->Write(verdict);
    m_pNextField->Write(next);
}

// The label shows the zoom the braid was built with until this poll catches up.
bool CMainToolBars::PollZoom() {
    const QString zoom = braidsize::ZoomText(m_pControlsBar->m_nZoom);
    const QString shown = m_pZoomLabel->text();
    m_pZoomLabel->setText(zoom);
    if (zoom == shown && !m_pOptionsBar->m_bTrebleChanged && !m_pOptionsBar->m_bTenorChanged &&
        !m_pControlsBar->m_bBellsChanged)
        return false;
    m_pControlsBar->m_bBellsChanged = false;
    m_pOptionsBar->m_bTrebleChanged = false;
    m_pOptionsBar->m_bTenorChanged = false;
    return true;
}

// While the bells sound, the Speed slider stands at the peal's pace and cannot be moved; its
// own value (and "Speed") are kept for when they stop.
void CMainToolBars::ShowPace(bool soundOn, double pace) {
    const QSignalBlocker blocker(m_pSpeedSlider);
    if (!soundOn) {
        m_pSpeedSlider->setEnabled(true);
        m_pSpeedSlider->setValue(SpeedPosition(m_pControlsBar->m_nSpeed));
        m_pSpeedLabel->setText(SpeedText(m_pControlsBar->m_nSpeed));
        return;
    }
    m_pSpeedSlider->setEnabled(false);
    m_pSpeedSlider->setValue(SpeedPosition(std::max(1, static_cast<int>(pace + 0.5))));
    m_pSpeedLabel->setText(QString::asprintf("%.2f/s", pace));
}
