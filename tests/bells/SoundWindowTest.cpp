// The main window's bells with no sound server to be had: View > Sound and F4, the settings
// dialog, the Speed controls, the one note in the status bar, and the braid still kept to the
// peal's pace by the silent clock, paused and resumed on the beat. Then a server of the test's
// own that is stopped and killed under the playing window: no frame waits on it, and when it
// is back the bells are found again without F4, on one stream.
#include "platform/bells/BellPlayer.h"
#include "platform/sound/Beep.h"
#include "shell/CommandIds.h"
#include "shell/MyToolBar.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Speed.h"
#include "sound/StrikeTiming.h"
#include "tests/bells/PrivatePulse.h"
#include "tests/support/MainFrameFixture.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScopeGuard>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <string>
#include <vector>

class SoundWindowTest : public QObject, private MainFrameFixture {
    Q_OBJECT

private slots:
    void initTestCase() { IgnorePlatformNotes(); }
    void cleanup() { StopFrame(); }

    void soundIsOffByDefaultAndF4TurnsItOnAndOffAndReachesTheFocus();
    void withoutAServerTheBellsSaySoOnceAndTheBraidKeepsThePealsPace();
    void pauseStopsTheClockAndGoingOnResumesWhereItStood();
    void speedControlsShowThePealsPaceAndComeBackAfter();
    void settingsDialogWritesTheSettings();
    void rowFieldAndRoundsBeepFollowTheChangeHeard();
    void aLostServerNeverHoldsTheWindowAndTheBellsComeBackWithIt();

private:
    static std::string Setting(const char* name) {
        CRegistry config;
        config.Open(platform::HKEY_CURRENT_USER, kConfigKey, platform::KEY_QUERY_VALUE);
        return config.Entry(name).Text();
    }
    QAction* SoundItem() { return m_frame->CommandAction(ids::ID_VIEW_SOUND); }
    bool WaitForSilence() {
        QElapsedTimer waited;
        waited.start();
        while (m_frame->Bells().CurrentState() != platform::CBellPlayer::State::Silent &&
               waited.elapsed() < 5000) {
            m_frame->OnFrame();
            QTest::qWait(20);
        }
        return m_frame->Bells().CurrentState() == platform::CBellPlayer::State::Silent;
    }
    // Frames every 20 ms until the bells are in `state`, or `limitMs`, and one frame more to
    // show it; the longest frame kept.
    bool FramesUntil(platform::CBellPlayer::State state, int limitMs, qint64* longestMs) {
        QElapsedTimer waited;
        waited.start();
        while (m_frame->Bells().CurrentState() != state && waited.elapsed() < limitMs)
            TimedFrame(longestMs);
        TimedFrame(longestMs);
        return m_frame->Bells().CurrentState() == state;
    }
    void TimedFrame(qint64* longestMs) {
        QElapsedTimer frame;
        frame.start();
        m_frame->OnFrame();
        *longestMs = std::max(*longestMs, frame.elapsed());
        QTest::qWait(20);
    }
};

void SoundWindowTest::soundIsOffByDefaultAndF4TurnsItOnAndOffAndReachesTheFocus() {
    QVERIFY(StartFrame(kSecondStartSettings));
    QVERIFY(!m_frame->IsSoundOn());
    QVERIFY(SoundItem() && SoundItem()->isCheckable() && !SoundItem()->isChecked());
    QVERIFY(SoundItem()->text().endsWith("\tF4"));

    int reached = 0; // F4 presses the focused view received
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F4)
                ++*count;
            return false;
        }
    } counter(&reached);
    m_frame->View().installEventFilter(&counter);

    QTest::keyClick(m_frame->windowHandle(), Qt::Key_F4);
    QVERIFY(m_frame->IsSoundOn());
    QVERIFY(SoundItem()->isChecked());
    QCOMPARE(Setting("Sound"), std::string("1"));
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_F4);
    QVERIFY(!m_frame->IsSoundOn());
    QCOMPARE(Setting("Sound"), std::string("0"));
    QCOMPARE(m_frame->Bells().CurrentState(), platform::CBellPlayer::State::Off);
    QCOMPARE(reached, 2);
    m_frame->View().removeEventFilter(&counter);
}

void SoundWindowTest::withoutAServerTheBellsSaySoOnceAndTheBraidKeepsThePealsPace() {
    QVERIFY(StartFrame(kSecondStartSettings + "Sound=1\nPeal Speed=60\n"));
    QVERIFY(m_frame->IsSoundOn());
    int notes = 0;
    connect(m_frame->statusBar(), &QStatusBar::messageChanged,
            [&notes](const QString& text) { notes += text.isEmpty() ? 0 : 1; });
    QVERIFY(WaitForSilence());
    QVERIFY(m_frame->statusBar()->currentMessage().startsWith("No sound"));

    // Frames on a clock of the test's own from here: the silent clock takes the frames' times.
    const qint64 frameNs = 16'666'667;
    const qint64 start = m_frame->LoopNs() + 1'000'000'000;
    qint64 moved = 0;
    connect(m_frame.get(), &CMainFrame::FramePresented, [&moved](qint64 rows) { moved += rows; });
    m_frame->OnFrameAt(start);
    const std::int64_t heardAtStart = m_frame->Bells().HeardSamples(start);
    const qint64 revealedAtStart = m_frame->StrikePacing().RevealedRows();
    moved = 0;
    for (int k = 1; k <= 600; ++k)
        m_frame->OnFrameAt(start + k * frameNs);
    const std::int64_t heard = m_frame->Bells().HeardSamples(start + 600 * frameNs);
    const sound::StrikeTiming& timing = m_frame->StrikePacing().Timing();
    QCOMPARE(timing.stage, std::min(Braid().Bells(), 33));
    // Ten seconds of frames are ten seconds of the silent clock...
    QVERIFY(std::abs(heard - heardAtStart - 10 * sound::kSampleRate) <= 1);
    // ...and the braid stands where the peal's schedule puts it.
    const auto expected = static_cast<qint64>(
        std::floor(sound::ChangesAt(timing, double(heard) + 0.5) * Braid().Zoom()));
    QVERIFY(expected > revealedAtStart);
    QCOMPARE(m_frame->StrikePacing().RevealedRows(), expected);
    QCOMPARE(moved, expected - revealedAtStart);

    // Off and on again: the braid starts from rounds, and nothing more is said.
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_F4);
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_F4);
    QVERIFY(WaitForSilence());
    for (int k = 0; k < 10; ++k)
        m_frame->OnFrame();
    QCOMPARE(notes, 1);
}

void SoundWindowTest::pauseStopsTheClockAndGoingOnResumesWhereItStood() {
    QVERIFY(StartFrame(kSecondStartSettings + "Sound=1\n"));
    QVERIFY(WaitForSilence());
    QTest::qWait(300);
    m_frame->OnFrame();
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_Space);
    QVERIFY(m_frame->IsPaused());
    const std::int64_t atPause = m_frame->Bells().HeardSamples(m_frame->LoopNs());
    QTest::qWait(600);
    const std::int64_t during = m_frame->Bells().HeardSamples(m_frame->LoopNs());
    QCOMPARE(during, atPause);
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_Space);
    QVERIFY(!m_frame->IsPaused());
    QTest::qWait(100);
    const std::int64_t after = m_frame->Bells().HeardSamples(m_frame->LoopNs());
    // On from where it stood: about the 100 ms since, not the 700 ms since the pause.
    QVERIFY2(after - atPause < sound::kSampleRate / 3,
             qPrintable(QString("%1 samples on").arg(after - atPause)));
    QVERIFY(after > atPause);
}

void SoundWindowTest::speedControlsShowThePealsPaceAndComeBackAfter() {
    QVERIFY(StartFrame(kSecondStartSettings + "Speed=30\n"));
    auto* slider = m_frame->findChild<QSlider*>(QString::number(ids::ID_SPEED_SLIDER));
    auto* label = m_frame->findChild<QLabel*>(QString::number(ids::ID_SPEED_LABEL));
    QVERIFY(slider && label);
    m_frame->OnViewSound();
    const double pace = sound::ChangesPerSecond(
        sound::MakeStrikeTiming(sound::kDefaultPealMinutes, sound::kDefaultGap, Braid().Bells()));
    QCOMPARE(label->text(), QString::asprintf("%.2f/s", pace));
    QVERIFY(!slider->isEnabled());
    QCOMPARE(Setting("Speed"), std::string("30"));
    m_frame->OnViewSound();
    QVERIFY(slider->isEnabled());
    QCOMPARE(slider->value(), SpeedPosition(30));
    QCOMPARE(label->text(), QString("30/s"));
    QCOMPARE(m_frame->ControlsBar().m_nSpeed, 30);
}

// The changes are drawn a second ahead of the bells, but what the window says is what is heard:
// in every frame the Row and Lead fields name the change whose first blow has just sounded (the
// one the frame brought whole to the bottom of the view), and the rounds beep sounds in the
// frame that shows the course come round.
void SoundWindowTest::rowFieldAndRoundsBeepFollowTheChangeHeard() {
    std::string settings = kSecondStartSettings + "Sound=1\nPeal Speed=10\n";
    settings.replace(settings.find("Beep=0"), 6, "Beep=1");
    settings.replace(settings.find("Zoom=12"), 7, "Zoom=20");
    std::vector<int> beepFrames; // frames in which the rounds beep sounded
    int frame = 0;
    platform::SetBeepHandler([&](int, int) { beepFrames.push_back(frame); });
    const auto silent = qScopeGuard([] { platform::SetBeepHandler({}); });
    QVERIFY(StartFrame(settings));
    m_frame->resize(150, 600); // about six bells: a short course
    QTest::qWait(50);          // the view takes the new width
    QVERIFY(m_frame->OpenMethodFiles({VANTREL_TEST_DATA "/bundled/plain-bob.zelq"}).failed.empty());
    QCOMPARE(Braid().MethodName(), std::string("Plain Bob"));
    const int stage = Braid().Notation().m_nStage;
    QVERIFY2(stage >= 4 && stage <= 8, qPrintable(QString("stage %1").arg(stage)));
    QVERIFY(WaitForSilence());

    // The model's own counters of each change from rounds, walked apart, and the change that
    // beeps as the course comes round.
    CBraid walked;
    walked.SetColourBells(false);
    walked.Rebuild(Braid().Width(), Braid().Height());
    QVERIFY(walked.RebuildFromFile(VANTREL_TEST_DATA "/bundled/plain-bob.zelq", stage));
    std::vector<std::pair<int, long>> counters{{0, 0}}; // by change from rounds, from 1
    std::size_t beepChange = 0;
    while (beepChange == 0 && counters.size() < 500) {
        const std::size_t beeps = beepFrames.size();
        QVERIFY(walked.Walk());
        counters.emplace_back(walked.Notation().m_nLead, walked.Notation().m_nRow);
        if (beepFrames.size() > beeps)
            beepChange = counters.size() - 1;
    }
    QVERIFY(beepChange > 0);

    QTest::keyClick(m_frame->windowHandle(), Qt::Key_F4); // off and on: from rounds
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_F4);
    beepFrames.clear();
    const qint64 frameNs = 16'666'667;
    const qint64 start = m_frame->LoopNs() + 1'000'000'000;
    int beepShown = -1; // the frame that first showed the change that beeps
    for (frame = 0; frame < 20000 && beepShown < 0; ++frame) {
        m_frame->OnFrameAt(start + frame * frameNs);
        const auto heard =
            static_cast<std::size_t>(m_frame->StrikePacing().RevealedRows() / Braid().Zoom());
        if (heard < 1)
            continue;
        QVERIFY(heard < counters.size());
        QCOMPARE(m_frame->RowText(), QString(" Row: %1").arg(counters[heard].second));
        QCOMPARE(m_frame->LeadText(), QString("Lead: %1").arg(counters[heard].first));
        if (heard >= beepChange)
            beepShown = frame;
    }
    QCOMPARE(beepFrames, std::vector<int>{beepShown});
}

void SoundWindowTest::settingsDialogWritesTheSettings() {
    QVERIFY(StartFrame(kSecondStartSettings));
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        dialog->findChild<QSpinBox*>("pealSpeed")->setValue(200);
        dialog->findChild<QDoubleSpinBox*>("handstrokeGap")->setValue(1.5);
        dialog->findChild<QSlider*>("volume")->setValue(35);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    m_frame->OnViewSoundSettings();
    QCOMPARE(Setting("Peal Speed"), std::string("200"));
    QCOMPARE(Setting("Handstroke Gap"), std::string("1.5"));
    QCOMPARE(Setting("Sound Volume"), std::string("35"));
    QCOMPARE(Setting("Sound"), std::string("0"));
}

void SoundWindowTest::aLostServerNeverHoldsTheWindowAndTheBellsComeBackWithIt() {
    using State = platform::CBellPlayer::State;
    testpulse::PrivatePulse pulse;
    if (!pulse.Start())
        QSKIP(pulse.Why().c_str());
    const QByteArray otherServer = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", QByteArray::fromStdString(pulse.Server()));
    struct Restore {
        QByteArray server;
        ~Restore() { qputenv("PULSE_SERVER", server); }
    } restore{otherServer};

    QVERIFY(StartFrame(kSecondStartSettings + "Sound=1\n"));
    qint64 longestMs = 0;
    QVERIFY(FramesUntil(State::Playing, 10000, &longestMs));
    QCOMPARE(pulse.BellsStreams(), 1);

    // Stopped: the window goes on silently and says so once; continued: the bells are back,
    // the note gone, one stream.
    pulse.Pause();
    QElapsedTimer stopped;
    stopped.start();
    QVERIFY(FramesUntil(State::Silent, 10000, &longestMs));
    QVERIFY(m_frame->statusBar()->currentMessage().startsWith("No sound"));
    while (stopped.elapsed() < 5000)
        TimedFrame(&longestMs);
    pulse.Continue();
    QVERIFY(FramesUntil(State::Playing, 10000, &longestMs));
    QVERIFY(m_frame->statusBar()->currentMessage().isEmpty());
    QElapsedTimer asked; // connections closed while it slept go as it reads them
    asked.start();
    int streams = pulse.BellsStreams();
    while (streams != 1 && asked.elapsed() < 10000) {
        TimedFrame(&longestMs);
        streams = pulse.BellsStreams();
    }
    QCOMPARE(streams, 1);

    // Killed and started again: said again, and found again without F4.
    pulse.Kill();
    QVERIFY(FramesUntil(State::Silent, 10000, &longestMs));
    QVERIFY(m_frame->statusBar()->currentMessage().startsWith("No sound"));
    for (int k = 0; k < 50; ++k)
        TimedFrame(&longestMs);
    QVERIFY(pulse.Start());
    QVERIFY(FramesUntil(State::Playing, 10000, &longestMs));
    QCOMPARE(pulse.BellsStreams(), 1);
    QVERIFY(m_frame->IsSoundOn());
    QVERIFY2(longestMs < 250, qPrintable(QString("a frame took %1 ms").arg(longestMs)));
}

QTEST_MAIN(SoundWindowTest)
#include "SoundWindowTest.moc"
