/*
 * Builds the main window and answers its Qt events. The constructor makes the panes, toolbars,
 * view, animator and library commands, then opens the stores. LoadFrame must follow it: it wires
 * the view, lists and error pane, sets up menus and sound, and fills the method list. Window
 * moves, resizes and activation go to the layout. Dropped local files go to the catalogue.
 * OnRebuildBraid rebuilds the braid at the width recorded when the view's width last changed.
 */
#include "shell/MainFrame.h"

#include "braid/view/ChildView.h"
#include "shell/CommandIds.h"
#include "shell/MethodList.h"
#include "shell/MyDialog.h"
#include "shell/MyToolBar.h"
#include "shell/StatusField.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Defaults.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QResizeEvent>
#include <QStatusBar>
#include <QUrl>

#include <utility>

namespace {

// Every store is opened to be both read and written.
constexpr auto kReadWrite = platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE;

} // namespace

// Each toolbar opens its store, then the view's braid model opens its own, then the frame
// opens its two and writes the defaults on a first run.
CMainFrame::CMainFrame(std::string bundledMethods)
    : m_strBundledMethods(std::move(bundledMethods)) {
    setWindowTitle(QStringLiteral("Vantrel"));
    m_pSourcePane = new CMyDialog(this, QStringLiteral("Vantrel - Zelq"));
    m_pNotationPane = new CMyDialog(this, QStringLiteral("Vantrel - Place Notation"));
    m_pErrorPane = new CMyDialog(this, QStringLiteral("Vantrel - Error in Zelq"));
    m_bars.MakeBars(*this);
    m_wndView = new CChildView(this);
    // Made after the view, which it takes by reference; its hooks read the speed from the Controls
    // bar, report settings problems, poll the toolbars after a change and call FrameShown after a
    // frame.
    m_animator = std::make_unique<CBraidAnimator>(
        *m_wndView, *this, m_config,
        CBraidAnimator::Hooks{[this] { return m_bars.m_pControlsBar->m_nSpeed; },
                              [this] { NoteSettingsProblem(); }, // a write failed since the last
                              [this] { PollToolBars(); }, [this] { FrameShown(); }});
    connect(m_animator.get(), &CBraidAnimator::FramePresented, this, &CMainFrame::FramePresented);
    connect(m_animator.get(), &CBraidAnimator::VoiceProblem, this,
            [this](const QString& why) { statusBar()->showMessage(why); });
    // A method chosen in the library goes through OpenMethodFiles, so it is catalogued and
    // selected like a dropped file.
    m_library =
        new CLibraryCommands(*this, *m_wndView, [this](const std::vector<std::string>& paths) {
            OpenMethodFiles(paths);
        });

    m_methods.Open(platform::HKEY_CURRENT_USER, kMethodsKey, kReadWrite);
    m_methods.Entry("").Delete();
    m_config.Open(platform::HKEY_CURRENT_USER, kConfigKey, kReadWrite);
    m_touchStore.Open(platform::HKEY_CURRENT_USER, kTouchesKey, kReadWrite);
    // True only when this start catalogued the bundled library; ShowStartMethod then rings the
    // library's first method rather than the one kept as "Method".
    m_bBundledAdded = ApplyFirstStart(m_config, m_catalogue, m_strBundledMethods);
    // Application-wide, so the loop's keys and quit reach eventFilter whichever widget has focus;
    // the destructor removes it before ending the tools.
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
    m_bars.Build(*this, m_config);
    // activated fires only on a user's choice, so setCurrentIndex in ShowMethodList and
    // ShowStartMethod does not select twice.
    connect(m_bars.m_pMethodList, &QComboBox::activated, this, &CMainFrame::OnMethodListSelEndOk);
    connect(m_bars.m_pTouchList, &QComboBox::activated, this, &CMainFrame::OnTouchListSelEndOk);
    connect(m_pErrorPane, &QDialog::rejected, this, &CMainFrame::OnErrorPaneClosed);
    setupMenus();
    setupSound();
    FillMethodList();
    setAcceptDrops(true);
    // Store problems met in the constructor are reported here, once, now that the window can show
    // a message.
    NoteSettingsProblem();
    return true;
}

void CMainFrame::LayoutPanes() {
    m_layout.LayOut();
    RefreshPanes();
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    m_layout.Moved();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Only on becoming active, not on losing activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_layout.RaiseOwnedWindows();
}

const QString& CMainFrame::StageText() const {
    return m_bars.m_pStageField->Text();
}

const QString& CMainFrame::LeadText() const {
    return m_bars.m_pLeadField->Text();
}

const QString& CMainFrame::RowText() const {
    return m_bars.m_pRowField->Text();
}

const QString& CMainFrame::NextCallText() const {
    return m_bars.m_pNextField->Text();
}

const QString& CMainFrame::VerdictText() const {
    return m_bars.m_pVerdictField->Text();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    WriteStatus();
    // The layout refits the toolbars to the new width; the panes are refreshed once their places
    // are known.
    m_layout.Resized(event->size().width());
    RefreshPanes();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // AnimateOnce reads this and returns false, ending the loop.
    m_bClosed = true;
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    QStringList paths;
    // Non-local URLs are left out silently; the drop is still accepted.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    OnDropFiles(paths);
}

QMenu* CMainFrame::createPopupMenu() {
    // Returning none stops the toolbars' right-click menu.
    return nullptr;
}

void CMainFrame::OnRebuildBraid() {
    // The height recorded at the last change of width goes stale when only the height changes
    // later; rebuilt at it, the braid would draw its rows below (or short of) the view's
    // bottom and the picture would seem to stop. The surface always has the view's height.
    if (m_pView)
        m_pView->m_braid.Rebuild(m_nViewWidth, m_pView->Surface().Height());
    // A rebuild can leave a touch wider than the view; this reports that in the error pane.
    CheckTouchFits();
}
