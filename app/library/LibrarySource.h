#pragma once

// The file a user imports: the library's XML file as it is, or a .zip holding it (the Council
// publishes it zipped). A zip is recognised by its first bytes, whatever its name.
//   "CCCBR_methods.xml" → the file;  "CCCBR_methods.xml.zip" → its first *.xml entry

#include "library/LibraryLimits.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

namespace library {

struct LibrarySource {
    std::unique_ptr<QIODevice> device; // open for reading; null when the file cannot be read
    qint64 size = 0;                   // bytes of XML it will give
    QString error;                     // why there is no device
    // Once the reader is done: reads what it left and says why what the source gave is not
    // whole, or nothing. A zip entry's length and CRC can be checked only at its end. Empty
    // for a plain file.
    std::function<QString()> finish;
};

// Opens the file through the one opener, so a FIFO or a device is refused at once.
LibrarySource OpenLibrarySource(const QString& path);

} // namespace library
