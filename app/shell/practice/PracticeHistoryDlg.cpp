#include "shell/practice/PracticeHistoryDlg.h"

#include "practice/Report.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

CPracticeHistoryDlg::CPracticeHistoryDlg(const std::string& historyPath, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("PracticeHistory"));
    setWindowTitle(QStringLiteral("Vantrel - Practice History"));
    auto* layout = new QVBoxLayout(this);
    std::string error;
    const std::vector<practice::HistoryEntry> entries = practice::ReadHistory(historyPath, error);
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Standard deviation of each practice (ms)"));
    auto* line = new QLineSeries;
    auto* points = new QScatterSeries;
    points->setMarkerSize(8);
    double most = 10;
    QDateTime first, last;
    for (const practice::HistoryEntry& entry : entries) {
        const QDateTime when = QDateTime::fromString(QString::fromStdString(entry.date),
                                                     QStringLiteral("yyyy-MM-dd HH:mm"));
        if (!when.isValid())
            continue;
        first = first.isValid() ? std::min(first, when) : when;
        last = last.isValid() ? std::max(last, when) : when;
        line->append(static_cast<double>(when.toMSecsSinceEpoch()), entry.sdMs);
        points->append(static_cast<double>(when.toMSecsSinceEpoch()), entry.sdMs);
        most = std::max(most, entry.sdMs);
    }
    chart->addSeries(line);
    chart->addSeries(points);
    chart->legend()->hide();
    auto* time = new QDateTimeAxis;
    time->setFormat(QStringLiteral("d MMM HH:mm"));
    time->setTitleText(QStringLiteral("Practice"));
    if (first.isValid())
        time->setRange(first.addSecs(-3600), last.addSecs(3600));
    auto* sd = new QValueAxis;
    sd->setRange(0, most * 1.1);
    sd->setTitleText(QStringLiteral("SD, ms"));
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(sd, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(time);
        series->attachAxis(sd);
    }
    auto* view = new QChartView(chart);
    view->setObjectName(QStringLiteral("historyChart"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(520, 300);
    layout->addWidget(view, 1);
    auto* note = new QLabel(
        !error.empty()
            ? QStringLiteral("The history cannot be read: %1").arg(QString::fromStdString(error))
        : entries.empty() ? QStringLiteral("No practice kept yet.")
                          : QStringLiteral("%1 practices, from %2")
                                .arg(entries.size())
                                .arg(QString::fromStdString(historyPath)));
    note->setObjectName(QStringLiteral("historyNote"));
    layout->addWidget(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
