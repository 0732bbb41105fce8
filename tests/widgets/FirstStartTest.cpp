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

    // Only a start that catalogued the library chooses from it.
    m_frame->ShowFirstStartMethod();
    const bool added = listed.size() > 1 && !settings.contains("[Methods]");
    QCOMPARE(m_frame->MethodList().currentIndex(), added ? 1 : 0);
    QCOMPARE(Braid().MethodIndex(), added ? 1 : 0);
}

void FirstStartTest::firstStartRingsTheLibrarysFirstMethod() {
    QVERIFY(StartFrame("", kLibrary));
    m_frame->ShowFirstStartMethod();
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
    m_frame->ShowFirstStartMethod();
    QCOMPARE(Braid().MethodIndex(), 0);
}

QTEST_MAIN(FirstStartTest)
#include "FirstStartTest.moc"
