// The main window on the offscreen platform: the loop's keys, method errors, the toolbars'
// settings and floating, the view's size handling and the loop's end.
#include "platform/registry/SettingsRegistry.h"
#include "platform/sound/Beep.h"
#include "platform/ui/FloatingToolBar.h"
#include "res/Messages.h"
#include "shell/CommandIds.h"
#include "shell/MyDialog.h"
#include "shell/MyToolBar.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Speed.h"
#include "shell/practice/PracticeReportDlg.h"
#include "shell/practice/PracticeSession.h"
#include "shell/practice/PracticeWindow.h"
#include "tests/support/MainFrameFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <map>
#include <sys/stat.h>
#include <utility>
#include <vector>

class MainFrameTest : public QObject, private MainFrameFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void functionKeysToggleOnlyOutsideFullScreen_data();
    void functionKeysToggleOnlyOutsideFullScreen();
    void spacePausesInBothModesAndReachesFocusedWidget_data();
    void spacePausesInBothModesAndReachesFocusedWidget();
    void escapeOutsideFullScreenDoesNothing();
    void leavingFullScreenClearsViewAndRestoresSize();

    void failingMethodShowsErrorAndFallsBackToNone();
    void narrowingBelowMethodsStageReportsErrorAndLoadsNone();
    void choosingCurrentEntryDoesNothing();
    void formatForDisplay_data();
    void formatForDisplay();

    void zoomSliderWritesZoomAndRebuildsOnce();
    void checkBoxesWriteSettingsAndRebuildOnce();
    void speedSliderWritesSpeed();

    void frameWritesStatusFields();
    void framesMoveTheBraidEvenlyAtThePace_data();
    void framesMoveTheBraidEvenlyAtThePace();
    void pauseHoldsThePictureAndResumesWithoutAJump();
    void practiceHoldsTheWindowsBellsUntilItCloses();
    void nothingOfOursCoversThePracticeWindow();
    void firstFrameShowsTheFirstRows();
    void heightChangeMovesDrawingRowOnly();
    void heightChangeKeepsThePictureAtTheNewestRow();
    void widthChangeRebuilds();
    void zeroSizeChangesNothing();

    void narrowWindowFloatsToolbarsWideOneDocks();
    void methodListDropsAtMost300PixelsAndScrolls();
    void choiceInTheListGivesTheFocusBackToTheBraid();
    void choiceInTheFloatingListGivesTheKeysBackToTheMainWindow_data();
    void choiceInTheFloatingListGivesTheKeysBackToTheMainWindow();
    void minimisedWindowFloatsNothing();
    void layoutPanesPlacesPanesBesideTheWindow();
    void layoutBeforeShowingKeepsToScreenOnceFrameIsKnown();
    void firstStartShowsTheDefaults();
    void braidWidthFollowsScreenWidth_data();
    void braidWidthFollowsScreenWidth();

    void loopEndsWhenWindowCloses();
    void loopEndsWhenFrameIsDeletedDuringEvents();
    void pausedLoopWaitsForEvents();
    void rebuildMessageRebuildsAtViewSize();
    void rebuildMessageBeforeAnyWidthChangeDoesNothing();
    void rebuildMessageAfterHeightChangeDrawsOnTheView();

    void settingsThatCannotBeUsedAreSaidInTheStatusBar_data();
    void settingsThatCannotBeUsedAreSaidInTheStatusBar();

private:
    void PressKey(int key); // through the main window, as the window system delivers it
    void StepUntilRow(int row);
    void AddMethod(const QString& name, const QByteArray& text);
    static std::string Setting(const char* name); // a Config value as the store has it now

    std::vector<std::pair<int, int>> m_beeps; // (Hz, ms) of every beep
    QTemporaryDir m_methods;                  // method files of a test
};

void MainFrameTest::initTestCase() {
    IgnorePlatformNotes();
}

void MainFrameTest::init() {
    m_beeps.clear();
    platform::SetBeepHandler([this](int hz, int ms) { m_beeps.emplace_back(hz, ms); });
    QVERIFY(StartFrame(kSecondStartSettings));
}

void MainFrameTest::cleanup() {
    StopFrame();
    platform::SetBeepHandler({});
}

void MainFrameTest::PressKey(int key) {
    QTest::keyClick(m_frame->windowHandle(), static_cast<Qt::Key>(key));
}

void MainFrameTest::StepUntilRow(int row) {
    for (int i = 0; i < 100 && Braid().Notation().m_nRow < row; ++i)
        m_frame->IdleStep();
}

std::string MainFrameTest::Setting(const char* name) {
    CRegistry config;
    config.Open(platform::HKEY_CURRENT_USER, kConfigKey, platform::KEY_QUERY_VALUE);
    return config.Entry(name).Text();
}

void MainFrameTest::AddMethod(const QString& name, const QByteArray& text) {
    const QString path = m_methods.filePath(name + ".zelq");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    const int number = m_frame->MethodList().count();
    m_config->WriteFile(m_config->ReadFile() + "\n[Methods]\n" + std::to_string(number) + "=" +
                        path.toStdString() + "\n");
    m_frame->MethodList().addItem(name);
}

// --- Keys ---

void MainFrameTest::functionKeysToggleOnlyOutsideFullScreen_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("window");
    QTest::newRow("F5 source pane") << int(Qt::Key_F5) << "source";
    QTest::newRow("F6 notation pane") << int(Qt::Key_F6) << "notation";
    QTest::newRow("F7 Info bar") << int(Qt::Key_F7) << "info";
    QTest::newRow("F8 Controls bar") << int(Qt::Key_F8) << "controls";
    QTest::newRow("F9 Options bar") << int(Qt::Key_F9) << "options";
}

void MainFrameTest::functionKeysToggleOnlyOutsideFullScreen() {
    QFETCH(int, key);
    QFETCH(QString, window);
    const std::map<QString, QWidget*> windows = {{"source", &m_frame->SourcePane()},
                                                 {"notation", &m_frame->NotationPane()},
                                                 {"info", &m_frame->InfoBar()},
                                                 {"controls", &m_frame->ControlsBar()},
                                                 {"options", &m_frame->OptionsBar()}};
    QWidget* target = windows.at(window);
    QVERIFY(target->isVisible());

    PressKey(key);
    QVERIFY(!target->isVisible());
    PressKey(key);
    QVERIFY(target->isVisible());

    PressKey(Qt::Key_F12);
    QVERIFY(m_frame->IsFullScreen());
    PressKey(key);
    QVERIFY(target->isVisible());
    PressKey(Qt::Key_F12);
    QVERIFY(!m_frame->IsFullScreen());
}

void MainFrameTest::spacePausesInBothModesAndReachesFocusedWidget_data() {
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("normal") << false;
    QTest::newRow("full screen") << true;
}

void MainFrameTest::spacePausesInBothModesAndReachesFocusedWidget() {
    QFETCH(bool, fullScreen);
    if (fullScreen)
        PressKey(Qt::Key_F12);
    QPlainTextEdit& edit = m_frame->SourcePane().Edit();
    edit.setPlainText("ab");
    edit.moveCursor(QTextCursor::End);
    m_frame->SourcePane().activateWindow();
    edit.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&m_frame->SourcePane()));

    QTest::keyClick(m_frame->SourcePane().windowHandle(), Qt::Key_Space);
    QVERIFY(m_frame->IsPaused());
    QCOMPARE(edit.toPlainText(), QString("ab "));
    QCOMPARE(m_frame->IsFullScreen(), fullScreen);

    const quint64 drawn = m_frame->ChangesDrawn();
    m_frame->IdleStep();
    QCOMPARE(m_frame->ChangesDrawn(), drawn);

    QTest::keyClick(m_frame->SourcePane().windowHandle(), Qt::Key_Space);
    QVERIFY(!m_frame->IsPaused());
    QCOMPARE(edit.toPlainText(), QString("ab  "));
}

void MainFrameTest::escapeOutsideFullScreenDoesNothing() {
    StepUntilRow(3);
    const int row = Braid().Notation().m_nRow;
    PressKey(Qt::Key_Escape);
    QVERIFY(!m_frame->IsFullScreen());
    QVERIFY(!m_frame->IsPaused());
    QVERIFY(m_frame->SourcePane().isVisible());
    QCOMPARE(Braid().Notation().m_nRow, row);
}

void MainFrameTest::leavingFullScreenClearsViewAndRestoresSize() {
    const int width = Braid().Width();
    const int height = Braid().Height();
    StepUntilRow(3);
    PressKey(Qt::Key_F12);
    QVERIFY(m_frame->View().FullScreenWindow().isVisible());
    QCOMPARE(Braid().Width(), m_frame->View().FullScreenWindow().width());

    PressKey(Qt::Key_Escape);
    QVERIFY(!m_frame->IsFullScreen());
    QVERIFY(!m_frame->View().FullScreenWindow().isVisible());
    QCOMPARE(Braid().Width(), width);
    QCOMPARE(Braid().Height(), height);
    QCOMPARE(Braid().Notation().m_nLead, 0); // restarted from rounds
    const CDrawingSurface& surface = m_frame->View().Surface();
    for (int y : {0, surface.Height() / 2, surface.Height() - 1})
        for (int x : {0, surface.Width() / 2, surface.Width() - 1})
            QCOMPARE(surface.Pixel(x, y), 0x00FFFFFFu);
}

// --- Method selection and errors ---

void MainFrameTest::failingMethodShowsErrorAndFallsBackToNone() {
    const QByteArray source = "no header here.";
    AddMethod("Broken", source);
    const int bells = Braid().Width() / 12;

    emit m_frame->MethodList().activated(1);

    const QString expected = QString::fromLatin1(res::ZelqMessage(10).data()) + "\n\n" + source;
    QCOMPARE(m_frame->ErrorPane().Edit().toPlainText(), expected);
    QVERIFY(m_frame->ErrorPane().isVisible());
    QCOMPARE(m_beeps, (std::vector<std::pair<int, int>>{{440, 1000}}));
    QCOMPARE(m_frame->MethodList().currentIndex(), 0);
    QCOMPARE(Braid().MethodIndex(), 0);
    QCOMPARE(Braid().MethodName(), std::string("None"));
    QCOMPARE(Braid().Notation().m_nStage, bells);
    QCOMPARE(m_frame->NotationPane().windowTitle(),
             QString("Vantrel - Place Notation - None %1").arg(bells));
}

void MainFrameTest::narrowingBelowMethodsStageReportsErrorAndLoadsNone() {
    AddMethod("Wide", "@(\"Wide\",50,~,1) 'x' .");
    emit m_frame->MethodList().activated(1);
    QCOMPARE(Braid().MethodName(), std::string("Wide"));
    QVERIFY(m_beeps.empty());

    m_frame->resize(50 * 12 - 100, m_frame->height()); // room for fewer than 50 bells
    QTRY_COMPARE(Braid().Width(), m_frame->View().width());
    QVERIFY(m_frame->ErrorPane().isVisible());
    QCOMPARE(m_beeps, (std::vector<std::pair<int, int>>{{440, 1000}}));
    QCOMPARE(m_frame->MethodList().currentIndex(), 0);
    QCOMPARE(Braid().MethodName(), std::string("None"));
    QCOMPARE(Braid().Notation().m_nStage, Braid().Width() / 12);
}

void MainFrameTest::choosingCurrentEntryDoesNothing() {
    m_frame->ErrorPane().show();
    const int row = Braid().Notation().m_nRow;
    m_frame->SelectMethod(0);
    QVERIFY(m_frame->ErrorPane().isVisible());
    QCOMPARE(Braid().Notation().m_nRow, row); // not rebuilt
}

void MainFrameTest::formatForDisplay_data() {
    QTest::addColumn<QString>("notation");
    QTest::addColumn<QString>("shown");
    QTest::newRow("places up to 33 lose braces") << "{1}{12}."
                                                 << "112.";
    QTest::newRow("a place above 33 keeps them") << "{1}{36}."
                                                 << "{1}{36}.";
    QTest::newRow("33 itself") << "x{33}x"
                               << "x33x";
    QTest::newRow("no braces") << "x16x12"
                               << "x16x12";
    QTest::newRow("a place too long for an int") << "{1}{99999999999999999999}"
                                                 << "{1}{99999999999999999999}";
}

void MainFrameTest::formatForDisplay() {
    QFETCH(QString, notation);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(CMainFrame::FormatForDisplay(notation.toStdString())), shown);
}

// --- Toolbar settings ---

void MainFrameTest::zoomSliderWritesZoomAndRebuildsOnce() {
    StepUntilRow(3);
    auto* slider = m_frame->findChild<QSlider*>(QString::number(ids::ID_ZOOM_SLIDER));
    QVERIFY(slider);
    for (int zoom = 12; zoom >= 5; --zoom) // a drag writes every step
        slider->setValue(zoom);
    QCOMPARE(Setting("Zoom"), std::string("5"));

    m_frame->IdleStep();
    QCOMPARE(Braid().Zoom(), 5);
    QCOMPARE(Braid().Notation().m_nLead, 0); // rebuilt after drawing its change
    auto* label = m_frame->findChild<QLabel*>(QString::number(ids::ID_ZOOM_LABEL));
    QCOMPARE(label->text(), QString("5"));
    m_frame->IdleStep();
    QCOMPARE(Braid().Notation().m_nLead, 1); // stepped, not rebuilt again
}

void MainFrameTest::checkBoxesWriteSettingsAndRebuildOnce() {
    auto* tenor = m_frame->findChild<QCheckBox*>(QString::number(ids::ID_SHOW_TENOR));
    QVERIFY(tenor && !tenor->isChecked());
    StepUntilRow(3);
    tenor->click();
    QCOMPARE(Setting("Show Tenor"), std::string("1"));
    QVERIFY(m_frame->OptionsBar().m_bTenorChanged);
    tenor->click();
    QCOMPARE(Setting("Show Tenor"), std::string("0"));
    QVERIFY(m_frame->OptionsBar().m_bTenorChanged);

    m_frame->IdleStep();
    QCOMPARE(Braid().Notation().m_nLead, 0);
    QVERIFY(!m_frame->OptionsBar().m_bTenorChanged);
    m_frame->IdleStep();
    QCOMPARE(Braid().Notation().m_nLead, 1);
}

void MainFrameTest::speedSliderWritesSpeed() {
    auto* slider = m_frame->findChild<QSlider*>(QString::number(ids::ID_SPEED_SLIDER));
    auto* label = m_frame->findChild<QLabel*>(QString::number(ids::ID_SPEED_LABEL));
    QVERIFY(slider && label);
    QCOMPARE(m_frame->ControlsBar().m_nSpeed, 20); // missing means 20 a second
    QCOMPARE(slider->value(), SpeedPosition(20));
    QCOMPARE(label->text(), QString("20/s"));
    slider->setValue(SpeedPosition(30));
    QCOMPARE(m_frame->ControlsBar().m_nSpeed, 30);
    QCOMPARE(Setting("Speed"), std::string("30"));
    QCOMPARE(label->text(), QString("30/s"));
    slider->setValue(kUnlimitedSpeedPosition);
    QCOMPARE(m_frame->ControlsBar().m_nSpeed, 0);
    QCOMPARE(Setting("Speed"), std::string("0"));
    QCOMPARE(label->text(), QString("unlimited"));
}

// The fields follow the displayed frames, not each change: they show the counters of the last
// change drawn when the frame was shown.
void MainFrameTest::frameWritesStatusFields() {
    StepUntilRow(3);
    const QString lead = m_frame->LeadText();
    m_frame->IdleStep();
    QCOMPARE(m_frame->LeadText(), lead);
    m_frame->OnFrameAt(0);
    const CPlaceNotation& notation = Braid().Notation();
    QCOMPARE(m_frame->LeadText(), QString("Lead: %1").arg(notation.m_nLead));
    QCOMPARE(m_frame->RowText(), QString(" Row: %1").arg(notation.m_nRow));

    auto* slider = m_frame->findChild<QSlider*>(QString::number(ids::ID_ZOOM_SLIDER));
    slider->setValue(10);
    m_frame->IdleStep();
    QCOMPARE(m_frame->StageText(), QString("Stage: %1").arg(Braid().Width() / 10));
}

// --- The view's size ---

// Frames a screen's frame apart: after the first, which sets the pace going, each moves the
// braid by the pace's rows a frame to within one row, and what the screen shows is the drawn
// braid held back by the rows still to come.
void MainFrameTest::framesMoveTheBraidEvenlyAtThePace_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("zoom");
    QTest::newRow("default pace, zoom 12: 4 rows a frame") << 20 << 12;
    QTest::newRow("slow, zoom 5: a row every few frames") << 3 << 5;
    QTest::newRow("fast, zoom 20: many changes a frame") << 1000 << 20;
}

void MainFrameTest::framesMoveTheBraidEvenlyAtThePace() {
    QFETCH(int, speed);
    QFETCH(int, zoom);
    m_frame->findChild<QSlider*>(QString::number(ids::ID_ZOOM_SLIDER))->setValue(zoom);
    m_frame->findChild<QSlider*>(QString::number(ids::ID_SPEED_SLIDER))
        ->setValue(SpeedPosition(speed));
    QCOMPARE(m_frame->ControlsBar().m_nSpeed, speed);
    m_frame->IdleStep(); // takes up the zoom
    QCOMPARE(Braid().Zoom(), zoom);

    std::vector<qint64> moved;
    connect(m_frame.get(), &CMainFrame::FramePresented,
            [&moved](qint64 rows) { moved.push_back(rows); });
    const qint64 frameNs = m_frame->Pacing().FrameNs();
    constexpr int kFrames = 120;
    for (int k = 0; k <= kFrames; ++k)
        m_frame->OnFrameAt(k * frameNs);
    QCOMPARE(int(moved.size()), kFrames + 1);

    const double perFrame = double(speed) * zoom * double(frameNs) / 1e9;
    qint64 total = 0;
    for (int k = 1; k <= kFrames; ++k) {
        QVERIFY2(std::abs(double(moved[k]) - perFrame) < 1.0,
                 qPrintable(QString("frame %1 moved %2 rows").arg(k).arg(moved[k])));
        total += moved[k];
    }
    QVERIFY(std::abs(double(total) - perFrame * kFrames) <= 1.0);

    const CChildView& view = m_frame->View();
    const int newest = view.Shown().Height() - 2; // the bottom row repeats it
    const int pending = int(m_frame->View().PendingRows());
    QVERIFY(pending < zoom);
    for (int y = newest - 3 * zoom; y <= newest; ++y)
        for (int x : {0, view.Shown().Width() / 2})
            QCOMPARE(view.Shown().Pixel(x, y), m_frame->View().Surface().Pixel(x, y - pending));
}

// The frame that sets the braid going already shows it moving: a change drawn, a frame's rows
// revealed and the fields naming it, not a frame spent only on setting the pace.
void MainFrameTest::firstFrameShowsTheFirstRows() {
    qint64 moved = 0;
    connect(m_frame.get(), &CMainFrame::FramePresented, [&moved](qint64 rows) { moved += rows; });
    QCOMPARE(m_frame->ChangesDrawn(), quint64(0));
    m_frame->OnFrameAt(m_frame->LoopNs());
    QVERIFY(m_frame->ChangesDrawn() > 0);
    QCOMPARE(moved, qint64(std::lround(m_frame->Pacing().RowsPerFrame())));
    QCOMPARE(m_frame->RowText(), QString(" Row: %1").arg(Braid().Notation().m_nRow));
}

// The ringer hears only the practice's bells: the window's braid and bells hold while it is
// open and go on once it closes; a window the user had paused stays paused. A window that has
// drawn nothing yet (started with the practice) shows its first frame before it holds.
void MainFrameTest::practiceHoldsTheWindowsBellsUntilItCloses() {
    QVERIFY(StartFrame(kSecondStartSettings));
    PracticeRequest request;
    request.bells = {1};
    request.stage = 6;
    for (const bool pausedBefore : {false, false, true}) {
        if (pausedBefore != m_frame->IsPaused())
            m_frame->OnPause();
        const bool drawnBefore = m_frame->ChangesDrawn() > 0;
        m_frame->Practise(request);
        auto* practice = m_frame->findChild<CPracticeWindow*>();
        QVERIFY(practice);
        if (!drawnBefore) {
            QVERIFY(!m_frame->IsPaused());
            for (int frame = 0; frame < 100 && !m_frame->IsPaused(); ++frame)
                m_frame->OnFrame();
            QVERIFY(m_frame->ChangesDrawn() > 0);
        }
        QVERIFY(m_frame->IsPaused());
        QPointer<CPracticeWindow> closing(practice);
        practice->close();
        QTRY_VERIFY(closing.isNull());
        QCOMPARE(m_frame->IsPaused(), pausedBefore);
    }
}

// The floating bars and the panes stand above the main window, where they would cover the
// practice's top rows: they step aside while it is open and come back when it closes.
void MainFrameTest::nothingOfOursCoversThePracticeWindow() {
    CMyToolBar& controls = m_frame->ControlsBar();
    CMyToolBar& info = m_frame->InfoBar();
    const int wide = m_frame->width();
    // Floating and shown before the practice (from the dialog)…
    m_frame->resize(controls.sizeHint().width() - 10, m_frame->height());
    QWidget* host = platform::FloatingHost(controls);
    QVERIFY(host && host->isVisible());
    m_frame->SourcePane().show();
    PracticeRequest request;
    request.bells = {1};
    request.stage = 6;
    m_frame->Practise(request);
    auto* practice = m_frame->findChild<CPracticeWindow*>();
    QVERIFY(practice && practice->isVisible());
    QVERIFY(!host->isVisible());
    QVERIFY(!m_frame->SourcePane().isVisible());
    // …or floated and shown by the layout after it (a command-line start).
    m_frame->resize(info.sizeHint().width() - 10, m_frame->height());
    m_frame->NotationPane().show();
    QTRY_VERIFY(!m_frame->NotationPane().isVisible());
    QTRY_VERIFY(platform::FloatingHost(info) && !platform::FloatingHost(info)->isVisible());
    // Closed with a blow struck, its report shows over the window: they stay aside for it.
    QTRY_VERIFY(practice->Session().Engine().Waiting());
    QTest::keyClick(practice, Qt::Key_J);
    QCOMPARE(practice->Session().Engine().Blows().size(), std::size_t{1});
    QPointer<CPracticeWindow> closing(practice);
    QTest::keyClick(practice, Qt::Key_Escape);
    QTRY_VERIFY(closing.isNull());
    auto* report = m_frame->findChild<CPracticeReportDlg*>();
    QVERIFY(report && report->isVisible());
    QVERIFY(!platform::FloatingHost(controls)->isVisible());
    QPointer<CPracticeReportDlg> reportClosing(report);
    report->close();
    QTRY_VERIFY(reportClosing.isNull());
    for (CMyToolBar* bar : {&controls, &info})
        QVERIFY(platform::FloatingHost(*bar) && platform::FloatingHost(*bar)->isVisible());
    QVERIFY(m_frame->SourcePane().isVisible());
    QVERIFY(m_frame->NotationPane().isVisible());
    m_frame->resize(wide, m_frame->height());
}

void MainFrameTest::pauseHoldsThePictureAndResumesWithoutAJump() {
    const qint64 frameNs = m_frame->Pacing().FrameNs();
    m_frame->OnFrameAt(0);
    m_frame->OnFrameAt(frameNs);
    const qint64 revealed = m_frame->Pacing().RevealedRows();
    PressKey(Qt::Key_Space);
    const quint64 drawn = m_frame->ChangesDrawn();
    m_frame->OnFrameAt(2 * frameNs);
    QCOMPARE(m_frame->ChangesDrawn(), drawn);
    QCOMPARE(m_frame->Pacing().RevealedRows(), revealed);

    // A minute later: going on moves one frame's worth, not a minute's.
    PressKey(Qt::Key_Space);
    m_frame->OnFrameAt(m_frame->Pacing().FrameNs() * 3600);
    QVERIFY(m_frame->Pacing().RevealedRows() - revealed <= 5);
}

void MainFrameTest::heightChangeMovesDrawingRowOnly() {
    StepUntilRow(3);
    const int width = Braid().Width();
    const int row = Braid().Notation().m_nRow;
    m_frame->resize(m_frame->width(), m_frame->height() - 50);
    QTRY_COMPARE(Braid().Height(), m_frame->View().height());
    QCOMPARE(Braid().Bottom(), Braid().Height() - 1);
    QCOMPARE(Braid().Width(), width);
    QCOMPARE(Braid().Notation().m_nRow, row); // not restarted
    QCOMPARE(m_frame->View().Surface().Height(), m_frame->View().height());
}

// Hiding a docked toolbar makes the view taller. The picture stays where the braid draws, at
// the bottom, and the new space opens above the oldest row: anchored at the top instead, the
// next rows would be drawn below a white band, apart from the rows they follow.
void MainFrameTest::heightChangeKeepsThePictureAtTheNewestRow() {
    AddMethod("Second", "@(\"Second\",2,~,1) 'x' .");
    m_frame->SelectMethod(m_frame->MethodList().count() - 1);
    QCOMPARE(Braid().MethodName(), std::string("Second"));
    CChildView& view = m_frame->View();
    for (int change = 0; change < 80; ++change) // more than a screenful
        m_frame->IdleStep();
    view.Present();
    const QImage before = view.grab().toImage();

    PressKey(Qt::Key_F9); // the Options toolbar goes, and the view grows by its height
    QTRY_VERIFY(view.height() > before.height());
    const QImage after = view.grab().toImage();
    const int grown = after.height() - before.height();
    QCOMPARE(after.copy(0, grown, before.width(), before.height()), before);
    QImage white(before.width(), grown, after.format());
    white.fill(Qt::white);
    QCOMPARE(after.copy(0, 0, before.width(), grown), white);

    PressKey(Qt::Key_F9); // and back: the oldest rows go, the newest stay at the bottom
    QTRY_COMPARE(view.height(), before.height());
    QCOMPARE(view.grab().toImage(), before);
}

void MainFrameTest::widthChangeRebuilds() {
    StepUntilRow(3);
    m_frame->resize(m_frame->width() - 120, m_frame->height());
    QTRY_COMPARE(Braid().Width(), m_frame->View().width());
    QCOMPARE(Braid().Notation().m_nLead, 0);
    QCOMPARE(Braid().Bells(), Braid().Width() / 12);
    // The view may be resized after the frame's own size handler has run; the stage field and
    // the notation pane's title still name the stage the rebuild chose.
    QCOMPARE(m_frame->StageText(), QString("Stage: %1").arg(Braid().Bells()));
    QCOMPARE(m_frame->NotationPane().windowTitle(),
             QString("Vantrel - Place Notation - None %1").arg(Braid().Bells()));
}

void MainFrameTest::zeroSizeChangesNothing() {
    StepUntilRow(3);
    const int width = Braid().Width();
    const int height = Braid().Height();
    const int row = Braid().Notation().m_nRow;
    m_frame->View().resize(0, 0);
    QCOMPARE(Braid().Width(), width);
    QCOMPARE(Braid().Height(), height);
    QCOMPARE(Braid().Notation().m_nRow, row);
}

// --- Toolbars ---

void MainFrameTest::methodListDropsAtMost300PixelsAndScrolls() {
    CMethodList& list = m_frame->MethodList();
    for (int i = 1; i <= 45; ++i)
        list.addItem(QString("Method %1").arg(i));
    list.showPopup();
    QWidget* popup = list.view()->window();
    QTRY_VERIFY(popup->isVisible());
    QVERIFY2(popup->height() <= CMethodList::kDropHeight,
             qPrintable(QString("drops %1 pixels").arg(popup->height())));
    QVERIFY(popup->height() >= CMethodList::kDropHeight - 2 * list.view()->sizeHintForRow(0));
    QVERIFY(list.view()->verticalScrollBar()->maximum() > 0); // the rest is scrolled to
    list.hidePopup();
}

// After a choice in the dropped list the next Space only pauses; the list does not drop again.
// Stepping through the closed list with the arrow keys still keeps the focus there.
void MainFrameTest::choiceInTheListGivesTheFocusBackToTheBraid() {
    AddMethod("Second", "@(\"Second\",2,~,1) 'x' .");
    AddMethod("Third", "@(\"Third\",2,~,1) 'x' .");
    CMethodList& list = m_frame->MethodList();
    m_frame->activateWindow();
    list.setFocus();
    QTRY_VERIFY(list.hasFocus());
    QTest::keyClick(&list, Qt::Key_Down); // the closed list steps to the next method
    QCOMPARE(Braid().MethodName(), std::string("Second"));
    QVERIFY(list.hasFocus());

    list.showPopup();
    QTRY_VERIFY(list.view()->isVisible());
    QTest::keyClick(list.view(), Qt::Key_Down);
    QTest::keyClick(list.view(), Qt::Key_Return);
    QTRY_VERIFY(!list.view()->isVisible());
    QCOMPARE(Braid().MethodName(), std::string("Third"));
    QTRY_VERIFY(m_frame->View().hasFocus());

    PressKey(Qt::Key_Space); // as the window system delivers it: to the focused widget
    QVERIFY(m_frame->IsPaused());
    QTest::qWait(50);
    QVERIFY(!list.view()->isVisible());
}

// Floating, the list has a window of its own, and the window system sends the keys to the
// active window: after a choice that must be the main window again, or the next Space reaches
// the list and drops it once more instead of pausing.
void MainFrameTest::choiceInTheFloatingListGivesTheKeysBackToTheMainWindow_data() {
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("keys") << false;
    QTest::newRow("mouse") << true;
}

void MainFrameTest::choiceInTheFloatingListGivesTheKeysBackToTheMainWindow() {
    QFETCH(bool, byMouse);
    AddMethod("Second", "@(\"Second\",2,~,1) 'x' .");
    AddMethod("Third", "@(\"Third\",2,~,1) 'x' .");
    CMyToolBar& controls = m_frame->ControlsBar();
    m_frame->resize(controls.sizeHint().width() - 10, m_frame->height());
    QWidget* host = platform::FloatingHost(controls);
    QVERIFY(host);
    QTRY_VERIFY(host->isVisible());
    host->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), host);

    CMethodList& list = m_frame->MethodList();
    list.setFocus();
    list.showPopup();
    QTRY_VERIFY(list.view()->isVisible());
    if (byMouse) {
        const QPoint third = list.view()->visualRect(list.model()->index(2, 0)).center();
        QTest::mouseMove(list.view()->viewport(), third);
        QTRY_COMPARE(list.view()->currentIndex().row(), 2);
        QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, third);
    } else {
        QTest::keyClick(list.view(), Qt::Key_Down);
        QTest::keyClick(list.view(), Qt::Key_Down);
        QTest::keyClick(list.view(), Qt::Key_Return);
    }
    QTRY_VERIFY(!list.view()->isVisible());
    QCOMPARE(Braid().MethodName(), std::string("Third"));
    QTRY_COMPARE(QApplication::activeWindow(), m_frame.get());

    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Space); // to the active window
    QVERIFY(m_frame->IsPaused());
    QTest::qWait(50);
    QVERIFY(!list.view()->isVisible());
}

void MainFrameTest::narrowWindowFloatsToolbarsWideOneDocks() {
    CMyToolBar& controls = m_frame->ControlsBar();
    QVERIFY(!platform::FloatingHost(controls));
    m_frame->resize(controls.sizeHint().width() - 10, m_frame->height());
    QWidget* host = platform::FloatingHost(controls);
    QVERIFY(host);
    // At (100, 100), or as far left of it as keeps the whole bar on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int x = std::clamp(100, 0, std::max(0, screen.width() - host->frameGeometry().width()));
    QCOMPARE(host->pos(), QPoint(x, 100));
    QCOMPARE(host->windowTitle(), QString("Vantrel - Method and Zoom"));
    QVERIFY(!(host->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(host->isVisible());
    QVERIFY(!platform::FloatingHost(m_frame->OptionsBar())); // still fits

    host->move(300, 300); // the user moved it; the next size change puts it back
    m_frame->resize(controls.sizeHint().width() - 20, m_frame->height());
    QCOMPARE(platform::FloatingHost(controls)->pos(), QPoint(x, 100));

    PressKey(Qt::Key_F8); // hiding the bar hides its window
    QVERIFY(!platform::FloatingHost(controls)->isVisible());
    PressKey(Qt::Key_F8);
    QVERIFY(platform::FloatingHost(controls)->isVisible());

    m_frame->resize(controls.sizeHint().width() + 50, m_frame->height());
    QVERIFY(!platform::FloatingHost(controls));
    QCOMPARE(m_frame->toolBarArea(&controls), Qt::TopToolBarArea);
    QVERIFY(controls.isVisible());
}

void MainFrameTest::minimisedWindowFloatsNothing() {
    m_frame->showMinimized();
    QTRY_VERIFY(m_frame->isMinimized());
    m_frame->resize(100, m_frame->height());
    QVERIFY(!platform::FloatingHost(m_frame->InfoBar()));
    QVERIFY(!platform::FloatingHost(m_frame->ControlsBar()));
    QVERIFY(!platform::FloatingHost(m_frame->OptionsBar()));
}

void MainFrameTest::layoutPanesPlacesPanesBesideTheWindow() {
    m_frame->ErrorPane().show();
    m_frame->LayoutPanes();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QTRY_COMPARE(m_frame->View().width(), CMainFrame::BraidWidthForScreen(screen.width()));
    QCOMPARE(m_frame->frameGeometry().height(), screen.height());

    const int right = m_frame->frameGeometry().x() + m_frame->frameGeometry().width();
    const int bottom = m_frame->frameGeometry().y() + m_frame->frameGeometry().height();
    CMyDialog& source = m_frame->SourcePane();
    CMyDialog& notation = m_frame->NotationPane();
    CMyDialog& error = m_frame->ErrorPane();
    // The rectangles are the panes' frames, title bars included.
    QCOMPARE(source.frameGeometry(), QRect(right, 0, 404, 200));
    QCOMPARE(notation.frameGeometry(), QRect(right, 200, 404, bottom - 200));
    QCOMPARE(error.frameGeometry(), QRect(100, 250, 404, 200));
    QVERIFY(source.isVisible() && notation.isVisible() && !error.isVisible());
    QVERIFY(!source.Edit().isReadOnly());
    QVERIFY(notation.Edit().isReadOnly() && error.Edit().isReadOnly());
    QCOMPARE(source.Edit().geometry(), source.rect()); // the edit fills its pane
}

// Start-up lays out before showing, when the window's frame is not known yet.
void MainFrameTest::layoutBeforeShowingKeepsToScreenOnceFrameIsKnown() {
    m_frame.reset();
    CMainFrame frame;
    QVERIFY(frame.LoadFrame());
    frame.LayoutPanes();
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QTRY_COMPARE(frame.frameGeometry().height(), screen.height());
    const QRect outer = frame.frameGeometry();
    QCOMPARE(frame.SourcePane().pos(), QPoint(outer.x() + outer.width(), 0));
    QCOMPARE(frame.NotationPane().frameGeometry().height(), outer.y() + outer.height() - 200);
    // Shown, the view gets its size after the frame's own size handler ran: the stage field
    // names the stage the view's rebuild chose, not the 0 of the model before it.
    const CBraid& braid = frame.View().m_braid;
    QVERIFY(braid.Bells() > 0);
    QCOMPARE(frame.StageText(), QString("Stage: %1").arg(braid.Bells()));
}

// The frame writes the defaults before its window reads them: toolbars, check boxes and zoom
// of a first start come out as the defaults say, not as missing values would.
void MainFrameTest::firstStartShowsTheDefaults() {
    StopFrame();
    QVERIFY(StartFrame(""));
    QVERIFY(m_frame->InfoBar().isVisible());
    QVERIFY(m_frame->ControlsBar().isVisible());
    QVERIFY(!m_frame->OptionsBar().isVisible());
    auto* treble = m_frame->findChild<QCheckBox*>(QString::number(ids::ID_SHOW_TREBLE));
    auto* tenor = m_frame->findChild<QCheckBox*>(QString::number(ids::ID_SHOW_TENOR));
    QVERIFY(treble && treble->isChecked());
    QVERIFY(tenor && !tenor->isChecked());
    auto* slider = m_frame->findChild<QSlider*>(QString::number(ids::ID_ZOOM_SLIDER));
    auto* label = m_frame->findChild<QLabel*>(QString::number(ids::ID_ZOOM_LABEL));
    QCOMPARE(slider->value(), 12);
    QCOMPARE(label->text(), QString("12"));
    QCOMPARE(Braid().Zoom(), 12);
    QCOMPARE(Setting("Zoom"), std::string("12"));
    QCOMPARE(Setting("Show Options"), std::string("0"));
}

void MainFrameTest::braidWidthFollowsScreenWidth_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("braid");
    QTest::newRow("1023") << 1023 << 300;
    QTest::newRow("1024") << 1024 << 600;
    QTest::newRow("1624") << 1624 << 600;
    QTest::newRow("1625") << 1625 << 1200;
}

void MainFrameTest::braidWidthFollowsScreenWidth() {
    QFETCH(int, screen);
    QFETCH(int, braid);
    QCOMPARE(CMainFrame::BraidWidthForScreen(screen), braid);
}

// --- The loop ---

void MainFrameTest::loopEndsWhenWindowCloses() {
    QVERIFY(m_frame->AnimateOnce());
    QTimer::singleShot(0, m_frame.get(), [this] { m_frame->close(); });
    int turns = 0;
    while (m_frame->AnimateOnce() && ++turns < 1000) {
    }
    QVERIFY(turns < 1000);
}

void MainFrameTest::loopEndsWhenFrameIsDeletedDuringEvents() {
    CMainFrame* frame = m_frame.release();
    QPointer<CMainFrame> alive(frame);
    frame->deleteLater();
    int turns = 0;
    while (alive && alive->AnimateOnce() && ++turns < 1000) {
    }
    QVERIFY(!alive);
}

void MainFrameTest::pausedLoopWaitsForEvents() {
    PressKey(Qt::Key_Space);
    QVERIFY(m_frame->IsPaused());
    const quint64 drawn = m_frame->ChangesDrawn();
    bool fired = false;
    QTimer::singleShot(30, m_frame.get(), [&fired] { fired = true; });
    while (!fired)
        QVERIFY(m_frame->AnimateOnce()); // each turn blocks until an event comes
    QCOMPARE(m_frame->ChangesDrawn(), drawn);
    PressKey(Qt::Key_Space);
    m_frame->AnimateOnce();
    m_frame->AnimateOnce();
    QVERIFY(m_frame->ChangesDrawn() > drawn);
}

// The message rebuilds at the size the view had at its last change of width.
void MainFrameTest::rebuildMessageRebuildsAtViewSize() {
    m_frame->resize(m_frame->width() - 40, m_frame->height());
    QTRY_COMPARE(Braid().Width(), m_frame->View().width());
    const QSize recorded(Braid().Width(), Braid().Height());
    StepUntilRow(3);
    Braid().Rebuild(200, 100);
    m_frame->OnRebuildBraid();
    QCOMPARE(QSize(Braid().Width(), Braid().Height()), recorded);
    QCOMPARE(Braid().Notation().m_nLead, 0);
}

// A change of height alone records no size; the rebuild still draws on the view's last row.
void MainFrameTest::rebuildMessageAfterHeightChangeDrawsOnTheView() {
    // Colours for the working bells, so a band drawn can be told from none.
    m_config->WriteFile(m_config->ReadFile() +
                        "\n[Wavelength]\nBottom=460\nTop=620\nIntensity=1.23\nGamma=2.2\n"
                        "Red X=0.67\nRed Y=0.33\nGreen X=0.21\nGreen Y=0.71\n"
                        "Blue X=0.15\nBlue Y=0.06\nWhite X=0.3127\nWhite Y=0.3291\n");
    const int width = Braid().Width();
    for (int shorter : {60, -120}) { // shorter, then taller than at the last width change
        m_frame->resize(m_frame->width(), m_frame->height() - shorter);
        QTRY_COMPARE(Braid().Height(), m_frame->View().height());
        m_frame->OnRebuildBraid();
        QCOMPARE(Braid().Width(), width);
        QCOMPARE(Braid().Bottom(), m_frame->View().Surface().Height() - 1);
        StepUntilRow(2);
        const CDrawingSurface& surface = m_frame->View().Surface();
        const int middle = Braid().Bells() / 2; // a working bell, never black
        QVERIFY(Braid().Table()[middle].colour != 0);
        QCOMPARE(surface.Pixel(middle * Braid().Zoom() + Braid().Zoom() / 2, surface.Height() - 1),
                 Braid().Table()[middle].colour);
    }
}

// A frame never shown has had no change of width, so there is no size to rebuild at.
void MainFrameTest::rebuildMessageBeforeAnyWidthChangeDoesNothing() {
    m_frame.reset();
    CMainFrame frame;
    QVERIFY(frame.LoadFrame());
    frame.OnRebuildBraid();
    const CBraid& braid = frame.View().m_braid;
    QCOMPARE(braid.Width(), 0);
    QCOMPARE(braid.Bells(), 0);
    QVERIFY(braid.Table().empty());
}

// The window starts on its defaults and says once, in its status bar, why the settings cannot
// be used; a FIFO in the file's place must not hold the start up.
void MainFrameTest::settingsThatCannotBeUsedAreSaidInTheStatusBar_data() {
    QTest::addColumn<int>("fault"); // 0 binary garbage, 1 a folder, 2 a FIFO in the file's place
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("then"); // what Vantrel does about it
    // Garbage is kept beside, and a new file begins from the defaults.
    QTest::newRow("binary garbage") << 0 << QStringLiteral("could not be read: it is kept as")
                                    << QStringLiteral("starts again from its defaults");
    QTest::newRow("a folder in its place") << 1 << QStringLiteral("is a folder, not a file")
                                           << QStringLiteral("Vantrel runs on its defaults");
    QTest::newRow("a FIFO in its place") << 2 << QStringLiteral("is not a regular file")
                                         << QStringLiteral("Vantrel runs on its defaults");
}

void MainFrameTest::settingsThatCannotBeUsedAreSaidInTheStatusBar() {
    QFETCH(int, fault);
    QFETCH(QString, says);
    QFETCH(QString, then);
    StopFrame();
    m_config = std::make_unique<TempConfigDir>();
    QVERIFY(m_config->IsValid());
    const QString file = m_config->FilePath();
    QDir().mkpath(QFileInfo(file).path());
    if (fault == 0)
        m_config->WriteFile(std::string("\x7f"
                                        "ELF\x02\x01\0\0garbage\0\xff\xfe",
                                        18));
    else if (fault == 1)
        QVERIFY(QDir().mkpath(file));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    platform::ForgetSettingsProblem();
    m_frame = std::make_unique<CMainFrame>();
    QVERIFY(m_frame->LoadFrame());
    const QString message = m_frame->statusBar()->currentMessage();
    QVERIFY2(message.contains(says) && message.contains(file), qPrintable(message));
    QVERIFY2(message.contains(then), qPrintable(message));
    QVERIFY(m_frame->MethodList().count() >= 1); // "None" at least
}

QTEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
