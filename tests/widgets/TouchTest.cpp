// Touches in the main window on the offscreen platform: the Touch list following the method
// and the stage and naming its touches as ringers do, a dropped .touch file catalogued and
// selected, the counters, the verdict and the next call within the touch, the verdict as it
// comes round and the touch starting again, the tags and numbers at Fit, the keys after a
// choice, and a status that goes when what it spoke of goes.
#include "braid/TagFont.h"
#include "platform/drawing/DrawingSurface.h"
#include "platform/ui/FloatingToolBar.h"
#include "shell/CommandIds.h"
#include "shell/MyDialog.h"
#include "shell/MyToolBar.h"
#include "shell/config/ConfigKeys.h"
#include "tests/support/MainFrameFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QSlider>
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
    void atFitTheTagsKeepTheirMarginAndTheBellsTheirNumbers();
    void choiceInTheFloatingTouchListGivesTheKeysBack_data();
    void choiceInTheFloatingTouchListGivesTheKeysBack();
    void statusGoesWithTheTouchTheMethodAndTheErrorPane();
    void listsEndTheirNamesWithAnEllipsis();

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
        QVERIFY2(item > 0, qPrintable(name));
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
    QVERIFY(items.contains("720 Plain Bob Minor"));
    QVERIFY(items.contains("416 Plain Bob Major"));
    QVERIFY(!items.contains("120 Grandsire Doubles"));
    // Each named by its title, its file kept for the tip.
    const int item = m_frame->TouchList().findText("720 Plain Bob Minor");
    QVERIFY(m_frame->TouchList()
                .itemData(item, Qt::ToolTipRole)
                .toString()
                .endsWith("/plain-bob-minor-720.touch"));

    Open(BundledMethodDir() + "/grandsire.zelq");
    items = Items();
    QVERIFY(items.contains("112 Grandsire Triples"));
    QVERIFY(items.contains("120 Grandsire Doubles"));
    QVERIFY(!items.contains("720 Plain Bob Minor"));

    // A braid that shows six bells beside a margin for the tags offers no touch on seven.
    Braid().Rebuild(6 * Braid().Zoom() + 2 * CBraid::kTagGap + 10, Braid().Height());
    m_frame->FillTouchList();
    items = Items();
    QVERIFY(items.contains("120 Grandsire Doubles"));
    QVERIFY(!items.contains("112 Grandsire Triples"));
    // Without that margin, not even five.
    Braid().Rebuild(6 * Braid().Zoom(), Braid().Height());
    m_frame->FillTouchList();
    QVERIFY(!Items().contains("120 Grandsire Doubles"));
}

void TouchTest::droppedTouchIsCataloguedAndSelected() {
    QTemporaryDir dir;
    const QString path = dir.filePath("my-bob.touch");
    QVERIFY(QFile::copy(QString::fromStdString(kTouches + "plain-bob-minor-120.touch"), path));
    m_frame->OnDropFiles({path});
    QCOMPARE(m_frame->TouchList().currentText(), QStringLiteral("120 Plain Bob Minor"));
    QVERIFY(Braid().Touch() != nullptr);
    QCOMPARE(Braid().Touch()->Changes(), 120);
    QCOMPARE(Braid().Bells(), 6);
    CRegistry touches;
    touches.Open(platform::HKEY_CURRENT_USER, kTouchesKey, platform::KEY_QUERY_VALUE);
    QCOMPARE(QString::fromStdString(touches.Entry("1").Text()), path);
    // Listed again after a start, from the catalogue.
    m_frame->FillMethodList();
    Open(BundledMethodDir() + "/plain-bob.zelq");
    QCOMPARE(Items().count("120 Plain Bob Minor"), 2); // the bundled one and this
    // A touch with no title and no comment goes by its file's name.
    const QString bare = dir.filePath("bare.touch");
    std::ofstream(bare.toStdString()) << "6 bells\nimport \"Plain Bob\"\nprove 2(b, 3p, b)\n";
    m_frame->OnDropFiles({bare});
    QCOMPARE(m_frame->TouchList().currentText(), QStringLiteral("bare"));
}

void TouchTest::countersCountWithinTheTouchAndNextComesAndGoes() {
    QCOMPARE(m_frame->VerdictText(), QString());
    Choose("720 Plain Bob Minor");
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
    // The verdict stands beside the row all the way through, and goes with the touch.
    QCOMPARE(m_frame->VerdictText(), QStringLiteral("720 true"));
    m_frame->SelectTouch(0);
    QCOMPARE(m_frame->VerdictText(), QString());
}

void TouchTest::verdictShowsAtTheEndAndTheTouchStartsAgain() {
    Choose("720 Plain Bob Minor");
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
    QCOMPARE(m_frame->VerdictText(), QStringLiteral("false"));
}

// At Fit the bands leave a margin for the tags: a call's tag is written there above a rule as
// thick as a tenth of the band, and the bells keep their numbers.
void TouchTest::atFitTheTagsKeepTheirMarginAndTheBellsTheirNumbers() {
    QAction* numbers = m_frame->CommandAction(ids::ID_VIEW_BELL_NUMBERS);
    QVERIFY(numbers);
    numbers->trigger();
    QSlider* zoom = m_frame->findChild<QSlider*>(QString::number(ids::ID_ZOOM_SLIDER));
    QVERIFY(zoom);
    zoom->setValue(zoom->maximum()); // Fit
    m_frame->IdleStep();
    Choose("120 Plain Bob Minor");
    const CBraid& braid = Braid();
    QVERIFY(braid.FitZoom());
    QVERIFY(braid.Zoom() >= kLeastNumberedBand);
    const int bandsEnd = braid.Left() + 6 * braid.Zoom();
    const int scale = CBraid::TagScale(braid.Zoom());
    QVERIFY(scale > CBraid::kTagScale); // the tags grow with the bands
    QVERIFY(braid.TagMargin() >= CBraid::kTagGap + braid::TagWidth("s", scale));
    QVERIFY2(bandsEnd + braid.TagMargin() <= braid.Width(),
             qPrintable(QString("bands end at %1, the margin is %2, the view %3 wide")
                            .arg(bandsEnd)
                            .arg(braid.TagMargin())
                            .arg(braid.Width())));

    const touch::CallMark& bob = braid.Touch()->rung->calls.front();
    RingTo(bob.lastRow);
    const CDrawingSurface& surface = m_frame->View().Surface();
    const int zoomNow = braid.Zoom(), mark = CBraid::MarkWidth(zoomNow);
    QVERIFY(mark >= 2);
    const int lastPass = surface.Height() - 2; // the last pixel row of the row drawn last
    for (int pass = 0; pass < zoomNow; ++pass) {
        const bool rule =
            surface.Pixel(braid.Left() + zoomNow / 2, lastPass - pass) == CBraid::kCallColour;
        QCOMPARE(rule, pass < mark);
    }
    int tagInk = 0;
    for (int y = lastPass - mark - braid::kTagGlyphHeight * scale; y <= lastPass - mark; ++y)
        for (int x = bandsEnd; x < braid.Width(); ++x)
            tagInk += surface.Pixel(x, y) == CBraid::kCallColour;
    QVERIFY(tagInk >= 5 * scale * scale); // the bob's dash
    QVERIFY(braid.Glyphs().Made() > 0);   // the bells' numbers, drawn while the touch rings
}

// As after a choice in the Method list: the keys go back to the main window and the braid, so
// that Space pauses rather than dropping the list again (F4, the bells, is tried under X in
// tests/windows).
void TouchTest::choiceInTheFloatingTouchListGivesTheKeysBack_data() {
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("keys") << false;
    QTest::newRow("mouse") << true;
}

void TouchTest::choiceInTheFloatingTouchListGivesTheKeysBack() {
    QFETCH(bool, byMouse);
    CMyToolBar& controls = m_frame->ControlsBar();
    m_frame->resize(controls.sizeHint().width() - 10, m_frame->height());
    QWidget* host = platform::FloatingHost(controls);
    QVERIFY(host);
    QTRY_VERIFY(host->isVisible());
    host->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), host);

    QComboBox& list = m_frame->TouchList();
    list.setFocus();
    list.showPopup();
    QTRY_VERIFY(list.view()->isVisible());
    if (byMouse) {
        const QPoint second = list.view()->visualRect(list.model()->index(1, 0)).center();
        QTest::mouseMove(list.view()->viewport(), second);
        QTRY_COMPARE(list.view()->currentIndex().row(), 1);
        QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, second);
    } else {
        QTest::keyClick(list.view(), Qt::Key_Down);
        QTest::keyClick(list.view(), Qt::Key_Return);
    }
    QTRY_VERIFY(!list.view()->isVisible());
    QVERIFY(Braid().Touch() != nullptr);
    QTRY_COMPARE(QApplication::activeWindow(), m_frame.get());
    QVERIFY(m_frame->View().hasFocus());

    // Space to the active window pauses; the list would have dropped for it, as for F4.
    QVERIFY(!list.hasFocus());
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Space);
    QVERIFY(m_frame->IsPaused());
    QTest::qWait(50);
    QVERIFY(!list.view()->isVisible());
}

void TouchTest::statusGoesWithTheTouchTheMethodAndTheErrorPane() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("twice.touch").toStdString();
    std::ofstream(path) << "6 bells\nimport \"Plain Bob\"\nprove 7p\n";
    Open(path);
    QCOMPARE(m_frame->statusBar()->currentMessage(), QStringLiteral("false: row 60 repeats row 0"));
    m_frame->TouchList().setCurrentIndex(0);
    m_frame->SelectTouch(0); // the plain course
    QCOMPARE(m_frame->statusBar()->currentMessage(), QString());

    Open(path);
    QVERIFY(!m_frame->statusBar()->currentMessage().isEmpty());
    Open(BundledMethodDir() + "/grandsire.zelq"); // another method
    QCOMPARE(m_frame->statusBar()->currentMessage(), QString());

    // A file that could not be opened is said in the status and the error pane; closing the
    // pane takes the status that points to it.
    const std::string bad = dir.filePath("bad.touch").toStdString();
    std::ofstream(bad) << "6 bells\nprove (\n";
    Open(bad);
    QVERIFY(m_frame->statusBar()->currentMessage().startsWith("0 of 1 file was opened"));
    QTRY_VERIFY(m_frame->ErrorPane().isVisible());
    m_frame->ErrorPane().close();
    QCOMPARE(m_frame->statusBar()->currentMessage(), QString());
}

// A long name keeps its beginning, which is what tells methods apart: "Reverse Canterbury…".
void TouchTest::listsEndTheirNamesWithAnEllipsis() {
    for (const CMethodList* list : {&m_frame->MethodList(), &m_frame->TouchList()})
        QCOMPARE(list->view()->textElideMode(), Qt::ElideRight);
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
