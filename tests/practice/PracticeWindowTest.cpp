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
#include "shell/practice/PracticeReportDlg.h"
#include "shell/practice/PracticeSession.h"
#include "shell/practice/PracticeView.h"

#include <QChartView>
#include <QFile>
#include <QLabel>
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

    // The 2nd of Plain Bob Minor, silent and keeping no files, in a window of 640 × 520 shown;
    // nothing when the method cannot be had.
    static std::unique_ptr<CPracticeWindow> OpenPlainBobMinor() {
        PracticeRequest request;
        request.bells = {1};
        request.method = "Plain Bob";
        request.stage = 6;
        QString title;
        std::string error;
        std::optional<practice::Setup> setup = practiceui::MakeSetup(request, title, error);
        if (!setup)
            return nullptr;
        auto* session = new CPracticeSession(std::move(*setup), title, "", "", false);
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
        QVERIFY(WaitFor([&] { return session->Engine().Blows().size() >= 2; }));
        QTest::keyClick(&window, Qt::Key_T);
        QVERIFY(WaitFor([&] { return session->Finished(); }));
        QVERIFY(session->Engine().Blows().size() >= 2);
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
