#pragma once

// A main window as start-up leaves it, over a configuration store of its own, for the QtTest
// classes of the widget and command tests. Mix it into the test class:
//
//   class CommandsTest : public QObject, private MainFrameFixture {
//       Q_OBJECT
//   private slots:
//       void initTestCase() { IgnorePlatformNotes(); }
//       void cleanup() { StopFrame(); }
//       void menu() { QVERIFY(StartFrame(kSecondStartSettings)); ... m_frame->... }
//   };
//
// Link shell_window and add ${PROJECT_SOURCE_DIR}/tests to the include path.

#include "braid/view/ChildView.h"
#include "shell/MainFrame.h"
#include "shell/MethodList.h"
#include "tests/support/TempConfig.h"

#include <QTest>

#include <memory>
#include <string>

// Settings of a second start: every toolbar shown, treble highlight on, tenor off, no beep.
inline const std::string kSecondStartSettings =
    "[Config]\n"
    "Defaults=1\nBeep=0\nShow Treble=1\nShow Tenor=0\n"
    "Show Info=1\nShow Controls=1\nShow Options=1\nZoom=12\n";

class MainFrameFixture {
protected:
    // The offscreen platform notes every window operation it cannot do; those notes say
    // nothing about the program, so they are dropped and everything else goes to QtTest.
    static void IgnorePlatformNotes() { TestHandler() = qInstallMessageHandler(DropPlatformNotes); }

    // Writes `settings` as the store's file, then builds, shows and lays out the main window at
    // 1000 × 600 with "None" loaded and the braid view focused; a first start catalogues the
    // method library in `bundledMethods`. False when any step failed.
    bool StartFrame(const std::string& settings,
                    const std::string& bundledMethods = BundledMethodDir()) {
        m_config = std::make_unique<TempConfigDir>();
        if (!m_config->IsValid())
            return false;
        m_config->WriteFile(settings);
        m_frame = std::make_unique<CMainFrame>(bundledMethods);
        if (!m_frame->LoadFrame())
            return false;
        m_frame->show(); // first, so the layout knows the window's frame and keeps to it
        if (!QTest::qWaitForWindowExposed(m_frame.get()))
            return false;
        m_frame->LayoutPanes();
        m_frame->resize(1000, 600);
        if (!Braid().Notation().Load("None", 0))
            return false;
        m_frame->RefreshPanes();
        m_frame->activateWindow();
        // Activation comes back through the event queue, after the panes and floating bars
        // have been shown; keys and shortcuts sent before then would find no active window.
        (void)QTest::qWaitForWindowActive(m_frame.get());
        m_frame->View().setFocus();
        return true;
    }

    // The window first (it ends its tools), then the store it used.
    void StopFrame() {
        m_frame.reset();
        m_config.reset();
    }

    CBraid& Braid() { return m_frame->View().m_braid; }

    std::unique_ptr<TempConfigDir> m_config; // the store's file while the frame runs
    std::unique_ptr<CMainFrame> m_frame;     // the main window under test

private:
    static QtMessageHandler& TestHandler() {
        static QtMessageHandler handler = nullptr; // QtTest's own
        return handler;
    }

    static void DropPlatformNotes(QtMsgType type, const QMessageLogContext& context,
                                  const QString& message) {
        if (!message.startsWith(QLatin1String("This plugin does not support")))
            TestHandler()(type, context, message);
    }
};
