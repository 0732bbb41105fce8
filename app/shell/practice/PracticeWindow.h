#pragma once

// The practice's window: the braid of the rows rung with the ringer's marks and trace, the
// state of the ringing, and the keys. Every key press is stamped on the ringing's clock as its
// event arrives, before anything is drawn. On Stand the report shows; closed mid-practice (Esc),
// what was rung is kept, marked stopped, and its report shows over the window behind.

#include <QDialog>

class CPracticeSession;
class CPracticeView;
class QLabel;

class CPracticeWindow : public QDialog {
    Q_OBJECT
public:
    // Takes the session; `showReport` false leaves the report to the caller (tests).
    CPracticeWindow(CPracticeSession* session, QWidget* parent, bool showReport = true);

    CPracticeSession& Session() { return *m_session; }
    void reject() override;

protected:
    bool event(QEvent* event) override;

private:
    void Refresh();
    void OnFinished();

    CPracticeSession* m_session;
    CPracticeView* m_view;
    QLabel* m_status;
    bool m_showReport;
    bool m_closing = false;
};
