#pragma once

#include "braid/animation/BraidAnimator.h"
#include "library/LibraryIndex.h"
#include "notation/catalogue/BundledMethods.h"
#include "notation/catalogue/MethodCatalogue.h"
#include "shell/CommandLineFiles.h"
#include "shell/LibraryCommands.h"
#include "shell/MainLayout.h"
#include "shell/MainToolBars.h"
#include "shell/ToolsAndBus.h"
#include "shell/TouchRinging.h"
#include "shell/config/Registry.h"
#include "touch/catalogue/TouchCatalogue.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class CChildView;
class CFindMethodDlg;
class CMethodList;
class CMyDialog;
class CMyToolBar;
class CStatusField;
class QComboBox;
class QMenu;
class QStatusBar;
class CFollowSet;

// The main window: the braid view as its client area, three toolbars docked at its top (or
// floating when it is too narrow for them), and three text panes beside it. It turns the
// animation loop: AnimateOnce handles the waiting window events, and the braid's animator
// (CBraidAnimator) draws and reveals the changes once a frame; the outside tools and the bus
// are CToolsAndBus's, the toolbars' controls CMainToolBars', the menu tables MainMenu.cpp's and
// the window's and panes' places CMainLayout's.
struct PracticeRequest;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // Opens the stores (toolbars', braid model's, then its own) and writes the defaults on a
    // first start; the method library in `bundledMethods` is catalogued on that start.
    explicit CMainFrame(std::string bundledMethods = BundledMethodDir());
    ~CMainFrame() override; // ends running tools; the windows go with it

    bool LoadFrame();   // builds the view, toolbars and controls, fills the method list
    void LayoutPanes(); // sizes the window to the screen and places the three panes

    // --- Animation loop (MainFrameLoop.cpp; the work is CBraidAnimator's) ---
    bool AnimateOnce(); // one turn; false once the main window is closed or gone
    void IdleStep() { m_animator->IdleStep(); } // one change, then the toolbars' poll
    void OnFrame() { m_animator->OnFrame(); }   // one displayed frame, now
    // One displayed frame at `now` (ns on the loop's clock): draws the changes that the rows due
    // need, reveals those rows and writes the lead and row fields.
    void OnFrameAt(qint64 now) { m_animator->OnFrameAt(now); }
    void OnFullScreen() { m_animator->ToggleFullScreen(); } // command 32798, F12 (Esc leaves)
    void OnPause() { m_animator->TogglePause(); }           // command 32803 and Space
    bool IsFullScreen() const { return m_animator->IsFullScreen(); }
    bool IsPaused() const { return m_animator->IsPaused(); }
    quint64 ChangesDrawn() const { return m_animator->ChangesDrawn(); } // idle steps that drew
    const CFramePacing& Pacing() const { return m_animator->Pacing(); }

    // Opens the practice window on `request` (MainFramePractice.cpp). Its bells are the ringer's
    // to hear: the braid and bells here pause until it closes, and go on then unless the user
    // paused them meanwhile.
    void Practise(const PracticeRequest& request);

signals:
    void FramePresented(qint64 rows); // a frame was shown, the braid moved up `rows` rows

public:
    // --- Menu commands (MainFrameMenu.cpp); View's, like F5 to F9, do nothing in full screen ---
    void OnViewZelq();                    // 32775: the method source pane
    void OnViewNotation();                // 32776: the place notation pane
    void OnViewInfo();                    // 32795: the Info toolbar
    void OnViewControls();                // 32791: the Controls toolbar
    void OnViewOptions();                 // 32793: the Options toolbar
    void ToggleWindow(QWidget& window);   // hides a visible pane or toolbar, shows a hidden one
    void OnToolsZelqTest();               // 32784: start the Zelq test tool
    void OnToolsColour();                 // 32785: start the colour tool
    void OnHelpOnline();                  // 32804: open the help page
    void OnAppAbout();                    // 57664: the About box
    QAction* CommandAction(int id) const; // the menu item of a command; none if unknown

    // --- Following bells (MainFrameFollow.cpp) ---
    void FollowBell(int bell, bool further);   // a click on bell (from 0), or its Follow item
    void OnFollowNone();                       // View > Follow > None
    void OnViewRuleOff();                      // View > Rule Off Leads: toggle, write "Rule Off"
    void FillFollowMenu();                     // Bell 1 … Bell n and None, as the submenu opens
    const QString& PlaceBellFieldText() const; // the place-bell field as last written

    // View > Bell Numbers: toggle, write "Bell Numbers" (MainFrameNumbers.cpp).
    void OnViewBellNumbers();

    // --- Method selection and error display ---
    void SelectMethod(int index); // makes catalogue entry `index` (0: "None") current
    bool ShowLoadError(); // reports the failed load, beeps, falls back to "None"; true if it loaded
    void ShowStageRefused(); // Bells below the method's lowest stage: said in the pane and status
    void RefreshPanes();     // method text, place notation and the notation pane's title
    // Place notation for reading: braces dropped when every braced place is at most 33.
    // "{1}{12}." → "112."; "{1}{36}." stays.
    static std::string FormatForDisplay(std::string text);

    // --- Catalogue (MainFrameCatalogue.cpp) ---
    void FillMethodList(); // "None", then the catalogue's methods in number order
    void OnDropFiles(const QStringList& paths); // local files dropped, in order
    // Catalogues the files (paths as bytes), selects one file given alone, and says in the
    // status bar and the error pane what was not opened and why.
    CMethodCatalogue::OpenResult OpenMethodFiles(const std::vector<std::string>& paths);
    void OpenCommandLineFiles(const std::vector<std::string>& paths); // `vantrel FILE…`
    // The FILEs of `vantrel FILE…` as full paths, byte for byte as given ("--" ends options).
    static std::vector<std::string> CommandLineFiles(int argc, const char* const* argv) {
        return ::CommandLineFiles(argc, argv);
    }
    void NoteSettingsProblem(); // once: the settings cannot be read or saved
    // The method and touch last rung, or the library's first method after a start that
    // catalogued it.
    void ShowStartMethod();

    void WriteStatus(); // stage, lead, row and next-call fields: the row shown, as it is heard

    // --- Touches (MainFrameTouch.cpp) ---
    // The Touch list: "Plain Course", then the touches of the chosen method that the window's
    // width can show, the one ringing selected.
    void FillTouchList();
    // Rings touch-list item `index` (0: the plain course). The touch is rung and proved once
    // and its rows kept; a touch wider than the window is reported in the error pane.
    void SelectTouch(int index);
    void ShowTouchByPath(const std::string& path); // from the Touch list, when it lists it
    // Catalogues the touch file at `path` and, given alone, selects it with its method.
    std::string OpenTouchFile(const std::string& path, bool select);
    CMethodList& TouchList() { return *m_bars.m_pTouchList; }
    const QString& NextCallText() const; // the Next field as last written
    const QString& VerdictText() const;  // the verdict beside the Row field, as last written
    touch::CTouchCatalogue& Touches() { return m_touches; }
    qint64 TouchRingNs() const { return m_nTouchRingNs; } // the last touch's ringing, ns

    // --- Methods library (CLibraryCommands) ---
    void OnFileImportLibrary() { m_library->OnFileImportLibrary(); } // File > Import Methods…
    void OnMethodFind() { m_library->OnMethodFind(); } // Method > Find Method (Ctrl+F)
    library::ImportResult ImportLibraryFile(const QString& path) {
        return m_library->ImportLibraryFile(path); // with a progress bar and Cancel
    }
    CFindMethodDlg& FindMethodDialog() { return m_library->FindMethodDialog(); }
    bool RingLibraryMethod(const library::LibraryMethod& method) {
        return m_library->RingLibraryMethod(method); // converted, catalogued and selected
    }

    // --- Outside tools (CToolsAndBus) ---
    void EndTools() { m_tools.EndTools(); } // the destructor's part: Zelq test, then colour
    const platform::CToolSlot& ZelqTestTool() const { return m_tools.ZelqTestTool(); }
    const platform::CToolSlot& ColourTool() const { return m_tools.ColourTool(); }

    // The windows, for the menu, the tests and the other parts of the shell.
    CChildView& View() { return *m_wndView; }
    CMyDialog& SourcePane() { return *m_pSourcePane; }
    CMyDialog& NotationPane() { return *m_pNotationPane; }
    CMyDialog& ErrorPane() { return *m_pErrorPane; }
    CMyToolBar& InfoBar() { return *m_bars.m_pInfoBar; }
    CMyToolBar& ControlsBar() { return *m_bars.m_pControlsBar; }
    CMyToolBar& OptionsBar() { return *m_bars.m_pOptionsBar; }
    CMethodList& MethodList() { return *m_bars.m_pMethodList; }
    const QString& StageText() const; // the Info toolbar's fields as last written
    const QString& LeadText() const;  //
    const QString& RowText() const;   //

    // Braid width for a screen of that width: 1200 from 1625 pixels, 600 from 1024, else 300.
    static int BraidWidthForScreen(int screenWidth) {
        return CMainLayout::BraidWidthForScreen(screenWidth);
    }

    // --- The bells (MainFrameSound.cpp) ---
    void OnViewSound();         // View > Sound and F4: the bells on or off, kept in "Sound"
    void OnViewSoundSettings(); // View > Sound Settings: peal speed, handstroke gap, volume
    bool IsSoundOn() const { return m_animator->IsSoundOn(); }
    void OnViewSpeakCalls(); // View > Speak Calls: the conductor's voice in a touch, "Speak Calls"
    bool IsSpeakingCalls();  // "Speak Calls" as the voice reads it
    const platform::CBellPlayer& Bells() const { return m_animator->Bells(); }
    const sound::CStrikePacing& StrikePacing() const { return m_animator->StrikePacing(); }
    qint64 LoopNs() const { return m_animator->LoopNs(); } // the loop's clock, ns

public slots:
    void OnRebuildBraid(); // message 0x8001: rebuild at the recorded width, the view's height
    // A second `vantrel --practice …` handed its practice over (MainFrameTools.cpp).
    void OnPractiseMessage(const QStringList& arguments, const QString& folder);
    void OnZelqTestEnded() { m_tools.OnZelqTestEnded(); }     // message 0x8002
    void OnColourToolEnded() { m_tools.OnColourToolEnded(); } // message 0x8003

protected:
    bool eventFilter(QObject* watched, QEvent* event) override; // the loop's keys, and quit
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override; // refits once the window manager's frame is known
    void changeEvent(QEvent* event) override;   // activated: the panes and bars come to the front
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMenu* createPopupMenu() override; // none: toolbars are shown and hidden by View only

private:
    void setupMenus();                    // menu 128 (MainFrameMenu.cpp)
    void setupMessages();                 // tools' ends and the bus' messages to their handlers
    void ToggleView(QWidget& window);     // a View command: ToggleWindow unless in full screen
    void OnKeyDown(int key);              // the loop's key table
    void OnMethodListSelEndOk(int index); // CBN_SELENDOK of the method list
    void OnTouchListSelEndOk(int index);  // the same of the Touch list
    void TakeKeysBack(CMethodList& list); // after a choice in the dropped list
    void OnErrorPaneClosed();             // a status that points to the pane goes with it
    void ClearStatus();                   // the status bar's message, if it has a bar yet
    QStatusBar* ShownStatusBar() const;   // the status bar, or none before its first message
    bool CheckTouchFits();                // a rebuild dropped the touch: said in the error pane
    int FindMethodItem(const std::string& name) const; // a touch's import in the method list
    touch::Importer TouchImporter() const; // the window's methods first, then as headless finds
    RungOnBraid RingEntry(const touch::TouchEntry& entry); // rung off the window's thread
    void OnViewWidthRebuilt(int cx, int cy, bool loaded);  // the view rebuilt for a new width
    void PollToolBars();   // after a change: a new zoom or highlight rebuilds the braid
    void FrameShown();     // after a frame: the fields, and the note of a silence
    void ShowMethodList(); // the method list's items from the catalogue, "None" selected
    void setupSound();     // "Sound" from the store; the bells start with the first frame
    void ShowSoundPace();  // the Speed controls show the peal's pace, or their own
    void NoteSilence();    // once a silence: no sound server, the bells are silent

    void setupFollowMenu(QMenu& view);            // Follow and Rule Off Leads at View's end
    void SetFollowed(const CFollowSet& followed); // to the braid, and to "Follow"
    void WriteFollowStatus(); // the place-bell field; "Follow" again if a rebuild dropped bells

    // Panes, owned through Qt's parent links; the toolbars and their controls; their places.
    CMyDialog* m_pSourcePane = nullptr;   // "Vantrel - Zelq", editable
    CMyDialog* m_pNotationPane = nullptr; // "Vantrel - Place Notation ...", read-only
    CMyDialog* m_pErrorPane = nullptr;    // "Vantrel - Error in Zelq", hidden until an error
    CMainToolBars m_bars;                 // Info, Controls and Options
    CMainLayout m_layout{*this};          // the window's size, the panes' and bars' places

    // Following bells.
    QMenu* m_pFollowMenu = nullptr; // View > Follow
    std::string m_strFollowWritten; // "Follow" as the store holds it

    // The braid view and the animation loop.
    CChildView* m_wndView = nullptr;            // the client area, with the braid model
    int m_nViewWidth = 0;                       // view size at its last width change, pixels
    int m_nViewHeight = 0;                      //
    CChildView* m_pView = nullptr;              // the view that reported it; none before
    bool m_bClosed = false;                     // the window was closed or the application quit
    std::unique_ptr<CBraidAnimator> m_animator; // frames, full screen, pause, the bells' pace
    CLibraryCommands* m_library = nullptr;      // import and Find; a child of the window
    bool m_bSilenceNoted = false;               // the status bar has said there is no sound
    bool m_bSettingsNoted = false;              // the status bar has said the settings' problem

    // The frame's own stores.
    CRegistry m_methods;                     // "Software\Qerano\Vantrel\Methods", the catalogue
    CRegistry m_config;                      // "Software\Qerano\Vantrel\Config"
    CMethodCatalogue m_catalogue{m_methods}; // the catalogue over m_methods; the list's items
    std::string m_strBundledMethods;         // directory of the method library
    bool m_bBundledAdded = false;            // this start catalogued the method library

    // Touches: the bundled ones and the user's, on the Touches key; the one ringing.
    CRegistry m_touchStore; // "…\Vantrel\Touches"
    touch::CTouchCatalogue m_touches{m_touchStore, touch::BundledTouchDir(m_strBundledMethods)};
    std::string m_strTouchPath;      // the file of the touch ringing; "" for the plain course
    std::string m_strTouchName;      // its name in the list
    std::string m_strTouchFailure;   // why the touch chosen last is not ringing, or ""
    std::int64_t m_nVerdictRow = -1; // the touch row the status last spoke for
    qint64 m_nTouchRingNs = 0;       // time taken to ring and prove the touch chosen last

    CToolsAndBus m_tools{m_config}; // the outside tools, and the messages other programs send
};
