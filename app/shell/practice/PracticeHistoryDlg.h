#pragma once

// Method > Practice History: the standard deviation of every practice kept, over time.

#include <QDialog>

#include <string>

class CPracticeHistoryDlg : public QDialog {
    Q_OBJECT
public:
    CPracticeHistoryDlg(const std::string& historyPath, QWidget* parent = nullptr);
};
