// The main window's commands on the offscreen platform: menu 128 with its check marks, the
// About box, Online Help, the two outside tools, dropped and named method files, and the
// window messages other programs send over the session bus.
#include "platform/sound/Beep.h"
#include "shell/CommandIds.h"
#include "shell/HelpPage.h"
#include "shell/MyDialog.h"
#include "shell/MyToolBar.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"
#include "tests/support/MainFrameFixture.h"

#include <VantrelVersion.h>

#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QDialog>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

#include <map>

namespace {

// Returns the file's lines with empty ones dropped, or an empty list when the file cannot be
// opened, so a tool log not yet written reads as no lines while the QTRY checks below poll it.
QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// True when this process holds the program's bus name (and not, say, a test running beside it).
bool HoldsBusName() {
    // Compares the bus name's current owner with this connection's unique name; the two are equal
    // only when this process owns the name, so messages posted to it reach the frame under test.
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.interface()->serviceOwner(QStringLiteral("org.qerano.Vantrel")).value() ==
           bus.baseService();
}

// Runs `vantrel --post ID` while this process keeps answering the bus; its exit status.
int Post(const QString& id) {
    QProcess post;
    post.start(QStringLiteral(VANTREL_PROGRAM), {QStringLiteral("--post"), id});
    if (!post.waitForStarted()) {
        return -1;
    }
    // Waits in 5 ms steps, at most 2000 of them (about ten seconds), through QTest::qWait so this
    // process's event loop keeps running and can take the message the child sends; a blocking wait
    // would hold up the handling the test checks.
    for (int i = 0; i < 2000 && post.state() != QProcess::NotRunning; ++i) {
        QTest::qWait(5);
    }
    // The exit status that the bus tests compare with 0; a start failure returns -1 above instead.
    return post.exitCode();
}

} // namespace

// Receives the URLs that Online Help opens.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> m_urls; // every URL opened, in order
public slots:
    // The slot's name matches the "open" passed to QDesktopServices::setUrlHandler, which calls it
    // by that name with each URL that Online Help opens.
    void open(const QUrl& url) { m_urls << url; }
};

// Private inheritance from the fixture gives every test m_frame, m_config, Braid() and StartFrame;
// cleanup stops the frame after each test, so each test starts its own frame through Start.
class CommandsTest : public QObject, private MainFrameFixture {
    Q_OBJECT

private slots:
    void initTestCase() { IgnorePlatformNotes(); }
    // Runs after every test function and every data row, so a test that fails part-way still
    // leaves no frame behind; onlineHelp also calls it directly between its two starts.
    void cleanup() { StopFrame(); }

    void menu_holdsTheItemsOfMenu128WithKeysUnbound();
    void commandIds_areEachUsedOnce();
    void viewCheckMarks_followTheWindowsAfterTheKeys_data();
    void viewCheckMarks_followTheWindowsAfterTheKeys();
    void viewCommands_toggleOnlyOutsideFullScreen();
    void speakCalls_turnsTheVoiceOffAndOnAndIsKept();
    void aboutBox_showsIconVersionLicenceAndDefaultOk();
    void helpUrl_data();
    void helpUrl();
    void onlineHelp_opensTheSitePageOrTheGuide();

    void tools_startOncePassingTpAndAgainAfterTheyEnd();
    void tools_endAtCloseZelqTestFirst();
    void tools_releasedByTheirEndMessageRunOnAtClose();
    void tools_useTheStartSnapshotAndDefaultBesideTheProgram();

    void fill_renumbersTheCatalogueShownInTheList();
    void drop_oneNewFile_becomesTheCurrentMethod();
    void drop_oneFileThatCannotRun_leavesTheListOnNone();
    void drop_oneFileOfAListedName_isAddedAndChosen();
    void drop_severalFiles_addsThemAndKeepsTheCurrentMethod();
    void drop_noMethods_refillsTheListOnNone();
    void commandLine_takesFilesAsADrop();

    void bus_toolEndedMessageFreesTheSlot();
    void bus_rebuildMessageRestartsTheBraid();

private:
    bool Start(const std::string& extraSettings = {}); // a frame as start-up leaves it
    QMenu* Popup(const QString& title) const;
    void OpenViewMenu(); // runs the View menu's update handlers, as opening it does
    QString WriteMethod(const QString& file, const QString& name);
    QString WriteTool(const QString& file, const QString& body);
    void Drop(const QList<QUrl>& urls);
    QStringList Items() const;
    // Every fake tool appends to this one file, so its lines show starts and ends of all tools in
    // the order they happened.
    QString Log() const { return m_files.filePath(QStringLiteral("tools.log")); }

    // The test object is made once for the whole run, so this folder and its files outlive each
    // test; helpers remove what a test must find absent.
    QTemporaryDir m_files; // method files and fake tools of a test
};

// The second start's settings with `extraSettings` after them, and no tool log yet.
bool CommandsTest::Start(const std::string& extraSettings) {
    // The log is removed first because m_files outlives each test; a log left by an earlier test
    // would add lines to every count below.
    QFile::remove(Log());
    return StartFrame(kSecondStartSettings + extraSettings);
}

// Finds a menu bar popup by its exact text, ampersand included, and returns nullptr when no title
// matches.
QMenu* CommandsTest::Popup(const QString& title) const {
    for (QAction* action : m_frame->menuBar()->actions()) {
        if (action->text() == title) {
            return action->menu();
        }
    }
    return nullptr;
}

void CommandsTest::OpenViewMenu() {
    // Emitting aboutToShow runs the View menu's update handlers, so the check marks read after it
    // are the ones a user would see on opening the menu.
    emit Popup(QStringLiteral("&View"))->aboutToShow();
}

// Builds a method file by copying the plain bob minor test data with its quoted name replaced, and
// returns the new file's path in m_files, or an empty string when either file cannot be opened.
QString CommandsTest::WriteMethod(const QString& file, const QString& name) {
    QFile source(QStringLiteral(VANTREL_TEST_DATA "/methods/plain-bob-minor.zelq"));
    if (!source.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray text = source.readAll();
    // Each occurrence of the quoted "Plain Bob" becomes the quoted new name; for name Kent the
    // text then reads "Kent" in quotes, which the list later shows.
    text.replace("\"Plain Bob\"", "\"" + name.toUtf8() + "\"");
    const QString path = m_files.filePath(file);
    QFile method(path);
    if (!method.open(QIODevice::WriteOnly)) {
        return {};
    }
    // The file closes when `method` leaves scope, so the content is complete before the caller
    // uses the path.
    method.write(text);
    return path;
}

// A fake tool: logs "start <name> <argc> [<arg1>]", then runs `body`; logs "ended <name>"
// when asked to stop.
QString CommandsTest::WriteTool(const QString& file, const QString& body) {
    const QString path = m_files.filePath(file);
    QFile tool(path);
    if (!tool.open(QIODevice::WriteOnly)) {
        return {};
    }
    // %1 is the log path and %2 the body; $# counts the arguments and [$1] shows the first, so a
    // tool started with one argument tp logs "start colour 1 [tp]". The TERM trap logs the end,
    // kills the body's background child through $pid and exits 0.
    tool.write(QStringLiteral(
                   "#!/bin/sh\n"
                   "log='%1'\n"
                   "name=$(basename \"$0\")\n"
                   "echo \"start $name $# [$1]\" >> \"$log\"\n"
                   "trap 'echo \"ended $name\" >> \"$log\"; kill $pid 2>/dev/null; exit 0' TERM\n"
                   "%2\n")
                   .arg(Log(), body)
                   .toUtf8());
    // Closed before the permissions change so the whole script is written before the frame can run
    // it.
    tool.close();
    // Owner read, write and execute only; without the execute bit the frame could not start the
    // script.
    tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Delivers a drag of `urls` and its drop to the window as the window system would. (The
// application refuses drag events that no drag in progress sent, so they go to the window's
// own event handler.)
void CommandsTest::Drop(const QList<QUrl>& urls) {
    QMimeData mime;
    mime.setUrls(urls);
    // The centre of the frame, so the drag point lies inside the window.
    const QPoint at = m_frame->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // QWidget::event is protected but QObject::event is public, so the call goes through a QObject
    // pointer and virtual dispatch still reaches the frame's own handler.
    static_cast<QObject*>(m_frame.get())->event(&enter);
    // A failure here is recorded and returns from this helper before the drop is sent.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(m_frame.get())->event(&drop);
}

// The method list's texts in order; index 0 is "None" in every check below.
QStringList CommandsTest::Items() const {
    QStringList items;
    for (int i = 0; i < m_frame->MethodList().count(); ++i) {
        items << m_frame->MethodList().itemText(i);
    }
    return items;
}

// --- Menu 128 ---

// Two commands that share an identifier would reach each other's handler (the library's and
// the bells' commands once did). Every menu command and every embedded control carries its own.
void CommandsTest::commandIds_areEachUsedOnce() {
    // Walks every menu depth-first from the menu bar's popups; any action whose data reads as an
    // int counts as a command, and submenus are pushed to be walked in turn.
    QVERIFY(Start());
    std::map<int, QString> owners;
    auto claim = [&](int id, const QString& owner) {
        // emplace leaves an existing entry in place and returns isNew false with `at` on the first
        // owner, which the failure message names beside the second.
        const auto [at, isNew] = owners.emplace(id, owner);
        QVERIFY2(isNew,
                 qPrintable(QString::number(id) + " is used by " + at->second + " and " + owner));
    };
    std::vector<QMenu*> menus;
    for (QAction* popup : m_frame->menuBar()->actions())
        menus.push_back(popup->menu());
    // A stack of menus still to visit; each popped menu is filled before its actions are read.
    while (!menus.empty()) {
        QMenu* menu = menus.back();
        menus.pop_back();
        emit menu->aboutToShow(); // fills the menus made on opening, such as the bells to follow
        for (QAction* action : menu->actions()) {
            if (action->menu() != nullptr)
                menus.push_back(action->menu());
            bool isCommand = false;
            // Actions with no numeric data, such as separators, leave isCommand false and are not
            // claimed.
            const int id = action->data().toInt(&isCommand);
            if (isCommand)
                claim(id, "the menu item " + action->text());
        }
    }
    QVERIFY(owners.size() > 20); // every View item, each bell to follow, the tools and Help
    // Controls carry their identifier as an all-digit object name; names such as "licence" read as
    // not numbered and are skipped.
    for (QWidget* widget : m_frame->findChildren<QWidget*>()) {
        bool isNumbered = false;
        const int id = widget->objectName().toInt(&isNumbered);
        // Every toolbar shares one identifier, and so does each pane's edit control, as the
        // main window's resources give them.
        const bool shared = id == ids::AFX_IDW_TOOLBAR || id == ids::IDC_PANE_EDIT;
        // Menus are left to the walk above, which already claimed their commands.
        if (isNumbered && !shared && !qobject_cast<QMenu*>(widget))
            claim(id, "the control " + QString::fromLatin1(widget->metaObject()->className()));
    }
}

void CommandsTest::menu_holdsTheItemsOfMenu128WithKeysUnbound() {
    QVERIFY(Start());
    struct Item {
        const char* text;
        int id;
        bool checkable;
    };
    // For each popup, the items in order: the text with the key shown after a tab, the command id,
    // and whether it is checkable. The map visits popups in title order, so the bar's order is
    // checked separately below.
    const std::map<QString, std::vector<Item>> expected = {
        {"&View",
         {{"&Zelq\tF5", ids::ID_VIEW_ZELQ, true},
          {"Place &Notation\tF6", ids::ID_VIEW_NOTATION, true},
          {"&Info\tF7", ids::ID_VIEW_INFO, true},
          {"&Controls\tF8", ids::ID_VIEW_CONTROLS, true},
          {"&Options\tF9", ids::ID_VIEW_OPTIONS, true},
          {"&Full Screen\tF12", ids::ID_VIEW_FULL_SCREEN, false},
          {"Pau&se\tSpace", ids::ID_VIEW_PAUSE, true},
          {"So&und\tF4", ids::ID_VIEW_SOUND, true},
          {"Sound Se&ttings...", ids::ID_VIEW_SOUND_SETTINGS, false},
          {"Spea&k Calls", ids::ID_VIEW_SPEAK_CALLS, true},
          {"&Bell Numbers", ids::ID_VIEW_BELL_NUMBERS, true},
          {"F&ollow", ids::ID_VIEW_FOLLOW, false},
          {"&Rule Off Leads", ids::ID_VIEW_RULE_OFF, true}}},
        {"&Tools",
         {{"&Zelq Test", ids::ID_TOOLS_ZELQ_TEST, false},
          {"&Colour Adjustment", ids::ID_TOOLS_COLOUR, false}}},
        {"&Help",
         {{"Online &Help", ids::ID_HELP_ONLINE, false},
          {"&About Vantrel...", ids::ID_APP_ABOUT, false}}},
    };
    QStringList titles;
    for (QAction* popup : m_frame->menuBar()->actions()) {
        titles << popup->text();
    }
    // File and Method are the methods library's (its own test checks their items and Ctrl+F).
    QCOMPARE(titles, (QStringList{"&File", "&View", "&Method", "&Tools", "&Help"}));
    for (const auto& [title, items] : expected) {
        const QList<QAction*> actions = Popup(title)->actions();
        // Counts are compared first, so indexing below stays inside both the actions and the
        // table.
        QCOMPARE(actions.size(), qsizetype(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            QCOMPARE(actions[i]->text(), QString::fromLatin1(items[i].text));
            QCOMPARE(actions[i]->isCheckable(), items[i].checkable);
            // CommandAction must return the very action at that position, so an id and its item
            // cannot drift apart.
            QCOMPARE(m_frame->CommandAction(items[i].id), actions[i]);
            QVERIFY2(actions[i]->shortcut().isEmpty(), items[i].text); // the loop has the key
        }
    }
    // Zelq and Place Notation start checked after the second start's settings.
    QVERIFY(m_frame->CommandAction(ids::ID_VIEW_ZELQ)->isChecked());
    QVERIFY(m_frame->CommandAction(ids::ID_VIEW_NOTATION)->isChecked());
    // File > Print has a key of its own, which the animation loop does not use.
    QCOMPARE(m_frame->CommandAction(ids::ID_FILE_PRINT)->shortcut(),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    QCOMPARE(m_frame->CommandAction(ids::ID_FILE_EXPORT_DIAGRAM)->text(),
             QStringLiteral("&Export Diagram..."));
}

// Each row pairs a key with the View command it toggles; Pause is the only row whose mark starts
// off.
void CommandsTest::viewCheckMarks_followTheWindowsAfterTheKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("command");
    QTest::newRow("F5 Zelq") << int(Qt::Key_F5) << ids::ID_VIEW_ZELQ;
    QTest::newRow("F6 Place Notation") << int(Qt::Key_F6) << ids::ID_VIEW_NOTATION;
    QTest::newRow("F7 Info") << int(Qt::Key_F7) << ids::ID_VIEW_INFO;
    QTest::newRow("F8 Controls") << int(Qt::Key_F8) << ids::ID_VIEW_CONTROLS;
    QTest::newRow("F9 Options") << int(Qt::Key_F9) << ids::ID_VIEW_OPTIONS;
    QTest::newRow("Space Pause") << int(Qt::Key_Space) << ids::ID_VIEW_PAUSE;
}

void CommandsTest::viewCheckMarks_followTheWindowsAfterTheKeys() {
    QFETCH(int, key);
    QFETCH(int, command);
    QVERIFY(Start());
    QAction* item = m_frame->CommandAction(command);
    // Every view window starts shown and the braid starts unpaused, so for F7 the mark reads true,
    // then false after one press and true again after two; for Space it reads false, true, false.
    const bool before = command != ids::ID_VIEW_PAUSE;
    OpenViewMenu();
    QCOMPARE(item->isChecked(), before);

    // The key goes to the window handle as the window system would deliver it; the actions have no
    // shortcuts, so this tests the key handling, not QAction.
    QTest::keyClick(m_frame->windowHandle(), static_cast<Qt::Key>(key));
    OpenViewMenu();
    QCOMPARE(item->isChecked(), !before);

    QTest::keyClick(m_frame->windowHandle(), static_cast<Qt::Key>(key));
    OpenViewMenu();
    QCOMPARE(item->isChecked(), before);
}

// Outside full screen Info hides and shows the info bar; in full screen triggering it leaves the
// bar visible, while Pause still pauses and triggering Full Screen again leaves it.
void CommandsTest::viewCommands_toggleOnlyOutsideFullScreen() {
    QVERIFY(Start());
    QAction* info = m_frame->CommandAction(ids::ID_VIEW_INFO);
    info->trigger();
    QVERIFY(!m_frame->InfoBar().isVisible());
    info->trigger();
    QVERIFY(m_frame->InfoBar().isVisible());

    m_frame->CommandAction(ids::ID_VIEW_FULL_SCREEN)->trigger();
    QVERIFY(m_frame->IsFullScreen());
    info->trigger();
    QVERIFY(m_frame->InfoBar().isVisible());
    m_frame->CommandAction(ids::ID_VIEW_PAUSE)->trigger();
    QVERIFY(m_frame->IsPaused());
    m_frame->CommandAction(ids::ID_VIEW_FULL_SCREEN)->trigger();
    QVERIFY(!m_frame->IsFullScreen());
}

// Missing from a second start's settings, "Speak Calls" reads as on; the item turns it off and
// on again, and the store keeps each choice.
void CommandsTest::speakCalls_turnsTheVoiceOffAndOnAndIsKept() {
    QVERIFY(Start());
    QAction* item = m_frame->CommandAction(ids::ID_VIEW_SPEAK_CALLS);
    QVERIFY(item != nullptr);
    // Reads the stored value afresh from the config store on each call, so each check sees what
    // the item just wrote: "0" after turning off, "1" after turning on.
    const auto stored = [] {
        CRegistry config;
        config.Open(platform::HKEY_CURRENT_USER, kConfigKey, platform::KEY_QUERY_VALUE);
        return std::string(config.Entry("Speak Calls").Text());
    };
    OpenViewMenu();
    QVERIFY(item->isChecked());
    item->trigger();
    OpenViewMenu();
    QVERIFY(!item->isChecked());
    QCOMPARE(stored(), std::string("0"));
    item->trigger();
    OpenViewMenu();
    QVERIFY(item->isChecked());
    QCOMPARE(stored(), std::string("1"));
}

// The About box is modal, so trigger() returns only when it closes; the zero-delay timer runs
// these checks from inside the box's own event loop.
void CommandsTest::aboutBox_showsIconVersionLicenceAndDefaultOk() {
    QVERIFY(Start());
    bool checked = false;
    QTimer::singleShot(0, this, [&checked] {
        auto* about = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(about);
        QTimer::singleShot(0, about, [about] { about->reject(); }); // ends it on any failure
        QCOMPARE(about->windowTitle(), QStringLiteral("About Vantrel"));
        QVERIFY(about->windowFlags() & Qt::WindowStaysOnTopHint);
        QStringList texts;
        bool icon = false;
        for (QLabel* label : about->findChildren<QLabel*>()) {
            texts << label->text();
            // Any label carrying a pixmap counts as the icon.
            icon = icon || !label->pixmap().isNull();
        }
        // The one version, as every program's --version prints it.
        QVERIFY(texts.contains(QStringLiteral("Vantrel Version " VANTREL_VERSION_FULL)));
        // The licence of LICENSE, whole and readable in the box.
        auto* licence = about->findChild<QLabel*>(QStringLiteral("licence"));
        QVERIFY(licence);
        QVERIFY(licence->text().contains(
            QStringLiteral("GNU General Public License, version 3 or later")));
        // The licence label must lie inside the box, and the height its text needs at its width
        // must fit its actual height, so no line is cut off.
        QVERIFY(about->rect().contains(licence->geometry()));
        QVERIFY(licence->heightForWidth(licence->width()) <= licence->height());
        QVERIFY(icon);
        auto* ok = about->findChild<QPushButton*>(QStringLiteral("1"));
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(ok->isDefault());
        // Set only after every check passed, since a failed QVERIFY returns from the lambda first;
        // the QVERIFY(checked) after trigger turns that into a failure of the test.
        checked = true;
        // Clicking OK ends the modal loop so trigger() returns.
        ok->click();
    });
    m_frame->CommandAction(ids::ID_APP_ABOUT)->trigger();
    QVERIFY(checked);
    QVERIFY(!m_frame->windowIcon().isNull());
}

void CommandsTest::helpUrl_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("url"); // empty: the user guide
    // A site gets the program's folder and index page appended, a trailing slash is not doubled,
    // surrounding spaces are trimmed and http is assumed without a scheme; an empty site, a file
    // URL or a script URL falls back to the local guide.
    QTest::newRow("site") << "https://help.example.org"
                          << "https://help.example.org/Vantrel/Index.shtml";
    QTest::newRow("trailing slash") << "http://example.org/docs/"
                                    << "http://example.org/docs/Vantrel/Index.shtml";
    QTest::newRow("no scheme") << " example.org "
                               << "http://example.org/Vantrel/Index.shtml";
    QTest::newRow("unset") << ""
                           << "";
    QTest::newRow("not the web") << "file:///etc"
                                 << "";
    QTest::newRow("script") << "javascript:alert(1)//"
                            << "";
}

void CommandsTest::helpUrl() {
    QFETCH(QString, site);
    QFETCH(QString, url);
    const QUrl help = HelpUrl(site.toStdString());
    if (url.isEmpty()) {
        // The guide is a local file whose path ends in guide/index.html.
        QVERIFY(help.isLocalFile());
        QVERIFY(help.path().endsWith(QLatin1String("/guide/index.html")));
    } else {
        QCOMPARE(help.toString(), url);
    }
}

void CommandsTest::onlineHelp_opensTheSitePageOrTheGuide() {
    UrlRecorder recorder;
    // These handlers send QDesktopServices::openUrl for https and file URLs to the recorder
    // instead of a browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    const auto unset = qScopeGuard([] { // also when a check below ends the test early
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    });
    QVERIFY(Start("Help Site=https://help.example.org\n"));
    m_frame->CommandAction(ids::ID_HELP_ONLINE)->trigger();
    // Stops the first frame so the second start, without a Help Site, reads its settings afresh.
    cleanup();
    QVERIFY(Start());
    m_frame->CommandAction(ids::ID_HELP_ONLINE)->trigger();
    // The first trigger opened the site's page; the second, with no site set, opened the local
    // guide, which must exist on disk.
    QCOMPARE(recorder.m_urls.size(), 2);
    QCOMPARE(recorder.m_urls[0], QUrl("https://help.example.org/Vantrel/Index.shtml"));
    QVERIFY(recorder.m_urls[1].isLocalFile());
    QVERIFY(QFileInfo::exists(recorder.m_urls[1].toLocalFile()));
}

// --- Outside tools ---

void CommandsTest::tools_startOncePassingTpAndAgainAfterTheyEnd() {
    // The tool loops until this file exists, so the test decides when it ends by itself; removed
    // first because m_files outlives each test.
    const QString stop = m_files.filePath(QStringLiteral("stop"));
    QFile::remove(stop);
    const QString colour =
        WriteTool(QStringLiteral("colour"),
                  QStringLiteral("while [ ! -e '%1' ]; do sleep 0.05; done").arg(stop));
    QVERIFY(Start("ColourAdjustment=" + colour.toStdString() + "\n"));
    QAction* command = m_frame->CommandAction(ids::ID_TOOLS_COLOUR);
    command->trigger();
    // A second trigger while the tool runs starts nothing: the log holds a single start line.
    command->trigger();
    QVERIFY(m_frame->ColourTool().IsRunning());
    // QTRY_COMPARE polls with the event loop running until the tool has written its line; "1 [tp]"
    // means one argument, tp.
    QTRY_COMPARE(ReadLines(Log()), QStringList{"start colour 1 [tp]"});

    // The temporary QFile creates the stop file and closes at the end of the statement.
    QFile(stop).open(QIODevice::WriteOnly); // the tool ends by itself
    QTRY_VERIFY(!m_frame->ColourTool().IsRunning());
    // Removed again so the restarted tool keeps running rather than ending at once.
    QFile::remove(stop);
    command->trigger();
    QVERIFY(m_frame->ColourTool().IsRunning());
    // A second start line shows the command works again once the tool has ended.
    QTRY_COMPARE(ReadLines(Log()).size(), 2);
}

void CommandsTest::tools_endAtCloseZelqTestFirst() {
    // sh runs a trap only between commands, but wait returns at once on a signal, so the TERM trap
    // logs and ends promptly instead of after the 30 s sleep, then kills the sleep through $pid.
    const QString sleeps = QStringLiteral("sleep 30 & pid=$!\nwait $pid");
    const QString zelq = WriteTool(QStringLiteral("zelq"), sleeps);
    const QString colour = WriteTool(QStringLiteral("colour"), sleeps);
    QVERIFY(Start("ZelqTest=" + zelq.toStdString() + "\nColourAdjustment=" + colour.toStdString() +
                  "\n"));
    m_frame->CommandAction(ids::ID_TOOLS_COLOUR)->trigger();
    m_frame->CommandAction(ids::ID_TOOLS_ZELQ_TEST)->trigger();
    // Both start lines, in whichever order the tools write them, so only their count is checked.
    QTRY_COMPARE(ReadLines(Log()).size(), 2);
    // Destroying the frame ends both tools; the lines after the two starts show the Zelq Test
    // ended before Colour Adjustment.
    m_frame.reset();
    QCOMPARE(ReadLines(Log()).mid(2), (QStringList{"ended zelq", "ended colour"}));
}

// A tool that has said it has ended (message 0x8003) is not the window's to end any more,
// even while its process lingers; only the one started after it is ended at close.
void CommandsTest::tools_releasedByTheirEndMessageRunOnAtClose() {
    const QString sleeps = QStringLiteral("sleep 30 & pid=$!\nwait $pid");
    const QString colour = WriteTool(QStringLiteral("colour"), sleeps);
    QVERIFY(Start("ColourAdjustment=" + colour.toStdString() + "\n"));
    // The handlers are called directly rather than through the menu actions.
    m_frame->OnToolsColour();
    // The first process's id, kept so the test can check it still runs after the frame is gone and
    // then end it.
    const qint64 released = m_frame->ColourTool().ProcessId();
    QVERIFY(released > 0);
    // The colour tool's end handler; after it a second start is allowed though the first process
    // still runs.
    m_frame->OnColourToolEnded();
    m_frame->OnToolsColour();
    QTRY_COMPARE(ReadLines(Log()).size(), 2);
    m_frame.reset();
    // A single end line: the frame ended only the second process.
    QCOMPARE(ReadLines(Log()).mid(2), QStringList{"ended colour"});
    // Signal 0 sends nothing; kill returns 0 when the process exists.
    QCOMPARE(::kill(static_cast<pid_t>(released), 0), 0); // still running
    ::kill(static_cast<pid_t>(released), SIGTERM);
    QTRY_COMPARE(ReadLines(Log()).size(), 4);
}

void CommandsTest::tools_useTheStartSnapshotAndDefaultBesideTheProgram() {
    const QString sleeps = QStringLiteral("sleep 30 & pid=$!\nwait $pid");
    const QString first = WriteTool(QStringLiteral("first"), sleeps);
    const QString later = WriteTool(QStringLiteral("later"), sleeps);
    // No ZelqTest setting: zelq-test beside this program's executable.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/zelq-test");
    // Any copy left by an earlier run is removed first, since QFile::copy does not overwrite an
    // existing file.
    QFile::remove(beside);
    // The copy keeps the name zelq-test, which the script logs through basename.
    QVERIFY(QFile::copy(WriteTool(QStringLiteral("zelq-test"), sleeps), beside));
    QVERIFY(Start("ColourAdjustment=" + first.toStdString() + "\n"));
    // The settings are rewritten after start to name a different colour tool, yet the tool named
    // at start is the one that runs.
    m_config->WriteFile(m_config->ReadFile() +
                        "\n[Config]\nColourAdjustment=" + later.toStdString() + "\n");
    m_frame->CommandAction(ids::ID_TOOLS_COLOUR)->trigger();
    m_frame->CommandAction(ids::ID_TOOLS_ZELQ_TEST)->trigger();
    QTRY_COMPARE(ReadLines(Log()).size(), 2);
    // Removed once both tools have started, leaving nothing beside the executable.
    QFile::remove(beside);
    QStringList started = ReadLines(Log());
    // Sorted since the two tools log in whichever order they run.
    started.sort();
    QCOMPARE(started, (QStringList{"start first 1 [tp]", "start zelq-test 1 [tp]"}));
}

// --- Catalogue and drops ---

void CommandsTest::fill_renumbersTheCatalogueShownInTheList() {
    const QString a = WriteMethod("a.zelq", "Bob"), b = WriteMethod("b.zelq", "Kent"),
                  c = WriteMethod("c.zelq", "Stedman");
    // The catalogue skips number 2; the list shows the three methods in number order after None,
    // and the stored catalogue is renumbered: b moves from 3 to 2, c from 4 to 3, and no entry 4
    // remains.
    QVERIFY(Start("[Methods]\n1=" + a.toStdString() + "\n3=" + b.toStdString() +
                  "\n4=" + c.toStdString() + "\n"));
    QCOMPARE(Items(), (QStringList{"None", "Bob", "Kent", "Stedman"}));
    QCOMPARE(m_frame->MethodList().currentIndex(), 0);
    const std::string file = m_config->ReadFile();
    QVERIFY(file.find("2=" + b.toStdString()) != std::string::npos);
    QVERIFY(file.find("3=" + c.toStdString()) != std::string::npos);
    QVERIFY(file.find("4=") == std::string::npos);
}

void CommandsTest::drop_oneNewFile_becomesTheCurrentMethod() {
    const QString a = WriteMethod("a.zelq", "Bob");
    QVERIFY(Start("[Methods]\n1=" + a.toStdString() + "\n"));
    // A single new file is appended after the existing entries and chosen, both in the list and in
    // the braid, with no error shown.
    Drop({QUrl::fromLocalFile(WriteMethod("b.zelq", "Kent"))});
    QCOMPARE(Items(), (QStringList{"None", "Bob", "Kent"}));
    QCOMPARE(m_frame->MethodList().currentIndex(), 2);
    QCOMPARE(Braid().MethodIndex(), 2);
    QCOMPARE(Braid().MethodName(), std::string("Kent"));
    QVERIFY(!m_frame->ErrorPane().isVisible());
}

// The list shows the method that rings: the fallback to "None", not the file that failed.
void CommandsTest::drop_oneFileThatCannotRun_leavesTheListOnNone() {
    int beeps = 0;
    // Counts beeps instead of sounding them; the guard clears the handler however the test ends.
    platform::SetBeepHandler([&beeps](int, int) { ++beeps; });
    const auto silent = qScopeGuard([] { platform::SetBeepHandler({}); });
    QVERIFY(Start());
    const QString broken = m_files.filePath(QStringLiteral("broken.zelq"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("@(\"Broken\",2,~,1) ? .");
    file.close();
    // The checks below show this file listed as Broken while the error pane shows and one beep
    // sounds, and the braid rings None.
    Drop({QUrl::fromLocalFile(broken)});
    QCOMPARE(Items(), (QStringList{"None", "Broken"}));
    QVERIFY(m_frame->ErrorPane().isVisible());
    QCOMPARE(beeps, 1);
    QCOMPARE(Braid().MethodIndex(), 0);
    QCOMPARE(Braid().MethodName(), std::string("None"));
    QCOMPARE(m_frame->MethodList().currentIndex(), 0);
}

// Entries are files: an edited copy of a listed method joins the list under its file name and
// is the one chosen; the same file dropped again is chosen where it stands.
void CommandsTest::drop_oneFileOfAListedName_isAddedAndChosen() {
    const QString a = WriteMethod("a.zelq", "Bob"), b = WriteMethod("b.zelq", "Kent");
    QVERIFY(Start("[Methods]\n1=" + a.toStdString() + "\n2=" + b.toStdString() + "\n"));
    // A method named BOB, differing from the listed Bob only in case, in a new file.
    const QString again = WriteMethod("again.zelq", "BOB");
    Drop({QUrl::fromLocalFile(again)});
    // It is added as a new entry and shown with its file name in brackets, beside the listed Bob.
    QCOMPARE(Items(), (QStringList{"None", "Bob", "Kent", "BOB (again.zelq)"}));
    QCOMPARE(m_frame->MethodList().currentIndex(), 3);
    QCOMPARE(Braid().MethodIndex(), 3);
    QCOMPARE(Braid().MethodName(), std::string("BOB (again.zelq)"));
    QVERIFY(m_config->ReadFile().find("3=" + again.toStdString()) != std::string::npos);
    // The catalogue as it stands (the Config key keeps the method last rung, which changes).
    const auto catalogue = [this] {
        const std::string file = m_config->ReadFile();
        const std::size_t from = file.find("[Methods]");
        return file.substr(from, file.find('[', from + 1) - from);
    };
    const std::string before = catalogue();
    // Dropping a file already in the catalogue chooses its entry, Bob at index 1, and leaves the
    // catalogue as it was.
    Drop({QUrl::fromLocalFile(a)});
    QCOMPARE(m_frame->MethodList().currentIndex(), 1);
    QCOMPARE(Braid().MethodName(), std::string("Bob"));
    QCOMPARE(catalogue(), before);
}

void CommandsTest::drop_severalFiles_addsThemAndKeepsTheCurrentMethod() {
    const QString a = WriteMethod("a.zelq", "Bob");
    QVERIFY(Start("[Methods]\n1=" + a.toStdString() + "\n"));
    // Emits the list's activated signal as a user's pick would, choosing Bob.
    emit m_frame->MethodList().activated(1);
    QCOMPARE(Braid().MethodName(), std::string("Bob"));
    // Of the four URLs only the two local method files are added; the remote URL and the folder
    // are passed over.
    Drop({QUrl::fromLocalFile(WriteMethod("c.zelq", "Stedman")),
          QUrl(QStringLiteral("https://example.org/remote.zelq")),
          QUrl::fromLocalFile(m_files.path()), QUrl::fromLocalFile(WriteMethod("b.zelq", "Kent"))});
    QCOMPARE(Items(), (QStringList{"None", "Bob", "Stedman", "Kent"}));
    QCOMPARE(m_frame->MethodList().currentIndex(), 0);
    // The braid still rings Bob at its index 1 after the drop.
    QCOMPARE(Braid().MethodName(), std::string("Bob"));
    QCOMPARE(Braid().MethodIndex(), 1);
}

void CommandsTest::drop_noMethods_refillsTheListOnNone() {
    const QString a = WriteMethod("a.zelq", "Bob");
    QVERIFY(Start("[Methods]\n1=" + a.toStdString() + "\n"));
    // Removing a from disk means the catalogue's only entry no longer loads; a drop with no method
    // file in it refills the list, which then holds only None.
    QFile::remove(a);
    QFile junk(m_files.filePath(QStringLiteral("junk.txt")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("nothing here");
    junk.close();
    Drop({QUrl::fromLocalFile(junk.fileName()), QUrl(QStringLiteral("https://example.org/x"))});
    QCOMPARE(Items(), QStringList{"None"});
    QCOMPARE(m_frame->MethodList().currentIndex(), 0);
}

void CommandsTest::commandLine_takesFilesAsADrop() {
    QVERIFY(Start());
    WriteMethod("named.zelq", "Kent");
    WriteMethod("-dash.zelq", "Stedman");
    // Relative names resolve against the current folder, which is switched to m_files for the two
    // calls and restored after them.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(m_files.path());
    // Options before a name are skipped, and after "--" a name starting with a dash is taken as a
    // file; both files are added, the last one opened becomes the method, and the catalogue stores
    // the full path.
    const char* const options[] = {"vantrel", "--an-option", "named.zelq"};
    const char* const dashed[] = {"vantrel", "--", "-dash.zelq"};
    m_frame->OpenCommandLineFiles(CMainFrame::CommandLineFiles(3, options));
    m_frame->OpenCommandLineFiles(CMainFrame::CommandLineFiles(3, dashed));
    QDir::setCurrent(previous);
    QCOMPARE(Items(), (QStringList{"None", "Kent", "Stedman"}));
    QCOMPARE(Braid().MethodName(), std::string("Stedman"));
    const std::string file = m_config->ReadFile();
    QVERIFY(file.find("1=" + m_files.filePath("named.zelq").toStdString()) != std::string::npos);
}

// --- Messages over the session bus ---

void CommandsTest::bus_toolEndedMessageFreesTheSlot() {
    // Both bus tests need a session bus and skip without one.
    if (!QDBusConnection::sessionBus().isConnected()) {
        QSKIP("no session bus (run under dbus-run-session)");
    }
    const QString zelq =
        WriteTool(QStringLiteral("zelq"), QStringLiteral("sleep 30 & pid=$!\nwait $pid"));
    QVERIFY(Start("ZelqTest=" + zelq.toStdString() + "\n"));
    // The bus name must belong to this process, or the posted messages would reach another running
    // copy of the program.
    QVERIFY(HoldsBusName());
    m_frame->CommandAction(ids::ID_TOOLS_ZELQ_TEST)->trigger();
    QVERIFY(m_frame->ZelqTestTool().IsRunning());
    QCOMPARE(Post(QStringLiteral("0x8003")), 0); // the other tool's message changes nothing
    // A short wait gives a mishandled message time to act before the check.
    QTest::qWait(50);
    QVERIFY(m_frame->ZelqTestTool().IsRunning());
    const qint64 released = m_frame->ZelqTestTool().ProcessId();
    // This message releases the Zelq Test slot, as the message above does the colour tool's.
    QCOMPARE(Post(QStringLiteral("0x8002")), 0);
    QTRY_VERIFY(!m_frame->ZelqTestTool().IsRunning());
    m_frame->CommandAction(ids::ID_TOOLS_ZELQ_TEST)->trigger();
    QTRY_COMPARE(ReadLines(Log()).size(), 2);
    m_frame.reset(); // only the instance still counted as running ends with the window
    QCOMPARE(ReadLines(Log()).mid(2), QStringList{"ended zelq"});
    ::kill(static_cast<pid_t>(released), SIGTERM);
    QTRY_COMPARE(ReadLines(Log()).size(), 4);
}

void CommandsTest::bus_rebuildMessageRestartsTheBraid() {
    if (!QDBusConnection::sessionBus().isConnected()) {
        QSKIP("no session bus (run under dbus-run-session)");
    }
    QVERIFY(Start("[Methods]\n1=" + WriteMethod("bob.zelq", "Bob").toStdString() + "\n"));
    QVERIFY(HoldsBusName());
    emit m_frame->MethodList().activated(1);
    // IdleStep advances the animation; up to 100 steps, stopping once at least one lead has been
    // rung.
    for (int i = 0; i < 100 && Braid().Notation().m_nLead < 1; ++i) {
        m_frame->IdleStep();
    }
    QVERIFY(Braid().Notation().m_nLead >= 1);
    m_frame->OnPause(); // nothing else moves the braid meanwhile
    QCOMPARE(Post(QStringLiteral("0x8001")), 0);
    QTRY_COMPARE(Braid().Notation().m_nLead, 0); // restarted from rounds
    QCOMPARE(Braid().MethodName(), std::string("Bob"));
}

// QTEST_MAIN creates the application and a single test object, so m_files is shared by every test
// in the run.
QTEST_MAIN(CommandsTest)
#include "CommandsTest.moc"
