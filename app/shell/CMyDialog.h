#pragma once

#include <QDialog>

class QPlainTextEdit;

// A text pane beside the main window: a tool window owned by it, filled by one multi-line
// edit control (identifier 1002), read-only unless told otherwise. Closing it only hides it.
class CMyDialog : public QDialog {
    Q_OBJECT

public:
    CMyDialog(QWidget* owner, const QString& title); // hidden, read-only

    QPlainTextEdit& Edit() { return *m_pEdit; } // the edit control 1002
    void SetText(const QString& text);          // replaces the edit's text

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPlainTextEdit* m_pEdit; // fills the pane; owned by it
};
