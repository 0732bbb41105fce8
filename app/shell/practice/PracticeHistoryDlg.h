#pragma once

// Method > Practice History: the standard deviation of every practice kept, over time, for the
// method the ringer chooses or for all, with how many practices and from when to when.

#include "practice/Report.h"

#include <QDialog>

#include <string>
#include <vector>

class QChart;
class QComboBox;
class QDateTimeAxis;
class QLabel;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

class CPracticeHistoryDlg : public QDialog {
    Q_OBJECT
public:
    CPracticeHistoryDlg(const std::string& historyPath, QWidget* parent = nullptr);

private:
    void Show(const QString& method); // empty: every method

    std::vector<practice::HistoryEntry> m_entries;
    std::string m_error;
    QComboBox* m_method;
    QLineSeries* m_line;
    QScatterSeries* m_points;
    QDateTimeAxis* m_time;
    QValueAxis* m_sd;
    QLabel* m_note;
};
