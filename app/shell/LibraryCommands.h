#pragma once

#include "library/LibraryIndex.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class CChildView;
class CFindMethodDlg;
class QMainWindow;

namespace library {
struct LibraryMethod;
}

// The methods library in the main window: File > Import Methods Library and Method > Find
// Method, whose chosen method is converted, catalogued as a dropped file and selected.
class CLibraryCommands : public QObject {
    Q_OBJECT

public:
    using OpenFiles = std::function<void(const std::vector<std::string>& paths)>;

    // `window` holds the menus and owns the dialogs; `view` says how many bells fit; `open`
    // catalogues and selects a method file.
    CLibraryCommands(QMainWindow& window, CChildView& view, OpenFiles open);

    // File and Method in `window`'s menu bar, calling `importLibrary` and `find`.
    void SetupMenus(std::function<void()> importLibrary, std::function<void()> find);
    void OnFileImportLibrary(); // choose a file, import it, say how it went
    void OnMethodFind();        // the Find dialog, its field focused
    // With a progress bar and Cancel; read on a thread of its own, so the window stays alive.
    library::ImportResult ImportLibraryFile(const QString& path);
    CFindMethodDlg& FindMethodDialog(); // made on first use, kept hidden between uses
    // Converts, catalogues and selects the method; false, after a message, when it is on more
    // bells than the window shows or cannot be written.
    bool RingLibraryMethod(const library::LibraryMethod& method);

private:
    QMainWindow& m_window;
    CChildView& m_view;
    OpenFiles m_open;
};
