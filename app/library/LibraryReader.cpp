#include "library/LibraryReader.h"

#include "library/LibrarySource.h"
#include "notation/convert/NotationToZelq.h"

#include <QXmlStreamReader>

namespace library {

namespace {

constexpr int kProgressEvery = 256; // methods between two progress reports

// What a methodSet's properties give its methods; a method may override any of them.
struct Properties {
    int stage = 0;
    QString classification;
    bool little = false;
    bool differential = false;
    int leadLength = 0;
};

class Reader {
public:
    Reader(QIODevice& in, const Progress& progress) : m_xml(&in), m_in(in), m_progress(progress) {}

    ReadResult Read() {
        if (!ReadRoot())
            return Finish();
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"methodSet")
                ReadMethodSet();
            else
                m_xml.skipCurrentElement();
        }
        if (!m_xml.hasError() && m_result.methods.empty() && m_result.error.isEmpty())
            m_result.error = QStringLiteral("the file holds no methods");
        return Finish();
    }

private:
    // <collection xmlns="…methods"> …
    bool ReadRoot() {
        if (!m_xml.readNextStartElement())
            return false;
        m_rootRead = true;
        if (m_xml.name() != u"collection" || m_xml.namespaceUri() != QLatin1String(kNamespace)) {
            m_result.error =
                QStringLiteral("not a methods library: the file's root element is "
                               "<%1> in the namespace \"%2\", not <collection> in "
                               "\"%3\"")
                    .arg(m_xml.name(), m_xml.namespaceUri(), QLatin1String(kNamespace));
            return false;
        }
        return true;
    }

    // <methodSet> <properties>…</properties> <method>…</method>… </methodSet>
    void ReadMethodSet() {
        Properties properties;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"properties")
                ReadProperties(properties);
            else if (m_xml.name() == u"method")
                ReadMethod(properties);
            else
                m_xml.skipCurrentElement();
        }
    }

    // <properties> <stage>…</stage> <classification …>…</classification> … </properties>
    void ReadProperties(Properties& properties) {
        while (m_xml.readNextStartElement()) {
            if (!ReadProperty(properties))
                m_xml.skipCurrentElement();
        }
    }

    // One property element into `properties`; false when it is none of those kept.
    bool ReadProperty(Properties& properties) {
        const auto name = m_xml.name();
        if (name == u"stage") {
            properties.stage = Number();
        } else if (name == u"lengthOfLead") {
            properties.leadLength = Number();
        } else if (name == u"classification") {
            const QXmlStreamAttributes attributes = m_xml.attributes();
            properties.little = attributes.value(QLatin1String("little")) == u"true";
            properties.differential = attributes.value(QLatin1String("differential")) == u"true";
            properties.classification = Text();
        } else {
            return false;
        }
        return true;
    }

    // <method id="…"> <title>…</title> <notation>…</notation> <leadHead>…</leadHead> … </method>
    void ReadMethod(Properties properties) {
        LibraryMethod method;
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == u"title")
                method.title = Text();
            else if (name == u"notation")
                method.notation = Text();
            else if (name == u"leadHead")
                method.leadHead = Text();
            else if (!ReadProperty(properties))
                m_xml.skipCurrentElement();
        }
        if (m_xml.hasError())
            return; // cut off inside the method: the error says so
        method.stage = properties.stage;
        method.classification = properties.classification;
        method.little = properties.little;
        method.differential = properties.differential;
        method.leadLength = properties.leadLength;
        Keep(std::move(method));
    }

    // Adds the method when it can be rung; counts it as skipped otherwise.
    void Keep(LibraryMethod method) {
        const QString fault = Fault(method);
        if (!fault.isEmpty()) {
            if (m_result.skipped++ == 0)
                m_result.firstSkipped =
                    (method.title.isEmpty() ? QStringLiteral("(no title)") : method.title) +
                    QStringLiteral(": ") + fault;
            return;
        }
        m_result.methods.push_back(std::move(method));
        if (m_result.methods.size() % kProgressEvery != 0)
            return;
        // A zip entry may hold more than its header said: the limit holds for what is read.
        if (m_in.pos() > kMaxLibraryBytes)
            m_xml.raiseError(QStringLiteral("the library gives more than %1 MB of XML")
                                 .arg(kMaxLibraryBytes >> 20));
        else if (m_progress)
            m_progress(m_in.pos());
    }

    // Why the method cannot be rung, or nothing.
    static QString Fault(const LibraryMethod& method) {
        if (method.title.isEmpty())
            return QStringLiteral("no title");
        if (method.stage < kMinStage || method.stage > kMaxStage)
            return QStringLiteral("stage %1 is outside %2 to %3")
                .arg(method.stage)
                .arg(kMinStage)
                .arg(kMaxStage);
        std::string error;
        if (!notation::ZelqFromNotation(method.notation.toStdString(), method.stage, {}, error))
            return QStringLiteral("notation \"%1\": %2")
                .arg(method.notation, QString::fromStdString(error));
        return {};
    }

    QString Text() { return m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed(); }

    int Number() {
        bool ok = false;
        const int value = Text().toInt(&ok);
        return ok ? value : 0;
    }

    ReadResult Finish() {
        if (m_xml.hasError())
            m_result.error = XmlError();
        if (!m_result.error.isEmpty())
            m_result.methods.clear();
        return std::move(m_result);
    }

    QString XmlError() const {
        const QString where =
            QStringLiteral("line %1, column %2").arg(m_xml.lineNumber()).arg(m_xml.columnNumber());
        if (m_xml.error() == QXmlStreamReader::CustomError)
            return m_xml.errorString();
        if (!m_rootRead)
            return QStringLiteral("not an XML file (%1: %2)").arg(where, m_xml.errorString());
        if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return QStringLiteral("the file ends early, at %1: it seems cut short").arg(where);
        return QStringLiteral("XML error at %1: %2").arg(where, m_xml.errorString());
    }

    QXmlStreamReader m_xml;
    QIODevice& m_in;
    const Progress& m_progress;
    ReadResult m_result;
    bool m_rootRead = false; // the root element was read: later errors are in an XML file
};

} // namespace

ReadResult ReadLibrary(QIODevice& in, const Progress& progress) {
    return Reader(in, progress).Read();
}

} // namespace library
