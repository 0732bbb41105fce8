#pragma once

// The Zelq Test window: the editor of a method text, a stage chooser, the result for that
// stage, the rows of its first lead, a picture of its plain course and a table of stages. The
// work is done by CMethodBench; this class lays out widgets, keeps the file and forwards.

#include "tools/zelq-test/core/MethodBench.h"
#include "tools/zelq-test/core/MethodHeader.h"
#include "tools/zelq-test/core/MethodText.h"

#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include <functional>

class CRingInVantrel;
class CZelqEditor;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSpinBox;
class QTableWidget;

class CZelqTestWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kDebounceMs = 300; // typing pause before the text is run again
    static constexpr int kMaxRecentFiles = 8;
    static constexpr int kPictureMinWidth = 160; // a narrower course picture is widened
    static constexpr std::size_t kMaxNotationShown = 100'000; // notation characters shown
    static constexpr int kOpenWidth = 1100; // the size the window opens at, screen allowing
    static constexpr int kOpenHeight = 720;
    // Room left on the screen for the window manager's frame: borders and a title bar.
    static constexpr int kFrameAllowanceWidth = 16;
    static constexpr int kFrameAllowanceHeight = 48;

    explicit CZelqTestWindow(QWidget* parent = nullptr);
    ~CZelqTestWindow() override;

    // Opens the method file at `path` with Vantrel's own reader (FIFOs, devices and
    // directories refused at once). False, with the text unchanged, when it cannot. A file the
    // editor cannot show whole and as it is (longer than 32,767 bytes, a zero byte, not UTF-8,
    // mixed line ends) opens read-only, with the notice above the editor saying what is not
    // shown; it is never saved over.
    bool OpenFile(const QString& path);
    // Writes the text to `path` atomically, with the file's own line ends; false when it
    // could not be written, with the old file kept, the text still modified, and the reason in
    // the status bar and a message.
    bool SaveTo(const QString& path);
    bool Save();   // to the current file, or asks for one; false when not saved
    bool SaveAs(); // asks for a file

    // Runs the text now rather than after the typing pause.
    void RunNow();
    bool StagesTableDone() const { return m_nTableNext > m_nTableTo; } // every row filled
    bool PictureDone() const { return !m_pictureTimer.isActive(); }    // the course is drawn

    // Asked before unsaved changes are discarded: Save, Discard or Cancel. Tests replace it.
    std::function<int()> m_askDiscard;
    // Tells that a save failed, with the words given. Tests replace it.
    std::function<void(const QString&)> m_tellSaveFailed;

    CZelqEditor& Editor() { return *m_pEditor; }
    QSpinBox& StageBox() { return *m_pStage; }
    QSpinBox& TableFrom() { return *m_pTableFrom; }
    QSpinBox& TableTo() { return *m_pTableTo; }
    QLabel& Status() { return *m_pStatus; } // the stage rung, or the error
    QLabel& Notice() { return *m_pNotice; } // above the editor: why the file is read-only
    bool ReadOnly() const { return !m_readOnlyFile.isEmpty(); } // a file not shown as it is
    QAction& SaveAction() { return *m_pSaveAction; }
    QPlainTextEdit& Notation() { return *m_pNotation; } // the place notation
    QLabel& LeadSummary() { return *m_pLeadSummary; }
    QTableWidget& Rows() { return *m_pRows; }
    QTableWidget& Stages() { return *m_pStages; }
    QLabel& Picture() { return *m_pPicture; }
    const QString& FilePath() const { return m_path; } // empty for a new text
    QStringList RecentFiles() const; // the files opened or saved last, newest first
    const zelqtest::MethodResult& Result() const { return m_result; }

public slots:
    void OnNew();
    void OnOpen();
    void OnRingInVantrel();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setupActions();
    void setupMenus();
    void setupToolBar();
    void setupPanes();
    void setupTimers();
    void FitToScreen(); // at most the screen's available size, frame included

    bool MaybeDiscard();               // true when the text may be replaced
    void SetFile(const QString& path); // the current file, the title, the recent list
    void ShowTitle();
    void AddRecent(const QString& path);
    void FillRecentMenu();
    void ShowResult();                       // status, notation and error mark
    void ShowStageRow(int row);              // a refused row of the stages table: its whole error
    std::string_view RunText() const;        // the text as last run (UTF-8)
    QString ShownName() const;               // the method's name as Vantrel's method list shows it
    QString PlaceLink(int byteOffset) const; // "line 3, column 7", a link to the place
    QString UnclosedHeaderWords(const zelqtest::HeaderStages& header) const;
    // "Error 9: …", the header's fault, where scanning stopped, and (with sayStages) the
    // stages the header allows when it refused the stage.
    QString ErrorWords(int error, const std::string& message, int byteOffset,
                       const zelqtest::HeaderStages& header, bool sayStages) const;
    QString FallbackWords(const zelqtest::HeaderStages& header) const; // why a lower stage
    void ShowLead(const zelqtest::LeadWalk& lead);
    void ShowPicture();
    void StartStagesTable();
    void FillNextStageRow();                // one row per turn of the event loop
    void OnStatusLink(const QString& link); // the error's place, clicked
    int TextPosition(int byteOffset) const; // a byte offset of the UTF-8 text → QString index
    std::string EditorBytes() const;        // the text as the file's bytes
    void ShowReadOnly(const QString& path, const std::vector<std::string>& reasons);
    bool IsReadOnlyFile(const QString& path) const; // the file opened read-only, by any name

    CZelqEditor* m_pEditor = nullptr;
    QSpinBox* m_pStage = nullptr;
    QLabel* m_pStatus = nullptr;
    QLabel* m_pNotice = nullptr;
    QPlainTextEdit* m_pNotation = nullptr;
    QLabel* m_pLeadSummary = nullptr;
    QTableWidget* m_pRows = nullptr;
    QLabel* m_pPicture = nullptr;
    QSpinBox* m_pTableFrom = nullptr;
    QSpinBox* m_pTableTo = nullptr;
    QTableWidget* m_pStages = nullptr;
    QMenu* m_pRecentMenu = nullptr;
    CRingInVantrel* m_pRing = nullptr;
    QAction* m_pSaveAction = nullptr;
    QAction* m_pRingAction = nullptr;

    QTimer m_debounce;                   // restarted by each edit; runs the text when it fires
    QTimer m_pictureTimer;               // draws the plain course after the result is shown
    QTimer m_tableTimer;                 // fills the stages table a row at a time
    zelqtest::CMethodBench m_bench;      // the result, first lead and picture
    zelqtest::CMethodBench m_tableBench; // the stages table
    zelqtest::MethodResult m_result;     // of the last run
    QByteArray m_runText;                // the text as last run (UTF-8)
    int m_nTableNext = 1;                // the stage of the next table row
    int m_nTableTo = 0;                  // the table's last stage
    QString m_path;                      // the current file; empty for a new text
    QString m_readOnlyFile;              // a file opened read-only; empty when editable
    zelqtest::LineEnds m_lineEnds = zelqtest::LineEnds::Lf; // of the current file
};
