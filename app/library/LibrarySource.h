#pragma once

// The file a user imports: the library's XML file as it is, or a .zip holding it (the Council
// publishes it zipped). A zip is recognised by its first bytes, whatever its name.
//   "CCCBR_methods.xml" → the file;  "CCCBR_methods.xml.zip" → its first *.xml entry

#include <QIODevice>
#include <QString>

#include <memory>

namespace library {

// The largest library read, in bytes of XML: some fifty times the Council's file. Anything
// larger is refused before a byte of it is parsed.
inline constexpr qint64 kMaxLibraryBytes = qint64(512) << 20;

struct LibrarySource {
    std::shared_ptr<QIODevice> device; // open for reading; null when the file cannot be read
    qint64 size = 0;                   // bytes of XML it will give
    QString error;                     // why there is no device
};

LibrarySource OpenLibrarySource(const QString& path);

} // namespace library
