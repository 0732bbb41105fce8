/*
 * Builds the practice dialog around a session it takes as a child: the braid view, the legend, a
 * status line and a greyed line of keys. Key events are stamped on the session's clock before any
 * other check and handed to the session. The session's changed signal refreshes the status and
 * repaints the view, and its finished signal adds "stood" and may open the report. Esc stops an
 * unfinished session and sets m_closing first, so a report opened after that goes to the window
 * behind.
 */
#include "shell/practice/PracticeWindow.h"

#include "shell/practice/PracticeReportDlg.h"
#include "shell/practice/PracticeSession.h"
#include "shell/practice/PracticeView.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

CPracticeWindow::CPracticeWindow(CPracticeSession* session, QWidget* parent, bool showReport)
    : QDialog(parent), m_session(session), m_showReport(showReport) {
    setObjectName(QStringLiteral("PracticeWindow"));
    setWindowTitle(QStringLiteral("Vantrel - Practice: %1").arg(session->Title()));
    // With the session parented here at the next step, deleting the window on close deletes the
    // session too.
    setAttribute(Qt::WA_DeleteOnClose);
    session->setParent(this);
    auto* layout = new QVBoxLayout(this);
    m_view = new CPracticeView(*session);
    layout->addWidget(m_view, 1);
    auto* legend = new QLabel(CPracticeView::Legend());
    legend->setObjectName(QStringLiteral("practiceLegend"));
    legend->setWordWrap(true);
    layout->addWidget(legend);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("practiceStatus"));
    layout->addWidget(m_status);
    const PracticeKeys strike = ReadPracticeKeys(); // the keys in force, as set
    // With one bell in the settings only the first key is named; otherwise both, joined by " / ".
    const QString strikeKeys =
        session->Engine().Settings().bells.size() > 1
            ? KeyName(strike.first) + QStringLiteral(" / ") + KeyName(strike.second)
            : KeyName(strike.first);
    auto* keys = new QLabel(strikeKeys + QStringLiteral(" strikes · G Go · B Bob · N Single · H "
                                                        "That's all · T Stand · Space pauses · "
                                                        "Esc closes"));
    keys->setObjectName(QStringLiteral("practiceKeys"));
    keys->setEnabled(false);
    layout->addWidget(keys);
    connect(session, &CPracticeSession::changed, this, &CPracticeWindow::Refresh);
    connect(session, &CPracticeSession::finished, this, &CPracticeWindow::OnFinished);
    Refresh();
}

bool CPracticeWindow::event(QEvent* event) {
    // Stamped first: the time the press reached the program, not when anything is drawn.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const double ms = m_session->NowMs();
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl, Alt or Meta with a key passes it on unhandled; Shift and keypad keys still strike.
        if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
            return QDialog::event(event);
        // Accepting an override makes Qt send the press here as a KeyPress instead of firing a
        // shortcut; Esc is left alone so it reaches reject().
        if (event->type() == QEvent::ShortcutOverride) {
            // Ours before any shortcut of the window behind.
            if (key->key() != Qt::Key_Escape && !key->isAutoRepeat()) {
                event->accept();
                return true;
            }
            return QDialog::event(event);
        }
        // Auto-repeats never reach the session, so a held key strikes once; keys the session
        // declines fall through to QDialog.
        if (!key->isAutoRepeat() && m_session->HandleKey(key->key(), ms))
            return true;
    }
    return QDialog::event(event);
}

void CPracticeWindow::reject() {
    // m_closing tells OnFinished that this window is going, so any report must not be its child.
    if (!m_session->Finished()) {
        m_closing = true;
        m_session->Stop();
    }
    QDialog::reject();
}

void CPracticeWindow::Refresh() {
    QString text = m_session->Status();
    if (!m_session->Message().isEmpty())
        text += QStringLiteral(" · ") + m_session->Message();
    m_status->setText(text);
    // Schedules a repaint; the view reads the session when it paints.
    m_view->update();
}

void CPracticeWindow::OnFinished() {
    Refresh();
    m_status->setText(m_status->text() + QStringLiteral(" · stood"));
    const practice::Score score = practice::ScoreBlows(m_session->Engine().Blows());
    // Every blow missed includes no blows at all (0 == 0).
    if (!m_showReport || (m_session->Stopped() && score.all.blows == score.all.missed))
        return; // closed with nothing struck: nothing to report
    // Closing, the report goes with the window behind: it keeps its own copy of the blows.
    auto* report = new CPracticeReportDlg(*m_session, m_closing ? parentWidget() : this);
    report->setAttribute(Qt::WA_DeleteOnClose);
    report->show();
}
