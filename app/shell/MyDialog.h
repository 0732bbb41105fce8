#pragma once

#include <QDialog>

class QPlainTextEdit;

// A text pane beside the main window: a utility window transient for it, filled by one multi-line
// edit control (identifier 1002), read-only unless told otherwise. Closing it only hides it.
class CMyDialog : public QDialog {
    Q_OBJECT

public:
    CMyDialog(QWidget* owner, const QString& title); // hidden, read-only

    QPlainTextEdit& Edit() { return *m_pEdit; } // the edit control 1002
    void SetText(const QString& text);          // replaces the edit's text

    // The title: `full` when the title bar has room for it, otherwise `narrow` cut at its end
    // ("Cambridge Surprise Major 8 - Place No…"). A window manager that cuts a long title in
    // its middle would take the method's name apart; a title that fits is left whole. Fitted
    // again whenever the pane is resized.
    void SetTitle(const QString& full, const QString& narrow);
    int TitleRoom() const; // pixels of title text the title bar is taken to have room for

    // Places the pane so that its window frame, title bar included, fills `frame` (screen
    // pixels). The window manager adds the frame only once the pane is shown, so the inside is
    // sized again when the frame becomes known.
    void PlaceFrame(const QRect& frame);

    // Shown before its owner, the pane waits for it (platform::ShowAfterOwner), so that the
    // window manager keeps it above the owner.
    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override; // the window's exposure

private:
    QMargins FrameMargins() const; // title bar and borders around the inside, as now known
    void FitFrame();               // applies m_frameRect with the margins now known
    void FitTitle();               // the title of SetTitle for the present width

    QPlainTextEdit* m_pEdit;  // fills the pane; owned by it
    QRect m_frameRect;        // where its frame belongs; empty until placed
    QMargins m_fittedMargins; // the frame margins the last fit allowed for
    QString m_strFullTitle;   // SetTitle's titles; empty: the title is set as it is
    QString m_strNarrowTitle; //
};
