// The Controls toolbar's Bells box and Zoom's Fit position on the offscreen platform: each
// writes its setting and rebuilds the braid once, at the next change; View > Bell Numbers
// writes its setting and numbers the bands; the margins take the window's colour.
#include "shell/config/BraidSize.h"
#include "shell/CommandIds.h"
#include "shell/MethodList.h"
#include "shell/MyDialog.h"
#include "shell/MyToolBar.h"
#include "shell/config/ConfigKeys.h"
#include "tests/support/MainFrameFixture.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>

#include <set>

// Each test function gets a fresh main frame: init starts one from the second-start settings and
// cleanup stops it, so no setting or widget state carries from one test to the next.
class BraidSizeTest : public QObject, private MainFrameFixture {
    Q_OBJECT

private slots:
    // Runs once before all the test functions.
    void initTestCase() { IgnorePlatformNotes(); }
    void init() { QVERIFY(StartFrame(kSecondStartSettings)); }
    void cleanup() { StopFrame(); }

    void bellsBoxRingsThatManyAndBackToFit();
    void bellsBelowTheMethodsLowestStageKeepTheMethod();
    void zoomFitSharesTheViewAndRebuildsOnce();
    void narrowBraidStandsCentredInTheWindowColour();
    void bellNumbersWritesItsSettingAndNumbersTheBands();

private:
    // Toolbar controls are found by their object name, the command id written as a decimal string.
    QSpinBox* BellsBox() {
        return m_frame->findChild<QSpinBox*>(QString::number(ids::ID_BELLS_BOX));
    }
    QSlider* ZoomSlider() {
        return m_frame->findChild<QSlider*>(QString::number(ids::ID_ZOOM_SLIDER));
    }
    // Steps the frame until the braid reaches the row, at most 100 times, so a braid that never
    // gets there fails the later checks instead of hanging.
    void StepUntilRow(int row) {
        for (int i = 0; i < 100 && Braid().Notation().m_nRow < row; ++i)
            m_frame->IdleStep();
    }
    // Reads the stored value from the configuration key itself, so the tests check what was
    // written rather than what the widgets show.
    static std::string Setting(const char* name) {
        CRegistry config;
        config.Open(platform::HKEY_CURRENT_USER, kConfigKey, platform::KEY_QUERY_VALUE);
        return config.Entry(name).Text();
    }
};

void BraidSizeTest::bellsBoxRingsThatManyAndBackToFit() {
    QSpinBox* bells = BellsBox();
    QVERIFY(bells);
    QCOMPARE(bells->text(), QString("Fit"));
    // At Fit the braid rings as many bells as twelve-pixel bands fit across it; a braid 240 wide
    // would give 20.
    const int fits = Braid().Width() / 12;
    QCOMPARE(Braid().Bells(), fits);

    // Ringing a few rows first lets the rebuild be seen resetting the lead count to 0.
    StepUntilRow(3);
    bells->setValue(6);
    QCOMPARE(Setting("Bells"), std::string("6"));
    m_frame->IdleStep();
    QCOMPARE(Braid().Bells(), 6);
    QCOMPARE(Braid().Notation().m_nLead, 0); // rebuilt after drawing its change
    m_frame->IdleStep();
    QCOMPARE(Braid().Notation().m_nLead, 1); // stepped, not rebuilt again
    QCOMPARE(m_frame->StageText(), QString("Stage: 6"));

    // The box's minimum is shown as "Fit" and stored as "0".
    bells->setValue(bells->minimum());
    QCOMPARE(bells->text(), QString("Fit"));
    QCOMPARE(Setting("Bells"), std::string("0"));
    m_frame->IdleStep();
    QCOMPARE(Braid().Bells(), fits);
}

// Plain Bob is rung from four bells. Bells at 3 (passed through on the way down from 8 to Fit)
// keeps it, rung on four, and says why; back at 8 it rings on eight. "0" typed is Fit.
void BraidSizeTest::bellsBelowTheMethodsLowestStageKeepTheMethod() {
    m_frame->OpenMethodFiles({BundledMethodDir() + "/plain-bob.zelq"});
    QCOMPARE(Braid().MethodName(), std::string("Plain Bob"));
    QSpinBox* bells = BellsBox();
    QVERIFY(bells);
    // Three is below Plain Bob's lowest stage, so the method and list entry stay, it rings on
    // four, and the error pane and status bar give the reason.
    bells->setValue(3);
    m_frame->IdleStep();
    QCOMPARE(Braid().MethodName(), std::string("Plain Bob"));
    QCOMPARE(Braid().Bells(), 4);
    QCOMPARE(m_frame->MethodList().currentText(), QString("Plain Bob"));
    QVERIFY(m_frame->ErrorPane().isVisible());
    const QString said = m_frame->statusBar()->currentMessage();
    QVERIFY2(said.contains("Plain Bob is not rung on 3 bells: it rings on 4"), qPrintable(said));

    bells->setValue(8);
    m_frame->IdleStep();
    QCOMPARE(Braid().MethodName(), std::string("Plain Bob"));
    QCOMPARE(Braid().Bells(), 8);

    // Typing "0" or "fit" both land on the minimum, Fit.
    bells->selectAll();
    QTest::keyClicks(bells, "0");
    QTest::keyClick(bells, Qt::Key_Return);
    QCOMPARE(bells->text(), QString("Fit"));
    QCOMPARE(Setting("Bells"), std::string("0"));
    bells->setValue(6);
    bells->selectAll();
    QTest::keyClicks(bells, "fit");
    QTest::keyClick(bells, Qt::Key_Return);
    QCOMPARE(bells->value(), bells->minimum());
}

void BraidSizeTest::zoomFitSharesTheViewAndRebuildsOnce() {
    QSlider* slider = ZoomSlider();
    auto* label = m_frame->findChild<QLabel*>(QString::number(ids::ID_ZOOM_LABEL));
    QVERIFY(slider && label);
    // Slider positions 1 to 20 are band widths and 21 is Fit, which is stored as zoom "0".
    QCOMPARE(slider->maximum(), 21); // 1 to 20, then Fit
    StepUntilRow(3);
    slider->setValue(slider->maximum());
    QCOMPARE(Setting("Zoom"), std::string("0"));
    m_frame->IdleStep();
    QCOMPARE(label->text(), QString("Fit"));
    const int width = Braid().Width();
    QCOMPARE(Braid().Bells(), kBellsAtFitAndFit); // Fit with Bells at Fit: eight
    QCOMPARE(Braid().Zoom(), FitBandWidth(width, 8));
    QCOMPARE(Braid().Notation().m_nLead, 0);
    m_frame->IdleStep();
    QCOMPARE(Braid().Notation().m_nLead, 1);

    // With Zoom at Fit, five bells share the same width: the band width is worked out again for
    // five, and the braid is centred.
    BellsBox()->setValue(5);
    m_frame->IdleStep();
    QCOMPARE(Braid().Bells(), 5);
    QCOMPARE(Braid().Zoom(), FitBandWidth(width, 5));
    QCOMPARE(Braid().Left(), CentredLeft(width, 5, Braid().Zoom()));

    slider->setValue(20); // back to a band width: the bells stay five
    m_frame->IdleStep();
    QCOMPARE(label->text(), QString("20"));
    QCOMPARE(Braid().Zoom(), 20);
    QCOMPARE(Braid().Bells(), 5);
}

// Six bells at twelve pixels make a 72-pixel braid narrower than the view, so it stands at (Width
// − 72) / 2. Five steps let it rebuild and draw rows near the bottom.
void BraidSizeTest::narrowBraidStandsCentredInTheWindowColour() {
    BellsBox()->setValue(6);
    for (int i = 0; i < 5; ++i)
        m_frame->IdleStep();
    const CBraid& braid = Braid();
    QVERIFY(braid.Left() > 0);
    QCOMPARE(braid.Left(), (braid.Width() - 6 * 12) / 2);
    const QColor window = m_frame->View().palette().color(QPalette::Window);
    const CDrawingSurface& surface = m_frame->View().Surface();
    const int row = surface.Height() - 2;
    // Samples both outer edges and the pixel just outside each side of the bands. Pixels keep red
    // in the low byte, then green and blue, hence the shifts.
    for (int x : {0, braid.Left() - 1, braid.Left() + 72, braid.Width() - 1}) {
        const std::uint32_t pixel = surface.Pixel(x, row);
        QCOMPARE(QColor(pixel & 0xFF, (pixel >> 8) & 0xFF, (pixel >> 16) & 0xFF), window);
    }
    QCOMPARE(surface.Pixel(braid.Left(), row), braid.Table()[0].colour);
}

// Eight bells at band width 20 span 160 pixels. With numbers off the row through a change crosses
// at most one colour per band; the numbers' ink and blended edges add more.
void BraidSizeTest::bellNumbersWritesItsSettingAndNumbersTheBands() {
    QAction* numbers = m_frame->CommandAction(ids::ID_VIEW_BELL_NUMBERS);
    QVERIFY(numbers && numbers->isCheckable());
    BellsBox()->setValue(8);
    ZoomSlider()->setValue(20);
    m_frame->IdleStep();
    const auto coloursInRow = [this] {
        const CDrawingSurface& surface = m_frame->View().Surface();
        std::set<std::uint32_t> colours;
        const int row = surface.Height() - 1 - 10; // through the middle of the last change
        for (int x = Braid().Left(); x < Braid().Left() + 8 * 20; ++x)
            colours.insert(surface.Pixel(x, row));
        return colours.size();
    };
    m_frame->IdleStep();
    QVERIFY(coloursInRow() <= 8);
    numbers->trigger();
    // Each trigger toggles the action, storing "1" and then "0".
    QCOMPARE(Setting("Bell Numbers"), std::string("1"));
    QVERIFY(Braid().BellNumbers());
    m_frame->IdleStep();
    QVERIFY(coloursInRow() > 8); // ink, and its edges blended into the bands
    numbers->trigger();
    QCOMPARE(Setting("Bell Numbers"), std::string("0"));
    m_frame->IdleStep();
    QVERIFY(coloursInRow() <= 8);
}

// QTEST_MAIN supplies main, and the moc include builds the Q_OBJECT code declared in this source
// file.
QTEST_MAIN(BraidSizeTest)
#include "BraidSizeTest.moc"
