// The Colour Adjustment window on the offscreen platform: its preview follows the editors, the
// presets and Revert set the values, doubtful values warn, and Apply reaches a running main
// window through the store and the session bus.
#include "tools/tintrax/ColourWindow.h"
#include "colour/SpectralColour.h"
#include "shell/config/ConfigKeys.h"
#include "tests/support/MainFrameFixture.h"
#include "tests/support/SmallDisk.h"
#include "tools/tintrax/BandPreview.h"
#include "tools/tintrax/ChromaticityDiagram.h"
#include "tools/tintrax/core/Chromaticity.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace {

// The Wavelength defaults as the first start writes them.
const std::string kWavelengthDefaults = "[Wavelength]\n"
                                        "Bottom=460.000000\nTop=620.000000\n"
                                        "Intensity=1.230000\nGamma=2.200000\n"
                                        "Red X=0.670000\nRed Y=0.330000\n"
                                        "Green X=0.210000\nGreen Y=0.710000\n"
                                        "Blue X=0.150000\nBlue Y=0.060000\n"
                                        "White X=0.312700\nWhite Y=0.329100\n";

// A second start with no highlights, so the first band is the spectrum's Bottom.
const std::string kPlainBands = "[Config]\n"
                                "Defaults=1\nBeep=0\nShow Treble=0\nShow Tenor=0\n"
                                "Show Info=1\nShow Controls=1\nShow Options=1\nZoom=12\n"
                                "Treble Colour=255\nTenor Colour=0x00FF00\n" +
                                kWavelengthDefaults;

constexpr Setting kChromaticities[] = {Setting::RedX,   Setting::RedY,  Setting::GreenX,
                                       Setting::GreenY, Setting::BlueX, Setting::BlueY,
                                       Setting::WhiteX, Setting::WhiteY};

ColourRef Spectral(const ColourSettings& s, double nm) {
    return SpectralColour(nm, s.Space(), s.Get(Setting::Intensity), s.Get(Setting::Gamma));
}

} // namespace

class ColourWindowTest : public QObject, private MainFrameFixture {
    Q_OBJECT

private slots:
    void initTestCase() { IgnorePlatformNotes(); }
    void cleanup();

    void movingBottomRecoloursFirstBand_data();
    void movingBottomRecoloursFirstBand();
    void presetSetsAllEightChromaticities_data();
    void presetSetsAllEightChromaticities();
    void revertRestoresValuesFoundAtStart();
    void doubtfulValuesWarnAndStillDraw_data();
    void doubtfulValuesWarnAndStillDraw();
    void storeHoldingNoNumbersOpensAndWarns();
    void draggingWhitePointOnDiagramMovesIt();
    void applyWritesStoreAndMainWindowRebuildsInNewColours();
    void applyAsIDragWritesWithoutApply();
    void applyWithoutVantrelSaysSo();
    void freshSettingsShowTheDefaultsAndTheFirstStartKeepsWhatWasApplied();
    void readOnlySettingsFolderWritesNothingAndSaysSo();

private:
    // A store holding `settings`, and the window opened on it, shown.
    bool OpenWindow(const std::string& settings);
    // The colours of the row the main window's braid drew last, one per band.
    std::set<ColourRef> BottomRowBands();
    // A value's text as a store opened now reads it.
    static std::string StoredText(const char* key, const char* name);

    std::unique_ptr<TempConfigDir> m_store;  // when no main window brings its own
    std::unique_ptr<CColourWindow> m_window; // under test
};

void ColourWindowTest::cleanup() {
    m_window.reset();
    StopFrame();
    m_store.reset();
}

bool ColourWindowTest::OpenWindow(const std::string& settings) {
    if (!m_config) {
        m_store = std::make_unique<TempConfigDir>();
        m_store->WriteFile(settings);
    }
    m_window = std::make_unique<CColourWindow>();
    m_window->resize(1000, 700);
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get());
}

std::string ColourWindowTest::StoredText(const char* key, const char* name) {
    CRegistry store;
    store.Open(platform::HKEY_CURRENT_USER, key, platform::KEY_QUERY_VALUE);
    return store.Entry(name).Text();
}

std::set<ColourRef> ColourWindowTest::BottomRowBands() {
    const CDrawingSurface& surface = m_frame->View().Surface();
    const int zoom = Braid().Zoom();
    std::set<ColourRef> colours;
    for (int k = 0; k < Braid().Bells(); ++k)
        colours.insert(surface.Pixel(k * zoom + zoom / 2, Braid().Bottom()));
    return colours;
}

void ColourWindowTest::movingBottomRecoloursFirstBand_data() {
    QTest::addColumn<bool>("bySlider");
    QTest::addColumn<double>("bottom");
    QTest::newRow("spin box 500 nm") << false << 500.0;
    QTest::newRow("spin box 455.5 nm, in the fade") << false << 455.5;
    QTest::newRow("slider 530 nm") << true << 530.0;
    QTest::newRow("slider to the end, 830 nm") << true << 830.0;
}

void ColourWindowTest::movingBottomRecoloursFirstBand() {
    QFETCH(bool, bySlider);
    QFETCH(double, bottom);
    QVERIFY(OpenWindow(kPlainBands));
    const ColourRef before = m_window->Preview().Bands().at(0);
    QCOMPARE(before, Spectral(m_window->Edited(), 460));

    if (bySlider)
        m_window->findChild<QSlider*>("slider Bottom")->setValue(static_cast<int>(bottom));
    else
        m_window->Editor(Setting::Bottom)->setValue(bottom);

    QCOMPARE(m_window->Edited().Get(Setting::Bottom), bottom);
    const ColourRef expected = Spectral(m_window->Edited(), bottom);
    CBandPreview& preview = m_window->Preview();
    QCOMPARE(preview.Bands().at(0), expected);
    QCOMPARE(preview.Bands().back(), Spectral(m_window->Edited(), 620)); // Top stays
    // What the preview shows, not only what it holds.
    const QImage shown = preview.grab().toImage();
    QCOMPARE(preview.BandAt(1), 0);
    QCOMPARE(FromQColor(shown.pixelColor(1, shown.height() / 2)), expected);
}

void ColourWindowTest::presetSetsAllEightChromaticities_data() {
    QTest::addColumn<int>("preset");
    for (std::size_t i = 0; i < ColourPresets().size(); ++i)
        QTest::newRow(ColourPresets()[i].name) << static_cast<int>(i);
}

void ColourWindowTest::presetSetsAllEightChromaticities() {
    QFETCH(int, preset);
    // Start from a space that matches none of the presets in any value.
    std::string settings = kPlainBands;
    settings += "[Wavelength]\nRed X=0.5\nRed Y=0.4\nGreen X=0.25\nGreen Y=0.5\n"
                "Blue X=0.2\nBlue Y=0.1\nWhite X=0.33\nWhite Y=0.34\n";
    QVERIFY(OpenWindow(settings));
    QCOMPARE(m_window->Edited().Get(Setting::RedX), 0.5);

    emit m_window->PresetList().activated(preset + 1); // the first item is the prompt

    ColourSettings want = m_window->Start();
    want.SetSpace(ColourPresets()[preset].space);
    for (Setting s : kChromaticities) {
        QCOMPARE(m_window->Edited().Get(s), want.Get(s));
        QCOMPARE(m_window->Editor(s)->value(), want.Get(s));
    }
    QCOMPARE(m_window->Edited(), want); // nothing else moved
    QCOMPARE(m_window->PresetList().currentIndex(), 0);
    QVERIFY(m_window->Preview().Bands().at(0) == Spectral(want, 460));
}

void ColourWindowTest::revertRestoresValuesFoundAtStart() {
    QVERIFY(OpenWindow(kPlainBands));
    const ColourSettings start = m_window->Start();
    QCOMPARE(start.Get(Setting::WhiteY), 0.3291);
    QCOMPARE(start.Colour(Highlight::Treble), 0x000000FFu);
    QCOMPARE(start.Colour(Highlight::Tenor), 0x0000FF00u);
    const std::vector<ColourRef> bandsAtStart = m_window->Preview().Bands();

    m_window->Editor(Setting::Bottom)->setValue(400);
    m_window->Editor(Setting::Gamma)->setValue(0);
    m_window->SetHighlightColour(Highlight::Treble, 0x00808080);
    m_window->ChoosePreset(3);
    m_window->Apply(); // written: Revert still goes back to the start, not to what was applied
    m_window->Editor(Setting::WhiteY)->setValue(0.5);

    m_window->findChild<QPushButton*>("revert")->click();

    QCOMPARE(m_window->Edited(), start);
    for (std::size_t i = 0; i < kSettingCount; ++i) {
        const Setting s = static_cast<Setting>(i);
        QCOMPARE(m_window->Editor(s)->value(), start.Get(s));
    }
    QCOMPARE(m_window->findChild<QSlider*>("slider Bottom")->value(), 460);
    QCOMPARE(m_window->findChild<QPushButton*>("Treble Colour")->text(), QString("#ff0000"));
    QCOMPARE(m_window->Preview().Bands(), bandsAtStart);
    QVERIFY(m_window->Warnings(Setting::Gamma).isEmpty());
}

void ColourWindowTest::doubtfulValuesWarnAndStillDraw_data() {
    QTest::addColumn<QList<int>>("settings");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("warnedBeside");
    QTest::addColumn<QString>("says");
    const auto s = [](Setting setting) { return static_cast<int>(setting); };
    QTest::newRow("Bottom above Top")
        << QList<int>{s(Setting::Top), s(Setting::Bottom)} << QList<double>{500, 700}
        << s(Setting::Bottom) << "above Top";
    QTest::newRow("white y 0") << QList<int>{s(Setting::WhiteY)} << QList<double>{0}
                               << s(Setting::WhiteY) << "White Y is 0";
    QTest::newRow("primaries on one line")
        << QList<int>{s(Setting::RedX),   s(Setting::RedY),  s(Setting::GreenX),
                      s(Setting::GreenY), s(Setting::BlueX), s(Setting::BlueY)}
        << QList<double>{0.6, 0.3, 0.4, 0.2, 0.2, 0.1} << s(Setting::BlueY) << "one line";
    QTest::newRow("all primaries at 0")
        << QList<int>{s(Setting::RedX),   s(Setting::RedY),  s(Setting::GreenX),
                      s(Setting::GreenY), s(Setting::BlueX), s(Setting::BlueY)}
        << QList<double>{0, 0, 0, 0, 0, 0} << s(Setting::RedX) << "one line";
    QTest::newRow("gamma 0") << QList<int>{s(Setting::Gamma)} << QList<double>{0}
                             << s(Setting::Gamma) << "BT.709";
    QTest::newRow("white and primaries all 0")
        << QList<int>{s(Setting::WhiteX), s(Setting::WhiteY), s(Setting::RedX), s(Setting::RedY)}
        << QList<double>{0, 0, 0, 0} << s(Setting::WhiteX) << "White Y is 0";
}

void ColourWindowTest::doubtfulValuesWarnAndStillDraw() {
    QFETCH(QList<int>, settings);
    QFETCH(QList<double>, values);
    QFETCH(int, warnedBeside);
    QFETCH(QString, says);
    QVERIFY(OpenWindow(kPlainBands));
    for (std::size_t i = 0; i < kSettingCount; ++i)
        QVERIFY(m_window->Warnings(static_cast<Setting>(i)).isEmpty());

    for (qsizetype i = 0; i < settings.size(); ++i)
        m_window->Editor(static_cast<Setting>(settings[i]))->setValue(values[i]);

    const QString warnings = m_window->Warnings(static_cast<Setting>(warnedBeside));
    QVERIFY2(warnings.contains(says), qPrintable(warnings));
    for (int bells : {8, 50, 1}) {
        m_window->SetBells(bells);
        QCOMPARE(m_window->Preview().Bands().size(), static_cast<std::size_t>(bells));
        QVERIFY(!m_window->grab().isNull()); // the diagram and the preview draw it
    }
    // A drag on the diagram in this state moves the point and breaks nothing.
    CChromaticityDiagram& diagram = m_window->Diagram();
    QTest::mousePress(&diagram, Qt::LeftButton, {}, diagram.rect().center());
    QTest::mouseMove(&diagram, diagram.rect().center() + QPoint(5, 5));
    QTest::mouseRelease(&diagram, Qt::LeftButton, {}, diagram.rect().center() + QPoint(5, 5));
    QVERIFY(!m_window->grab().isNull());
}

// Hand-edited values that strtod reads as infinities and NaNs reach the editors, the preview
// and the diagram unharmed, and Apply leaves them as they were.
void ColourWindowTest::storeHoldingNoNumbersOpensAndWarns() {
    QVERIFY(OpenWindow("[Wavelength]\nBottom=nan\nTop=inf\nIntensity=-inf\nGamma=nan\n"
                       "Red X=1e308\nRed Y=-1e308\nWhite X=nan\nWhite Y=0\n"));
    QVERIFY(std::isnan(m_window->Start().Get(Setting::Bottom)));
    for (Setting s : {Setting::Bottom, Setting::Top, Setting::Intensity, Setting::Gamma,
                      Setting::RedX, Setting::WhiteX})
        QVERIFY2(!m_window->Warnings(s).isEmpty(), InfoOf(s).name);
    for (int bells : {1, 12, 50}) {
        m_window->SetBells(bells);
        QCOMPARE(m_window->Preview().Bands().size(), static_cast<std::size_t>(bells));
        QVERIFY(!m_window->grab().isNull());
    }
    QSignalSpy applied(m_window.get(), &CColourWindow::applied);
    m_window->Apply();
    QVERIFY(applied.wait(5000));
    QCOMPARE(applied.at(0).at(0).toInt(), 0);
    QCOMPARE(StoredText(kWavelengthKey, "Bottom"), std::string("nan"));
}

void ColourWindowTest::draggingWhitePointOnDiagramMovesIt() {
    QVERIFY(OpenWindow(kPlainBands));
    CChromaticityDiagram& diagram = m_window->Diagram();
    const QPoint from = diagram.ToWidget(m_window->Edited().Space().m_white).toPoint();
    const QPoint to = diagram.ToWidget({0.40, 0.45}).toPoint();
    QCOMPARE(diagram.PointNear(from), CChromaticityDiagram::White);

    QTest::mousePress(&diagram, Qt::LeftButton, {}, from);
    QTest::mouseMove(&diagram, to);
    QTest::mouseRelease(&diagram, Qt::LeftButton, {}, to);

    const CColourPoint white = m_window->Edited().Space().m_white;
    const double pixel = 0.8 / diagram.width(); // one pixel in chromaticity, at most
    QVERIFY2(std::abs(white.m_x - 0.40) < 2 * pixel, qPrintable(QString::number(white.m_x)));
    QVERIFY2(std::abs(white.m_y - 0.45) < 2 * pixel, qPrintable(QString::number(white.m_y)));
    // The value held is the one the editor shows, so Apply writes what the user sees.
    QCOMPARE(m_window->Editor(Setting::WhiteX)->value(), m_window->Edited().Get(Setting::WhiteX));
    QCOMPARE(m_window->Editor(Setting::WhiteY)->value(), m_window->Edited().Get(Setting::WhiteY));
    // The primaries stayed where they were.
    QCOMPARE(m_window->Edited().Space().m_red.m_x, 0.67);
    QCOMPARE(m_window->Edited().Space().m_green.m_y, 0.71);
}

void ColourWindowTest::applyWritesStoreAndMainWindowRebuildsInNewColours() {
    QVERIFY(StartFrame(kPlainBands));
    for (int i = 0; i < 3; ++i)
        m_frame->IdleStep();
    const ColourSettings defaults = DefaultColourSettings();
    QVERIFY(BottomRowBands().contains(Spectral(defaults, 460)));

    QVERIFY(OpenWindow(kPlainBands));
    m_window->Editor(Setting::Bottom)->setValue(500);
    m_window->ChoosePreset(1); // sRGB: red, green and white y change, blue stays
    QSignalSpy applied(m_window.get(), &CColourWindow::applied);
    m_window->findChild<QPushButton*>("apply")->click();
    QVERIFY(applied.wait(5000));
    QCOMPARE(applied.at(0).at(0).toInt(), 5); // Bottom, Red X, Green X, Green Y, White Y
    QCOMPARE(applied.at(0).at(1).toBool(), true);

    const std::pair<const char*, const char*> written[] = {
        {"Bottom", "500.000000"}, {"Red X", "0.640000"},   {"Green X", "0.300000"},
        {"Green Y", "0.600000"},  {"White Y", "0.329000"}, {"Top", "620.000000"},
        {"Red Y", "0.330000"}};
    for (const auto& [name, text] : written)
        QCOMPARE(StoredText(kWavelengthKey, name), std::string(text));

    // The main window took the message: its next rows come in the new colours.
    const ColourSettings applied_ = m_window->Edited();
    QTRY_COMPARE(Braid().Table().at(0).colour, Spectral(applied_, 500));
    for (int i = 0; i < 3; ++i)
        m_frame->IdleStep();
    const int bells = Braid().Bells();
    QVERIFY(bells > 2);
    const std::vector<ColourRef> expected = PreviewBands(applied_, bells, {false, false});
    QCOMPARE(BottomRowBands(), std::set<ColourRef>(expected.begin(), expected.end()));
    QVERIFY(BottomRowBands().contains(Spectral(applied_, 500)));
    QVERIFY(!BottomRowBands().contains(Spectral(defaults, 460)));
}

void ColourWindowTest::applyAsIDragWritesWithoutApply() {
    QVERIFY(OpenWindow(kPlainBands));
    m_window->ApplyAsIDrag().setChecked(true);
    QSignalSpy applied(m_window.get(), &CColourWindow::applied);
    QSlider* slider = m_window->findChild<QSlider*>("slider Top");
    for (int nm = 620; nm >= 600; --nm) // one drag: many moves, few writes
        slider->setValue(nm);
    QVERIFY(applied.wait(5000));
    QTRY_COMPARE(StoredText(kWavelengthKey, "Top"), std::string("600.000000"));
    QCOMPARE(applied.size(), 1); // the moves of one turn of the event loop: one write
}

void ColourWindowTest::applyWithoutVantrelSaysSo() {
    QVERIFY(OpenWindow(kPlainBands)); // no main window holds the bus name
    m_window->Editor(Setting::Intensity)->setValue(1.0);
    QSignalSpy applied(m_window.get(), &CColourWindow::applied);
    m_window->Apply();
    QVERIFY(applied.wait(5000));
    QCOMPARE(applied.at(0).at(0).toInt(), 1);
    QCOMPARE(applied.at(0).at(1).toBool(), false);
    QVERIFY(m_window->Status().text().contains("no running Vantrel"));
    QCOMPARE(StoredText(kWavelengthKey, "Intensity"), std::string("1.000000"));
}

// Before Vantrel ever started: the window shows the defaults, not zeros and a black preview,
// and the first start that follows keeps what was applied.
void ColourWindowTest::freshSettingsShowTheDefaultsAndTheFirstStartKeepsWhatWasApplied() {
    QVERIFY(OpenWindow(std::string())); // an empty settings file: nothing stored
    QCOMPARE(m_window->Start(), DefaultColourSettings());
    QCOMPARE(m_window->Editor(Setting::Bottom)->value(), 460.0);
    QCOMPARE(m_window->Editor(Setting::WhiteY)->value(), 0.3291);
    for (Setting s : {Setting::Bottom, Setting::Top, Setting::Intensity, Setting::Gamma})
        QVERIFY2(m_window->Warnings(s).isEmpty(), qPrintable(m_window->Warnings(s)));
    const std::vector<ColourRef>& bands = m_window->Preview().Bands();
    QVERIFY(std::none_of(bands.begin(), bands.end(), [](ColourRef c) { return c == 0; }));

    m_window->Editor(Setting::Bottom)->setValue(470);
    QSignalSpy applied(m_window.get(), &CColourWindow::applied);
    m_window->Apply();
    QVERIFY(applied.wait(5000));
    QCOMPARE(applied.at(0).at(0).toInt(), 1);
    QCOMPARE(StoredText(kWavelengthKey, "Bottom"), std::string("470.000000"));

    // Vantrel's first start: the main window writes its defaults around the value applied.
    auto frame = std::make_unique<CMainFrame>(BundledMethodDir());
    QCOMPARE(StoredText(kConfigKey, "Defaults"), std::string("1"));
    QCOMPARE(StoredText(kWavelengthKey, "Bottom"), std::string("470.000000"));
    QCOMPARE(StoredText(kWavelengthKey, "Top"), std::string("620.000000"));
    frame.reset();
    m_window.reset();
    QCOMPARE(CColourWindow().Start().Get(Setting::Bottom), 470.0);
}

// A settings folder that cannot be written: the status says so, nothing counts as written,
// and the edit stays to be applied again.
void ColourWindowTest::readOnlySettingsFolderWritesNothingAndSaysSo() {
    SmallDisk disk(SmallDisk::ReadOnly, 0, [](const std::string& folder) {
        QDir().mkpath(QString::fromStdString(folder) + "/Qerano");
        QFile file(QString::fromStdString(folder) + "/Qerano/Vantrel.conf");
        if (file.open(QIODevice::WriteOnly))
            file.write(kPlainBands.c_str());
    });
    if (!disk.Mounted())
        QSKIP(disk.Why().c_str());
    m_store = std::make_unique<TempConfigDir>(); // the real store, then pointed at the disk
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QString::fromStdString(disk.Path()));
    m_window = std::make_unique<CColourWindow>();
    QCOMPARE(m_window->Start().Get(Setting::Top), 620.0);
    m_window->Editor(Setting::Bottom)->setValue(470);
    QSignalSpy applied(m_window.get(), &CColourWindow::applied);
    m_window->Apply();
    QCOMPARE(applied.size(), 1);
    QCOMPARE(applied.at(0).at(0).toInt(), 0);
    QCOMPARE(m_window->Status().text(),
             QStringLiteral("Nothing was written: the settings folder is read-only."));
    QVERIFY(m_window->findChild<QPushButton*>("apply")->isEnabled()); // still to be applied
    m_window.reset();
    m_store.reset(); // back to a folder of its own before the disk goes
}

QTEST_MAIN(ColourWindowTest)
#include "ColourWindowTest.moc"
