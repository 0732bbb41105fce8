// The Controls toolbar's captions, labels, lists and Bells box on the offscreen platform: each
// shows its widest text whole at a large application font, and at the usual font the bar
// still docks in a window a thousand pixels wide.
#include "platform/ui/FloatingToolBar.h"
#include "shell/CommandIds.h"
#include "shell/MyToolBar.h"
#include "tests/support/MainFrameFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QTest>

class ControlsWidthTest : public QObject, private MainFrameFixture {
    Q_OBJECT

private slots:
    void initTestCase() {
        IgnorePlatformNotes();
        m_usualFont = QApplication::font();
    }
    void cleanup() {
        StopFrame();
        QApplication::setFont(m_usualFont);
    }

    void barDocksInAThousandPixelWindow();
    void largeFontShowsEveryTextWhole_data();
    void largeFontShowsEveryTextWhole();

private:
    template <typename Control>
    Control* Find(int id) {
        return m_frame->findChild<Control*>(QString::number(id));
    }
    // Pixels the list's text box has for its text, inside the frame and beside the arrow.
    static int TextRoom(QComboBox& list) {
        QStyleOptionComboBox option;
        option.initFrom(&list);
        option.editable = list.isEditable();
        return list.style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list)
            .width();
    }

    QFont m_usualFont; // the application's font before a case enlarged it
};

void ControlsWidthTest::barDocksInAThousandPixelWindow() {
    QVERIFY(StartFrame(kSecondStartSettings)); // 1000 pixels wide
    CMyToolBar& controls = m_frame->ControlsBar();
    QVERIFY(controls.sizeHint().width() <= 1000);
    QVERIFY(!platform::FloatingHost(controls));
    QCOMPARE(m_frame->toolBarArea(&controls), Qt::TopToolBarArea);
    QVERIFY(controls.isVisible());
}

void ControlsWidthTest::largeFontShowsEveryTextWhole_data() {
    QTest::addColumn<double>("scale");
    QTest::newRow("usual font") << 1.0;
    QTest::newRow("font half as large again") << 1.5;
    QTest::newRow("font twice as large") << 2.0;
}

void ControlsWidthTest::largeFontShowsEveryTextWhole() {
    QFETCH(double, scale);
    QFont font = m_usualFont;
    font.setPointSizeF(m_usualFont.pointSizeF() * scale);
    QApplication::setFont(font);
    QVERIFY(StartFrame(kSecondStartSettings));

    struct Shown {
        int id;            // the label's identifier
        QStringList texts; // every text it may show
    };
    const Shown labels[] = {{ids::ID_METHOD_CAPTION, {"Method:"}},
                            {ids::ID_TOUCH_CAPTION, {"Touch:"}},
                            {ids::ID_ZOOM_CAPTION, {"Zoom:"}},
                            {ids::ID_ZOOM_LABEL, {"Fit", "20", "12"}},
                            {ids::ID_BELLS_CAPTION, {"Bells:"}},
                            {ids::ID_SPEED_CAPTION, {"Speed:"}},
                            {ids::ID_SPEED_LABEL, {"unlimited", "1000/s", "20/s", "12.34/s"}}};
    for (const Shown& shown : labels) {
        auto* label = Find<QLabel>(shown.id);
        QVERIFY(label);
        QVERIFY(label->font().pointSizeF() >= font.pointSizeF() - 0.01);
        const QFontMetrics metrics(label->font());
        for (const QString& text : shown.texts)
            QVERIFY2(label->contentsRect().width() >= metrics.horizontalAdvance(text),
                     qPrintable(QString("%1 in %2 pixels").arg(text).arg(label->width())));
    }

    auto* bells = Find<QSpinBox>(ids::ID_BELLS_BOX);
    QVERIFY(bells);
    auto* edit = bells->findChild<QLineEdit*>(); // the box's text, beside its arrows
    QVERIFY(edit);
    for (const QString& text : {QString("Fit"), QString("33")})
        QVERIFY2(edit->width() >= bells->fontMetrics().horizontalAdvance(text), qPrintable(text));

    auto* touches = Find<QComboBox>(ids::ID_TOUCH_LIST);
    QVERIFY(touches);
    QVERIFY(TextRoom(*touches) >= touches->fontMetrics().horizontalAdvance("Plain Course"));
    auto* methods = Find<QComboBox>(ids::ID_METHOD_LIST);
    QVERIFY(methods);
    QVERIFY(TextRoom(*methods) >= methods->fontMetrics().horizontalAdvance("Plain Bob Major"));
}

QTEST_MAIN(ControlsWidthTest)
#include "ControlsWidthTest.moc"
