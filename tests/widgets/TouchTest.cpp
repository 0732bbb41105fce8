// Touches in the main window on the offscreen platform: the Touch list following the method
// and the stage, a dropped .touch file catalogued and selected, the counters and the next call
// within the touch, the verdict as it comes round and the touch starting again.
#include "shell/MyDialog.h"
#include "shell/config/ConfigKeys.h"
#include "tests/support/MainFrameFixture.h"

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <sys/stat.h>

namespace {

const std::string kTouches = std::string(VANTREL_SOURCE_DIR) + "/touches/";

} // namespace

class TouchTest : public QObject, private MainFrameFixture {
    Q_OBJECT

private slots:
    void initTestCase() { IgnorePlatformNotes(); }
    void init() {
        QVERIFY(StartFrame(kSecondStartSettings));
        Open(BundledMethodDir() + "/plain-bob.zelq");
    }
    void cleanup() { StopFrame(); }

    void touchListFollowsTheMethodAndTheStage();
    void droppedTouchIsCataloguedAndSelected();
    void countersCountWithinTheTouchAndNextComesAndGoes();
    void verdictShowsAtTheEndAndTheTouchStartsAgain();
    void falseTouchStillRingsAndSaysWhereItRepeats();
    void openedMeansItRings_data();
    void openedMeansItRings();
    void aLongTouchRingsWhileTheWindowAnswers();

private:
    void Open(const std::string& path) { m_frame->OpenMethodFiles({path}); }
    QStringList Items() {
        QStringList items;
        for (int k = 0; k < m_frame->TouchList().count(); ++k)
            items << m_frame->TouchList().itemText(k);
        return items;
    }
    void Choose(const QString& name) {
        const int item = m_frame->TouchList().findText(name);
        QVERIFY(item > 0);
        m_frame->TouchList().setCurrentIndex(item);
        m_frame->SelectTouch(item);
        QVERIFY(Braid().Touch() != nullptr);
    }
    // Rings on until row `row` of the touch has been drawn, and writes the fields for it.
    void RingTo(std::int64_t row) {
        for (int guard = 0; Braid().TouchRow() != row && guard < 100000; ++guard)
            m_frame->IdleStep();
        QCOMPARE(Braid().TouchRow(), row);
        m_frame->WriteStatus();
    }
};

void TouchTest::touchListFollowsTheMethodAndTheStage() {
    QStringList items = Items();
    QCOMPARE(items.value(0), QStringLiteral("Plain Course"));
    QVERIFY(items.contains("plain-bob-minor-720"));
    QVERIFY(items.contains("plain-bob-major-416"));
    QVERIFY(!items.contains("grandsire-doubles-120"));

    Open(BundledMethodDir() + "/grandsire.zelq");
    items = Items();
    QVERIFY(items.contains("grandsire-triples-112"));
    QVERIFY(items.contains("grandsire-doubles-120"));
    QVERIFY(!items.contains("plain-bob-minor-720"));

    // A braid that shows six bells offers no touch on seven.
    Braid().Rebuild(6 * Braid().Zoom(), Braid().Height());
    m_frame->FillTouchList();
    items = Items();
    QVERIFY(items.contains("grandsire-doubles-120"));
    QVERIFY(!items.contains("grandsire-triples-112"));
}

void TouchTest::droppedTouchIsCataloguedAndSelected() {
    QTemporaryDir dir;
    const QString path = dir.filePath("my-bob.touch");
    QVERIFY(QFile::copy(QString::fromStdString(kTouches + "plain-bob-minor-120.touch"), path));
    m_frame->OnDropFiles({path});
    QCOMPARE(m_frame->TouchList().currentText(), QStringLiteral("my-bob"));
    QVERIFY(Braid().Touch() != nullptr);
    QCOMPARE(Braid().Touch()->Changes(), 120);
    QCOMPARE(Braid().Bells(), 6);
    CRegistry touches;
    touches.Open(platform::HKEY_CURRENT_USER, kTouchesKey, platform::KEY_QUERY_VALUE);
    QCOMPARE(QString::fromStdString(touches.Entry("1").Text()), path);
    // Listed again after a start, from the catalogue.
    m_frame->FillMethodList();
    Open(BundledMethodDir() + "/plain-bob.zelq");
    QVERIFY(Items().contains("my-bob"));
}

void TouchTest::countersCountWithinTheTouchAndNextComesAndGoes() {
    Choose("plain-bob-minor-720");
    // The panes show the method at the touch's stage.
    QCOMPARE(Braid().Notation().m_nStage, 6);
    QCOMPARE(m_frame->NotationPane().Edit().toPlainText(), QStringLiteral("x16x16x16x16x16x12"));
    const touch::RungTouch& rung = *Braid().Touch()->rung;
    QVERIFY(rung.calls.size() >= 2);
    const touch::CallMark& first = rung.calls[0];
    QVERIFY(first.calledAt > 1);
    RingTo(first.calledAt - 1);
    QCOMPARE(m_frame->NextCallText(), QString());
    RingTo(first.calledAt);
    QCOMPARE(m_frame->NextCallText(),
             QStringLiteral("Next: ") + QString::fromStdString(first.Tag()));
    RingTo(first.firstRow - 1);
    QVERIFY(!m_frame->NextCallText().isEmpty());
    RingTo(first.firstRow);
    QCOMPARE(m_frame->NextCallText(), QString());
    QCOMPARE(m_frame->RowText(), QStringLiteral(" Row: %1/720").arg(first.firstRow));
    RingTo(13);
    QCOMPARE(m_frame->LeadText(), QStringLiteral("Lead: 2/60"));
    QCOMPARE(m_frame->RowText(), QStringLiteral(" Row: 13/720"));
}

void TouchTest::verdictShowsAtTheEndAndTheTouchStartsAgain() {
    Choose("plain-bob-minor-720");
    RingTo(719);
    QVERIFY(m_frame->statusBar()->currentMessage() != QStringLiteral("720 true"));
    RingTo(720);
    QVERIFY(Braid().IsRounds());
    QCOMPARE(m_frame->statusBar()->currentMessage(), QStringLiteral("720 true"));
    QCOMPARE(m_frame->LeadText(), QStringLiteral("Lead: 60/60"));
    m_frame->IdleStep();
    QCOMPARE(Braid().TouchRow(), 1);
    m_frame->WriteStatus();
    QCOMPARE(m_frame->RowText(), QStringLiteral(" Row: 1/720"));
    QCOMPARE(m_frame->LeadText(), QStringLiteral("Lead: 1/60"));
}

void TouchTest::falseTouchStillRingsAndSaysWhereItRepeats() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("twice.touch").toStdString();
    std::ofstream(path) << "6 bells\nimport \"Plain Bob\"\nprove 7p\n";
    Open(path);
    QVERIFY(Braid().Touch() != nullptr);
    QCOMPARE(m_frame->statusBar()->currentMessage(), QStringLiteral("false: row 60 repeats row 0"));
    RingTo(84);
}

// A touch file handed to the window (a drop, `vantrel FILE`, the bus) is opened only when it
// rings; one that cannot is a failure with the reason the command line gives, alone or among
// others. A byte-order mark before the text is no part of it.
void TouchTest::openedMeansItRings_data() {
    QTest::addColumn<QString>("text"); // "FIFO" for a FIFO, "" for a file that is not there
    QTest::addColumn<QString>("reason");
    QTest::newRow("a = a") << "6 bells\nimport \"Plain Bob\"\na = a\n"
                           << "3:1: \"a\" is defined in terms of itself";
    QTest::newRow("1000000(b)") << "6 bells\nimport \"Plain Bob\"\nprove 1000000(b)\n"
                                << "3:15: the touch is longer than 4000000 rows";
    QTest::newRow("FIFO") << "FIFO"
                          << "cannot read the touch file: not a regular file";
    QTest::newRow("missing") << ""
                             << "cannot read the touch file: No such file or directory";
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF"
                                        "6 bells\nimport \"Plain Bob\"\nprove 5p\n"
                                     << "";
}

void TouchTest::openedMeansItRings() {
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const std::string path = dir.filePath("a.touch").toStdString();
    if (text == QStringLiteral("FIFO"))
        QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
    else if (!text.isEmpty())
        std::ofstream(path, std::ios::binary) << text.toStdString();
    const std::string other = kTouches + "plain-bob-minor-120.touch";
    for (const std::vector<std::string>& given :
         {std::vector<std::string>{path}, std::vector<std::string>{other, path}}) {
        const CMethodCatalogue::OpenResult result = m_frame->OpenMethodFiles(given);
        if (reason.isEmpty()) {
            QCOMPARE(result.failed.size(), std::size_t{0});
            continue;
        }
        QCOMPARE(result.failed.size(), std::size_t{1});
        QCOMPARE(result.failed[0].path, path);
        // Said beside the file's name, so not naming it again.
        QVERIFY2(result.failed[0].reason.starts_with(reason.toStdString()) ||
                     result.failed[0].reason.ends_with(reason.toStdString()),
                 result.failed[0].reason.c_str());
        QCOMPARE(result.opened.size(), given.size() - 1);
    }
}

// A touch of a million rows on 32 bells is rung and proved off the window's thread: the
// window's timers go on firing while it rings, the status bar counts the rows, and the touch
// rings once it is ready.
void TouchTest::aLongTouchRingsWhileTheWindowAnswers() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("long.touch").toStdString();
    std::ofstream(path) << "32 bells\nimport \"Plain Bob\"\nprove 16000p\n";
    m_frame->resize(std::max(m_frame->width(), 40 * Braid().Zoom() + 200), m_frame->height());
    QCoreApplication::processEvents();
    int ticks = 0;
    QString progress;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&] {
        ++ticks;
        const QString shown = m_frame->statusBar()->currentMessage();
        if (shown.startsWith(QStringLiteral("Ringing and proving long: ")))
            progress = shown;
    });
    tick.start(10);
    const CMethodCatalogue::OpenResult result = m_frame->OpenMethodFiles({path});
    tick.stop();
    QCOMPARE(result.failed.size(), std::size_t{0});
    QVERIFY(Braid().Touch() != nullptr);
    QCOMPARE(Braid().Touch()->Changes(), 16000 * 64);
    QVERIFY2(ticks > 0, "the window's timers waited for the ringing");
    QVERIFY2(progress.endsWith(QStringLiteral(" rows so far")), qPrintable(progress));
}

QTEST_MAIN(TouchTest)
#include "TouchTest.moc"
