// Following bells from the main window on the offscreen platform: clicks on the braid, on rows
// that have scrolled up or are not yet shown, Ctrl+click, the Follow menu, Rule Off Leads, the
// place-bell field and the settings across starts.
#include "shell/CommandIds.h"
#include "shell/config/ConfigKeys.h"
#include "tests/support/MainFrameFixture.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <vector>

class FollowTest : public QObject, private MainFrameFixture {
    Q_OBJECT

private slots:
    void initTestCase() { IgnorePlatformNotes(); }
    void init() { QVERIFY(StartFrame(kSecondStartSettings)); }
    void cleanup() { StopFrame(); }

    void clickOnABandFollowsItsBell();
    void clickOnARowThatScrolledUpFollowsTheBellDrawnThere();
    void clickOnARowNotYetShownCountsTheRowShown();
    void ctrlClickFollowsAFurtherBellAndAClickStopsOne();
    void clickPastTheBandsDoesNothing();
    void followMenuListsTheStageAndNone();
    void ruleOffLeadsTogglesAndWritesTheSetting();
    void placeBellFieldNamesTheFirstFollowedBell();
    void followedBellsAreKeptAcrossStarts();

private:
    // Draws `changes` changes and shows them all.
    void Draw(int changes) {
        for (int k = 0; k < changes; ++k)
            m_frame->IdleStep();
        m_frame->View().Present();
    }
    // A click at band `position` of the row `rowsUp` changes above the newest one shown.
    void ClickBand(int position, int rowsUp, Qt::KeyboardModifiers modifiers = {}) {
        const int zoom = Braid().Zoom();
        const int y = m_frame->View().Shown().Height() - 2 - rowsUp * zoom - zoom / 2;
        QTest::mouseClick(&m_frame->View(), Qt::LeftButton, modifiers,
                          QPoint(position * zoom + zoom / 2, y));
    }
    std::vector<int> RowBells() {
        std::vector<int> bells;
        for (int k = 0; k < Braid().Bells(); ++k)
            bells.push_back(Braid().Table()[k].bell);
        return bells;
    }
    static std::string Setting(const char* name) {
        CRegistry config;
        config.Open(platform::HKEY_CURRENT_USER, kConfigKey, platform::KEY_QUERY_VALUE);
        return config.Entry(name).Text();
    }
};

void FollowTest::clickOnABandFollowsItsBell() {
    Draw(3);
    const int bell = Braid().Table()[4].bell;
    ClickBand(4, 0);
    QCOMPARE(Braid().Followed().Text(), std::to_string(bell + 1));
    QCOMPARE(Setting("Follow"), std::to_string(bell + 1));
    // Drawn in the first follow colour from the next change on, wherever the bell goes.
    Draw(1);
    int found = 0;
    for (const BellColour& entry : Braid().Table())
        found += entry.bell == bell && entry.colour == kFollowPalette[0];
    QCOMPARE(found, 1);
}

void FollowTest::clickOnARowThatScrolledUpFollowsTheBellDrawnThere() {
    Draw(4);
    const std::vector<int> then = RowBells(); // "None": every change a cross
    Draw(5);
    QVERIFY(RowBells() != then);
    ClickBand(2, 5);
    QCOMPARE(Braid().Followed().First(), then[2]);
    ClickBand(7, 5, Qt::ControlModifier);
    QCOMPARE(Braid().Followed().At(1), then[7]);
}

void FollowTest::clickOnARowNotYetShownCountsTheRowShown() {
    Draw(4);
    const std::vector<int> shown = RowBells();
    m_frame->IdleStep(); // drawn, still to be revealed
    QVERIFY(m_frame->View().PendingRows() > 0);
    QVERIFY(RowBells() != shown);
    ClickBand(3, 0);
    QCOMPARE(Braid().Followed().First(), shown[3]);
}

void FollowTest::ctrlClickFollowsAFurtherBellAndAClickStopsOne() {
    Draw(2);
    const std::vector<int> row = RowBells();
    ClickBand(1, 0);
    ClickBand(5, 0, Qt::ControlModifier);
    ClickBand(6, 0, Qt::ControlModifier);
    QCOMPARE(Braid().Followed().Bells(), (std::vector<int>{row[1], row[5], row[6]}));
    ClickBand(5, 0); // a followed bell, with or without Ctrl: no longer followed
    QCOMPARE(Braid().Followed().Bells(), (std::vector<int>{row[1], row[6]}));
    QCOMPARE(Setting("Follow"), CFollowSet(Braid().Followed()).Text());
    ClickBand(2, 0); // a plain click on another bell follows it alone
    QCOMPARE(Braid().Followed().Bells(), std::vector<int>{row[2]});
}

void FollowTest::clickPastTheBandsDoesNothing() {
    Draw(2);
    const int zoom = Braid().Zoom();
    const int right = Braid().Bells() * zoom + (Braid().Bells() % 2) * zoom;
    if (right < m_frame->View().width())
        QTest::mouseClick(&m_frame->View(), Qt::LeftButton, {},
                          QPoint(right, m_frame->View().height() - 5));
    QTest::mouseClick(&m_frame->View(), Qt::LeftButton, {}, QPoint(5, 2)); // above the braid
    QVERIFY(Braid().Followed().Empty());
}

void FollowTest::followMenuListsTheStageAndNone() {
    m_frame->FillFollowMenu();
    const int bells = Braid().Bells();
    for (int bell : {0, bells - 1})
        QVERIFY(m_frame->CommandAction(ids::ID_FOLLOW_BELL_1 + bell));
    QVERIFY(!m_frame->CommandAction(ids::ID_FOLLOW_BELL_1 + bells));
    QCOMPARE(m_frame->CommandAction(ids::ID_FOLLOW_BELL_1 + 2)->text(), QString("Bell 3"));
    QVERIFY(m_frame->CommandAction(ids::ID_FOLLOW_NONE)->isChecked());

    m_frame->CommandAction(ids::ID_FOLLOW_BELL_1 + 2)->trigger();
    m_frame->FillFollowMenu();
    m_frame->CommandAction(ids::ID_FOLLOW_BELL_1 + 6)->trigger(); // a further bell
    m_frame->FillFollowMenu();
    QCOMPARE(Braid().Followed().Text(), std::string("3,7"));
    QCOMPARE(Setting("Follow"), std::string("3,7"));
    QVERIFY(m_frame->CommandAction(ids::ID_FOLLOW_BELL_1 + 2)->isChecked());
    QVERIFY(!m_frame->CommandAction(ids::ID_FOLLOW_BELL_1 + 3)->isChecked());
    QVERIFY(!m_frame->CommandAction(ids::ID_FOLLOW_NONE)->isChecked());

    m_frame->CommandAction(ids::ID_FOLLOW_BELL_1 + 2)->trigger(); // checked: stops
    QCOMPARE(Braid().Followed().Text(), std::string("0,7"));
    m_frame->FillFollowMenu();
    m_frame->CommandAction(ids::ID_FOLLOW_NONE)->trigger();
    QVERIFY(Braid().Followed().Empty());
    QCOMPARE(Setting("Follow"), std::string());
}

void FollowTest::ruleOffLeadsTogglesAndWritesTheSetting() {
    QAction* ruleOff = m_frame->CommandAction(ids::ID_VIEW_RULE_OFF);
    QVERIFY(ruleOff);
    QVERIFY(!Braid().RuleOff());
    ruleOff->trigger();
    QVERIFY(Braid().RuleOff());
    QCOMPARE(Setting("Rule Off"), std::string("1"));
    ruleOff->trigger();
    QVERIFY(!Braid().RuleOff());
    QCOMPARE(Setting("Rule Off"), std::string("0"));
}

void FollowTest::placeBellFieldNamesTheFirstFollowedBell() {
    m_frame->OnFrameAt(0);
    QCOMPARE(m_frame->PlaceBellFieldText(), QString());
    m_frame->FollowBell(4, false);
    m_frame->FollowBell(1, true);
    m_frame->OnFrameAt(0);
    // "None" is one cross a lead: bell 5 starts each lead in 5ths or 6ths by turns.
    const int position = Braid().LeadStartPosition(4);
    QVERIFY(position == 4 || position == 5);
    QCOMPARE(m_frame->PlaceBellFieldText(),
             QString("Bell 5: %1 place bell").arg(position == 4 ? "5ths" : "6ths"));
    m_frame->FollowBell(4, false); // bell 2 is the first followed now
    m_frame->OnFrameAt(0);
    QVERIFY(m_frame->PlaceBellFieldText().startsWith("Bell 2: "));
    // In 1st place a working bell leads: never "1sts place bell".
    m_frame->FollowBell(1, false);
    m_frame->FollowBell(0, false);
    m_frame->OnFrameAt(0);
    const int treble = Braid().LeadStartPosition(0);
    QVERIFY(treble == 0 || treble == 1);
    QCOMPARE(m_frame->PlaceBellFieldText(),
             QString(treble == 0 ? "Bell 1: leads" : "Bell 1: 2nds place bell"));
}

void FollowTest::followedBellsAreKeptAcrossStarts() {
    m_frame->FollowBell(2, false);
    m_frame->FollowBell(4, true);
    m_frame->CommandAction(ids::ID_VIEW_RULE_OFF)->trigger();
    const std::string settings = m_config->ReadFile();
    m_frame.reset();
    m_config->WriteFile(settings);
    m_frame = std::make_unique<CMainFrame>(BundledMethodDir());
    QVERIFY(m_frame->LoadFrame());
    QCOMPARE(Braid().Followed().Text(), std::string("3,5"));
    QVERIFY(Braid().RuleOff());
}

QTEST_MAIN(FollowTest)
#include "FollowTest.moc"
