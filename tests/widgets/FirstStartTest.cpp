// A first start offers the method library that comes with the program and rings its first
// method; any later start, or a start over a user's own catalogue, adds nothing.
#include "shell/MyDialog.h"
#include "tests/support/MainFrameFixture.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

class FirstStartTest : public QObject, private MainFrameFixture {
    Q_OBJECT

private slots:
    void initTestCase() { IgnorePlatformNotes(); }
    void cleanup() { StopFrame(); }

    void startCataloguesTheLibraryOnlyOnTheFirstStart_data();
    void startCataloguesTheLibraryOnlyOnTheFirstStart();
    void firstStartRingsTheLibrarysFirstMethod();
    void laterStartLeavesRemovedMethodsOut();
    void laterStartRingsTheMethodAndTouchLastRung();

private:
    QStringList ListedMethods() const;
};

namespace {

// tests/data/bundled: plain-bob, grandsire and little-bob in that order, and a nameless file.
const std::string kLibrary = VANTREL_TEST_DATA "/bundled";

} // namespace

QStringList FirstStartTest::ListedMethods() const {
    QStringList items;
    for (int i = 0; i < m_frame->MethodList().count(); ++i)
        items << m_frame->MethodList().itemText(i);
    return items;
}

void FirstStartTest::startCataloguesTheLibraryOnlyOnTheFirstStart_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("library");
    QTest::addColumn<QStringList>("listed");
    const QString library = QString::fromStdString(kLibrary);
    const QStringList none{"None"};
    QTest::newRow("first start") << "" << library
                                 << QStringList{"None", "Plain Bob", "Grandsire", "Little Bob"};
    QTest::newRow("defaults written before") << "[Config]\nDefaults=1\n" << library << none;
    QTest::newRow("user's own catalogue") << "[Methods]\n1=" + library + "/grandsire.zelq\n"
                                          << library << QStringList{"None", "Grandsire"};
    QTest::newRow("no library") << "" << library + "/no-such-folder" << none;
}

void FirstStartTest::startCataloguesTheLibraryOnlyOnTheFirstStart() {
    QFETCH(QString, settings);
    QFETCH(QString, library);
    QFETCH(QStringList, listed);
    QVERIFY(StartFrame(settings.toStdString(), library.toStdString()));
    QCOMPARE(ListedMethods(), listed);

    // A first start rings the list's first method, the library's or the user's own; a start
    // after one that wrote no "Method" rings None.
    m_frame->ShowStartMethod();
    const int rung = listed.size() > 1 ? 1 : 0;
    QCOMPARE(m_frame->MethodList().currentIndex(), rung);
    QCOMPARE(Braid().MethodIndex(), rung);
}

void FirstStartTest::firstStartRingsTheLibrarysFirstMethod() {
    QVERIFY(StartFrame("", kLibrary));
    m_frame->ShowStartMethod();
    QCOMPARE(m_frame->MethodList().currentText(), QString("Plain Bob"));
    QCOMPARE(Braid().MethodName(), std::string("Plain Bob"));
    QVERIFY(!m_frame->ErrorPane().isVisible());
    QVERIFY(
        m_frame->NotationPane().windowTitle().startsWith("Vantrel - Place Notation - Plain Bob "));
    QVERIFY(m_frame->SourcePane().Edit().toPlainText().startsWith("@(\"Plain Bob\""));
    const int row = Braid().Notation().m_nRow;
    m_frame->IdleStep();
    QCOMPARE(Braid().Notation().m_nRow, row + 1); // it moves
}

void FirstStartTest::laterStartLeavesRemovedMethodsOut() {
    QVERIFY(StartFrame("", kLibrary));
    QCOMPARE(m_frame->MethodList().count(), 4);
    m_frame.reset();

    // The user removes every method from the catalogue; the next start adds none back.
    QString settings = QString::fromStdString(m_config->ReadFile());
    settings.remove(QRegularExpression("\\[Methods\\][^\\[]*"));
    QVERIFY(!settings.contains("zelq"));
    m_config->WriteFile(settings.toStdString());
    m_frame = std::make_unique<CMainFrame>(kLibrary);
    QVERIFY(m_frame->LoadFrame());
    QCOMPARE(ListedMethods(), QStringList{"None"});
    m_frame->ShowStartMethod();
    QCOMPARE(Braid().MethodIndex(), 0);
}

// Closed and started again with the settings it wrote, the window rings what it last rang:
// the method, and the touch when one was ringing; back to a plain course, the plain course.
void FirstStartTest::laterStartRingsTheMethodAndTouchLastRung() {
    QVERIFY(StartFrame(""));
    m_frame->ShowStartMethod();
    const int grandsire = m_frame->MethodList().findText("Grandsire");
    const int plainBob = m_frame->MethodList().findText("Plain Bob");
    QVERIFY(grandsire > 0 && plainBob > 0);
    m_frame->SelectMethod(grandsire);
    const auto startAgain = [this] {
        m_frame.reset();
        m_frame = std::make_unique<CMainFrame>(BundledMethodDir());
        QVERIFY(m_frame->LoadFrame());
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        m_frame->LayoutPanes();
        m_frame->resize(1000, 600);
        m_frame->ShowStartMethod();
    };
    startAgain();
    QCOMPARE(m_frame->MethodList().currentText(), QString("Grandsire"));
    QCOMPARE(Braid().MethodName(), std::string("Grandsire"));
    QVERIFY(Braid().Touch() == nullptr);

    m_frame->SelectMethod(plainBob);
    const std::string touch =
        std::string(VANTREL_SOURCE_DIR) + "/touches/plain-bob-minor-720.touch";
    m_frame->ShowTouchByPath(touch);
    QVERIFY(Braid().Touch() != nullptr);
    startAgain();
    QCOMPARE(Braid().MethodName(), std::string("Plain Bob"));
    QVERIFY(Braid().Touch() != nullptr);
    QCOMPARE(Braid().Touch()->Changes(), 720);

    m_frame->SelectTouch(0);
    startAgain();
    QCOMPARE(Braid().MethodName(), std::string("Plain Bob"));
    QVERIFY(Braid().Touch() == nullptr);
}

QTEST_MAIN(FirstStartTest)
#include "FirstStartTest.moc"
