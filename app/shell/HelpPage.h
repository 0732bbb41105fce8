#pragma once

#include <QString>
#include <QUrl>

#include <string>

// Online Help's page. With the Config text "Help Site" set to a web address, the page
// "/Vantrel/Index.shtml" of that site:
//   "https://help.example.org/" → https://help.example.org/Vantrel/Index.shtml
// Without one (or with an address that is not http or https), the user guide installed with
// the program: <prefix>/share/doc/vantrel/guide/index.html beside bin/, else the guide of the
// source tree the program was built from.
QUrl HelpUrl(const std::string& helpSite);

// The installed user guide, for a program whose executable lies in `programDir`.
QString InstalledGuide(const QString& programDir);
