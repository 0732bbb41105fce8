// File > Export Diagram's dialog: it says the layout its options make as they change, and
// refuses a rule-off it cannot read or a layout that does not fit.

#include "shell/ExportDiagramDlg.h"
#include "TouchFixture.h"
#include "diagrams/DiagramExport.h"
#include "tests/support/SmallDisk.h"

#include <fstream>
#include <sstream>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

// A Qt test class: QTEST_MAIN runs each private slot as a test.
class ExportDiagramDlgTest : public QObject {
    Q_OBJECT

private slots:
    // A diagram written to a full disk fails with the reason and keeps the old file.
    void aFullDiskKeepsTheOldDiagram() {
        // A small filesystem of 16 KiB; where it cannot be mounted the test is skipped with the
        // reason it gives.
        SmallDisk disk(SmallDisk::Full, 16 * 1024);
        if (!disk.Mounted())
            QSKIP(disk.Why().c_str());
        const std::string old = "the diagram printed last week";
        for (const char* name : {"/pb.pdf", "/pb.svg"}) {
            // The old files are written before the disk is filled, so only the later writes run
            // out of space.
            std::ofstream(disk.Path() + name) << old;
        }
        disk.Fill();
        const auto& method = touch::testing::Library().at("Plain Bob Minor");
        std::string error;
        const auto source =
            diagrams::PlainCourseSource(touch::DeriveCalls("Plain Bob", 6, method.lead, {}), error);
        QVERIFY(source);
        const diagrams::Layout layout = diagrams::LayoutDiagram(*source, {});
        for (const bool pdf : {true, false}) {
            const std::string path = disk.Path() + (pdf ? "/pb.pdf" : "/pb.svg");
            error.clear();
            // Both writers must fail and report the system's message, and the check below needs
            // each of them to leave the existing file as it was.
            QVERIFY(!(pdf ? diagrams::WritePdf(layout, source->title, path, error)
                          : diagrams::WriteSvg(layout, source->title, path, error)));
            QCOMPARE(error, std::string("No space left on device"));
            std::ifstream file(path);
            std::stringstream kept;
            kept << file.rdbuf();
            QCOMPARE(kept.str(), old);
        }
    }

    void saysTheLayoutAsTheOptionsChange() {
        const auto& method = touch::testing::Library().at("Cambridge Surprise Major");
        std::string error;
        const auto source = diagrams::PlainCourseSource(
            touch::DeriveCalls("Cambridge Surprise", 8, method.lead, {}), error);
        QVERIFY(source);
        int layouts = 0;
        // The dialog lays out through this callback, and the counter records how often it is
        // called as the options change.
        CExportDiagramDlg dialog(nullptr, {}, [&](const diagrams::DiagramOptions& options) {
            ++layouts;
            return diagrams::LayoutDiagram(*source, options);
        });
        // The opening text is the layout of the default options, the same words DescribeLayout
        // gives, prefixed and ending in a full stop.
        QCOMPARE(dialog.LayoutText(),
                 QStringLiteral("Layout: 1 page, cells of 11.49 points, 4 columns across in 2 "
                                "sets."));
        auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QVERIFY(ok->isEnabled());

        auto* leads = dialog.findChild<QSpinBox*>(QStringLiteral("leadsPerColumn"));
        QVERIFY(leads);
        leads->setValue(4); // four leads of 32 rows: too tall at 7 points
        // The error text takes the place of the layout, and OK is disabled while it stands.
        QVERIFY(dialog.LayoutText().contains(QStringLiteral("does not fit on the paper")));
        QVERIFY(!ok->isEnabled());
        leads->setValue(1);
        QVERIFY(ok->isEnabled());

        auto* rule = dialog.findChild<QLineEdit*>(QStringLiteral("ruleOff"));
        auto* title = dialog.findChild<QLineEdit*>(QStringLiteral("title"));
        QVERIFY(rule && title);
        // The text cannot be read as a rule-off, so the dialog reports the expected form and OK
        // goes off.
        rule->setText(QStringLiteral("4,x"));
        QVERIFY(dialog.LayoutText().startsWith(QStringLiteral("Rule off takes A,B")));
        QVERIFY(!ok->isEnabled());
        rule->setText(QStringLiteral("2,6"));
        QVERIFY(ok->isEnabled());
        title->setText(QStringLiteral("Practice night"));

        // Options returns what the widgets now hold, including the title, which no layout check
        // depends on.
        const diagrams::DiagramOptions options = dialog.Options();
        QCOMPARE(options.ruleOff, (diagrams::RuleOff{2, 6}));
        QCOMPARE(options.title, std::string("Practice night"));
        QCOMPARE(options.leadsPerColumn, 1);
        // The callback ran for the dialog's opening and again for the changes made since.
        QVERIFY(layouts > 3);
    }
};

QTEST_MAIN(ExportDiagramDlgTest)
#include "ExportDiagramDlgTest.moc"
