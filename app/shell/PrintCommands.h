#pragma once

// File > Print (Ctrl+Shift+P) with Qt's print preview, and File > Export Diagram (PDF or SVG):
// the blue-line diagram of the method the window shows, at its stage, with its followed bells.

#include "diagrams/DiagramLayout.h"

#include <QObject>

#include <optional>
#include <string>

class CChildView;
class QMainWindow;
class QPrinter;

class CPrintCommands : public QObject {
    Q_OBJECT

public:
    CPrintCommands(QMainWindow& window, CChildView& view);

    // Print… and Export Diagram… at the top of the File menu.
    void SetupMenus();
    void OnFilePrint();
    void OnFileExportDiagram();

    // The diagram of the window's method, or nothing with the reason in `error`.
    std::optional<diagrams::DiagramSource> Source(std::string& error) const;
    // Paints the diagram on `printer`, laid out for its paper.
    void PaintOn(QPrinter& printer) const;
    // The options the export dialog last took; Print uses them too.
    diagrams::DiagramOptions& Options() { return m_options; }

private:
    QMainWindow& m_window;
    CChildView& m_view;
    diagrams::DiagramOptions m_options;
};
