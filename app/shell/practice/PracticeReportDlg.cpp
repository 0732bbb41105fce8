/*
 * Builds the practice report from a session. It copies the engine's blows into m_blows and scores
 * them with practice::ScoreBlows into a table of handstroke, backstroke and all figures. It then
 * draws a line and scatter chart of each blow's error by blow number, and a bar chart of the
 * counts from QuarterBlowBins. The Save Blows button opens a file dialog whose fileSelected signal
 * calls SaveBlows. SaveBlows writes m_blows through practice::WriteBlowsCsv and shows the outcome
 * in m_saved. QuarterBlowBins is static, so it can be called without building a dialog.
 */
#include "shell/practice/PracticeReportDlg.h"

#include "practice/Report.h"
#include "shell/practice/PracticeSession.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// A figure in ms, or a dash when no blow was struck to give it.
QString Ms(const practice::StrokeScore& s, double ms) {
    // A stroke whose blows were all missed, or that had no blows at all, has blows equal to
    // missed, so it shows a dash instead of a figure no struck blow produced.
    return s.blows > s.missed ? QString::number(ms, 'f', 1) : QStringLiteral("–");
}

// Builds one HTML table row for a stroke. Mean, SD and RMS go through Ms, while blows, missed and
// clashes are plain counts. within50 is a fraction shown as a whole percentage, so 0.834 shows as
// 83%.
QString Figures(const char* name, const practice::StrokeScore& s) {
    return QStringLiteral("<tr><td><b>%1</b></td><td align=right>%2</td><td align=right>%3</td>"
                          "<td align=right>%4</td><td align=right>%5</td><td align=right>%6</td>"
                          "<td align=right>%7</td><td align=right>%8%</td></tr>")
        .arg(QString::fromLatin1(name))
        .arg(Ms(s, s.meanMs), Ms(s, s.sdMs), Ms(s, s.rmsMs))
        .arg(s.blows)
        .arg(s.missed)
        .arg(s.clashes)
        .arg(100 * s.within50, 0, 'f', 0);
}

// Wraps a chart in an antialiased view with a minimum size, named so the chart can be found by its
// object name.
QChartView* View(QChart* chart, const char* name) {
    auto* view = new QChartView(chart);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(420, 240);
    return view;
}

} // namespace

std::vector<int> CPracticeReportDlg::QuarterBlowBins(const std::vector<practice::Blow>& blows,
                                                     double blowMs) {
    // The eight bins span −1 to +1 blow in quarters, and a blow's bin is floor(error / width) + 4.
    // With blowMs 200 the width is 50: an error of −30 ms gives floor(−0.6) + 4 = 3, and −260 ms
    // gives floor(−5.2) + 4 = −2, clamped to bin 0.
    std::vector<int> bins(8, 0);
    // The floor of 1 ms keeps the width above zero when blowMs is zero or negative.
    const double width = std::max(blowMs, 1.0) / 4;
    for (const practice::Blow& blow : blows) {
        // A missed blow has no error to bin.
        if (blow.Missed())
            continue;
        const int bin = static_cast<int>(std::floor(blow.ErrorMs() / width)) + 4;
        ++bins[static_cast<std::size_t>(std::clamp(bin, 0, 7))];
    }
    return bins;
}

CPracticeReportDlg::CPracticeReportDlg(const CPracticeSession& session, QWidget* parent)
    : QDialog(parent), m_blows(session.Engine().Blows()) {
    setObjectName(QStringLiteral("PracticeReport"));
    setWindowTitle(QStringLiteral("Vantrel - Practice Report"));
    // Reads the dialog's own copy from here on, not the session's blows.
    const std::vector<practice::Blow>& blows = m_blows;
    const double blowMs = session.Engine().Settings().blowMs;
    const practice::Score score = practice::ScoreBlows(blows);
    auto* layout = new QVBoxLayout(this);

    auto* table = new QLabel(
        QStringLiteral("<p>%1</p><table cellspacing=6><tr><th></th><th>Mean ms</th><th>SD ms</th>"
                       "<th>RMS ms</th><th>Blows</th><th>Missed</th><th>Clashes</th>"
                       "<th>Within ±50 ms</th></tr>%2%3%4</table>")
            .arg(session.Title().toHtmlEscaped(), Figures("Handstrokes", score.hand),
                 Figures("Backstrokes", score.back), Figures("All", score.all)));
    table->setObjectName(QStringLiteral("practiceFigures"));
    table->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(table);
    // Shows the session's failure to write the report or history file under the figures.
    if (!session.ReportError().isEmpty())
        layout->addWidget(new QLabel(session.ReportError()));

    // Every blow's error along the touch: handstrokes and backstrokes apart.
    auto* along = new QChart;
    along->setTitle(QStringLiteral("Error of every blow (ms; late above)"));
    auto* hand = new QScatterSeries;
    hand->setName(QStringLiteral("Handstroke"));
    hand->setMarkerSize(7);
    auto* back = new QScatterSeries;
    back->setName(QStringLiteral("Backstroke"));
    back->setMarkerSize(7);
    auto* line = new QLineSeries;
    line->setName(QStringLiteral("All"));
    // Starting at 50 keeps the ms axis at least ±50 when every error is small; it grows to the
    // largest absolute error.
    double most = 50;
    // x is the blow's 1-based place in the whole list, missed blows included, so a missed blow
    // leaves a gap.
    for (std::size_t k = 0; k < blows.size(); ++k) {
        if (blows[k].Missed())
            continue;
        const double error = blows[k].ErrorMs();
        most = std::max(most, std::abs(error));
        line->append(static_cast<double>(k + 1), error);
        (blows[k].handstroke ? hand : back)->append(static_cast<double>(k + 1), error);
    }
    along->addSeries(line);
    along->addSeries(hand);
    along->addSeries(back);
    auto* blowAxis = new QValueAxis;
    blowAxis->setTitleText(QStringLiteral("Blow"));
    // Leaves a one-blow margin at each end; with no blows the axis runs from 0 to 2.
    blowAxis->setRange(0, std::max<double>(static_cast<double>(blows.size()), 1) + 1);
    blowAxis->setLabelFormat(QStringLiteral("%d"));
    auto* msAxis = new QValueAxis;
    msAxis->setTitleText(QStringLiteral("ms"));
    // Symmetric about zero and rounded up to a multiple of 25: a largest error of 63 ms gives ±75.
    msAxis->setRange(-std::ceil(most / 25) * 25, std::ceil(most / 25) * 25);
    along->addAxis(blowAxis, Qt::AlignBottom);
    along->addAxis(msAxis, Qt::AlignLeft);
    for (QAbstractSeries* series : along->series()) {
        series->attachAxis(blowAxis);
        series->attachAxis(msAxis);
    }
    layout->addWidget(View(along, "errorChart"), 1);

    // The errors in quarter-blow bins.
    auto* histogram = new QChart;
    histogram->setTitle(QStringLiteral("Errors in quarter-blow bins (a quarter blow is %1 ms)")
                            .arg(blowMs / 4, 0, 'f', 0));
    auto* set = new QBarSet(QStringLiteral("Blows"));
    QStringList bins;
    const std::vector<int> counts = QuarterBlowBins(blows, blowMs);
    // Starting at 1 keeps the count axis from spanning zero to zero when no blow was binned.
    int tallest = 1;
    // Each bin by its edges in blows: "−¼…0" is a quarter of a blow early at most.
    // Hyphen-minus, not the wider minus sign: the axis cuts a label it finds too long.
    static const char* const kEdges[] = {"-1", "-¾", "-½", "-¼", "0", "¼", "½", "¾", "1"};
    // kEdges has nine entries for the eight bins; bin k is labelled from kEdges[k] to kEdges[k +
    // 1].
    for (std::size_t k = 0; k < counts.size(); ++k) {
        *set << counts[k];
        tallest = std::max(tallest, counts[k]);
        bins << QString::fromUtf8(kEdges[k]) + QStringLiteral("…") +
                    QString::fromUtf8(kEdges[k + 1]);
    }
    auto* bars = new QBarSeries;
    bars->append(set);
    histogram->addSeries(bars);
    auto* binAxis = new QBarCategoryAxis;
    binAxis->append(bins);
    binAxis->setTitleText(QStringLiteral("Error, blows (early … late)"));
    auto* countAxis = new QValueAxis;
    // Rounds the top up to a multiple of 4 so the five ticks land on whole numbers: a tallest bar
    // of 5 gives 0, 2, 4, 6, 8.
    countAxis->setRange(0, (tallest + 3) / 4 * 4); // ticks on whole numbers
    countAxis->setTickCount(5);
    countAxis->setLabelFormat(QStringLiteral("%d"));
    histogram->addAxis(binAxis, Qt::AlignBottom);
    histogram->addAxis(countAxis, Qt::AlignLeft);
    bars->attachAxis(binAxis);
    bars->attachAxis(countAxis);
    histogram->legend()->hide();
    layout->addWidget(View(histogram, "histogramChart"), 1);

    // Stays hidden until a save is tried.
    m_saved = new QLabel;
    m_saved->setObjectName(QStringLiteral("blowsSaved"));
    m_saved->setWordWrap(true);
    m_saved->hide();
    layout->addWidget(m_saved);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton* save =
        buttons->addButton(QStringLiteral("&Save Blows..."), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("saveBlows"));
    // With no blows there is nothing to write, so the button is disabled.
    save->setEnabled(!blows.empty());
    connect(save, &QPushButton::clicked, this, &CPracticeReportDlg::AskWhereToSave);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // As tall as the plots like, within the screen: on a 768-line screen the buttons still show.
    const QRect room = screen() != nullptr ? screen()->availableGeometry() : QRect(0, 0, 720, 820);
    resize(std::min(720, room.width()), std::min(820, room.height() - 60));
}

void CPracticeReportDlg::AskWhereToSave() {
    auto* ask = new QFileDialog(this, QStringLiteral("Save Blows"), QString(),
                                QStringLiteral("CSV file (*.csv)"));
    ask->setObjectName(QStringLiteral("saveBlowsDialog"));
    // The dialog deletes itself when closed, so each click makes a fresh one.
    ask->setAttribute(Qt::WA_DeleteOnClose);
    ask->setAcceptMode(QFileDialog::AcceptSave);
    ask->setDefaultSuffix(QStringLiteral("csv"));
    ask->selectFile(QStringLiteral("practice-blows.csv"));
    connect(ask, &QFileDialog::fileSelected, this, &CPracticeReportDlg::SaveBlows);
    ask->open();
}

// Returns the writer's result and replaces any earlier message with the path and either success or
// the writer's error.
bool CPracticeReportDlg::SaveBlows(const QString& path) {
    std::string error;
    const bool written = practice::WriteBlowsCsv(path.toStdString(), m_blows, error);
    m_saved->setText(written ? QStringLiteral("The blows were saved to %1.").arg(path)
                             : QStringLiteral("The blows were not saved to %1: %2")
                                   .arg(path, QString::fromStdString(error)));
    m_saved->show();
    return written;
}
