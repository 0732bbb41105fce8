/*
 * A read-only, word-wrapping text pane in a tool window. SetText replaces its text whole, and
 * after each resize the editor is set to cover the dialog from its top-left corner.
 */
#include "CMyDialog.h"

#include "CommandIds.h"

#include <QPlainTextEdit>
#include <QResizeEvent>

CMyDialog::CMyDialog(QWidget* owner, const QString& title)
    : QDialog(owner, Qt::Tool), m_pEdit(new QPlainTextEdit(this)) {
    setWindowTitle(title);
    m_pEdit->setObjectName(QString::number(ids::IDC_PANE_EDIT));
    m_pEdit->setReadOnly(true);
    m_pEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setSizeGripEnabled(false);
}

void CMyDialog::SetText(const QString& text) {
    m_pEdit->setPlainText(text);
}

// The edit control always fills the pane exactly.
void CMyDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    m_pEdit->setGeometry(0, 0, event->size().width(), event->size().height());
}
