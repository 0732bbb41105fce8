#pragma once

// Starting a practice: from Method > Practice (Ctrl+P) on the window's method, or from
// `vantrel --practice` on the command line; and Method > Practice History.

#include "practice/Engine.h"
#include "shell/practice/PracticeSession.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMainWindow;
class CPracticeWindow;

namespace practiceui {

// A method as a practice names it, by its title and stage name: "Plain Bob Minor".
QString MethodTitle(const std::string& title, int stage);

// The practice of `request`: its method by name (a method of Vantrel's or the library's) on
// `request.stage` bells, or its touch file; the blow interval from the sound settings for
// that stage. Nothing, with the reason, when the method or touch cannot be had.
std::optional<practice::Setup> MakeSetup(const PracticeRequest& request, QString& title,
                                         std::string& error);

// The practice `vantrel --practice BELL[,BELL] …` asks for, from the arguments past the
// program's name, its relative paths counted from `folder` (as given when empty): a second
// `vantrel --practice` hands its arguments and folder to the running window. Nothing when the
// arguments ask for no practice, with the reason when they cannot be read.
std::optional<PracticeRequest> PracticeFromArguments(const std::vector<std::string>& arguments,
                                                     const std::string& folder, std::string& error);

// practice-history.csv in the program's data folder (the XDG data home's).
std::string HistoryPath();

// Opens the practice window on `request`; a message instead when it cannot start.
CPracticeWindow* StartPractice(QWidget* parent, const PracticeRequest& request, bool sound = true,
                               bool showReport = true);

// The method the window shows: its name in the method list and its stage.
struct WindowMethod {
    std::string name;
    int stage = 0;
};

// Method > Practice… (Ctrl+P) and Method > Practice History… at the end of the Method menu;
// `start` opens the practice the dialog asks for.
void AddMenuItems(QMainWindow& window, std::function<WindowMethod()> shown,
                  std::function<void(const PracticeRequest&)> start);

} // namespace practiceui
