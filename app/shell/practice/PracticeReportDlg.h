#pragma once

// The report of a practice: the figures for handstrokes, backstrokes and all blows, and two
// plots (Qt Charts): every blow's error along the touch, and a histogram of the errors in
// quarter-blow bins. "Save Blows…" writes the per-blow CSV, as `--report` does, through the one
// writer. The dialog keeps its own copy of the blows: it outlives a practice window closed
// mid-ringing.

#include "practice/Score.h"

#include <QDialog>
#include <QString>

#include <vector>

class CPracticeSession;
class QLabel;

class CPracticeReportDlg : public QDialog {
    Q_OBJECT
public:
    CPracticeReportDlg(const CPracticeSession& session, QWidget* parent = nullptr);

    // The per-blow CSV written to `path`; false, and the reason shown, when it cannot be.
    bool SaveBlows(const QString& path);

    // The histogram's bins: counts of errors in quarter-blow bins from −`blowMs` to +`blowMs`
    // (8 bins; errors beyond go in the outer ones).
    static std::vector<int> QuarterBlowBins(const std::vector<practice::Blow>& blows,
                                            double blowMs);

private:
    void AskWhereToSave(); // a file dialog of its own, so the window behind stays live

    std::vector<practice::Blow> m_blows;
    QLabel* m_saved = nullptr; // where the blows went, or why not
};
