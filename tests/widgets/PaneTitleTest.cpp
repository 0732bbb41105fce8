// A pane's title on its own: whole while the title bar has room for it, otherwise the title
// that starts with the method's name, cut at its end. A window manager that shortens a long
// title in its middle ("Place Notatio…idge Surprise Major 8") then has nothing left to cut.
#include "shell/MyDialog.h"

#include <QFontMetrics>
#include <QTest>

class PaneTitleTest : public QObject {
    Q_OBJECT

private slots:
    void titleIsWholeWhileItFitsAndCutAtItsEndOtherwise();
};

void PaneTitleTest::titleIsWholeWhileItFitsAndCutAtItsEndOtherwise() {
    const QString full = QStringLiteral("Vantrel - Place Notation - Cambridge Surprise Major 8");
    const QString narrow = QStringLiteral("Cambridge Surprise Major 8 - Place Notation");
    CMyDialog pane(nullptr, QStringLiteral("Vantrel - Place Notation"));
    pane.resize(1200, 300);
    pane.show(); // a hidden widget is told of its new size only when it is shown
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.SetTitle(full, narrow);
    QCOMPARE(pane.windowTitle(), full);

    QFont bold = pane.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    bool cut = false;
    for (int width = 1200; width >= 60; width -= 20) {
        pane.resize(width, 300);
        const QString title = pane.windowTitle();
        QVERIFY2(metrics.horizontalAdvance(title) <= pane.TitleRoom(),
                 qPrintable(QStringLiteral("%1 px: %2").arg(width).arg(title)));
        if (title == full)
            continue;
        cut = true;
        // The narrow title from its start, cut at its end only.
        const QString kept = title.endsWith(QChar(0x2026)) ? title.chopped(1) : title;
        QVERIFY2(narrow.startsWith(kept), qPrintable(title));
        // The method's name stays whole while there is room for it.
        if (metrics.horizontalAdvance(QStringLiteral("Cambridge Surprise Major 8…")) <=
            pane.TitleRoom())
            QVERIFY2(title.startsWith(QStringLiteral("Cambridge Surprise Major 8")),
                     qPrintable(title));
    }
    QVERIFY(cut);
    pane.resize(1200, 300);
    QCOMPARE(pane.windowTitle(), full); // widened again: whole again
}

QTEST_MAIN(PaneTitleTest)
#include "PaneTitleTest.moc"
