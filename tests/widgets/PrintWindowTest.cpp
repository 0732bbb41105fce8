// File > Print and Export Diagram draw what the window rings: the touch with its calls while one
// rings, and, when the window rings more bells than a page holds (a first start at Fit), the
// method at the Bells box's stage, or 8 when that is Fit, saying so.
#include "shell/CommandIds.h"
#include "shell/PrintCommands.h"
#include "tests/support/MainFrameFixture.h"

#include <QSpinBox>
#include <QTest>

class PrintWindowTest : public QObject, private MainFrameFixture {
    Q_OBJECT

private slots:
    void initTestCase() { IgnorePlatformNotes(); }
    void cleanup() { StopFrame(); }

    void aTouchPrintsAsTheWindowRingsIt();
    void aFirstStartPrintsAtTheBellsBoxsStage();

private:
    CPrintCommands& Print() { return *m_frame->findChild<CPrintCommands*>(); }
};

void PrintWindowTest::aTouchPrintsAsTheWindowRingsIt() {
    QVERIFY(StartFrame(kSecondStartSettings));
    m_frame->OpenMethodFiles({BundledMethodDir() + "/plain-bob.zelq"});
    m_frame->ShowTouchByPath(std::string(VANTREL_SOURCE_DIR) + "/touches/plain-bob-minor-720.touch");
    QVERIFY(Braid().Touch() != nullptr);
    std::string error;
    const std::optional<diagrams::DiagramSource> source = Print().Source(error);
    QVERIFY2(source, error.c_str());
    QCOMPARE(source->title, std::string("720 Plain Bob Minor"));
    QCOMPARE(source->rows.size(), std::size_t{721});
    QVERIFY(!source->calls.empty());

    // The plain course again, on as many bells as the window shows: too many for a page, so on
    // eight, Bells being Fit: Plain Bob Major's 112 rows.
    m_frame->SelectTouch(0);
    QVERIFY(Braid().Touch() == nullptr);
    QVERIFY(Print().Source(error));
    QCOMPARE(Print().Source(error)->stage, 8);
    QCOMPARE(Print().Source(error)->rows.size(), std::size_t{113});
}

void PrintWindowTest::aFirstStartPrintsAtTheBellsBoxsStage() {
    QVERIFY(StartFrame(""));
    m_frame->ShowStartMethod();
    QVERIFY(Braid().Bells() > 33); // as wide as a first start's window at Zoom 12
    std::string error;
    std::optional<diagrams::DiagramSource> source = Print().Source(error);
    QVERIFY2(source, error.c_str());
    QCOMPARE(source->stage, 8);
    QVERIFY2(Print().StageNote().contains("8 bells"), qPrintable(Print().StageNote()));
    QVERIFY(Print().StageNote().contains("Bells box"));

    auto* bells = m_frame->findChild<QSpinBox*>(QString::number(ids::ID_BELLS_BOX));
    QVERIFY(bells);
    bells->setValue(6);
    m_frame->IdleStep();
    source = Print().Source(error);
    QVERIFY2(source, error.c_str());
    QCOMPARE(source->stage, 6);
    QVERIFY(Print().StageNote().isEmpty()); // the window rings six: its own stage
}

QTEST_MAIN(PrintWindowTest)
#include "PrintWindowTest.moc"
