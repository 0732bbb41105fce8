#include "shell/MyDialog.h"

#include "platform/ui/OwnedWindow.h"
#include "shell/CommandIds.h"

#include <QFontMetrics>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int kTitleBarGuess = 20; // a title bar's height before the frame is known
constexpr int kTitleButtons = 4;   // icon, iconify, maximize, close

} // namespace

CMyDialog::CMyDialog(QWidget* owner, const QString& title)
    : QDialog(owner, Qt::Tool), m_pEdit(new QPlainTextEdit(this)) {
    setWindowTitle(title);
    m_pEdit->setObjectName(QString::number(ids::IDC_PANE_EDIT));
    m_pEdit->setReadOnly(true);
    m_pEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setSizeGripEnabled(false);
}

void CMyDialog::setVisible(bool visible) {
    if (!platform::ShowAfterOwner(*this, visible))
        QDialog::setVisible(visible);
}

void CMyDialog::SetText(const QString& text) {
    m_pEdit->setPlainText(text);
}

void CMyDialog::SetTitle(const QString& full, const QString& narrow) {
    m_strFullTitle = full;
    m_strNarrowTitle = narrow;
    FitTitle();
}

int CMyDialog::TitleRoom() const {
    // The window manager's title font is not known here: the pane's own, bold, is about as
    // wide or wider. The title bar shares its width with the frame's buttons (an icon,
    // iconify, maximize and close), each about as wide as the bar is high.
    const int barHeight = std::max(FrameMargins().top(), kTitleBarGuess);
    return std::max(width() - kTitleButtons * barHeight, 0);
}

void CMyDialog::FitTitle() {
    if (m_strFullTitle.isEmpty())
        return;
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int room = TitleRoom();
    setWindowTitle(metrics.horizontalAdvance(m_strFullTitle) <= room
                       ? m_strFullTitle
                       : metrics.elidedText(m_strNarrowTitle, Qt::ElideRight, room));
}

QMargins CMyDialog::FrameMargins() const {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void CMyDialog::PlaceFrame(const QRect& frame) {
    m_frameRect = frame;
    FitFrame();
}

void CMyDialog::FitFrame() {
    m_fittedMargins = FrameMargins();
    move(m_frameRect.topLeft()); // a widget's position is its frame's
    const QSize inside = m_frameRect.size().shrunkBy(m_fittedMargins);
    resize(inside.expandedTo(QSize(1, 1)));
}

// A window manager frames a pane after it is shown, and moves it as it does: the first time the
// margins differ from those fitted for, the pane is fitted again. A pane the user moves later
// keeps its place.
void CMyDialog::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (!m_frameRect.isEmpty() && FrameMargins() != m_fittedMargins)
        FitFrame();
}

// The window manager may frame the pane without moving its inside, and then no move tells of
// it; by the time the pane is first exposed its frame is known, so it is fitted again there.
void CMyDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
}

bool CMyDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle() && !m_frameRect.isEmpty() &&
        FrameMargins() != m_fittedMargins)
        FitFrame();
    return QDialog::eventFilter(watched, event);
}

// The edit control always fills the pane exactly.
void CMyDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    m_pEdit->setGeometry(0, 0, event->size().width(), event->size().height());
    if (event->size().width() != event->oldSize().width())
        FitTitle();
}
