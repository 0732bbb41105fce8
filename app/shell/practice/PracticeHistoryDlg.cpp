/*
 * Shows the practice history as a chart of standard deviation over time, for one method or for
 * all. The constructor reads the history file once into m_entries, fills the method list from it,
 * and builds the chart and its axes. Show then refills both series and the axis ranges from those
 * entries each time the method choice changes, and writes the summary line below the chart.
 */
#include "shell/practice/PracticeHistoryDlg.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <set>

namespace {

QDateTime When(const practice::HistoryEntry& entry) {
    // A date in any other form gives an invalid time, and Show leaves that entry out.
    return QDateTime::fromString(QString::fromStdString(entry.date),
                                 QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

CPracticeHistoryDlg::CPracticeHistoryDlg(const std::string& historyPath, QWidget* parent)
    : QDialog(parent), m_entries(practice::ReadHistory(historyPath, m_error)) {
    setObjectName(QStringLiteral("PracticeHistory"));
    setWindowTitle(QStringLiteral("Vantrel - Practice History"));
    auto* layout = new QVBoxLayout(this);

    m_method = new QComboBox;
    m_method->setObjectName(QStringLiteral("historyMethod"));
    // "All methods" carries empty data, which Show takes as no filter.
    m_method->addItem(QStringLiteral("All methods"), QString());
    // The set sorts the names and drops duplicates, so each method is listed once, in order.
    std::set<std::string> methods;
    for (const practice::HistoryEntry& entry : m_entries)
        methods.insert(entry.method);
    for (const std::string& method : methods)
        m_method->addItem(QString::fromStdString(method), QString::fromStdString(method));
    auto* choose = new QFormLayout;
    choose->addRow(QStringLiteral("&Method:"), m_method);
    layout->addLayout(choose);

    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Standard deviation of each practice (ms)"));
    m_line = new QLineSeries;
    m_points = new QScatterSeries;
    m_points->setMarkerSize(8);
    chart->addSeries(m_line);
    chart->addSeries(m_points);
    chart->legend()->hide();
    m_time = new QDateTimeAxis;
    m_time->setFormat(QStringLiteral("d MMM HH:mm"));
    m_time->setTitleText(QStringLiteral("Practice"));
    m_sd = new QValueAxis;
    m_sd->setTitleText(QStringLiteral("SD, ms"));
    chart->addAxis(m_time, Qt::AlignBottom);
    chart->addAxis(m_sd, Qt::AlignLeft);
    // Both series are attached to both axes, so the line and its markers fall on the same points.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(m_time);
        series->attachAxis(m_sd);
    }
    auto* view = new QChartView(chart);
    view->setObjectName(QStringLiteral("historyChart"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(520, 300);
    layout->addWidget(view, 1);
    m_note = new QLabel;
    m_note->setObjectName(QStringLiteral("historyNote"));
    layout->addWidget(m_note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_method, &QComboBox::currentIndexChanged, this,
            [this] { Show(m_method->currentData().toString()); });
    Show(QString());
}

void CPracticeHistoryDlg::Show(const QString& method) {
    m_line->clear();
    m_points->clear();
    // The y axis reaches at least 10 ms, so a run of small deviations still has room on the chart.
    double most = 10;
    int count = 0;
    QDateTime first, last;
    for (const practice::HistoryEntry& entry : m_entries) {
        const QDateTime when = When(entry);
        if (!when.isValid() ||
            (!method.isEmpty() && QString::fromStdString(entry.method) != method))
            continue;
        ++count;
        first = first.isValid() ? std::min(first, when) : when;
        last = last.isValid() ? std::max(last, when) : when;
        // The line joins points in the order the history holds them, and the scatter series marks
        // each practice.
        m_line->append(static_cast<double>(when.toMSecsSinceEpoch()), entry.sdMs);
        m_points->append(static_cast<double>(when.toMSecsSinceEpoch()), entry.sdMs);
        most = std::max(most, entry.sdMs);
    }
    // With no entry shown, the time axis keeps its previous range; an hour on either side keeps
    // the first and last points off the edges.
    if (first.isValid())
        m_time->setRange(first.addSecs(-3600), last.addSecs(3600));
    // This gives 10% headroom: a largest deviation of 40 ms gives a range of 0 to 44.
    m_sd->setRange(0, most * 1.1);
    const auto day = [](const QDateTime& when) {
        return when.toString(QStringLiteral("d MMM yyyy"));
    };
    // Practices that all fall on one day are described as "on" that day; otherwise the range runs
    // from the first day to the last.
    const QString range = first.date() == last.date()
                              ? QStringLiteral("on %1").arg(day(first))
                              : QStringLiteral("from %1 to %2").arg(day(first), day(last));
    // A read error takes precedence over the count; a single practice is written as "practice" and
    // more as "practices".
    m_note->setText(
        !m_error.empty()
            ? QStringLiteral("The history cannot be read: %1").arg(QString::fromStdString(m_error))
        : count == 0
            ? QStringLiteral("No practice kept yet.")
            : QStringLiteral("%1 %2 %3")
                  .arg(count)
                  .arg(count == 1 ? QStringLiteral("practice") : QStringLiteral("practices"))
                  .arg(range));
}
