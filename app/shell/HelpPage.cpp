/*
 * Chooses Online Help's address: the configured site's help page when it forms an http or https
 * address with a host, else the installed guide or, when built in and the installed one is absent,
 * the source tree's guide.
 */
#include "shell/HelpPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr const char* kHelpPath = "/Vantrel/Index.shtml";

QUrl SitePage(const std::string& helpSite) {
    QString site = QString::fromUtf8(helpSite.data(), static_cast<qsizetype>(helpSite.size()));
    site = site.trimmed();
    while (site.endsWith('/')) {
        site.chop(1);
    }
    if (site.isEmpty()) {
        return {};
    }
    if (!site.contains(QStringLiteral("://"))) {
        site.prepend(QStringLiteral("http://"));
    }
    const QUrl url(site + QLatin1String(kHelpPath), QUrl::StrictMode);
    const bool web =
        url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    // Any other scheme, an invalid address or an empty host gives an empty URL, so HelpUrl falls
    // back to a local guide.
    return url.isValid() && web && !url.host().isEmpty() ? url : QUrl();
}

} // namespace

QString InstalledGuide(const QString& programDir) {
    // With programDir "/usr/bin" this is "/usr/share/doc/vantrel/guide/index.html".
    return QDir::cleanPath(programDir + QStringLiteral("/../share/doc/vantrel/guide/index.html"));
}

QUrl HelpUrl(const std::string& helpSite) {
    if (const QUrl site = SitePage(helpSite); !site.isEmpty()) {
        return site;
    }
    const QString installed = InstalledGuide(QCoreApplication::applicationDirPath());
#ifdef VANTREL_SOURCE_GUIDE
    if (!QFileInfo::exists(installed) && QFileInfo::exists(QStringLiteral(VANTREL_SOURCE_GUIDE))) {
        return QUrl::fromLocalFile(QStringLiteral(VANTREL_SOURCE_GUIDE));
    }
#endif
    return QUrl::fromLocalFile(installed);
}
