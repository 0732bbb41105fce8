#include "shell/MainFrame.h"

#include "braid/view/ChildView.h"
#include "platform/ui/FloatingToolBar.h"
#include "platform/ui/Screen.h"
#include "shell/MethodList.h"
#include "shell/MyDialog.h"
#include "shell/MyToolBar.h"
#include "shell/StatusField.h"
#include "shell/CommandIds.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Defaults.h"
#include "shell/config/Speed.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QSlider>
#include <QStyle>
#include <QUrl>

#include <utility>

namespace {

constexpr auto kReadWrite = platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE;

// A control placed where a toolbar button of the same identifier stood, that button turned
// into a separator of `width` pixels.
template <typename Control>
Control* AddControl(QToolBar& bar, Control* control, int id, int width) {
    control->setObjectName(QString::number(id));
    if (width > 0)
        control->setFixedWidth(width);
    bar.addWidget(control);
    return control;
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

// Each toolbar opens its store, then the view's braid model opens its own, then the frame
// opens its two and writes the defaults on a first run.
CMainFrame::CMainFrame(std::string bundledMethods)
    : m_strBundledMethods(std::move(bundledMethods)) {
    setWindowTitle(QStringLiteral("Vantrel"));
    m_pSourcePane = new CMyDialog(this, QStringLiteral("Vantrel - Zelq"));
    m_pNotationPane = new CMyDialog(this, QStringLiteral("Vantrel - Place Notation"));
    m_pErrorPane = new CMyDialog(this, QStringLiteral("Vantrel - Error in Zelq"));
    m_pInfoBar = new CMyToolBar(this);
    m_pControlsBar = new CMyToolBar(this);
    m_pOptionsBar = new CMyToolBar(this);
    m_wndView = new CChildView(this);
    m_animator = std::make_unique<CBraidAnimator>(
        *m_wndView, *this, m_config,
        CBraidAnimator::Hooks{[this] { return m_pControlsBar->m_nSpeed; },
                              [this] { NoteSettingsProblem(); }, // a write failed since the last
                              [this] { PollToolBars(); }, [this] { FrameShown(); }});
    connect(m_animator.get(), &CBraidAnimator::FramePresented, this, &CMainFrame::FramePresented);
    m_library =
        new CLibraryCommands(*this, *m_wndView, [this](const std::vector<std::string>& paths) {
            OpenMethodFiles(paths);
        });

    m_methods.Open(platform::HKEY_CURRENT_USER, kMethodsKey, kReadWrite);
    m_methods.Entry("").Delete();
    m_config.Open(platform::HKEY_CURRENT_USER, kConfigKey, kReadWrite);
    m_bBundledAdded = ApplyFirstStart(m_config, m_catalogue, m_strBundledMethods);
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
    EndTools();
}

bool CMainFrame::LoadFrame() {
    m_wndView->setObjectName(QString::number(ids::AFX_IDW_PANE_FIRST));
    setCentralWidget(m_wndView);
    setFocusProxy(m_wndView); // the frame's focus goes to the braid view
    connect(m_wndView, &CChildView::WidthRebuilt, this, &CMainFrame::OnViewWidthRebuilt);
    setupToolBars();
    setupMenus();
    setupSound();
    FillMethodList();
    setAcceptDrops(true);
    NoteSettingsProblem();
    return true;
}

void CMainFrame::setupToolBars() {
    CMyToolBar& controls = *m_pControlsBar;
    m_pMethodCaption =
        AddControl(controls, SunkenLabel("Method:", Qt::AlignRight), ids::ID_METHOD_CAPTION, 65);
    m_pMethodList = AddControl(controls, new CMethodList, ids::ID_METHOD_LIST, 205);
    m_pZoomCaption =
        AddControl(controls, SunkenLabel("Zoom:", Qt::AlignRight), ids::ID_ZOOM_CAPTION, 60);
    m_pZoomLabel =
        AddControl(controls, SunkenLabel(QString::number(controls.m_nZoom), Qt::AlignHCenter),
                   ids::ID_ZOOM_LABEL, 40);
    m_pZoomSlider = AddControl(controls, new QSlider(Qt::Horizontal), ids::ID_ZOOM_SLIDER, 250);
    m_pZoomSlider->setRange(1, kMaxZoom);
    m_pZoomSlider->setValue(controls.m_nZoom);
    m_pZoomSlider->setTickPosition(QSlider::TicksBelow);
    m_pZoomSlider->setTickInterval(1);
    m_pSpeedCaption =
        AddControl(controls, SunkenLabel("Speed:", Qt::AlignRight), ids::ID_SPEED_CAPTION, 60);
    m_pSpeedSlider = AddControl(controls, new QSlider(Qt::Horizontal), ids::ID_SPEED_SLIDER, 150);
    m_pSpeedSlider->setRange(0, kUnlimitedSpeedPosition);
    m_pSpeedSlider->setPageStep(kSpeedSliderSteps / 10);
    m_pSpeedSlider->setValue(SpeedPosition(controls.m_nSpeed));
    m_pSpeedSlider->setToolTip("Changes per second; at the right end, as fast as drawing allows");
    m_pSpeedLabel =
        AddControl(controls, SunkenLabel(SpeedText(controls.m_nSpeed), Qt::AlignHCenter),
                   ids::ID_SPEED_LABEL, 80);
    AddHelpButton(controls);

    CMyToolBar& info = *m_pInfoBar;
    m_pStageField = AddControl(info, new CStatusField(Qt::AlignHCenter), ids::ID_STAGE_FIELD, 80);
    m_pLeadField = AddControl(info, new CStatusField(Qt::AlignHCenter), ids::ID_LEAD_FIELD, 105);
    m_pRowField = AddControl(info, new CStatusField(Qt::AlignLeft), ids::ID_ROW_FIELD, 160);
    m_pPlaceBellField =
        AddControl(info, new CStatusField(Qt::AlignLeft), ids::ID_PLACE_BELL_FIELD, 190);
    AddHelpButton(info);

    CMyToolBar& options = *m_pOptionsBar;
    m_pShowTreble = AddControl(options, new QCheckBox("Show Treble"), ids::ID_SHOW_TREBLE, 106);
    m_pShowTenor = AddControl(options, new QCheckBox("Show Tenor"), ids::ID_SHOW_TENOR, 106);
    m_pShowTreble->setChecked(m_config.Entry("Show Treble").AsInt() != 0);
    m_pShowTenor->setChecked(m_config.Entry("Show Tenor").AsInt() != 0);

    connect(m_pZoomSlider, &QSlider::valueChanged, &controls, &CMyToolBar::OnHScroll);
    connect(m_pSpeedSlider, &QSlider::valueChanged, &controls, [this, &controls](int position) {
        controls.OnSpeedMoved(position);
        m_pSpeedLabel->setText(SpeedText(controls.m_nSpeed));
    });
    connect(m_pShowTreble, &QCheckBox::clicked, &options, &CMyToolBar::OnShowTreble);
    connect(m_pShowTenor, &QCheckBox::clicked, &options, &CMyToolBar::OnShowTenor);
    connect(m_pMethodList, &QComboBox::activated, this, &CMainFrame::OnMethodListSelEndOk);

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
            addToolBarBreak(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, b.bar);
        b.bar->setVisible(m_config.Entry(b.shown).AsBool());
    }
}

int CMainFrame::BraidWidthForScreen(int screenWidth) {
    if (screenWidth >= 1625)
        return 1200;
    if (screenWidth >= 1024)
        return 600;
    return 300;
}

void CMainFrame::LayoutPanes() {
    m_pSourcePane->Edit().setReadOnly(false);
    FitToScreen();
    m_pErrorPane->PlaceFrame(QRect(100, 250, 404, 200));
    m_pErrorPane->hide();
    m_bFitPending = true;
    RefreshPanes();
}

// The window spans the screen's height with the braid W pixels wide; the method source and
// place notation panes stand at its right edge, one above the other, their frames (title bars
// included) reaching from the top of the screen to the bottom of the window.
void CMainFrame::FitToScreen() {
    const int width = BraidWidthForScreen(platform::ScreenWidth());
    m_nFrameHeight = frameGeometry().height() - height(); // title bar and borders
    move(0, 0);
    resize(width, platform::ScreenHeight() - m_nFrameHeight);

    const QRect frame = frameGeometry();
    const int right = frame.x() + frame.width();
    m_pSourcePane->PlaceFrame(QRect(right, 0, 404, 200));
    m_pSourcePane->show();
    m_pNotationPane->PlaceFrame(QRect(right, 200, 404, frame.y() + frame.height() - 200));
    m_pNotationPane->show();
}

// A window manager adds its title bar and borders only once the window is shown, and they move
// the window; the first time they differ from those laid out for, the layout is done again.
void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (m_bFitPending && frameGeometry().height() - height() != m_nFrameHeight) {
        m_bFitPending = false;
        FitToScreen();
    }
}

// The panes and the floating toolbars belong in front of the main window. Window managers keep
// such owned windows above their owner unevenly: some let a click on the owner raise it over
// them. So whenever the window comes to the front they are raised after it.
void CMainFrame::RaiseOwnedWindows() {
    for (QWidget* pane :
         {static_cast<QWidget*>(m_pSourcePane), static_cast<QWidget*>(m_pNotationPane),
          static_cast<QWidget*>(m_pErrorPane)})
        if (pane->isVisible())
            pane->raise();
    for (CMyToolBar* bar : {m_pInfoBar, m_pControlsBar, m_pOptionsBar})
        if (QWidget* host = platform::FloatingHost(*bar); host && host->isVisible())
            host->raise();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RaiseOwnedWindows();
}

const QString& CMainFrame::StageText() const {
    return m_pStageField->Text();
}

const QString& CMainFrame::LeadText() const {
    return m_pLeadField->Text();
}

const QString& CMainFrame::RowText() const {
    return m_pRowField->Text();
}

// The one place the Info toolbar's formats are written; a field whose text is unchanged is left.
// While the bells sound, the lead and row are those of the change last heard.
void CMainFrame::WriteStatus() {
    const CBraidAnimator::Counters shown = m_animator->ShownCounters();
    m_pStageField->Write(QString::asprintf("Stage: %d", m_wndView->m_braid.Notation().m_nStage));
    m_pLeadField->Write(QString::asprintf("Lead: %d", shown.lead));
    m_pRowField->Write(QString::asprintf(" Row: %ld", shown.row));
}

// Each toolbar docks at the top while the window is wide enough for it, and floats at its own
// point otherwise; a minimised window floats nothing.
void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    WriteStatus();
    struct Place {
        CMyToolBar* bar; // the toolbar
        QPoint floatAt;  // where it floats, in screen pixels
    };
    const Place places[] = {
        {m_pInfoBar, {100, 150}}, {m_pControlsBar, {100, 100}}, {m_pOptionsBar, {100, 200}}};
    const int cx = event->size().width();
    for (const Place& place : places) {
        if (cx >= place.bar->sizeHint().width())
            platform::DockToolBar(*this, *place.bar);
        else if (!isMinimized())
            platform::FloatToolBar(*this, *place.bar, place.floatAt);
    }
    RefreshPanes();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    m_bClosed = true;
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    OnDropFiles(paths);
}

QMenu* CMainFrame::createPopupMenu() {
    return nullptr;
}

void CMainFrame::OnRebuildBraid() {
    // The height recorded at the last change of width goes stale when only the height changes
    // later; rebuilt at it, the braid would draw its rows below (or short of) the view's
    // bottom and the picture would seem to stop. The surface always has the view's height.
    if (m_pView)
        m_pView->m_braid.Rebuild(m_nViewWidth, m_pView->Surface().Height());
}
