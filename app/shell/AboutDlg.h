#pragma once

#include <QDialog>

// The About box (dialog 100): the application icon, "Vantrel Version 1.6.0" (the one version
// every program prints), the licence (GPL version 3 or later) and a default OK button (identifier
// 1). It keeps itself above other windows whenever it is activated.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override; // activation: topmost and shown, not moved or sized
};
