#pragma once

// Window and command identifiers of the main window, its toolbars, panes and menu. The numbers
// are the program's own resource identifiers; widgets carry them as their object names.
namespace ids {

// Embedded toolbar controls.
inline constexpr int ID_STAGE_FIELD = 32774;     // Info: "Stage: %d"
inline constexpr int ID_LEAD_FIELD = 32782;      // Info: "Lead: %d"
inline constexpr int ID_ROW_FIELD = 32783;       // Info: " Row: %ld"
inline constexpr int ID_METHOD_CAPTION = 32781;  // Controls: "Method:"
inline constexpr int ID_METHOD_LIST = 32773;     // Controls: the method list
inline constexpr int ID_ZOOM_CAPTION = 32787;    // Controls: "Zoom:"
inline constexpr int ID_ZOOM_LABEL = 32790;      // Controls: the zoom as "%d"
inline constexpr int ID_ZOOM_SLIDER = 32786;     // Controls: zoom slider, 1 to 20, then Fit
inline constexpr int ID_SPEED_CAPTION = 32805;   // Controls: "Speed:"
inline constexpr int ID_SPEED_SLIDER = 32806;    // Controls: the pace; right end unlimited
inline constexpr int ID_SPEED_LABEL = 32807;     // Controls: the pace, "20/s" or "unlimited"
inline constexpr int ID_SHOW_TREBLE = 32792;     // Options: "Show Treble" check box
inline constexpr int ID_SHOW_TENOR = 32797;      // Options: "Show Tenor" check box
inline constexpr int ID_TOUCH_CAPTION = 32845;   // Controls: "Touch:"
inline constexpr int ID_TOUCH_LIST = 32846;      // Controls: "Plain Course", then the touches
inline constexpr int ID_NEXT_CALL_FIELD = 32847; // Info: "Next: – W", or empty
inline constexpr int ID_VERDICT_FIELD = 32848;   // Info: "720 true" while a touch rings

// Following bells.
inline constexpr int ID_PLACE_BELL_FIELD = 32841; // Info: "Bell 5: 3rds place bell"
inline constexpr int ID_VIEW_FOLLOW = 32842;      // View > Follow, the submenu
inline constexpr int ID_FOLLOW_NONE = 32843;      // View > Follow > None
inline constexpr int ID_VIEW_RULE_OFF = 32844;    // View > Rule Off Leads
inline constexpr int ID_FOLLOW_BELL_1 = 33000;    // View > Follow > Bell 1; Bell n is n − 1 on

// Menu commands.
inline constexpr int ID_VIEW_ZELQ = 32775;           // View > Zelq (F5)
inline constexpr int ID_VIEW_NOTATION = 32776;       // View > Place Notation (F6)
inline constexpr int ID_VIEW_INFO = 32795;           // View > Info (F7)
inline constexpr int ID_VIEW_CONTROLS = 32791;       // View > Controls (F8)
inline constexpr int ID_VIEW_OPTIONS = 32793;        // View > Options (F9)
inline constexpr int ID_VIEW_FULL_SCREEN = 32798;    // View > Full Screen (F12)
inline constexpr int ID_VIEW_PAUSE = 32803;          // View > Pause (Space)
inline constexpr int ID_TOOLS_ZELQ_TEST = 32784;     // Tools > Zelq Test
inline constexpr int ID_TOOLS_COLOUR = 32785;        // Tools > Colour Adjustment
inline constexpr int ID_FILE_IMPORT_LIBRARY = 32820; // File > Import Methods Library...
inline constexpr int ID_METHOD_FIND = 32821;         // Method > Find Method... (Ctrl+F)
inline constexpr int ID_HELP_ONLINE = 32804;         // Help > Online Help
inline constexpr int ID_APP_ABOUT = 57664;           // Help > About Vantrel...
inline constexpr int ID_HELP = 57670; // the toolbars' help button; nothing handles it

// The diagram for paper.
inline constexpr int ID_FILE_PRINT = 32850;          // File > Print... (Ctrl+Shift+P)
inline constexpr int ID_FILE_EXPORT_DIAGRAM = 32851; // File > Export Diagram...

// The bells' menu commands.
inline constexpr int ID_VIEW_SOUND = 32822;          // View > Sound (F4)
inline constexpr int ID_VIEW_SOUND_SETTINGS = 32823; // View > Sound Settings...
inline constexpr int ID_VIEW_SPEAK_CALLS = 32824;    // View > Speak Calls

// How many bells and their numbers.
inline constexpr int ID_BELLS_CAPTION = 32860;     // Controls: "Bells:"
inline constexpr int ID_BELLS_BOX = 32861;         // Controls: Fit or 3 to 33 bells
inline constexpr int ID_VIEW_BELL_NUMBERS = 32862; // View > Bell Numbers

// Windows.
inline constexpr int AFX_IDW_TOOLBAR = 59392;    // every toolbar
inline constexpr int AFX_IDW_PANE_FIRST = 59648; // the braid view
inline constexpr int IDC_PANE_EDIT = 1002;       // the one edit control of a pane

// Resources.
inline constexpr int IDR_MAINFRAME = 128; // menu, icon and the Controls toolbar

// The messages other programs may send to the main window are in the message bus's table.

} // namespace ids
