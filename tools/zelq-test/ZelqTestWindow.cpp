/*
 * The main window of a Zelq method tester: an editor on the left, and on the right the run's
 * status and notation, the first lead's rows, a stages table and a picture of the plain course.
 * Each edit restarts a debounce timer. RunNow then snapshots the text as UTF-8 into m_runText,
 * runs it on the chosen stage and shows the status, notation and lead at once. The picture and the
 * stages table follow on later zero-interval timer turns. Every byte offset a run reports is
 * mapped to an editor position through that same snapshot. A file the editor cannot hold byte for
 * byte opens read-only, and recent files are kept under the tool's own settings key.
 */
#include "tools/zelq-test/ZelqTestWindow.h"

#include "common/MethodFile.h"
#include "common/SafeFiles.h"
#include "notation/PlaceNotation.h"
#include "notation/catalogue/MethodName.h"
#include "platform/drawing/SurfaceImage.h"
#include "res/Messages.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"
#include "tools/zelq-test/RingInVantrel.h"
#include "tools/zelq-test/ZelqEditor.h"
#include "tools/zelq-test/core/ExactRun.h"
#include "tools/zelq-test/core/MethodHeader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

// Recent-file entries live under this key of the current user's settings.
constexpr const char* kToolKey = "Software\\Qerano\\Vantrel\\ZelqTest"; // the tool's own settings
// AddRecent opens with both rights, so it can write entries and delete the ones past the list's
// end.
constexpr platform::DWORD kReadWrite = platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE;
constexpr int kDefaultStage = 8;
constexpr int kDefaultTableFrom = 3;
constexpr int kDefaultTableTo = 16;

// The method text a new file starts with: Plain Bob, for every stage from four up.
constexpr const char* kNewMethod =
    "@(\"New Method\", 4, ~, 2 | 5, ~, 2)\n"
    "{ Write the first half-lead in the mirror block, the half-lead change after it, then\n"
    "  the lead end. }\n"
    "\\(\n"
    "    !(1, (n-1)/2, 1, %('x1[n]', '[n].1.'))\n"
    "    %('x', '')\n"
    ")\n"
    "%('1[n]', '[n]')\n"
    "/\n"
    "%('12', '.12[n]')\n"
    ".\n";

// Message and notation bytes are decoded as UTF-8. An empty string gives an empty QString.
QString FromBytes(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The flags leave out ItemIsEditable, so cells can be selected but not edited.
QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// An unknown count shows as a dash rather than as a misleading number.
QString Count(std::int64_t count, bool known) {
    return known ? QString::number(count) : QStringLiteral("—");
}

} // namespace

// The order matters. The panes create the widgets the timers connect to, and the actions must
// exist before the menus and toolbar add them.
CZelqTestWindow::CZelqTestWindow(QWidget* parent) : QMainWindow(parent) {
    setupPanes();
    setupActions();
    setupMenus();
    setupToolBar();
    setupTimers();
    setAcceptDrops(true);
    // MaybeDiscard and SaveTo go through these callbacks rather than opening dialogs themselves.
    // The ask returns the chosen button as an int.
    m_askDiscard = [this] {
        return static_cast<int>(QMessageBox::question(
            this, tr("Zelq Test"), tr("The method has unsaved changes. Save them first?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save));
    };
    m_tellSaveFailed = [this](const QString& message) {
        QMessageBox::warning(this, tr("Zelq Test"), message);
    };
    // The starter text is loaded as unmodified and untitled. RunNow also stops the debounce that
    // setPlainText just started, so the panes are filled once.
    m_pEditor->setPlainText(QString::fromLatin1(kNewMethod));
    m_pEditor->document()->setModified(false);
    SetFile(QString());
    FitToScreen();
    RunNow();
}

CZelqTestWindow::~CZelqTestWindow() = default;

void CZelqTestWindow::FitToScreen() {
    QSize size(kOpenWidth, kOpenHeight);
    // The opening size is capped to the screen's available area less a frame allowance. The
    // minimum size hint still wins when the screen is smaller.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() -
                              QSize(kFrameAllowanceWidth, kFrameAllowanceHeight));
    resize(size.expandedTo(minimumSizeHint()));
}

void CZelqTestWindow::setupPanes() {
    m_pEditor = new CZelqEditor;
    m_pEditor->setAcceptDrops(false); // a dropped file opens, rather than pasting its path

    m_pStage = new QSpinBox;
    m_pStage->setRange(zelqtest::kLowestStage, zelqtest::kHighestStage);
    m_pStage->setValue(kDefaultStage);
    m_pStatus = new QLabel;
    m_pStatus->setWordWrap(true);
    m_pStatus->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_pNotation = new QPlainTextEdit;
    m_pNotation->setReadOnly(true);
    m_pNotation->setFont(m_pEditor->font());
    // The notation pane is at most four editor lines plus 12 pixels.
    m_pNotation->setMaximumHeight(m_pEditor->fontMetrics().height() * 4 + 12);

    m_pLeadSummary = new QLabel;
    m_pLeadSummary->setWordWrap(true);
    m_pRows = new QTableWidget(0, 3);
    m_pRows->setHorizontalHeaderLabels({tr("Change"), tr("Row"), tr("Note")});
    m_pRows->horizontalHeader()->setStretchLastSection(true);
    m_pRows->verticalHeader()->setVisible(false);
    m_pRows->setFont(m_pEditor->font());
    m_pRows->verticalHeader()->setDefaultSectionSize(m_pEditor->fontMetrics().height() + 6);
    auto* lead = new QWidget;
    auto* leadLayout = new QVBoxLayout(lead);
    leadLayout->addWidget(m_pLeadSummary);
    leadLayout->addWidget(m_pRows);

    m_pPicture = new QLabel;
    m_pPicture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* pictureScroll = new QScrollArea;
    pictureScroll->setWidget(m_pPicture);
    pictureScroll->setWidgetResizable(true);
    // Room for kPictureMinWidth pixels of picture, both frame sides and a vertical scroll bar.
    pictureScroll->setMinimumWidth(kPictureMinWidth + 2 * pictureScroll->frameWidth() +
                                   pictureScroll->verticalScrollBar()->sizeHint().width());

    m_pTableFrom = new QSpinBox;
    m_pTableTo = new QSpinBox;
    for (QSpinBox* box : {m_pTableFrom, m_pTableTo})
        box->setRange(zelqtest::kLowestStage, zelqtest::kHighestStage);
    m_pTableFrom->setValue(kDefaultTableFrom);
    m_pTableTo->setValue(kDefaultTableTo);
    // FillNextStageRow fills the five columns in this order: stage, result, lead length, lead
    // head, course length.
    m_pStages = new QTableWidget(0, 5);
    m_pStages->setHorizontalHeaderLabels(
        {tr("Stage"), tr("Result"), tr("Lead\nlength"), tr("Lead head"), tr("Course\nlength")});
    m_pStages->verticalHeader()->setVisible(false);
    m_pStages->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pStages->setSelectionMode(QAbstractItemView::SingleSelection);
    // In the window's own font, narrower than the editor's: five columns share the pane.
    m_pStages->verticalHeader()->setDefaultSectionSize(m_pStages->fontMetrics().height() + 6);
    auto* stages = new QWidget;
    auto* stagesLayout = new QVBoxLayout(stages);
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(tr("Stages from")));
    range->addWidget(m_pTableFrom);
    range->addWidget(new QLabel(tr("to")));
    range->addWidget(m_pTableTo);
    range->addStretch();
    stagesLayout->addLayout(range);
    stagesLayout->addWidget(m_pStages);

    auto* tabs = new QTabWidget;
    tabs->addTab(lead, tr("First lead"));
    tabs->addTab(stages, tr("Stages"));
    // The plain course stays in sight beside the rows and the table.
    auto* course = new QWidget;
    auto* courseLayout = new QVBoxLayout(course);
    courseLayout->setContentsMargins(0, 0, 0, 0);
    courseLayout->addWidget(new QLabel(tr("Plain course")));
    courseLayout->addWidget(pictureScroll, 1);
    auto* details = new QSplitter;
    details->addWidget(tabs);
    details->addWidget(course);
    // Width beyond what the picture needs goes to the rows and the table.
    details->setStretchFactor(0, 1);
    details->setStretchFactor(1, 0);
    details->setChildrenCollapsible(false);
    details->setSizes({kOpenWidth, 0}); // the picture opens at its least width

    auto* summary = new QWidget;
    auto* summaryLayout = new QVBoxLayout(summary);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    auto* stageRow = new QHBoxLayout;
    stageRow->addWidget(new QLabel(tr("Stage")));
    stageRow->addWidget(m_pStage);
    stageRow->addStretch();
    summaryLayout->addLayout(stageRow);
    summaryLayout->addWidget(m_pStatus);
    summaryLayout->addWidget(m_pNotation, 1);
    // On a small screen the result and the details share the height as the user drags it.
    auto* results = new QSplitter(Qt::Vertical);
    results->addWidget(summary);
    results->addWidget(details);
    results->setStretchFactor(0, 0);
    results->setStretchFactor(1, 1);
    results->setChildrenCollapsible(false);
    auto* resultsPane = new QWidget;
    auto* resultsLayout = new QVBoxLayout(resultsPane);
    resultsLayout->addWidget(results);

    // Above the editor, shown only for a file opened read-only: what of it is not shown.
    m_pNotice = new QLabel;
    m_pNotice->setObjectName(QStringLiteral("readOnlyNotice"));
    m_pNotice->setWordWrap(true);
    m_pNotice->setStyleSheet(
        QStringLiteral("background-color: #fff1c2; color: #4a3600; padding: 4px;"));
    m_pNotice->hide();
    auto* editorPane = new QWidget;
    auto* editorLayout = new QVBoxLayout(editorPane);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->addWidget(m_pNotice);
    editorLayout->addWidget(m_pEditor, 1);

    auto* splitter = new QSplitter;
    splitter->addWidget(editorPane);
    splitter->addWidget(resultsPane);
    // The results a little wider than the text: the stages table's five columns need the room,
    // and the user can drag the split either way.
    splitter->setSizes({kOpenWidth * 9 / 20, kOpenWidth * 11 / 20});
    setCentralWidget(splitter);
    // statusBar() creates the bar now, so it exists before the first message.
    statusBar();

    m_pRing = new CRingInVantrel(this);
    // Each ring outcome's sentence stays in the status bar for 8 seconds.
    connect(m_pRing, &CRingInVantrel::finished, this,
            [this](bool, const QString& how) { statusBar()->showMessage(how, 8000); });
    connect(m_pStatus, &QLabel::linkActivated, this, &CZelqTestWindow::OnStatusLink);
    // Choosing a row shows that stage's refusal. Accepted rows, or no row, go back to the main
    // result.
    connect(m_pStages, &QTableWidget::currentCellChanged, this,
            [this](int row) { ShowStageRow(row); });
}

void CZelqTestWindow::setupActions() {
    m_pSaveAction = new QAction(tr("&Save"), this);
    m_pSaveAction->setShortcut(QKeySequence::Save);
    connect(m_pSaveAction, &QAction::triggered, this, &CZelqTestWindow::Save);
    m_pRingAction = new QAction(tr("&Ring in Vantrel"), this);
    m_pRingAction->setShortcut(QKeySequence(Qt::Key_F9));
    m_pRingAction->setToolTip(tr("Save the method and ring it in Vantrel"));
    connect(m_pRingAction, &QAction::triggered, this, &CZelqTestWindow::OnRingInVantrel);
}

void CZelqTestWindow::setupMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&New"), QKeySequence::New, this, &CZelqTestWindow::OnNew);
    file->addAction(tr("&Open…"), QKeySequence::Open, this, &CZelqTestWindow::OnOpen);
    m_pRecentMenu = file->addMenu(tr("Open &Recent"));
    file->addAction(m_pSaveAction);
    file->addAction(tr("Save &As…"), QKeySequence::SaveAs, this, &CZelqTestWindow::SaveAs);
    file->addSeparator();
    file->addAction(tr("E&xit"), QKeySequence::Quit, this, &QWidget::close);
    QMenu* tools = menuBar()->addMenu(tr("&Tools"));
    tools->addAction(m_pRingAction);
    // Filled once here. AddRecent refills it after each change to the list.
    FillRecentMenu();
}

void CZelqTestWindow::setupToolBar() {
    QToolBar* bar = addToolBar(tr("File"));
    bar->setObjectName(QStringLiteral("FileToolBar"));
    bar->addAction(tr("New"), this, &CZelqTestWindow::OnNew);
    bar->addAction(tr("Open"), this, &CZelqTestWindow::OnOpen);
    bar->addAction(m_pSaveAction);
    bar->addSeparator();
    bar->addAction(m_pRingAction);
}

void CZelqTestWindow::setupTimers() {
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kDebounceMs);
    connect(&m_debounce, &QTimer::timeout, this, &CZelqTestWindow::RunNow);
    // Each text change restarts the single-shot timer, so RunNow runs kDebounceMs after the last
    // keystroke.
    connect(m_pEditor, &QPlainTextEdit::textChanged, this, [this] { m_debounce.start(); });
    connect(m_pEditor->document(), &QTextDocument::modificationChanged, this,
            &QWidget::setWindowModified);
    // A new stage runs at once, without the debounce.
    connect(m_pStage, &QSpinBox::valueChanged, this, &CZelqTestWindow::RunNow);
    for (QSpinBox* box : {m_pTableFrom, m_pTableTo})
        connect(box, &QSpinBox::valueChanged, this, &CZelqTestWindow::StartStagesTable);
    m_pictureTimer.setSingleShot(true);
    m_pictureTimer.setInterval(0);
    connect(&m_pictureTimer, &QTimer::timeout, this, &CZelqTestWindow::ShowPicture);
    // Zero interval: a row each time the event loop is otherwise idle, so typing never waits.
    m_tableTimer.setInterval(0);
    connect(&m_tableTimer, &QTimer::timeout, this, &CZelqTestWindow::FillNextStageRow);
}

// --- Running the text ---

void CZelqTestWindow::RunNow() {
    // Stopping the debounce keeps a pending timeout from running the same text a second time.
    m_debounce.stop();
    // This snapshot is what every later offset, link and table row refers to, even if the editor
    // changes before the picture or the table is drawn.
    m_runText = m_pEditor->toPlainText().toUtf8();
    m_result = m_bench.Run(RunText(), m_pStage->value());
    ShowResult();
    ShowLead(m_bench.WalkFirstLead());
    // The picture and the table follow in later turns of the event loop, so keys typed
    // meanwhile are not kept waiting behind a long course.
    m_pPicture->clear();
    m_pictureTimer.start();
    StartStagesTable();
}

// Maps a byte offset in the snapshot to a QString index by decoding the bytes before it. With "é"
// (2 bytes) first, offset 3 gives position 2. A negative offset counts as 0.
int CZelqTestWindow::TextPosition(int byteOffset) const {
    return static_cast<int>(QString::fromUtf8(m_runText.left(std::max(byteOffset, 0))).size());
}

std::string_view CZelqTestWindow::RunText() const {
    return {m_runText.constData(), static_cast<std::size_t>(m_runText.size())};
}

QString CZelqTestWindow::PlaceLink(int byteOffset) const {
    const int position = TextPosition(byteOffset);
    const QString before = QString::fromUtf8(m_runText).left(position);
    const int line = static_cast<int>(before.count(QLatin1Char('\n'))) + 1;
    const int column = static_cast<int>(position - before.lastIndexOf(QLatin1Char('\n')));
    return tr("<a href='%1'>line %2, column %3</a>").arg(position).arg(line).arg(column);
}

QString CZelqTestWindow::UnclosedHeaderWords(const zelqtest::HeaderStages& header) const {
    return tr(" The header has no closing ')' after its stages (%1), so the interpreter read on "
              "to the next ')' and ran the commands after that one.")
        .arg(PlaceLink(header.unclosedAt));
}

QString CZelqTestWindow::ErrorWords(int error, const std::string& message, int byteOffset,
                                    const zelqtest::HeaderStages& header, bool sayStages) const {
    // Escaped, as the status label shows rich text.
    QString text = tr("<span style='color:#b00000'><b>Error %1:</b> %2</span>")
                       .arg(error)
                       .arg(FromBytes(message).toHtmlEscaped());
    // A header without its ')' surfaces as whatever the interpreter meets further on.
    if (header.unclosedAt >= 0)
        text += UnclosedHeaderWords(header);
    text += tr(" Scanning stopped at %1").arg(PlaceLink(byteOffset));
    // A stop without an error code is worded as a stray ')' met before any end command.
    if (error == Zelq::kNoError)
        text += tr(", at a ')' outside every loop and block, before any end command");
    text += QLatin1Char('.');
    // The allowed stages are added only for a stage refusal with a readable header. A caller that
    // will explain them in the fallback words passes sayStages false.
    if (sayStages && error == Zelq::kStageRefused && header.read)
        text += tr(" The header allows only %1 bells.")
                    .arg(FromBytes(zelqtest::DescribeStages(header.ranges)).toHtmlEscaped());
    return text;
}

// Explains why the result's stage differs from the one asked for. It reruns exactly the requested
// stage, then takes the first case that fits: that run succeeded; it was refused by a readable
// header; it was refused otherwise; it failed with the same error and offset as the result; or it
// failed some other way.
QString CZelqTestWindow::FallbackWords(const zelqtest::HeaderStages& header) const {
    const zelqtest::MethodResult& r = m_result;
    const zelqtest::ExactRun asked = zelqtest::RunExactly(RunText(), r.requested);
    QString why;
    if (asked.ok) {
        why = tr("Vantrel cannot ring the notation written for %1 bells").arg(r.requested);
    } else if (asked.error == Zelq::kStageRefused && header.read) {
        why = tr("The header allows only %1 bells, not %2")
                  .arg(FromBytes(zelqtest::DescribeStages(header.ranges)).toHtmlEscaped())
                  .arg(r.requested);
    } else if (asked.error == Zelq::kStageRefused) {
        why = tr("The header refuses %1").arg(r.requested);
    } else if (!r.ok && asked.error == r.error && asked.errorOffset == r.errorOffset) {
        why = tr("The run on %1 bells fails the same way").arg(r.requested);
    } else {
        QString message = FromBytes(asked.message);
        // Trailing dots and colons are trimmed so the message sits inside the parentheses: "bad
        // place." becomes "bad place".
        while (message.endsWith(QLatin1Char('.')) || message.endsWith(QLatin1Char(':')))
            message.chop(1);
        why = tr("On %1 bells the run stops at %2 with error %3 (%4)")
                  .arg(r.requested)
                  .arg(PlaceLink(asked.errorOffset))
                  .arg(asked.error)
                  .arg(message.toHtmlEscaped());
    }
    const QString stage = QString::number(r.stage);
    // A successful result names the stage it rings on. A failed one says this run is the last
    // lower stage tried.
    return r.ok ? tr(" %1, so Vantrel rings it on %2.").arg(why, stage)
                : tr(" %1, so Vantrel tried lower stages too; this is the run on %2.")
                      .arg(why, stage);
}

// Shows either a success status with the notation and no error mark, or an error status with the
// mark. Both add the fallback and unclosed-header words when they apply.
void CZelqTestWindow::ShowResult() {
    const zelqtest::MethodResult& r = m_result;
    const zelqtest::HeaderStages header = zelqtest::ReadHeaderStages(RunText());
    // A fallback is a run that landed on a stage other than the one asked for: asked 8, ran 6. A
    // stage of 0 is never counted as one.
    const bool fellBack = r.stage > 0 && r.stage != r.requested;
    if (r.ok) {
        QString text = tr("<b>%1</b> rings on <b>%2</b> bells.")
                           .arg(ShownName().toHtmlEscaped(), QString::number(r.stage));
        if (fellBack)
            text += FallbackWords(header);
        if (header.unclosedAt >= 0)
            text += UnclosedHeaderWords(header);
        m_pStatus->setText(text);
        // A runaway lead can be a megabyte long; its start says enough.
        QString notation = FromBytes(r.notation.substr(0, kMaxNotationShown));
        if (r.notation.size() > kMaxNotationShown)
            notation += tr(" … (%1 characters in all)").arg(r.notation.size());
        m_pNotation->setPlainText(notation);
        // A successful run clears any earlier error mark.
        m_pEditor->SetErrorMark(-1);
        return;
    }
    // After a fallback the stages allowed are said once, with why a lower stage was tried.
    QString text = ErrorWords(r.error, r.message, r.errorOffset, header, !fellBack);
    if (fellBack)
        text += FallbackWords(header);
    m_pStatus->setText(text);
    m_pNotation->clear();
    // The mark goes where the fault is: a header left open, else where scanning stopped.
    m_pEditor->SetErrorMark(
        TextPosition(header.unclosedAt >= 0 ? header.unclosedAt : r.errorOffset));
}

QString CZelqTestWindow::ShownName() const {
    // As Vantrel's method list names it: the header's name as written, spaces and all (the
    // interpreter's own copy has lost its blanks).
    std::string name;
    const std::string_view text = RunText();
    // Only the first kMethodNameWindow bytes are searched. When no name is found there, the name
    // in the run result is shown.
    if (FindMethodName(text.data(), std::min(text.size(), kMethodNameWindow), name))
        return FromBytes(name);
    return FromBytes(m_result.name);
}

void CZelqTestWindow::ShowStageRow(int row) {
    // Only a refused row carries true in UserRole on its result cell. Any other row, or row -1 for
    // no row, goes back to the main result.
    const QTableWidgetItem* result = row >= 0 ? m_pStages->item(row, 1) : nullptr;
    if (!result || !result->data(Qt::UserRole).toBool()) {
        ShowResult(); // an accepted row, or none: the stage chosen above
        return;
    }
    // The refused stage is rerun exactly so the status carries its own error, offset and link. The
    // mark follows the same rule as in ShowResult: an open header first, else where scanning
    // stopped.
    const int stage = m_pStages->item(row, 0)->text().toInt();
    const zelqtest::ExactRun run = zelqtest::RunExactly(RunText(), stage);
    const zelqtest::HeaderStages header = zelqtest::ReadHeaderStages(RunText());
    m_pStatus->setText(tr("On exactly %1 bells: ").arg(stage) +
                       ErrorWords(run.error, run.message, run.errorOffset, header, true));
    m_pEditor->SetErrorMark(
        TextPosition(header.unclosedAt >= 0 ? header.unclosedAt : run.errorOffset));
}

void CZelqTestWindow::OnStatusLink(const QString& link) {
    bool ok = false;
    // Links hold the QString position PlaceLink wrote; anything that is not a number is ignored.
    const int position = link.toInt(&ok);
    if (ok)
        m_pEditor->MoveCursorTo(position);
}

void CZelqTestWindow::ShowLead(const zelqtest::LeadWalk& lead) {
    // Row 0 holds rounds with no change. Each later row is one change and the row it makes, so the
    // table has one row more than the changes.
    m_pRows->setRowCount(0);
    if (lead.changes.empty()) {
        // A lead with no changes adds nothing to the summary when the run failed.
        m_pLeadSummary->setText(m_result.ok ? tr("No changes to ring.") : QString());
        return;
    }
    const int shown = static_cast<int>(lead.changes.size());
    m_pRows->setRowCount(shown + 1);
    m_pRows->setItem(0, 1, Cell(FromBytes(lead.rounds)));
    int row = 1;
    for (const zelqtest::ChangeRow& change : lead.changes) {
        QStringList notes;
        if (change.placeAboveStage)
            notes << tr("names a place above the stage");
        if (change.unringable)
            notes << tr("cannot be rung as written");
        m_pRows->setItem(row, 0, Cell(FromBytes(change.notation)));
        m_pRows->setItem(row, 1, Cell(FromBytes(change.row)));
        QTableWidgetItem* note = Cell(notes.join(QStringLiteral("; ")));
        // A flagged change tints its change and row cells and writes its notes in red.
        if (!notes.isEmpty()) {
            for (int column = 0; column < 2; ++column)
                m_pRows->item(row, column)->setBackground(QColor(0xFF, 0xD0, 0xD0));
            note->setForeground(QColor(0xB0, 0x00, 0x00));
        }
        m_pRows->setItem(row, 2, note);
        ++row;
    }
    m_pRows->resizeColumnsToContents();
    // tooLong wins over comesRound: a lead longer than kMaxWalkedChanges is only counted, and its
    // start listed.
    QString summary =
        lead.tooLong ? tr("The lead has %1 changes, more than the %2 rung here; the first %3 are "
                          "listed.")
                           .arg(lead.leadLength)
                           .arg(zelqtest::kMaxWalkedChanges)
                           .arg(shown)
        : lead.comesRound
            ? tr("Lead head <b>%1</b>; %2 leads in the plain course, which comes round after "
                 "%3 rows.")
                  .arg(FromBytes(lead.leadHead))
                  .arg(lead.leads)
                  .arg(lead.courseLength)
            : tr("Lead head <b>%1</b>; the plain course does not come round within %2 rows.")
                  .arg(FromBytes(lead.leadHead))
                  .arg(zelqtest::kMaxCourseRows);
    // A lead within the limit, but with more changes than were listed, also says how many are
    // shown.
    if (!lead.tooLong && shown < lead.leadLength)
        summary += tr(" The lead has %1 changes; the first %2 are listed.")
                       .arg(lead.leadLength)
                       .arg(shown);
    m_pLeadSummary->setText(summary);
}

void CZelqTestWindow::ShowPicture() {
    const int stage = m_result.ok ? m_result.stage : 0;
    // Zoom falls with the stage: 8 up to 12 bells, 5 up to 24, 3 above. A failed run counts as
    // stage 0.
    const int zoom = stage <= 12 ? 8 : stage <= 24 ? 5 : 3;
    const zelqtest::CoursePicture picture = m_bench.DrawCourse(zoom);
    // With no changes drawn, the pane is left empty.
    if (picture.changes == 0) {
        m_pPicture->clear();
        return;
    }
    // A narrow braid is widened for the eye; every band keeps its own colour.
    const QImage image = SurfaceImage(picture.surface);
    // Integer division widens by a whole factor, and only across: a minimum of 200 and a 60-pixel
    // image give 3, so 180 pixels wide. An image at least the minimum keeps factor 1, and the
    // inner max guards a zero width.
    const int widen = std::max(1, kPictureMinWidth / std::max(image.width(), 1));
    m_pPicture->setPixmap(QPixmap::fromImage(image.scaled(
        image.width() * widen, image.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

void CZelqTestWindow::StartStagesTable() {
    const int from = m_pTableFrom->value();
    // A To below From is raised to From, which leaves a single row.
    m_nTableTo = std::max(from, m_pTableTo->value());
    m_nTableNext = from;
    m_pStages->setRowCount(0);
    m_tableTimer.start();
}

void CZelqTestWindow::FillNextStageRow() {
    // One row per timer turn. Done is checked before and after adding, so the last row stops the
    // timer and sizes the columns in the same turn.
    if (StagesTableDone()) {
        m_tableTimer.stop();
        return;
    }
    const std::string_view text = RunText();
    // m_nTableNext advances one stage per turn until it passes m_nTableTo.
    const zelqtest::StageRow r = m_tableBench.TableRow(text, m_nTableNext++);
    const int row = m_pStages->rowCount();
    m_pStages->insertRow(row);
    m_pStages->setItem(row, 0, Cell(QString::number(r.stage)));
    if (r.accepted) {
        m_pStages->setItem(row, 1, Cell(tr("accepted")));
        m_pStages->setItem(row, 2, Cell(QString::number(r.leadLength)));
        // An accepted row without a lead head shows a dash. The course length is a dash unless the
        // course comes round.
        m_pStages->setItem(row, 3, Cell(r.leadHead.empty() ? tr("—") : FromBytes(r.leadHead)));
        m_pStages->setItem(row, 4, Cell(Count(r.courseLength, r.comesRound)));
    } else {
        // Short, so the numbers stay in sight; the whole message is its tooltip, and in the
        // error area when the row is chosen.
        QTableWidgetItem* refused = Cell(tr("refused: %1").arg(r.error));
        QString why = tr("Error %1: %2").arg(r.error).arg(FromBytes(r.message));
        const zelqtest::HeaderStages header = zelqtest::ReadHeaderStages(text);
        if (r.error == Zelq::kStageRefused && header.read)
            why += tr(" The header allows only %1 bells.")
                       .arg(FromBytes(zelqtest::DescribeStages(header.ranges)));
        refused->setToolTip(why);
        // ShowStageRow checks this flag to decide whether to show the row's error.
        refused->setData(Qt::UserRole, true);
        refused->setForeground(QColor(0xB0, 0x00, 0x00));
        m_pStages->setItem(row, 1, refused);
        for (int column = 2; column < 5; ++column)
            m_pStages->setItem(row, column, Cell(QString()));
    }
    if (StagesTableDone()) {
        m_tableTimer.stop();
        m_pStages->resizeColumnsToContents();
    }
}

// --- Files ---

bool CZelqTestWindow::MaybeDiscard() {
    // Returns whether the caller may drop the text: it is unmodified, it was saved, or it was
    // discarded. Cancel, or a failed save, keeps it.
    if (!m_pEditor->document()->isModified())
        return true;
    switch (m_askDiscard()) {
    case QMessageBox::Save:
        return Save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void CZelqTestWindow::OnNew() {
    if (!MaybeDiscard())
        return;
    m_pEditor->setPlainText(QString::fromLatin1(kNewMethod));
    m_pEditor->document()->setModified(false);
    // A new text is written with LF line ends.
    m_lineEnds = zelqtest::LineEnds::Lf;
    // Leaves any read-only state before setting the title and running.
    ShowReadOnly(QString(), {});
    SetFile(QString());
    RunNow();
}

void CZelqTestWindow::OnOpen() {
    if (!MaybeDiscard())
        return;
    // The dialog opens in the current file's folder.
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open Method"), QFileInfo(m_path).absolutePath(),
                                     tr("Zelq methods (*.zelq);;All files (*)"));
    if (!path.isEmpty())
        OpenFile(path);
}

bool CZelqTestWindow::OpenFile(const QString& path) {
    // One byte past the loader's limit tells a longer file from one of exactly that length.
    constexpr std::size_t kLimit = CPlaceNotation::kMaxFileBytes;
    std::string bytes;
    // Reads at most kLimit+1 bytes. ShowMethodText is given kLimit, so a file cut at the limit can
    // be told from one of exactly that length.
    if (!ReadFileStart(QFile::encodeName(path).toStdString(), kLimit + 1, bytes)) {
        const QString message = FromBytes(std::string(res::ZelqMessage(res::kUnreadableFileError)));
        statusBar()->showMessage(tr("%1 %2").arg(message, path), 8000);
        return false;
    }
    const zelqtest::MethodText text = zelqtest::ShowMethodText(bytes, kLimit);
    m_pEditor->setPlainText(FromBytes(text.text));
    m_pEditor->document()->setModified(false);
    m_lineEnds = text.lineEnds;
    std::vector<std::string> reasons = text.notShown;
    // The editor keeps a few characters its own way (a paragraph separator becomes a line
    // end); only a text that gives the file back byte for byte may be saved over it.
    if (reasons.empty() && EditorBytes() != bytes)
        reasons.push_back("the editor cannot keep every character of it as it is");
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Only a file with reasons is remembered as read-only, by its absolute path.
    ShowReadOnly(reasons.empty() ? QString() : absolute, reasons);
    // The file becomes current and goes to the top of the recent list, read-only or not.
    SetFile(absolute);
    RunNow();
    return true;
}

// An empty path leaves read-only mode: the editor is writable, Save is enabled and the notice is
// hidden. A path disables editing and Save, and the notice lists the reasons.
void CZelqTestWindow::ShowReadOnly(const QString& path, const std::vector<std::string>& reasons) {
    m_readOnlyFile = path;
    const bool readOnly = !path.isEmpty();
    m_pEditor->setReadOnly(readOnly);
    m_pSaveAction->setEnabled(!readOnly);
    if (!readOnly) {
        m_pNotice->hide();
        m_pNotice->clear();
        return;
    }
    QStringList why;
    for (const std::string& reason : reasons)
        why << FromBytes(reason);
    m_pNotice->setText(tr("Opened read-only: %1. It is never saved over; Save As writes the "
                          "text shown to another file.")
                           .arg(why.join(QStringLiteral("; "))));
    m_pNotice->show();
}

// Compares device and inode when both paths can be stat'ed, so a hard link, or a symbolic link
// that stat follows, matches. Otherwise the absolute paths are compared.
bool CZelqTestWindow::IsReadOnlyFile(const QString& path) const {
    if (m_readOnlyFile.isEmpty())
        return false;
    // By any name: a link or another path to the same file is the same file.
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(path).constData(), &a) == 0 &&
        ::stat(QFile::encodeName(m_readOnlyFile).constData(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    return QFileInfo(path).absoluteFilePath() == m_readOnlyFile;
}

// Builds the bytes a save would write. Qt's paragraph and line separators become '\n', then
// FileBytes applies the line ends the file was read with.
std::string CZelqTestWindow::EditorBytes() const {
    // The raw text keeps no-break spaces, which the plain text turns into spaces.
    QString text = m_pEditor->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    const QByteArray utf8 = text.toUtf8();
    return zelqtest::FileBytes(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), m_lineEnds);
}

// The read-only file is refused by any name. Otherwise CFileWriter must open, write and commit.
// Any failure sends the same message to the status bar and the tell callback, and leaves the text
// marked modified.
bool CZelqTestWindow::SaveTo(const QString& path) {
    QString why;
    if (IsReadOnlyFile(path)) {
        why = tr("it is open read-only, as the editor does not show it whole and as it is");
    } else {
        files::CFileWriter writer;
        if (!writer.Open(QFile::encodeName(path).toStdString()) || !writer.Write(EditorBytes()) ||
            !writer.Commit())
            why = writer.Error().empty() ? tr("it could not be written")
                                         : QString::fromStdString(writer.Error());
    }
    if (!why.isEmpty()) {
        const QString message =
            tr("Could not save %1: %2. The file on disk is unchanged.").arg(path, why);
        statusBar()->showMessage(message); // stays until something else is shown
        m_tellSaveFailed(message);
        return false;
    }
    m_pEditor->document()->setModified(false);
    ShowReadOnly(QString(), {}); // the file now holds exactly the text shown
    // Saving to a new path makes it the current file and the top recent entry.
    SetFile(QFileInfo(path).absoluteFilePath());
    statusBar()->showMessage(tr("Saved %1.").arg(path), 4000);
    return true;
}

bool CZelqTestWindow::Save() {
    // An untitled text goes through Save As.
    return m_path.isEmpty() ? SaveAs() : SaveTo(m_path);
}

bool CZelqTestWindow::SaveAs() {
    // A file open read-only is never the one offered: it cannot be saved over.
    const QString start = ReadOnly() ? QFileInfo(m_path).absolutePath() : m_path;
    QString path =
        QFileDialog::getSaveFileName(this, tr("Save Method"), start, tr("Zelq methods (*.zelq)"));
    if (path.isEmpty())
        return false;
    // A name without a suffix gets .zelq: "bob" becomes "bob.zelq", while "bob.txt" is kept as it
    // is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".zelq");
    return SaveTo(path);
}

void CZelqTestWindow::SetFile(const QString& path) {
    m_path = path;
    ShowTitle();
    if (!path.isEmpty())
        AddRecent(path);
}

void CZelqTestWindow::ShowTitle() {
    const QString name = m_path.isEmpty() ? tr("Untitled") : QFileInfo(m_path).fileName();
    // Qt shows the modified mark at [*], driven by setWindowModified.
    setWindowTitle(tr("Zelq Test - %1[*]").arg(name));
    setWindowModified(m_pEditor->document()->isModified());
}

namespace {

// Entries run from "Recent File 1", the newest, up to kMaxRecentFiles.
std::string RecentName(int k) {
    return "Recent File " + std::to_string(k);
}

} // namespace

// Reads entries 1 to kMaxRecentFiles in order and skips empty and repeated paths. A key that
// cannot be opened gives an empty list.
QStringList CZelqTestWindow::RecentFiles() const {
    QStringList recent;
    CRegistry settings;
    if (!settings.Open(platform::HKEY_CURRENT_USER, kToolKey, platform::KEY_QUERY_VALUE))
        return recent;
    for (int k = 1; k <= kMaxRecentFiles; ++k) {
        const QString path = QString::fromUtf8(settings.Entry(RecentName(k)).Text());
        if (!path.isEmpty() && !recent.contains(path))
            recent << path;
    }
    return recent;
}

// Moves the path to the front and writes the list back over entries 1 to kMaxRecentFiles. Entries
// past the list's end are deleted, so the oldest path falls off once the list is full.
void CZelqTestWindow::AddRecent(const QString& path) {
    QStringList recent = RecentFiles();
    recent.removeAll(path);
    recent.prepend(path);
    CRegistry settings;
    if (!settings.Open(platform::HKEY_CURRENT_USER, kToolKey, kReadWrite))
        return;
    for (int k = 1; k <= kMaxRecentFiles; ++k) {
        CRegEntry& entry = settings.Entry(RecentName(k));
        if (k <= recent.size())
            entry.SetText(recent[k - 1].toStdString());
        else if (entry.Exists())
            entry.Delete();
    }
    FillRecentMenu();
}

void CZelqTestWindow::FillRecentMenu() {
    m_pRecentMenu->clear();
    for (const QString& path : RecentFiles()) {
        // A chosen entry still asks about unsaved changes before opening.
        m_pRecentMenu->addAction(path, this, [this, path] {
            if (MaybeDiscard())
                OpenFile(path);
        });
    }
    // An empty list leaves the submenu disabled.
    m_pRecentMenu->setEnabled(!m_pRecentMenu->isEmpty());
}

void CZelqTestWindow::OnRingInVantrel() {
    // An untitled or modified text is saved first. A cancelled or failed save stops the ring.
    if ((m_path.isEmpty() || m_pEditor->document()->isModified()) && !Save())
        return;
    m_pRing->Ring(m_path);
}

void CZelqTestWindow::closeEvent(QCloseEvent* event) {
    // Closing is refused when the user cancels or the save fails.
    if (MaybeDiscard())
        event->accept();
    else
        event->ignore();
}

namespace {

// The first local .zelq file among dropped URLs.
QString DroppedMethod(const QMimeData* mime) {
    // Only the first local URL ending in .zelq, in any letter case, is taken.
    if (!mime || !mime->hasUrls())
        return {};
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile() &&
            url.toLocalFile().endsWith(QLatin1String(".zelq"), Qt::CaseInsensitive))
            return url.toLocalFile();
    }
    return {};
}

} // namespace

void CZelqTestWindow::dragEnterEvent(QDragEnterEvent* event) {
    // A drag without such a file is not accepted, so no drop follows.
    if (!DroppedMethod(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CZelqTestWindow::dropEvent(QDropEvent* event) {
    const QString path = DroppedMethod(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // The drop is accepted before asking about unsaved changes. Cancelling then keeps the current
    // text.
    if (MaybeDiscard())
        OpenFile(path);
}
