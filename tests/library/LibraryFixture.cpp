/*
 * Builds test inputs for the methods library: it turns rows of the methods tsv into the Council's
 * XML layout, wraps hand-written XML bodies in the Council's root element, reads and writes whole
 * files, and returns small.zip with one header field altered. WriteCouncilXml relies on ClassOf to
 * split each title into a set key, so methods that share stage, class, the little and differential
 * flags and lead length land in one methodSet. The zip patcher finds the central directory from
 * the archive's last 22 bytes, so small.zip must stay without a trailing comment.
 */
#include "tests/library/LibraryFixture.h"

#include <QFile>
#include <QXmlStreamWriter>
#include <QtEndian>

#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

namespace fixture {

std::string ClassOf(const std::string& title, bool& little, bool& differential) {
    // Longest first, so "Treble Bob" is not taken for "Bob".
    static const char* const kClasses[] = {"Treble Bob", "Treble Place", "Surprise", "Delight",
                                           "Alliance",   "Hybrid",       "Place",    "Bob"};
    // With no space in the title, rfind gives npos and substr keeps the whole title as the name.
    const std::size_t lastSpace = title.rfind(' ');
    const std::string name = title.substr(0, lastSpace); // without the stage
    little = differential = false;
    for (const std::string cls : kClasses) {
        // The class must follow a space: "Cambridge Surprise Major" gives the name "Cambridge
        // Surprise", which ends in " Surprise", so before is "Cambridge" and neither flag is set.
        if (!name.ends_with(" " + cls))
            continue;
        const std::string before = name.substr(0, name.size() - cls.size() - 1);
        little = before.ends_with(" Little");
        differential =
            before.ends_with(" Differential") || before.ends_with(" Differential Little");
        return cls;
    }
    // A name that ends in none of the classes, as in "Grandsire Doubles", yields the empty class
    // with both flags false.
    return {};
}

bool WriteCouncilXml(const std::vector<TsvMethod>& methods, const QString& path) {
    // stage, class, little, differential, lead length → the methods of that set
    using SetKey = std::tuple<int, std::string, bool, bool, int>;
    // std::map keeps the sets ordered by key, stage first, so the file comes out in the same order
    // on every run. The pointers into methods are valid only while the vector lives, which holds
    // for the length of this call.
    std::map<SetKey, std::vector<const TsvMethod*>> sets;
    for (const TsvMethod& method : methods) {
        bool little = false, differential = false;
        const std::string cls = ClassOf(method.title, little, differential);
        sets[{method.stage, cls, little, differential, method.leadLength}].push_back(&method);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(
        QStringLiteral("http://www.cccbr.org.uk/methods/schemas/2007/05/methods"));
    xml.writeStartElement(QStringLiteral("collection"));
    xml.writeAttribute(QStringLiteral("date"), QStringLiteral("2026-11-30"));
    // Ids count across all sets, so each one is unique in the file: m1, m2 and so on, in the order
    // the methods are written.
    int id = 0;
    for (const auto& [key, members] : sets) {
        const auto& [stage, cls, little, differential, leadLength] = key;
        xml.writeStartElement(QStringLiteral("methodSet"));
        xml.writeStartElement(QStringLiteral("properties"));
        xml.writeStartElement(QStringLiteral("classification"));
        if (little)
            xml.writeAttribute(QStringLiteral("little"), QStringLiteral("true"));
        if (differential)
            xml.writeAttribute(QStringLiteral("differential"), QStringLiteral("true"));
        xml.writeCharacters(QString::fromStdString(cls));
        xml.writeEndElement();
        xml.writeTextElement(QStringLiteral("stage"), QString::number(stage));
        xml.writeTextElement(QStringLiteral("lengthOfLead"), QString::number(leadLength));
        xml.writeTextElement(QStringLiteral("numberOfHunts"), QStringLiteral("1"));
        xml.writeEndElement(); // properties
        for (const TsvMethod* method : members) {
            xml.writeStartElement(QStringLiteral("method"));
            xml.writeAttribute(QStringLiteral("id"), QStringLiteral("m%1").arg(++id));
            xml.writeTextElement(QStringLiteral("title"), QString::fromStdString(method->title));
            xml.writeTextElement(QStringLiteral("notation"),
                                 QString::fromStdString(method->notation));
            xml.writeTextElement(QStringLiteral("leadHead"),
                                 QString::fromStdString(method->leadHead));
            xml.writeEndElement();
        }
        xml.writeEndElement(); // methodSet
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // Checks the writer and the file together, so a failed write to the device returns false
    // instead of leaving a short file reported as good.
    return !xml.hasError() && file.error() == QFile::NoError;
}

QByteArray CouncilXml(const QByteArray& body) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<collection xmlns=\""
                      "http://www.cccbr.org.uk/methods/schemas/2007/05/methods\">") +
           body + "</collection>\n";
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // A missing file and an empty one both come back as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Short-circuits: a partial write or a failed flush counts as a failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray PatchedSmallZip(ZipField field, quint32 value) {
    QByteArray zip = ReadBytes(QString::fromUtf8(kLibraryData) + QStringLiteral("/small.zip"));
    // The entry's own header is at 0; the end of the central directory is the last 22 bytes
    // (the zip has no comment) and gives where the central directory starts.
    const auto at = [&](qsizetype offset) { return reinterpret_cast<uchar*>(zip.data()) + offset; };
    // Byte 16 of the end-of-central-directory record holds the directory's offset from the start
    // of the archive.
    const qsizetype central = qFromLittleEndian<quint32>(at(zip.size() - 22 + 16));
    const auto patch = [&](qsizetype offset) {
        const quint32 old = qFromLittleEndian<quint32>(at(offset));
        // Size overwrites the field, while the CRC cases XOR it. A value of 0 leaves the CRC as it
        // was, and 1 flips its lowest bit.
        qToLittleEndian<quint32>(field == ZipField::Size ? value : old ^ value, at(offset));
    };
    switch (field) {
    case ZipField::Crc:
        // In the zip format the CRC sits at byte 14 of the local header and byte 16 of the central
        // directory entry. The uncompressed size sits at 22 and 24 of the same headers.
        patch(14);
        patch(central + 16);
        break;
    case ZipField::CentralCrc:
        patch(central + 16);
        break;
    case ZipField::Size:
        patch(22);
        patch(central + 24);
        break;
    }
    return zip;
}

} // namespace fixture
