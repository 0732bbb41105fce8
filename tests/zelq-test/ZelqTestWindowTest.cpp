// The Zelq Test window on the offscreen platform: a typed method shows its notation and lead
// head, an error its code, message and place, the stages table agrees with the zelq tool, and
// files are read safely and written atomically, a save that fails keeps the old file and says
// so, and a file the editor cannot show whole and as it is opens read-only.

#include "tools/zelq-test/ZelqTestWindow.h"
#include "common/SafeFiles.h"
#include "platform/bus/MessageBus.h"
#include "res/Messages.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempConfig.h"
#include "tools/zelq-test/ZelqEditor.h"

#include <QDBusConnection>
#include <QSignalSpy>

#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

const QString kPlainBob = QStringLiteral("@(\"Plain Bob\", 4, ~, 2)\n"
                                         "\\( !(1, n/2-1, 1, 'x1[n]') 'x' )\n"
                                         "'1[n]'\n"
                                         "/\n"
                                         "'12'\n"
                                         ".\n");

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

struct ToolRun {
    int status = -1;
    QString out; // standard output, trimmed
    QString err; // standard error, trimmed
};

ToolRun RunZelqTool(const QString& file, int stage) {
    QProcess zelq;
    zelq.start(QStringLiteral(ZELQ_TOOL),
               {QStringLiteral("--stage"), QString::number(stage), file});
    if (!zelq.waitForFinished(20000))
        return {};
    return {zelq.exitCode(), QString::fromUtf8(zelq.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(zelq.readAllStandardError()).trimmed()};
}

} // namespace

class ZelqTestWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempConfigDir> m_config;
    std::unique_ptr<CZelqTestWindow> m_window;
    QTemporaryDir m_files;
    int m_nAsked = 0;           // questions about unsaved changes
    QStringList m_saveFailures; // messages telling that a save failed

    // Types `text` in place of the editor's and waits for the run after the typing pause.
    void TypeText(const QString& text) {
        CZelqEditor& editor = m_window->Editor();
        editor.selectAll();
        QTest::keyClick(&editor, Qt::Key_Delete);
        // A newline is typed as Return; the editor indents nothing by itself.
        const QStringList lines = text.split('\n');
        for (qsizetype k = 0; k < lines.size(); ++k) {
            if (k > 0)
                QTest::keyClick(&editor, Qt::Key_Return);
            QTest::keyClicks(&editor, lines[k]);
        }
        QCOMPARE(editor.toPlainText(), text);
    }

    // A typed space, as a person would add one at the end of the text.
    void TypeSpaceAtEnd() {
        CZelqEditor& editor = m_window->Editor();
        editor.moveCursor(QTextCursor::End);
        QTest::keyClick(&editor, Qt::Key_Space);
    }

private slots:
    void init() {
        m_config = std::make_unique<TempConfigDir>();
        m_config->WriteFile("[Config]\nDefaults=1\nBeep=0\nShow Treble=1\nShow Tenor=0\n");
        m_window = std::make_unique<CZelqTestWindow>();
        m_nAsked = 0;
        m_window->m_askDiscard = [this] {
            ++m_nAsked;
            return static_cast<int>(QMessageBox::Discard);
        };
        m_saveFailures.clear();
        m_window->m_tellSaveFailed = [this](const QString& message) { m_saveFailures << message; };
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() {
        files::testing::FailWritesAfter(-1);
        m_window.reset();
        m_config.reset();
    }

    // --- The result ---

    void typedMethod_showsNotationAndLeadHead() {
        m_window->StageBox().setValue(6);
        TypeText(kPlainBob);
        // Not while typing; after the pause, without anything else happening.
        QCOMPARE(m_window->Result().name, std::string("NewMethod"));
        QTRY_COMPARE(m_window->Result().name, std::string("PlainBob"));
        QCOMPARE(m_window->Notation().toPlainText(), QStringLiteral("x16x16x16x16x16x12"));
        // Named as Vantrel's method list names it, spaces and all.
        QVERIFY2(StatusWords().contains(QLatin1String("Plain Bob rings on 6 bells.")),
                 qPrintable(StatusWords()));
        QVERIFY(m_window->LeadSummary().text().contains(QLatin1String("135264")));
        QVERIFY(m_window->LeadSummary().text().contains(QLatin1String("5 leads")));
        QTableWidget& rows = m_window->Rows();
        QCOMPARE(rows.rowCount(), 13); // rounds and twelve changes
        QCOMPARE(rows.item(0, 1)->text(), QStringLiteral("123456"));
        QCOMPARE(rows.item(1, 1)->text(), QStringLiteral("214365"));
        QCOMPARE(rows.item(12, 1)->text(), QStringLiteral("135264"));
        QTRY_VERIFY(m_window->PictureDone());
        QVERIFY(!m_window->Picture().pixmap().isNull());
        QCOMPARE(m_window->Editor().ErrorMark(), -1);
        // Another stage runs at once.
        m_window->StageBox().setValue(8);
        QCOMPARE(m_window->Notation().toPlainText(), QStringLiteral("x18x18x18x18x18x18x18x12"));
    }

    void error_showsCodeMessageAndPlace_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("mark"); // position in the editor's text
        QTest::newRow("unknown command")
            << QStringLiteral("@(\"Broken\", 2, ~, 1) 'x16' Q .") << 11 << 27;
        QTest::newRow("on a later line")
            << QStringLiteral("@(\"B\", 2, ~, 1)\n'x16'\n  !(1, 2, 0, 'x') .") << 8
            << 33; // the comma after the step
        QTest::newRow("no header") << QStringLiteral("{ header? } 'x' .") << 10 << 0;
    }

    void error_showsCodeMessageAndPlace() {
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(int, mark);
        m_window->StageBox().setValue(6);
        m_window->Editor().setPlainText(text);
        m_window->RunNow();
        QCOMPARE(m_window->Result().error, code);
        const QString status = m_window->Status().text();
        QVERIFY2(status.contains(QStringLiteral("Error %1:").arg(code)), qPrintable(status));
        const QString message = QString::fromUtf8(res::ZelqMessage(code).data());
        QVERIFY2(status.contains(message.toHtmlEscaped()), qPrintable(status));
        QVERIFY(m_window->Notation().toPlainText().isEmpty());
        QCOMPARE(m_window->Editor().ErrorMark(), mark);
        // Clicking the message puts the cursor on the place.
        m_window->Editor().moveCursor(QTextCursor::End);
        const QRegularExpression link(QStringLiteral("href='(\\d+)'"));
        const QRegularExpressionMatch match = link.match(status);
        QVERIFY(match.hasMatch());
        emit m_window->Status().linkActivated(match.captured(1));
        QCOMPARE(m_window->Editor().textCursor().position(), mark);
    }

    // A lower stage is explained: by the stages the header allows, or by the error on the stage
    // asked, with its place.
    void fallback_saysWhyALowerStageRings_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("rung");
        QTest::addColumn<QString>("why");
        QTest::newRow("header refuses")
            << QStringLiteral("@(\"Even\", 4, ~, 2) 'x14' .") << 7 << 6
            << QStringLiteral("The header allows only 4, 6, 8 … bells, not 7, so Vantrel rings "
                              "it on 6.");
        QTest::newRow("header refuses by its step")
            << QStringLiteral("@(\"Fours\", 6, ~, 4) 'x' .") << 9 << 6
            << QStringLiteral("The header allows only 6, 10, 14 … bells, not 9, so Vantrel rings "
                              "it on 6.");
        // A place of 8 − n is below 1 on eight bells only.
        QTest::newRow("error on the stage asked")
            << QStringLiteral("@(\"Low\", 2, ~, 1)\n'x[8-n]' .") << 8 << 7
            << QStringLiteral("On 8 bells the run stops at line 2, column 7 with error 2 "
                              "(Evaluator error), so Vantrel rings it on 7.");
    }

    void fallback_saysWhyALowerStageRings() {
        QFETCH(QString, text);
        QFETCH(int, asked);
        QFETCH(int, rung);
        QFETCH(QString, why);
        m_window->StageBox().setValue(asked);
        m_window->Editor().setPlainText(text);
        m_window->RunNow();
        QVERIFY(m_window->Result().ok);
        QCOMPARE(m_window->Result().stage, rung);
        QVERIFY2(StatusWords().contains(why), qPrintable(StatusWords()));
    }

    // A header left without its ")" makes the interpreter run on to some later ")": the error it
    // gives there is shown with the header's fault and place, and the mark is on that place.
    void unclosedHeader_isNamedWithItsPlace() {
        QString text = ReadAll(QStringLiteral(VANTREL_METHODS "/cambridge-surprise.zelq"));
        const int close = static_cast<int>(text.indexOf(QLatin1Char(')')));
        QVERIFY(close > 0 && close < text.indexOf(QLatin1Char('\n')));
        text.remove(close, 1);
        m_window->StageBox().setValue(8);
        m_window->Editor().setPlainText(text);
        m_window->RunNow();
        QVERIFY(!m_window->Result().ok);
        const QString words = StatusWords();
        QVERIFY2(words.contains(QStringLiteral("The header has no closing ')' after its stages "
                                               "(line 1, column %1)")
                                    .arg(close + 1)),
                 qPrintable(words));
        // The interpreter's own error and where it stopped: the ")" that closed nothing.
        QVERIFY2(words.contains(QLatin1String("Error 0: Unknown error.")), qPrintable(words));
        QVERIFY2(words.contains(QLatin1String("Scanning stopped at line 11, column 1, at a ')' "
                                              "outside every loop and block, before any end "
                                              "command.")),
                 qPrintable(words));
        QVERIFY2(words.contains(QLatin1String("The run on 8 bells fails the same way, so Vantrel "
                                              "tried lower stages too; this is the run on 6.")),
                 qPrintable(words));
        QCOMPARE(m_window->Editor().ErrorMark(), close);
        // Closed again, it rings, with nothing said about the header.
        text.insert(close, QLatin1Char(')'));
        m_window->Editor().setPlainText(text);
        m_window->RunNow();
        QVERIFY(m_window->Result().ok);
        QVERIFY2(StatusWords().startsWith(QLatin1String("Cambridge Surprise rings on 8 bells.")),
                 qPrintable(StatusWords()));
        QVERIFY(!StatusWords().contains(QLatin1String("header")));
    }

    void runawayText_isStoppedByTheInterpreter() {
        m_window->Editor().setPlainText(
            QStringLiteral("@(\"R\", 2, ~, 1) !(1, 2147483647, 1, !(1, 2147483647, 1, 'x')) ."));
        m_window->RunNow();
        QCOMPARE(m_window->Result().error, 13);
        QTRY_VERIFY(m_window->StagesTableDone());
    }

    void highlighting_tellsPartsApart() {
        m_window->Editor().setPlainText(QStringLiteral("@(\"A\", 2, ~, 1) { note } 'x[n]' ."));
        const QList<QTextLayout::FormatRange> formats =
            m_window->Editor().document()->firstBlock().layout()->formats();
        const auto colourAt = [&](int position) {
            for (const QTextLayout::FormatRange& range : formats)
                if (position >= range.start && position < range.start + range.length)
                    return range.format.foreground().color();
            return QColor();
        };
        const QColor header = colourAt(0), number = colourAt(7), comment = colourAt(18),
                     notation = colourAt(25), variable = colourAt(28);
        for (const QColor& colour : {header, number, comment, notation, variable})
            QVERIFY(colour.isValid());
        const QList<QColor> all{header, number, comment, notation, variable};
        for (int i = 0; i < all.size(); ++i)
            for (int j = i + 1; j < all.size(); ++j)
                QVERIFY2(all[i] != all[j], qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
    }

    // --- The stages table ---

    void stagesTable_agreesWithTheZelqTool() {
        const QString file = QStringLiteral(VANTREL_METHODS "/plain-bob.zelq");
        QVERIFY(m_window->OpenFile(file));
        QTRY_VERIFY(m_window->StagesTableDone());
        QTableWidget& stages = m_window->Stages();
        QCOMPARE(stages.rowCount(), 14); // 3 to 16
        int accepted = 0;
        for (int row = 0; row < stages.rowCount(); ++row) {
            const int stage = stages.item(row, 0)->text().toInt();
            QCOMPARE(stage, 3 + row);
            const ToolRun tool = RunZelqTool(file, stage);
            const QString result = stages.item(row, 1)->text();
            if (tool.status == 0) {
                ++accepted;
                QCOMPARE(result, QStringLiteral("accepted"));
                // The tool's notation has as many changes as the lead is long.
                QCOMPARE(stages.item(row, 2)->text().toInt(), LeadLength(tool.out));
            } else {
                QCOMPARE(tool.status, 1);
                const QRegularExpression code(QStringLiteral("\\(error (\\d+)\\)$"));
                const QRegularExpressionMatch match = code.match(tool.err);
                QVERIFY2(match.hasMatch(), qPrintable(tool.err));
                QCOMPARE(result, QStringLiteral("refused: %1").arg(match.captured(1)));
                const QString tip = stages.item(row, 1)->toolTip();
                QVERIFY2(tip.startsWith(QStringLiteral("Error %1: ").arg(match.captured(1))),
                         qPrintable(tip));
            }
        }
        QVERIFY(accepted >= 12); // Plain Bob rings from four bells up
        // A narrower range is one row per stage.
        m_window->TableFrom().setValue(5);
        m_window->TableTo().setValue(6);
        QTRY_VERIFY(m_window->StagesTableDone());
        QCOMPARE(stages.rowCount(), 2);
    }

    // The numbers stay in sight beside a short result; a refused row's whole message is its
    // tooltip, and fills the error area, with its place marked, when the row is chosen.
    void stagesTable_keepsItsNumbersInSight() {
        m_window->resize(1100, 720); // as it opens on a 1366 × 768 screen
        QVERIFY(m_window->OpenFile(QStringLiteral(VANTREL_METHODS "/cambridge-surprise.zelq")));
        QTRY_VERIFY(m_window->StagesTableDone());
        QTableWidget& stages = m_window->Stages();
        auto* tabs =
            qobject_cast<QTabWidget*>(stages.parentWidget()->parentWidget()->parentWidget());
        QVERIFY(tabs);
        tabs->setCurrentIndex(1);
        QApplication::processEvents();
        QVERIFY2(stages.horizontalHeader()->length() <= stages.viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2")
                                .arg(stages.horizontalHeader()->length())
                                .arg(stages.viewport()->width())));
        QVERIFY(!stages.horizontalScrollBar()->isVisible());
        QTableWidgetItem* seven = stages.item(4, 1);
        QCOMPARE(stages.item(4, 0)->text(), QStringLiteral("7"));
        QCOMPARE(seven->text(), QStringLiteral("refused: 9"));
        QCOMPARE(seven->toolTip(), QStringLiteral("Error 9: Cannot interpret this Zelq: The header "
                                                  "allows only 6, 8, 10 … bells."));
        QCOMPARE(stages.item(5, 1)->text(), QStringLiteral("accepted"));
        const QString rung = StatusWords();
        stages.setCurrentCell(4, 0);
        QVERIFY2(StatusWords().startsWith(QLatin1String(
                     "On exactly 7 bells: Error 9: Cannot interpret this Zelq: Scanning stopped")),
                 qPrintable(StatusWords()));
        QVERIFY2(StatusWords().contains(QStringLiteral("The header allows only 6, 8, 10 … bells.")),
                 qPrintable(StatusWords()));
        QVERIFY(m_window->Editor().ErrorMark() >= 0);
        // An accepted row, or the stage chosen above, gives the result back.
        stages.setCurrentCell(5, 0);
        QCOMPARE(StatusWords(), rung);
        QCOMPARE(m_window->Editor().ErrorMark(), -1);
    }

    // --- Files ---

    void save_isAtomic() {
        const QString path = m_files.filePath(QStringLiteral("atomic.zelq"));
        const QString link = m_files.filePath(QStringLiteral("old-copy.zelq"));
        QVERIFY(WriteAll(path, "old text"));
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()),
                 0);
        TypeText(kPlainBob);
        QVERIFY(m_window->isWindowModified());
        QVERIFY(m_window->windowTitle().endsWith(QLatin1String("[*]"))); // Qt shows the marker
        QVERIFY(m_window->SaveTo(path));
        // The new text is a new file renamed over the old one: the old one was never written
        // in place, so its other name still holds it whole.
        QCOMPARE(ReadAll(path), kPlainBob.toUtf8());
        QCOMPARE(ReadAll(link), QByteArray("old text"));
        QVERIFY(!m_window->isWindowModified());
        QVERIFY(m_window->windowTitle().startsWith(QLatin1String("Zelq Test - atomic.zelq")));
        // A file that cannot be written leaves everything as it was.
        TypeText(QStringLiteral("changed"));
        QVERIFY(!m_window->SaveTo(m_files.filePath(QStringLiteral("no-such-dir/x.zelq"))));
        QVERIFY(m_window->isWindowModified());
        QCOMPARE(m_window->FilePath(), QFileInfo(path).absoluteFilePath());
    }

    void open_refusesWhatIsNotARegularFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("directory") << "directory";
        QTest::newRow("device") << "device";
        QTest::newRow("missing") << "missing";
    }

    void open_refusesWhatIsNotARegularFile() {
        QFETCH(QString, kind);
        QString path = m_files.filePath(kind);
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("directory"))
            QVERIFY(QDir().mkdir(path));
        else if (kind == QLatin1String("device"))
            path = QStringLiteral("/dev/zero");
        m_window->Editor().setPlainText(kPlainBob);
        m_window->Editor().document()->setModified(false);
        // A FIFO with no writer would hold a blocking open for ever; this returns at once.
        QVERIFY(!m_window->OpenFile(path));
        QCOMPARE(m_window->Editor().toPlainText(), kPlainBob);
        QVERIFY(m_window->FilePath().isEmpty());
    }

    void open_readsAtMostTheLoadersLimit() {
        const QString path = m_files.filePath(QStringLiteral("long.zelq"));
        QByteArray text = "@(\"Long\", 2, ~, 1) 'x' .\n";
        text += QByteArray(40000 - text.size(), '#');
        QVERIFY(WriteAll(path, text));
        QVERIFY(m_window->OpenFile(path));
        QCOMPARE(m_window->Editor().toPlainText().size(), 32767);
        QVERIFY(m_window->Result().ok);
        QVERIFY(m_window->windowTitle().contains(QLatin1String("long.zelq")));
        QVERIFY(!m_window->isWindowModified());
        QVERIFY(m_window->ReadOnly()); // not all of it is shown: never saved over
    }

    // The write fails on a real full disk: the temporary file is removed, the method file keeps
    // every byte, the text stays unsaved, and both the status bar and a message say why.
    void save_onAFullDisk_keepsTheOldFileAndSaysSo() {
        SmallDisk disk(SmallDisk::Full, 16 * 1024);
        if (!disk.Mounted())
            QSKIP(disk.Why().c_str());
        const QString path = QString::fromStdString(disk.Path()) + QStringLiteral("/m.zelq");
        const QByteArray old = kPlainBob.toUtf8().repeated(20);
        QVERIFY(WriteAll(path, old));
        QVERIFY(m_window->OpenFile(path));
        disk.Fill();
        TypeSpaceAtEnd();
        QVERIFY(m_window->isWindowModified());
        QVERIFY(!m_window->Save());
        QCOMPARE(ReadAll(path), old);
        QCOMPARE(QDir(QString::fromStdString(disk.Path())).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("filler"), QStringLiteral("m.zelq")}));
        QVERIFY(m_window->isWindowModified());
        QCOMPARE(m_saveFailures.size(), 1);
        QVERIFY2(m_saveFailures[0].contains(QLatin1String("No space left on device")),
                 qPrintable(m_saveFailures[0]));
        QVERIFY(m_saveFailures[0].contains(QLatin1String("unchanged")));
        QCOMPARE(m_window->statusBar()->currentMessage(), m_saveFailures[0]);
        QVERIFY(!m_window->statusBar()->currentMessage().contains(QLatin1String("Saved")));
    }

    // A write that fails part-way through the text leaves the old file whole as well.
    void save_failingMidFile_keepsTheOldFile() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("mid.zelq"));
        QVERIFY(WriteAll(path, "old text"));
        QVERIFY(m_window->OpenFile(path));
        TypeText(kPlainBob);
        files::testing::FailWritesAfter(kPlainBob.size() / 2);
        QVERIFY(!m_window->SaveTo(path));
        files::testing::FailWritesAfter(-1);
        QCOMPARE(ReadAll(path), QByteArray("old text"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("mid.zelq")});
        QVERIFY(m_window->isWindowModified());
        QCOMPARE(m_saveFailures.size(), 1);
        // Once the disk takes it, the same file saves.
        QVERIFY(m_window->Save());
        QCOMPARE(ReadAll(path), kPlainBob.toUtf8());
    }

    // Files the editor shows whole and as they are: saved without an edit, the bytes come back
    // unchanged, line ends and all; an edit keeps the file's line ends.
    void open_thenSave_givesTheFileBackByteForByte_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray method = "@(\"Kept\", 2, ~, 1) 'x' .\n{ a note }\n";
        QTest::newRow("LF") << method;
        QTest::newRow("CRLF") << QByteArray(method).replace("\n", "\r\n");
        QTest::newRow("no final line end") << method.chopped(1);
        QTest::newRow("accents and no-break spaces") << QByteArray(
            "@(\"Kept\", 2, ~, 1) 'x' .\n{ Grandsire\xC2\xA0Triples, caf\xC3\xA9 }\n");
        QByteArray full = method;
        full += QByteArray(32767 - full.size() - 1, '#') + "\n";
        QTest::newRow("exactly 32,767 bytes") << full;
    }

    void open_thenSave_givesTheFileBackByteForByte() {
        QFETCH(QByteArray, bytes);
        const QString path = m_files.filePath(QStringLiteral("kept.zelq"));
        QVERIFY(WriteAll(path, bytes));
        QVERIFY(m_window->OpenFile(path));
        QVERIFY(!m_window->ReadOnly());
        QVERIFY(m_window->Notice().isHidden());
        QVERIFY(m_window->SaveAction().isEnabled());
        QVERIFY(m_window->SaveTo(path));
        QCOMPARE(ReadAll(path), bytes);
        // An edit at the start: every line end stays as the file had it.
        m_window->Editor().moveCursor(QTextCursor::Start);
        QTest::keyClicks(&m_window->Editor(), QStringLiteral("{x}"));
        QTest::keyClick(&m_window->Editor(), Qt::Key_Return);
        QVERIFY(m_window->Save());
        const QByteArray lineEnd = bytes.contains("\r\n") ? "\r\n" : "\n";
        QCOMPARE(ReadAll(path), "{x}" + lineEnd + bytes);
    }

    // Files the editor cannot show whole and as they are open read-only, with a notice of what
    // is not shown, and are never saved over, by their own name or another; Save As to a new
    // file writes the text shown.
    void open_fileNotShownAsItIs_isReadOnly_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("notice"); // part of the notice
        QTest::addColumn<int>("shown");      // characters in the editor
        const QByteArray method = "@(\"Odd\", 2, ~, 1) 'x' .\n";
        QByteArray longFile = method + QByteArray(50369 - method.size(), '#');
        QTest::newRow("50,369 bytes")
            << longFile << "longer than 32,767 bytes; only its first 32,767 bytes are shown"
            << 32767;
        QTest::newRow("zero byte") << method + QByteArray("{ after", 7) + '\0' + "hidden }\n"
                                   << "holds a zero byte" << int(method.size()) + 7;
        QTest::newRow("Latin-1") << method + "{ caf\xE9 }\n"
                                 << "not UTF-8" << int(method.size()) + 9;
        QTest::newRow("CR line ends") << QByteArray(method).replace('\n', '\r') + "{ x }\r"
                                      << "CR line ends" << int(method.size()) + 6;
        QTest::newRow("mixed line ends") << QByteArray(method).replace("\n", "\r\n") + "{ x }\n"
                                         << "mixes CR and LF" << int(method.size()) + 6;
        QTest::newRow("paragraph separator")
            << method + "{ a\xE2\x80\xA9"
                        "b }\n"
            << "cannot keep every character" << int(method.size()) + 8;
    }

    void open_fileNotShownAsItIs_isReadOnly() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, notice);
        QFETCH(int, shown);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("odd.zelq"));
        const QString other = folder.filePath(QStringLiteral("other-name.zelq"));
        QVERIFY(WriteAll(path, bytes));
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()),
                 0);
        QVERIFY(m_window->OpenFile(path));
        QVERIFY(m_window->Result().ok); // the text shown still runs
        QCOMPARE(m_window->Editor().toPlainText().size(), shown);
        QVERIFY(m_window->ReadOnly());
        QVERIFY(m_window->Editor().isReadOnly());
        QVERIFY(!m_window->SaveAction().isEnabled());
        QVERIFY(!m_window->Notice().isHidden());
        QVERIFY2(m_window->Notice().text().startsWith(QLatin1String("Opened read-only: ")) &&
                     m_window->Notice().text().contains(notice),
                 qPrintable(m_window->Notice().text()));
        // Typing changes nothing; Save, by either name, writes nothing.
        TypeSpaceAtEnd();
        QVERIFY(!m_window->isWindowModified());
        m_window->Editor().document()->setModified(true); // as if changed some other way
        for (const QString& name : {path, other}) {
            QVERIFY(!m_window->SaveTo(name));
            QCOMPARE(ReadAll(path), bytes);
        }
        QVERIFY(!m_window->Save());
        QCOMPARE(ReadAll(path), bytes);
        QCOMPARE(m_saveFailures.size(), 3);
        QVERIFY(m_saveFailures[0].contains(QLatin1String("read-only")));
        // Save As to a new file writes the text shown, which may then be edited.
        const QString copy = folder.filePath(QStringLiteral("copy.zelq"));
        QVERIFY(m_window->SaveTo(copy));
        QCOMPARE(QString::fromUtf8(ReadAll(copy)), m_window->Editor().toPlainText());
        QVERIFY(!m_window->ReadOnly());
        QVERIFY(m_window->Notice().isHidden());
        QVERIFY(!m_window->Editor().isReadOnly());
        QCOMPARE(ReadAll(path), bytes);
        // A new text is editable too.
        QVERIFY(m_window->OpenFile(path));
        QVERIFY(m_window->ReadOnly());
        m_window->Editor().document()->setModified(false);
        m_window->OnNew();
        QVERIFY(!m_window->ReadOnly());
        QVERIFY(m_window->SaveAction().isEnabled());
    }

    void drop_opensAZelqFile_afterAsking() {
        const QString path = m_files.filePath(QStringLiteral("dropped.zelq"));
        QVERIFY(WriteAll(path, "@(\"Dropped\", 2, ~, 1) 'x12' .\n"));
        TypeText(QStringLiteral("unsaved"));
        QVERIFY(m_window->isWindowModified());

        QMimeData mime;
        mime.setUrls(
            {QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt")), QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(m_window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window.get(), &drop);
        QCOMPARE(m_nAsked, 1);
        QCOMPARE(m_window->FilePath(), QFileInfo(path).absoluteFilePath());
        QVERIFY(m_window->Editor().toPlainText().contains(QLatin1String("Dropped")));
        QCOMPARE(m_window->Notation().toPlainText(), QStringLiteral("x12"));
    }

    void unsavedChanges_cancelKeepsThem() {
        TypeText(QStringLiteral("mine"));
        m_window->m_askDiscard = [this] {
            ++m_nAsked;
            return static_cast<int>(QMessageBox::Cancel);
        };
        m_window->OnNew();
        QCOMPARE(m_nAsked, 1);
        QCOMPARE(m_window->Editor().toPlainText(), QStringLiteral("mine"));
        QVERIFY(!m_window->close());
        QCOMPARE(m_nAsked, 2);
        // Saved text is discarded without a question.
        m_window->Editor().document()->setModified(false);
        m_window->OnNew();
        QCOMPARE(m_nAsked, 2);
        QVERIFY(m_window->Editor().toPlainText().startsWith(QLatin1String("@(")));
    }

    void recentFiles_newestFirstAndKeptForTheNextStart() {
        QStringList paths;
        for (const char* name : {"a.zelq", "b.zelq"}) {
            paths << m_files.filePath(QString::fromLatin1(name));
            QVERIFY(WriteAll(paths.back(), "@(\"R\", 2, ~, 1) 'x' .\n"));
        }
        QVERIFY(m_window->OpenFile(paths[0]));
        QVERIFY(m_window->OpenFile(paths[1]));
        QVERIFY(m_window->OpenFile(paths[0])); // again: moves to the front, not added twice
        QCOMPARE(m_window->RecentFiles(), (QStringList{paths[0], paths[1]}));
        const QString saved = m_files.filePath(QStringLiteral("c.zelq"));
        QVERIFY(m_window->SaveTo(saved));
        QCOMPARE(CZelqTestWindow().RecentFiles(), (QStringList{saved, paths[0], paths[1]}));
    }

    // --- Ring in Vantrel ---

    void ringInVantrel_savesAndHandsTheFileToTheRunningProgram() {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus (run under dbus-run-session)");
        platform::CMessageReceiver vantrel; // the running program's end of the bus
        QVERIFY(vantrel.Listen());
        QSignalSpy opened(&vantrel, &platform::CMessageReceiver::openMethods);
        const QString path = m_files.filePath(QStringLiteral("ring.zelq"));
        QVERIFY(WriteAll(path, "@(\"Old\", 2, ~, 1) 'x' .\n"));
        QVERIFY(m_window->OpenFile(path));
        TypeText(kPlainBob);
        m_window->OnRingInVantrel();
        QCOMPARE(ReadAll(path), kPlainBob.toUtf8()); // saved first
        QVERIFY(!m_window->isWindowModified());
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toStringList(),
                 QStringList{QFileInfo(path).absoluteFilePath()});
    }

private:
    // The result or error as the user reads it, without its markup.
    QString StatusWords() const {
        return QTextDocumentFragment::fromHtml(m_window->Status().text()).toPlainText();
    }

    // Changes in a lead of notation written by the interpreter for Vantrel: crosses and
    // runs of places, separated by dots.
    static int LeadLength(const QString& notation) {
        int changes = 0;
        bool open = false;
        for (QChar c : notation) {
            if (c == QLatin1Char('x')) {
                changes += open ? 2 : 1;
                open = false;
            } else if (c == QLatin1Char('.')) {
                changes += open ? 1 : 0;
                open = false;
            } else {
                open = true;
            }
        }
        return changes + (open ? 1 : 0);
    }
};

QTEST_MAIN(ZelqTestWindowTest)
#include "ZelqTestWindowTest.moc"
