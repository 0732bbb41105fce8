// File > Import Methods Library and Method > Find Method in the main window on the offscreen
// platform: the menus beside the others, Ctrl+F, type-ahead with its filters, Enter ringing the
// method from a converted file, and the message for a method wider than the window.
#include "shell/FindMethodDlg.h"
#include "library/LibraryIndex.h"
#include "shell/CommandIds.h"
#include "tests/library/LibraryFixture.h"
#include "tests/support/MainFrameFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class FindMethodDlgTest : public QObject, private MainFrameFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menusAreAddedBesideTheOthers();
    void ctrlFOpensTheDialogAndTypingFindsWithoutPausing();
    void filtersNarrowTheResults();
    void columnsShowWholeLeadHeadsOfManyBells();
    void enterRingsTheMethodFromItsFileOnce();
    void methodWiderThanTheWindowIsExplainedNotRung();
    void importingReplacesTheLibraryTheDialogShows();
    void cancelStopsASlowImportAndTheWindowAnswersMeanwhile();
    void aDamagedZipFailsWithoutEndingTheWindow();

private:
    CFindMethodDlg* OpenDialog(); // by Ctrl+F, as a user opens it
    QStringList MenuTitles() const;

    QTemporaryDir m_data; // the data folder of the test: index and converted methods
};

void FindMethodDlgTest::initTestCase() {
    IgnorePlatformNotes();
    QVERIFY(m_data.isValid());
    // The frame's stores put QStandardPaths in test mode, which keeps data under the home
    // folder: a home of the test's own keeps the user's data folder out of reach.
    QStandardPaths::setTestModeEnabled(true);
    qputenv("HOME", m_data.path().toUtf8());
    QVERIFY(library::IndexPath().startsWith(m_data.path()));
    const library::ImportResult result = library::ImportLibrary(
        QStringLiteral(VANTREL_TEST_DATA "/library/small.xml"), library::IndexPath());
    QVERIFY2(result.ok, qPrintable(result.message));
}

void FindMethodDlgTest::init() {
    QVERIFY(StartFrame(kSecondStartSettings));
}

void FindMethodDlgTest::cleanup() {
    StopFrame();
}

CFindMethodDlg* FindMethodDlgTest::OpenDialog() {
    QTest::keyClick(m_frame.get(), Qt::Key_F, Qt::ControlModifier);
    auto* dialog = m_frame->findChild<CFindMethodDlg*>();
    return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
}

QStringList FindMethodDlgTest::MenuTitles() const {
    QStringList titles;
    for (const QAction* action : m_frame->menuBar()->actions())
        titles << action->text();
    return titles;
}

void FindMethodDlgTest::menusAreAddedBesideTheOthers() {
    QCOMPARE(MenuTitles(), (QStringList{"&File", "&View", "&Method", "&Tools", "&Help"}));
    QVERIFY(m_frame->CommandAction(ids::ID_FILE_IMPORT_LIBRARY) != nullptr);
    QAction* find = m_frame->CommandAction(ids::ID_METHOD_FIND);
    QVERIFY(find != nullptr);
    QCOMPARE(find->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QVERIFY(m_frame->CommandAction(ids::ID_VIEW_PAUSE)->shortcut().isEmpty()); // the loop's own
}

void FindMethodDlgTest::ctrlFOpensTheDialogAndTypingFindsWithoutPausing() {
    CFindMethodDlg* dialog = OpenDialog();
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->isModal()); // so Space is the field's, not the loop's
    QTRY_VERIFY(dialog->FindField().hasFocus());
    QTest::keyClicks(&dialog->FindField(), QStringLiteral("camb s MIN"));
    QVERIFY(!m_frame->IsPaused());
    QCOMPARE(dialog->Model().rowCount(), 1);
    QCOMPARE(dialog->Model().Method(0)->title, QStringLiteral("Cambridge Surprise Minor"));
    const QAbstractItemModel& model = *dialog->Results().model();
    const QStringList row{model.index(0, 0).data().toString(), model.index(0, 1).data().toString(),
                          model.index(0, 2).data().toString(), model.index(0, 3).data().toString(),
                          model.index(0, 4).data().toString()};
    QCOMPARE(row, (QStringList{"Cambridge Surprise Minor", "6", "Surprise", "24", "156342"}));
    dialog->FindField().setText(QStringLiteral("zurich"));
    QCOMPARE(dialog->Model().Method(0)->title, QStringLiteral("Zürich Surprise Minor"));
}

void FindMethodDlgTest::filtersNarrowTheResults() {
    CFindMethodDlg* dialog = OpenDialog();
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->Model().rowCount(), 5); // nothing typed: the whole library
    dialog->StageFilter().setCurrentIndex(dialog->StageFilter().findData(8));
    QCOMPARE(dialog->Model().rowCount(), 2);
    dialog->ClassFilter().setCurrentIndex(dialog->ClassFilter().findText("Principle"));
    QCOMPARE(dialog->Model().rowCount(), 0);
    dialog->StageFilter().setCurrentIndex(0);
    QCOMPARE(dialog->Model().rowCount(), 1);
    QCOMPARE(dialog->Model().Method(0)->title, QStringLiteral("Grandsire Doubles"));
}

// Lead heads of sixteen bells and more ("108T6B4D2C3A5E79") are shown whole, as are the longest
// classes and numbers: every column but the title is as wide as its cells need, whichever
// stage the search shows.
void FindMethodDlgTest::columnsShowWholeLeadHeadsOfManyBells() {
    const QString index = library::IndexPath();
    QVERIFY(QFile::copy(index, index + ".kept"));
    const QString whole = m_data.filePath(QStringLiteral("whole.xml"));
    QVERIFY(fixture::WriteCouncilXml(fixture::ReadTsv(fixture::kTsv), whole));
    CFindMethodDlg* dialog = OpenDialog();
    QVERIFY(dialog != nullptr);
    const library::ImportResult imported = m_frame->ImportLibraryFile(whole);
    QVERIFY2(imported.ok, qPrintable(imported.message));
    const QAbstractItemView& results = dialog->Results(); // its size hints are public
    for (const int stage : {8, 14, 16, 22}) {
        dialog->StageFilter().setCurrentIndex(dialog->StageFilter().findData(stage));
        QVERIFY(dialog->Model().rowCount() > 0);
        QCOMPARE(dialog->Model().Method(0)->leadHead.size(), stage);
        for (int column = library::LibraryResultsModel::kStage;
             column < library::LibraryResultsModel::kColumns; ++column)
            QVERIFY2(results.sizeHintForColumn(column) <= dialog->Results().columnWidth(column),
                     qPrintable(QStringLiteral("stage %1, column %2: %3 wide for text of %4")
                                    .arg(stage)
                                    .arg(column)
                                    .arg(dialog->Results().columnWidth(column))
                                    .arg(results.sizeHintForColumn(column))));
    }
    QFile::remove(index);
    QVERIFY(QFile::rename(index + ".kept", index));
}

void FindMethodDlgTest::enterRingsTheMethodFromItsFileOnce() {
    const int before = m_frame->MethodList().count();
    for (int time = 0; time < 2; ++time) {
        CFindMethodDlg* dialog = OpenDialog();
        QVERIFY(dialog != nullptr);
        dialog->FindField().setText(QStringLiteral("little bob"));
        QTest::keyClick(&dialog->FindField(), Qt::Key_Return);
        QVERIFY(dialog->isVisible()); // open for the next method
        QCOMPARE(m_frame->MethodList().currentText(), QStringLiteral("Little Bob Major"));
        QCOMPARE(Braid().MethodName(), std::string("Little Bob Major"));
        QCOMPARE(Braid().Bells(), 8);
        QCOMPARE(m_frame->MethodList().count(), before + 1); // the second time, selected again
        dialog->hide();
    }
    QVERIFY(QFile::exists(library::MethodsDir() + "/little-bob-major.zelq"));
}

void FindMethodDlgTest::methodWiderThanTheWindowIsExplainedNotRung() {
    // The largest zoom, and a method on more bells than its bands fit in the window.
    auto* slider = m_frame->findChild<QSlider*>(QString::number(ids::ID_ZOOM_SLIDER));
    QVERIFY(slider != nullptr);
    slider->setValue(20); // the widest band; the slider's last position is Fit
    m_frame->IdleStep();  // takes up the new zoom
    m_frame->resize(500, m_frame->height());
    QTRY_COMPARE(Braid().Width(), m_frame->View().width());
    const int fits = Braid().Width() / Braid().Zoom();
    QVERIFY(fits < 32);
    library::LibraryMethod method{QStringLiteral("Wide Major"), 32, {}, false, false, 2, QString(),
                                  QStringLiteral("-,1")};
    const int before = m_frame->MethodList().count();
    QString shown;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr) {
            shown = box->text();
            box->close();
        }
    });
    QVERIFY(!m_frame->RingLibraryMethod(method));
    QVERIFY2(shown.contains("32 bells") && shown.contains(QString("at most %1").arg(fits)) &&
                 shown.contains("wider") && shown.contains("zoom smaller"),
             qPrintable(shown));
    QVERIFY(!QFile::exists(library::MethodsDir() + "/wide-major.zelq"));
    QCOMPARE(m_frame->MethodList().count(), before);
    QCOMPARE(Braid().MethodName(), std::string("None"));
}

void FindMethodDlgTest::importingReplacesTheLibraryTheDialogShows() {
    CFindMethodDlg* dialog = OpenDialog();
    QVERIFY(dialog != nullptr);
    const QString index = library::IndexPath();
    QFile::copy(index, index + ".kept");
    const library::ImportResult bad =
        m_frame->ImportLibraryFile(QStringLiteral(VANTREL_TEST_DATA "/library/truncated.xml"));
    QVERIFY(!bad.ok);
    QCOMPARE(dialog->Model().rowCount(), 5);
    const library::ImportResult good = m_frame->ImportLibraryFile(
        QStringLiteral(VANTREL_TEST_DATA "/library/malformed-notation.xml"));
    QVERIFY2(good.ok, qPrintable(good.message));
    QCOMPARE(dialog->Model().rowCount(), 4); // the one bad method left out
    QFile::remove(index);
    QVERIFY(QFile::rename(index + ".kept", index));
}

// A file of five million empty elements takes seconds to read. The import runs beside the
// window: a timer of the window's keeps firing, the progress dialog offers Cancel, and Cancel
// ends the import with the library as it was and the dialog gone.
void FindMethodDlgTest::cancelStopsASlowImportAndTheWindowAnswersMeanwhile() {
    const QString slow = m_data.filePath(QStringLiteral("slow.xml"));
    QVERIFY(fixture::Write(slow, fixture::CouncilXml(QByteArray("<x/>").repeated(5000000))));
    const QByteArray before = fixture::ReadBytes(library::IndexPath());
    QVERIFY(!before.isEmpty());

    QElapsedTimer clock, sinceTick;
    clock.start();
    sinceTick.start();
    qint64 longestGap = 0;
    bool cancelled = false;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
        auto* progress = m_frame->findChild<QProgressDialog*>();
        if (cancelled || progress == nullptr || !progress->isVisible() || clock.elapsed() < 300)
            return;
        for (auto* button : progress->findChildren<QPushButton*>()) {
            if (button->text() == u"Cancel") {
                cancelled = true;
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
    });
    tick.start(10);
    const library::ImportResult result = m_frame->ImportLibraryFile(slow);
    tick.stop();

    QVERIFY2(cancelled, "no Cancel button was shown");
    QVERIFY(!result.ok);
    // Cancelled, not read to its end: that would say it "holds no methods".
    QVERIFY2(result.message.contains("cancelled") && result.message.contains("kept"),
             qPrintable(result.message));
    QCOMPARE(fixture::ReadBytes(library::IndexPath()), before);
    QVERIFY2(longestGap < 1000,
             qPrintable(QString("the window stopped for %1 ms").arg(longestGap)));
    auto* progress = m_frame->findChild<QProgressDialog*>();
    QVERIFY(progress == nullptr || !progress->isVisible());
}

// A zip whose entry fails its CRC at its end: the window reports it and lives on.
void FindMethodDlgTest::aDamagedZipFailsWithoutEndingTheWindow() {
    CFindMethodDlg* dialog = OpenDialog();
    QVERIFY(dialog != nullptr);
    const QString zip = m_data.filePath(QStringLiteral("crc.zip"));
    QVERIFY(fixture::Write(zip, fixture::PatchedSmallZip(fixture::ZipField::Crc, 1)));
    const QByteArray before = fixture::ReadBytes(library::IndexPath());
    const library::ImportResult result = m_frame->ImportLibraryFile(zip);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains("CRC"), qPrintable(result.message));
    QCOMPARE(fixture::ReadBytes(library::IndexPath()), before);
    QCOMPARE(dialog->Model().rowCount(), 5);
    QVERIFY(m_frame->isVisible());
}

QTEST_MAIN(FindMethodDlgTest)
#include "FindMethodDlgTest.moc"
