#pragma once

// The report of a practice: the figures for handstrokes, backstrokes and all blows, and two
// plots (Qt Charts): every blow's error along the touch, and a histogram of the errors in
// quarter-blow bins.

#include "practice/Score.h"

#include <QDialog>

#include <vector>

class CPracticeSession;

class CPracticeReportDlg : public QDialog {
    Q_OBJECT
public:
    CPracticeReportDlg(const CPracticeSession& session, QWidget* parent = nullptr);

    // The histogram's bins: counts of errors in quarter-blow bins from −`blowMs` to +`blowMs`
    // (8 bins; errors beyond go in the outer ones).
    static std::vector<int> QuarterBlowBins(const std::vector<practice::Blow>& blows,
                                            double blowMs);
};
