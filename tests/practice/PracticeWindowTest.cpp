// The practice window on the offscreen platform: keys sent as a ringer presses them, Stand,
// and the files it leaves: the per-blow report and a line of the history in the data folder.
#include "shell/practice/PracticeWindow.h"
#include "braid/follow/FollowSet.h"
#include "platform/registry/RegistryCalls.h"
#include "practice/Report.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Defaults.h"
#include "shell/config/Registry.h"
#include "shell/practice/PracticeCommands.h"
#include "shell/practice/PracticeDlg.h"
#include "shell/practice/PracticeHistoryDlg.h"
#include "shell/practice/PracticeReportDlg.h"
#include "shell/practice/PracticeSession.h"
#include "shell/practice/PracticeView.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineSeries>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

class PracticeWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;

    // Waits (at most 20 s) until `done`.
    static bool WaitFor(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 20'000)
            QTest::qWait(1);
        return done();
    }

    static QStringList Lines(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Rings `blows` of the ringer's blows with J as each falls due, late by `lateMs`.
    static void Strike(CPracticeWindow& window, int blows, int lateMs) {
        CPracticeSession& session = window.Session();
        for (int i = 0; i < blows && !session.Finished(); ++i) {
            const std::optional<double> due = session.Engine().DueMs(0);
            if (!due)
                return;
            QVERIFY(
                WaitFor([&] { return session.NowMs() >= *due + lateMs || session.Finished(); }));
            QTest::keyClick(&window, Qt::Key_J);
        }
    }

    // The 2nd of Plain Bob Minor, silent and keeping no files (or the history at
    // `historyPath`), in a window of 640 × 520 shown; nothing when the method cannot be had.
    static std::unique_ptr<CPracticeWindow> OpenPlainBobMinor(std::string historyPath = "") {
        PracticeRequest request;
        request.bells = {1};
        request.method = "Plain Bob";
        request.stage = 6;
        QString title;
        std::string error;
        std::optional<practice::Setup> setup = practiceui::MakeSetup(request, title, error);
        if (!setup)
            return nullptr;
        auto* session =
            new CPracticeSession(std::move(*setup), title, "", std::move(historyPath), false);
        auto window = std::make_unique<CPracticeWindow>(session, nullptr, false);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(640, 520);
        window->show();
        return window;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (m_home.path() + "/data").toUtf8());
        QCoreApplication::setOrganizationName(QStringLiteral("Qerano"));
        QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
        // A fast peal speed, so a few rows pass in a moment: 30 minutes, 55 ms a blow on six.
        CRegistry config;
        config.Open(platform::HKEY_CURRENT_USER, kConfigKey,
                    platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE);
        QVERIFY(ApplyDefaults(config)); // the colours, as the program's first start writes them
        config.Entry("Peal Speed").SetText("30");
    }

    // Rounds, Go, a few rows of Plain Bob, Stand: the report has a line for every blow and the
    // history one line for the practice; the report dialog draws its two charts.
    void keysRingAndStandWritesTheReportAndTheHistory() {
        PracticeRequest request;
        request.bells = {1};
        request.method = "Plain Bob";
        request.stage = 6;
        request.report = (m_home.path() + "/report.csv").toStdString();
        QString title;
        std::string error;
        std::optional<practice::Setup> setup = practiceui::MakeSetup(request, title, error);
        QVERIFY2(setup, error.c_str());
        QCOMPARE(title, QStringLiteral("Plain Bob Minor"));
        QVERIFY(std::abs(setup->blowMs - 30 * 60000.0 / (5040 * 6.5)) < 1e-9);
        auto* session = new CPracticeSession(std::move(*setup), title, request.report,
                                             practiceui::HistoryPath(), false);
        CPracticeWindow window(session, nullptr, false);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();

        Strike(window, 3, 0);
        QTest::keyClick(&window, Qt::Key_G);
        QVERIFY(session->Engine().Rows().Gone());
        QTest::keyClick(&window, Qt::Key_B);
        Strike(window, 14, 5);
        QTest::keyClick(&window, Qt::Key_T);
        Strike(window, 4, 0);
        QVERIFY(WaitFor([&] { return session->Finished(); }));
        QVERIFY(session->ReportError().isEmpty());

        // The bob is rung at the first lead end and said a whole pull before it; Stand as
        // pressed.
        const std::vector<touch::CallMark>& calls = session->Engine().Rows().Calls();
        QCOMPARE(calls.size(), std::size_t{1});
        QCOMPARE(calls[0].firstRow, session->Engine().Rows().GoRow() + 12);
        const std::vector<touch::SpokenCall>& said = session->Said();
        QCOMPARE(said.size(), std::size_t{2});
        QCOMPARE(said[0].word, std::string("Bob"));
        QCOMPARE(said[0].row, touch::CalledAt(calls[0].firstRow));
        QCOMPARE(said[1].word, std::string("Stand"));

        const int blows = static_cast<int>(session->Engine().Blows().size());
        QVERIFY(blows >= 17);
        const QStringList report = Lines(QString::fromStdString(request.report));
        QCOMPARE(report.value(0),
                 QStringLiteral("row,bell,place,stroke,expected_ms,struck_ms,error_ms"));
        QCOMPARE(report.size(), blows + 1);
        QVERIFY(report.value(1).startsWith(QStringLiteral("1,2,2,H,")));
        for (const QString& line : report.mid(1))
            QCOMPARE(line.count(QLatin1Char(',')), 6);
        // Wait for me: nobody is early, every blow was struck.
        for (const practice::Blow& blow : session->Engine().Blows())
            QVERIFY(!blow.Missed() && blow.ErrorMs() >= 0);

        const QString history = m_home.path() + "/data/Qerano/Vantrel/practice-history.csv";
        const QStringList lines = Lines(history);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QString::fromLatin1(practice::kHistoryHeader));
        QVERIFY2(lines[1].contains(QStringLiteral(",Plain Bob Minor,6,2,%1,0,").arg(blows)),
                 qPrintable(lines[1]));

        CPracticeReportDlg report2(*session);
        report2.show();
        QVERIFY(report2.findChild<QChartView*>(QStringLiteral("errorChart")));
        QVERIFY(report2.findChild<QChartView*>(QStringLiteral("histogramChart")));
        QVERIFY(report2.findChild<QLabel*>(QStringLiteral("practiceFigures"))
                    ->text()
                    .contains(QStringLiteral("Handstrokes")));
    }

    // The rows are drawn in the braid's colours, the ringer's band in a followed bell's; each
    // blow's mark sits on its row on the ringer's band, right of the cell's middle when late
    // and left when early, in the colour of its size.
    void marksSitBesideTheRingersBand() {
        const std::unique_ptr<CPracticeWindow> opened = OpenPlainBobMinor();
        QVERIFY(opened);
        CPracticeWindow& window = *opened;
        CPracticeSession* session = &window.Session();
        auto* view = window.findChild<CPracticeView*>(QStringLiteral("practiceView"));
        QVERIFY(view);
        QCOMPARE(view->BandColours().size(), std::size_t{6});
        QCOMPARE(view->BandColours()[1], kFollowPalette[0]);
        for (const int bell : {2, 5}) // the spectrum's: neither black nor the followed colour
            QVERIFY(view->BandColours()[bell] != 0 &&
                    view->BandColours()[bell] != kFollowPalette[0]);

        Strike(window, 2, 10);  // late, within 20 ms
        Strike(window, 1, -35); // early, within 50 ms
        QTest::qWait(20);
        const QImage image = view->grab().toImage();
        const std::vector<practice::Blow>& blows = session->Engine().Blows();
        QCOMPARE(blows.size(), std::size_t{3});
        const auto colourAt = [&](QPointF point) {
            return image.pixelColor(static_cast<int>(point.x()), static_cast<int>(point.y()));
        };
        const auto band = [&](int bell) {
            const std::uint32_t c = view->BandColours()[static_cast<std::size_t>(bell)];
            return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                          static_cast<int>((c >> 16) & 0xFF));
        };
        // However far out, a mark stays within the ringer's own cell, clear of its neighbours'
        // numbers; the legend says what every mark means.
        for (const double out : {-3.0, -1.0, 1.0, 3.0}) {
            practice::Blow far = blows[0];
            far.struckMs = far.expectedMs + out * session->Engine().Settings().blowMs;
            const QRectF cell = view->Cell(far.row, far.place);
            const QPointF centre = view->MarkCentre(far);
            QVERIFY(centre.x() - view->MarkRadius() >= cell.left());
            QVERIFY(centre.x() + view->MarkRadius() <= cell.right());
        }
        const QString legend = window.findChild<QLabel*>(QStringLiteral("practiceLegend"))->text();
        for (const char* meaning : {"early", "late", "within 20 ms", "within 50 ms", "clash",
                                    "missed", "handstroke", "row being rung"})
            QVERIFY2(legend.contains(QString::fromLatin1(meaning)), meaning);
        for (const practice::Blow& blow : blows) {
            const QRectF cell = view->Cell(blow.row, blow.place);
            const QPointF mark = view->MarkCentre(blow);
            QCOMPARE(mark.y(), cell.center().y());
            QCOMPARE(mark.x() > cell.center().x(), blow.ErrorMs() > 0);
            QCOMPARE(colourAt(mark), CPracticeView::MarkColour(blow.ErrorMs(), blow.clash));
            // The band shows at the cell's corner, where no mark reaches.
            QCOMPARE(colourAt(cell.topLeft() + QPointF(1, 1)), band(1));
        }
        const QRectF other = view->Cell(1, 0); // the treble leads rounds
        QCOMPARE(colourAt(other.topLeft() + QPointF(1, 1)), band(0));
    }

    // Space holds everything, the ringing's clock too: no bell moves and no key strikes while
    // paused, and the ringing goes on from the moment it stood, its blows scored as before.
    void spacePausesTheRingingAndItsClock() {
        const std::unique_ptr<CPracticeWindow> opened = OpenPlainBobMinor();
        QVERIFY(opened);
        CPracticeWindow& window = *opened;
        CPracticeSession* session = &window.Session();
        Strike(window, 2, 0);
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY(session->Paused());
        const double stoodAt = session->NowMs();
        const std::int64_t row = session->Engine().RowNow();
        const int place = session->Engine().PlaceNow();
        QTest::qWait(400);
        QTest::keyClick(&window, Qt::Key_J); // no blow while paused
        QCOMPARE(session->NowMs(), stoodAt);
        QCOMPARE(session->Engine().RowNow(), row);
        QCOMPARE(session->Engine().PlaceNow(), place);
        QCOMPARE(session->Engine().Blows().size(), std::size_t{2});
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY(!session->Paused());
        QVERIFY(session->NowMs() - stoodAt < 200); // on from where it stood, not 400 ms on
        Strike(window, 1, 10);
        QCOMPARE(session->Engine().Blows().size(), std::size_t{3});
        QVERIFY(std::abs(session->Engine().Blows().back().ErrorMs() - 10) < 30);
    }

    // A learner who reads the window for 10 s before their first blow: the bells wait, and
    // the wait is no error; the report's first error is under a blow. T while the bells wait
    // for the ringer stands them at once, with no blow more, and the report can save the blows.
    void theWaitBeforeTheFirstBlowIsNoErrorAndStandStands() {
        const std::unique_ptr<CPracticeWindow> opened = OpenPlainBobMinor();
        QVERIFY(opened);
        CPracticeWindow& window = *opened;
        CPracticeSession& session = window.Session();
        QTest::qWait(10'000);
        QVERIFY(session.Engine().Waiting());
        QTest::keyClick(&window, Qt::Key_J);
        QTest::keyClick(&window, Qt::Key_G);
        Strike(window, 8, 5);
        const double blowMs = session.Engine().Settings().blowMs;
        const std::vector<practice::Blow>& blows = session.Engine().Blows();
        QCOMPARE(blows.size(), std::size_t{9});
        QVERIFY2(std::abs(blows[0].ErrorMs()) < blowMs,
                 qPrintable(QString::number(blows[0].ErrorMs())));
        for (const practice::Blow& blow : blows)
            QVERIFY(!blow.clash);

        QVERIFY(WaitFor([&] { return session.Engine().Waiting(); }));
        QVERIFY(session.Status().contains(QStringLiteral("waiting for you")));
        QTest::keyClick(&window, Qt::Key_T);
        QVERIFY(session.Finished()); // at once: no blow more
        QCOMPARE(session.Engine().Blows().size(), std::size_t{9});

        CPracticeReportDlg report(session);
        report.show();
        report.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&report));
        const QString path = m_home.path() + "/saved-blows.csv";
        QTest::keyClick(&report, Qt::Key_S, Qt::AltModifier);
        QFileDialog* ask = nullptr;
        QVERIFY(WaitFor([&] {
            ask = report.findChild<QFileDialog*>(QStringLiteral("saveBlowsDialog"));
            return ask != nullptr && ask->isVisible();
        }));
        ask->selectFile(path);
        QTest::keyClick(ask, Qt::Key_Return);
        QVERIFY(WaitFor([&] { return QFile::exists(path); }));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll().toStdString(), practice::BlowsCsv(session.Engine().Blows()));
        // A folder that is not there: the reason shows, nothing is written.
        QVERIFY(!report.SaveBlows(m_home.path() + "/none/blows.csv"));
        QVERIFY(report.findChild<QLabel*>(QStringLiteral("blowsSaved"))
                    ->text()
                    .contains(QStringLiteral("not saved")));
    }

    // Esc after 20 blows keeps the practice as far as it was rung: a history line marked
    // stopped. With nothing struck, Esc keeps nothing.
    void escAfterManyBlowsKeepsThePractice() {
        const QString history = m_home.path() + "/data/Qerano/Vantrel/practice-history.csv";
        const qsizetype before = Lines(history).size();
        {
            const std::unique_ptr<CPracticeWindow> opened =
                OpenPlainBobMinor(practiceui::HistoryPath());
            QVERIFY(opened);
            QTest::keyClick(opened.get(), Qt::Key_Escape);
            QVERIFY(!opened->isVisible());
            QCOMPARE(Lines(history).size(), before);
        }
        const std::unique_ptr<CPracticeWindow> opened =
            OpenPlainBobMinor(practiceui::HistoryPath());
        QVERIFY(opened);
        CPracticeWindow& window = *opened;
        Strike(window, 20, 5);
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        QVERIFY(window.Session().Finished());
        QVERIFY(window.Session().Stopped());
        const QStringList lines = Lines(history);
        QCOMPARE(lines.size(), std::max<qsizetype>(before, 1) + 1);
        QVERIFY2(lines.last().contains(QStringLiteral(",Plain Bob Minor,6,2,20,0,")) &&
                     lines.last().endsWith(QStringLiteral(",stopped")),
                 qPrintable(lines.last()));
    }

    // One name for one method, however it was asked for: by its title, by its file's name, or
    // as a touch's method (a touch by its length too); the history keeps that name.
    void oneNameForAMethodWhereverItIsAsked() {
        const struct {
            const char* method;
            const char* touch;
            const char* title;
        } cases[] = {
            {"Plain Bob", "", "Plain Bob Minor"},
            {"plain-bob", "", "Plain Bob Minor"},
            {"", VANTREL_SOURCE_DIR "/touches/plain-bob-minor-120.touch", "120 Plain Bob Minor"},
        };
        for (const auto& c : cases) {
            PracticeRequest request;
            request.bells = {1};
            request.method = c.method;
            request.touch = c.touch;
            request.stage = 6;
            QString title;
            std::string error;
            QVERIFY2(practiceui::MakeSetup(request, title, error), error.c_str());
            QCOMPARE(title, QString::fromLatin1(c.title));
        }
        // `--practice 2 --method plain-bob --stage 6`, rung and stood: its history line.
        const QString history = m_home.path() + "/data/Qerano/Vantrel/practice-history.csv";
        PracticeRequest request;
        request.bells = {1};
        request.method = "plain-bob";
        request.stage = 6;
        CPracticeWindow* window = practiceui::StartPractice(nullptr, request, false, false);
        QVERIFY(window);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        const std::unique_ptr<CPracticeWindow> owned(window);
        QVERIFY(window->windowTitle().endsWith(QStringLiteral("Practice: Plain Bob Minor")));
        Strike(*window, 3, 0);
        QTest::keyClick(window, Qt::Key_T);
        QVERIFY(WaitFor([&] { return window->Session().Finished(); }));
        QVERIFY2(Lines(history).last().contains(QStringLiteral(",Plain Bob Minor,6,2,")),
                 qPrintable(Lines(history).last()));
    }

    // The history for the method chosen, or for all: how many practices and from when.
    void historyShowsTheMethodChosen() {
        const QString path = m_home.path() + "/history-choice.csv";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(practice::kHistoryHeader) +
                   "\n"
                   "2026-12-01 10:00,Plain Bob Minor,6,2,60,0,1.0,20.0,3.0,stood\n"
                   "2026-12-03 10:00,Grandsire Doubles,5,2,60,0,1.0,30.0,3.0,stood\n"
                   "2026-12-05 10:00,Plain Bob Minor,6,2,60,0,1.0,15.0,3.0,stopped\n");
        file.close();
        CPracticeHistoryDlg dialog(path.toStdString());
        dialog.show();
        auto* method = dialog.findChild<QComboBox*>(QStringLiteral("historyMethod"));
        auto* note = dialog.findChild<QLabel*>(QStringLiteral("historyNote"));
        QVERIFY(method && note);
        QCOMPARE(method->count(), 3); // all, and each method once
        const auto points = [&] {
            auto* view = dialog.findChild<QChartView*>(QStringLiteral("historyChart"));
            return qobject_cast<QLineSeries*>(view->chart()->series().value(0))->count();
        };
        QCOMPARE(points(), 3);
        QCOMPARE(note->text(), QStringLiteral("3 practices from 1 Dec 2026 to 5 Dec 2026"));
        method->setFocus();
        QTest::keyClick(method, Qt::Key_End); // the last: Plain Bob Minor
        QCOMPARE(method->currentText(), QStringLiteral("Plain Bob Minor"));
        QCOMPARE(points(), 2);
        QCOMPARE(note->text(), QStringLiteral("2 practices from 1 Dec 2026 to 5 Dec 2026"));
        QTest::keyClick(method, Qt::Key_Up);
        QCOMPARE(method->currentText(), QStringLiteral("Grandsire Doubles"));
        QCOMPARE(points(), 1);
        QCOMPARE(note->text(), QStringLiteral("1 practice on 3 Dec 2026"));
    }

    // With the strike keys set to K and D, the dialog and the window's key line name them.
    void theKeysInForceAreTheKeysNamed() {
        {
            CRegistry config;
            config.Open(platform::HKEY_CURRENT_USER, kConfigKey,
                        platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE);
            config.Entry("Practice Key 1").SetText("K");
            config.Entry("Practice Key 2").SetText("D");
        }
        const auto restore = qScopeGuard([] {
            CRegistry config;
            config.Open(platform::HKEY_CURRENT_USER, kConfigKey,
                        platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE);
            config.Entry("Practice Key 1").SetText("J");
            config.Entry("Practice Key 2").SetText("F");
        });
        CPracticeDlg dialog(6);
        QStringList said;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            said << label->text();
        said << dialog.findChild<QCheckBox*>(QStringLiteral("practiceTwoBells"))->text();
        const QString all = said.join(QLatin1Char('\n'));
        QVERIFY2(all.contains(QStringLiteral("(K)")) && all.contains(QStringLiteral("(D)")),
                 qPrintable(all));
        QVERIFY2(!all.contains(QStringLiteral("(J)")) && !all.contains(QStringLiteral("(F)")),
                 qPrintable(all));

        const std::unique_ptr<CPracticeWindow> opened = OpenPlainBobMinor();
        QVERIFY(opened);
        const QString keys = opened->findChild<QLabel*>(QStringLiteral("practiceKeys"))->text();
        QVERIFY2(keys.startsWith(QStringLiteral("K strikes")), qPrintable(keys));
        QTest::keyClick(opened.get(), Qt::Key_K);
        QCOMPARE(opened->Session().Engine().Blows().size(), std::size_t{1});
    }

    // A touch shows what comes as the main window does: its name, its row of all its rows, and
    // the next call once it is called.
    void aTouchShowsItsRowsAndTheNextCall() {
        PracticeRequest request;
        request.bells = {5};
        request.touch = VANTREL_SOURCE_DIR "/touches/plain-bob-minor-120.touch";
        request.stage = 6;
        CPracticeWindow* window = practiceui::StartPractice(nullptr, request, false, false);
        QVERIFY(window);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        const std::unique_ptr<CPracticeWindow> owned(window);
        CPracticeSession& session = window->Session();
        auto* status = window->findChild<QLabel*>(QStringLiteral("practiceStatus"));
        QVERIFY(status->text().contains(QStringLiteral("120 Plain Bob Minor · Rounds: G to go")));
        Strike(*window, 1, 0);
        QTest::keyClick(window, Qt::Key_G);
        bool sawNext = false;
        for (int blow = 0; blow < 14 && !sawNext; ++blow) {
            Strike(*window, 1, 0);
            sawNext = status->text().contains(QStringLiteral("Next: –"));
        }
        QVERIFY2(sawNext, qPrintable(status->text()));
        QVERIFY2(status->text().contains(QStringLiteral("/120 · 120 Plain Bob Minor")),
                 qPrintable(status->text()));
        const std::int64_t row = session.Engine().RowNow() - session.Engine().Rows().GoRow();
        QVERIFY2(status->text().startsWith(QStringLiteral("Row %1/120").arg(row)),
                 qPrintable(status->text()));
    }

    // A practice in which nothing was struck keeps no history line: its SD of 0 would plot as
    // perfect striking.
    void nothingStruckKeepsNoHistory() {
        const QString history = m_home.path() + "/data/Qerano/Vantrel/practice-history.csv";
        const qsizetype before = Lines(history).size();
        PracticeRequest request;
        request.bells = {1};
        request.stage = 6;
        request.keepGoing = true;
        QString title;
        std::string error;
        std::optional<practice::Setup> setup = practiceui::MakeSetup(request, title, error);
        QVERIFY2(setup, error.c_str());
        auto* session =
            new CPracticeSession(std::move(*setup), title, "", practiceui::HistoryPath(), false);
        CPracticeWindow window(session, nullptr, false);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        QVERIFY(WaitFor([&] { return session->Engine().RowNow() >= 3; })); // passed twice
        QTest::keyClick(&window, Qt::Key_T);
        QVERIFY(WaitFor([&] { return session->Finished(); }));
        QVERIFY(session->Engine().Blows().empty()); // not yet ringing, so none missed
        QCOMPARE(Lines(history).size(), before);
    }

    // The guide's pictures, when VANTREL_PRACTICE_SHOTS names a folder: a ringer a little off
    // the beat either way, at the peal speed's usual pace, then the report.
    void guidePictures() {
        const QString folder = qEnvironmentVariable("VANTREL_PRACTICE_SHOTS");
        if (folder.isEmpty())
            QSKIP("VANTREL_PRACTICE_SHOTS names no folder");
        {
            CRegistry config;
            config.Open(platform::HKEY_CURRENT_USER, kConfigKey,
                        platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE);
            config.Entry("Peal Speed").SetText("180");
        }
        const std::unique_ptr<CPracticeWindow> opened = OpenPlainBobMinor();
        QVERIFY(opened);
        CPracticeWindow& window = *opened;
        CPracticeSession* session = &window.Session();
        const double errors[] = {12, -25, 38, 8, -62, 17, 5,   -14, 71, 22, -9, 30, -41, 3,
                                 15, -18, 55, 9, -6,  26, 140, -33, 11, 19, -4, 44, 7,   -27};
        int k = 0;
        for (const double e : errors) {
            const std::optional<double> due = session->Engine().DueMs(0);
            QVERIFY(due);
            QVERIFY(WaitFor([&] { return session->NowMs() >= *due + e; }));
            QTest::keyClick(&window, Qt::Key_J);
            if (++k == 3)
                QTest::keyClick(&window, Qt::Key_G);
        }
        QTest::qWait(50);
        QVERIFY(window.grab().save(folder + "/practice-marks.png"));
        QTest::keyClick(&window, Qt::Key_T);
        Strike(window, 4, 10);
        QVERIFY(WaitFor([&] { return session->Finished(); }));
        CPracticeReportDlg report(*session);
        report.resize(720, 820);
        report.show();
        QTest::qWait(200);
        QVERIFY(report.grab().save(folder + "/practice-report.png"));
    }

    // The histogram's quarter-blow bins: errors beyond a blow go in the outer ones.
    void histogramBinsAreQuarterBlows() {
        std::vector<practice::Blow> blows;
        for (const double error : {-500.0, -80.0, -1.0, 0.0, 24.0, 25.0, 99.0, 300.0}) {
            practice::Blow blow;
            blow.expectedMs = 1000;
            blow.struckMs = 1000 + error;
            blows.push_back(blow);
        }
        blows.push_back(practice::Blow{}); // missed: no bin
        const std::vector<int> expected = {2, 0, 0, 1, 2, 1, 0, 2};
        QCOMPARE(CPracticeReportDlg::QuarterBlowBins(blows, 100), expected);
    }
};

QTEST_MAIN(PracticeWindowTest)
#include "PracticeWindowTest.moc"
