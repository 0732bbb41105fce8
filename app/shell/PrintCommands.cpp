/*
 * Puts Print and Export Diagram into the File menu and draws, for both, the diagram of what the
 * child view rings. Source is the single path from the braid to a diagram: it rejects an unchosen
 * method, may reload the notation at the Bells box's stage, derives the calls, builds the touch or
 * the plain course, and applies the followed bells and the options. It also leaves a stage note
 * that the titles read just after. Print checks one layout before its preview; Export's dialog
 * lays out trial options before anything is written.
 */
#include "shell/PrintCommands.h"

#include "braid/headless/ExportTarget.h"
#include "braid/view/ChildView.h"
#include "diagrams/DiagramExport.h"
#include "diagrams/DiagramPainter.h"
#include "notation/catalogue/BundledMethods.h"
#include "shell/CommandIds.h"
#include "shell/ExportDiagramDlg.h"
#include "shell/config/BraidSize.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"
#include "touch/CallTable.h"

#include <QAction>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

namespace {

// The File popup the library commands made, or a new one at the front of the bar.
QMenu* FileMenu(QMainWindow& window) {
    // Matches the bar's item by its exact "&File" text and a submenu, so the items join an
    // existing File menu rather than a second one.
    for (QAction* action : window.menuBar()->actions())
        if (action->text() == QStringLiteral("&File") && action->menu() != nullptr)
            return action->menu();
    auto* menu = new QMenu(QStringLiteral("&File"), window.menuBar());
    // On an empty bar value(0) gives nullptr, and inserting before nullptr appends.
    window.menuBar()->insertMenu(window.menuBar()->actions().value(0), menu);
    return menu;
}

QAction* Item(QMenu& menu, QAction* before, int id, const QString& text) {
    auto* action = new QAction(text, &menu);
    action->setObjectName(QString::number(id));
    action->setData(id);
    menu.insertAction(before, action);
    return action;
}

// Taken by value so its first letter can be raised; an empty text is shown as it is.
void Warn(QWidget* parent, QString text) {
    if (!text.isEmpty())
        text[0] = text[0].toUpper(); // a sentence of its own here
    QMessageBox::warning(parent, QStringLiteral("Vantrel"), text);
}

} // namespace

CPrintCommands::CPrintCommands(QMainWindow& window, CChildView& view)
    : QObject(&window), m_window(window), m_view(view) {}

void CPrintCommands::SetupMenus() {
    QMenu& file = *FileMenu(m_window);
    // Both items go in before this one, so they land above it in call order; on an empty File menu
    // it is nullptr, the items are appended and no separator follows.
    QAction* first = file.actions().value(0);
    // Ctrl+Shift+P is no key of the animation loop, so it can be a shortcut of its own.
    QAction* print = Item(file, first, ids::ID_FILE_PRINT, QStringLiteral("&Print..."));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    connect(print, &QAction::triggered, this, &CPrintCommands::OnFilePrint);
    QAction* exportItem =
        Item(file, first, ids::ID_FILE_EXPORT_DIAGRAM, QStringLiteral("&Export Diagram..."));
    connect(exportItem, &QAction::triggered, this, &CPrintCommands::OnFileExportDiagram);
    if (first != nullptr)
        file.insertSeparator(first);
}

std::optional<diagrams::DiagramSource> CPrintCommands::Source(std::string& error) const {
    const CBraid& braid = m_view.m_braid;
    // The braid names its method "None" when none is chosen, and nothing is drawn then.
    if (braid.MethodName() == "None") {
        error = "Choose a method in the method list to print its diagram.";
        return std::nullopt;
    }
    // The window's own stage when a diagram can show it; else the Bells box's (8 at Fit), as
    // a window as wide as the screen rings more bells than a page holds.
    const CPlaceNotation* notation = &braid.Notation();
    // Declared here so that `notation` may point at it until the function ends.
    CPlaceNotation atPrintStage;
    // Cleared on every call, so a note from an earlier wide method never reaches a later title;
    // mutable because Source is const.
    m_strStageNote.clear();
    if (braid.Touch() == nullptr && notation->m_nStage > touch::kMaxStage) {
        atPrintStage.m_nStage = PrintStage();
        if (atPrintStage.Load(braid.MethodName(), braid.MethodIndex()) == 0) {
            error = "Choose a stage of 3 to 33 bells in the Bells box to print its diagram.";
            return std::nullopt;
        }
        notation = &atPrintStage;
        // If Load settles on a stage other than the one asked for, the second wording is used.
        m_strStageNote = StageNoteFor(notation->m_nStage, notation->m_nStage == PrintStage());
    }
    const int stage = notation->m_nStage;
    std::vector<touch::Change> lead;
    // A stage outside kMinStage to kMaxStage skips the conversion, so lead stays empty with error
    // empty, and the general message below is used.
    if (stage >= touch::kMinStage && stage <= touch::kMaxStage)
        lead = touch::FromChangeList(notation->m_changes, stage, error);
    if (lead.empty()) {
        if (error.empty())
            error = "Choose a method of 3 to 33 bells to print its diagram.";
        return std::nullopt;
    }
    const touch::CallTable table = touch::ReadCallTable(BundledMethodDir() + "/calls.tsv");
    const touch::MethodCalls calls =
        touch::DeriveCalls(braid.MethodName(), stage, std::move(lead), table);
    // What the window rings: the touch with its calls, or the method's plain course.
    const braid::TouchOnBraid* touch = braid.Touch();
    std::optional<diagrams::DiagramSource> source =
        touch != nullptr ? diagrams::TouchSource(*touch->rung, &calls, error)
                         : diagrams::PlainCourseSource(calls, error);
    if (!source)
        return std::nullopt;
    // Slots hold 0-based bells, or kNone when empty; bells 0 and 3 in the first two slots give {1,
    // 4}.
    std::vector<int> followed; // the window's follow slots, from 1
    for (int slot = 0; slot < CFollowSet::kSlots; ++slot)
        if (const int bell = braid.Followed().At(slot); bell != CFollowSet::kNone)
            followed.push_back(bell + 1);
    diagrams::ApplyOptions(*source, followed, m_options);
    return source;
}

int CPrintCommands::PrintStage() const {
    CRegistry config;
    config.Open(platform::HKEY_CURRENT_USER, kConfigKey, platform::KEY_QUERY_VALUE);
    const int bells = ReadBells(config);
    // Fit gives kBellsAtFitAndFit; any other Bells value is the stage itself.
    return bells == kFitBells ? kBellsAtFitAndFit : bells;
}

QString CPrintCommands::StageNoteFor(int stage, bool asTheBellsBox) {
    return asTheBellsBox ? QStringLiteral("on %1 bells, as the Bells box gives (the window rings "
                                          "more than a page holds): choose another stage there")
                               .arg(stage)
                         : QStringLiteral("on %1 bells, the most the method rings below the "
                                          "Bells box's stage: choose another stage there")
                               .arg(stage);
}

void CPrintCommands::PaintOn(QPrinter& printer) const {
    std::string error;
    // Any failure paints nothing; OnFilePrint has already warned about a failing source or layout
    // before the preview opens.
    const std::optional<diagrams::DiagramSource> source = Source(error);
    if (!source)
        return;
    // A copy: the paper and orientation chosen in the preview change this paint only, not
    // m_options.
    diagrams::DiagramOptions options = m_options;
    const QPageLayout page = printer.pageLayout();
    // Any paper but Letter is laid out as A4.
    options.paper =
        page.pageSize().id() == QPageSize::Letter ? diagrams::Paper::Letter : diagrams::Paper::A4;
    options.landscape = page.orientation() == QPageLayout::Landscape;
    const diagrams::Layout layout = diagrams::LayoutDiagram(*source, options);
    QPainter painter;
    if (!layout.error.empty() || !painter.begin(&printer))
        return;
    for (std::size_t k = 0; k < layout.pages.size(); ++k) {
        if (k > 0)
            printer.newPage();
        // Saved and restored around each page, so what UsePoints sets on the painter applies to
        // one page at a time.
        painter.save();
        diagrams::UsePoints(painter);
        diagrams::PaintPage(painter, layout.pages[k]);
        painter.restore();
    }
    painter.end();
}

void CPrintCommands::OnFilePrint() {
    std::string error;
    const std::optional<diagrams::DiagramSource> source = Source(error);
    // This layout is made only to check it: its error replaces error inside the condition, and the
    // preview lays out again for its own paper.
    if (!source || !(error = diagrams::LayoutDiagram(*source, m_options).error).empty()) {
        Warn(&m_window, QString::fromStdString(error));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true); // the layout keeps its own margins
    printer.setPageSize(
        QPageSize(m_options.paper == diagrams::Paper::Letter ? QPageSize::Letter : QPageSize::A4));
    printer.setPageOrientation(m_options.landscape ? QPageLayout::Landscape
                                                   : QPageLayout::Portrait);
    QPrintPreviewDialog preview(&printer, &m_window);
    preview.setWindowTitle(m_strStageNote.isEmpty()
                               ? QStringLiteral("Print Preview")
                               : QStringLiteral("Print Preview - ") + m_strStageNote);
    preview.resize(QSize(760, 820).boundedTo(m_window.screen()->availableSize()));
    // Each refresh of the preview, a change of paper included, calls PaintOn, which runs Source
    // again.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* shown) { PaintOn(*shown); });
    preview.exec();
}

void CPrintCommands::OnFileExportDiagram() {
    std::string error;
    const std::optional<diagrams::DiagramSource> shown = Source(error);
    if (!shown) {
        Warn(&m_window, QString::fromStdString(error));
        return;
    }
    // The dialog's trial layouts: m_options is swapped in because Source applies it, then put back
    // so that a cancelled dialog leaves it unchanged. A failing Source yields an empty Layout that
    // carries only its reason.
    CExportDiagramDlg dialog(&m_window, m_options, [this](const diagrams::DiagramOptions& options) {
        std::string why;
        const diagrams::DiagramOptions kept = m_options;
        m_options = options;
        const std::optional<diagrams::DiagramSource> source = Source(why);
        m_options = kept;
        if (!source) {
            diagrams::Layout none;
            none.error = why;
            return none;
        }
        return diagrams::LayoutDiagram(*source, options);
    });
    if (!m_strStageNote.isEmpty())
        dialog.setWindowTitle(QStringLiteral("Export Diagram - ") + m_strStageNote);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_options = dialog.Options();
    QString filter;
    QString path = QFileDialog::getSaveFileName(
        &m_window, QStringLiteral("Export Diagram"), QString(),
        QStringLiteral("PDF document (*.pdf);;SVG picture (*.svg)"), &filter);
    if (path.isEmpty())
        return;
    // An .svg or .pdf ending decides; otherwise the filter does. "plan" with the SVG filter writes
    // "plan.svg"; "plan.txt" with the PDF filter writes PDF to "plan.txt", since a dot stops any
    // ending from being added.
    const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ||
                     (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) &&
                      filter.contains(QStringLiteral("svg")));
    if (!path.contains(QLatin1Char('.')))
        path += svg ? QStringLiteral(".svg") : QStringLiteral(".pdf");
    const std::string target = path.toStdString();
    // The guard every export asks: never a listed method, a read-only file or the history.
    if (const std::string why = headless::WhyNotSaveTo(target); !why.empty()) {
        Warn(&m_window,
             QStringLiteral("Cannot export %1: %2").arg(path, QString::fromStdString(why)));
        return;
    }
    // Source runs again with the accepted options, which may differ from those in force when the
    // dialog opened.
    const std::optional<diagrams::DiagramSource> source = Source(error);
    const diagrams::Layout layout =
        source ? diagrams::LayoutDiagram(*source, m_options) : diagrams::Layout{};
    const bool written = source && layout.error.empty() &&
                         (svg ? diagrams::WriteSvg(layout, source->title, target, error)
                              : diagrams::WritePdf(layout, source->title, target, error));
    // error holds Source's reason or the writer's; the layout's is shown only when error is empty.
    if (!written)
        Warn(&m_window,
             QStringLiteral("Cannot export %1: %2")
                 .arg(path, QString::fromStdString(error.empty() ? layout.error : error)));
}
