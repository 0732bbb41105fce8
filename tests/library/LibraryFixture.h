#pragma once

// The methods library of tests/data/methods-library.tsv written out in the Central Council's
// XML layout: one methodSet per stage, classification and lead length, as the Council groups
// them. Made at test time, so no copy of the large file is kept in the tree.

#include "tests/support/MethodsLibraryTsv.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace fixture {

using TsvMethod = testdata::TsvMethod;

// the tsv's rows after its header
inline std::vector<TsvMethod> ReadTsv(const std::string& path) {
    return testdata::ReadMethodsLibraryTsv(path);
}

// The classification a title ends in, before its stage: "Cambridge Surprise Major" →
// "Surprise"; "Little Bob Major" → "Bob" with `little`; "Grandsire Doubles" → "".
std::string ClassOf(const std::string& title, bool& little, bool& differential);

// Writes the methods as the Council's XML to `path`. False when it cannot be written.
bool WriteCouncilXml(const std::vector<TsvMethod>& methods, const QString& path);

// `body` inside the Council's root element: <?xml…?><collection xmlns="…">body</collection>.
QByteArray CouncilXml(const QByteArray& body);

// The whole file at `path`, or nothing.
QByteArray ReadBytes(const QString& path);

// Writes `bytes` as the file at `path`; false when it cannot be written.
bool Write(const QString& path, const QByteArray& bytes);

// A field of the one entry of tests/data/library/small.zip (deflated small.xml, 2784 bytes).
enum class ZipField {
    Crc,        // its CRC in the entry's own header and the central directory, XOR the value
    CentralCrc, // the same in the central directory alone, so the two headers disagree
    Size,       // its uncompressed size in both headers, set to the value
};

// small.zip with `field` of its entry changed as ZipField says; the compressed data is intact.
QByteArray PatchedSmallZip(ZipField field, quint32 value);

inline const char* kTsv = VANTREL_TEST_DATA "/methods-library.tsv";
inline const char* kLibraryData = VANTREL_TEST_DATA "/library";

} // namespace fixture
