#include "library/LibraryReader.h"

#include "library/LibraryLimits.h"
#include "notation/convert/NotationToZelq.h"

#include <QLocale>
#include <QXmlStreamReader>

#include <algorithm>

namespace library {

namespace {

constexpr qint64 kChunk = 1 << 16; // most bytes the guard passes on at once
constexpr int kShownChars = 80;    // of a title or notation quoted in a message

// A text as a message quotes it: at most kShownChars characters.
QString Shown(const QString& text) {
    return text.size() <= kShownChars ? text : text.left(kShownChars) + QStringLiteral("…");
}

// What the XML reader is given of the library. The XML reader keeps a text whole until its
// end, so a run of bytes without markup longer than any real text stops the read before it is
// held; so do more bytes than a library has, and a request to stop. Progress is heard here,
// at every read, so a file of no methods shows it too.
class Guard : public QIODevice {
public:
    Guard(QIODevice& in, const Progress& progress, const std::atomic_bool* cancelled)
        : m_in(in), m_progress(progress), m_cancelled(cancelled) {
        QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    bool Cancelled() const { return m_cancelled != nullptr && m_cancelled->load(); }
    // Why no more bytes were given, or empty.
    const QString& Stopped() const { return m_stopped; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (m_stopped.isEmpty() && Cancelled())
            m_stopped = QStringLiteral("the import was cancelled");
        if (!m_stopped.isEmpty())
            return -1;
        const qint64 read = m_in.read(data, std::min(maxSize, kChunk));
        if (read <= 0)
            return read;
        for (qint64 i = 0; i < read; ++i) {
            if (data[i] == '<' || data[i] == '>')
                m_run = 0;
            else if (++m_run > kMaxTextRunBytes)
                return Stop(QStringLiteral("it holds a text of more than %1 MB, which no methods "
                                           "library has")
                                .arg(kMaxTextRunBytes >> 20));
        }
        m_given += read;
        // A zip entry may hold more than its header said: the limit holds for what is read.
        if (m_given > kMaxLibraryBytes)
            return Stop(QStringLiteral("the library gives more than %1 MB of XML")
                            .arg(kMaxLibraryBytes >> 20));
        if (m_progress)
            m_progress(m_given);
        return read;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 Stop(const QString& why) {
        m_stopped = why;
        return -1;
    }

    QIODevice& m_in;
    const Progress& m_progress;
    const std::atomic_bool* m_cancelled;
    QString m_stopped;
    qint64 m_given = 0; // bytes given to the XML reader
    qint64 m_run = 0;   // bytes since the last '<' or '>'
};

// An element's text, at most a bound of it; `whole` is false when there was more.
struct Text {
    QString text;
    bool whole = true;
};

// What a methodSet's properties give its methods; a method may override any of them.
struct Properties {
    int stage = 0;
    QString classification;
    bool little = false;
    bool differential = false;
    int leadLength = 0;
    QString tooLong; // a property longer than any library has: "its classification"
};

class Reader {
public:
    Reader(QIODevice& in, const Progress& progress, const std::atomic_bool* cancelled)
        : m_guard(in, progress, cancelled), m_xml(&m_guard) {}

    ReadResult Read() {
        if (!ReadRoot())
            return Finish();
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"methodSet")
                ReadMethodSet();
            else
                PassOver();
        }
        if (!m_xml.hasError() && m_result.methods.empty() && m_result.error.isEmpty())
            m_result.error =
                m_result.skipped == 0
                    ? QStringLiteral("the file holds no methods")
                    : QStringLiteral("every method was skipped: %1").arg(SkippedText(m_result));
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
                    .arg(Shown(m_xml.name().toString()), Shown(m_xml.namespaceUri().toString()),
                         QLatin1String(kNamespace));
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
                PassOver();
        }
    }

    // <properties> <stage>…</stage> <classification …>…</classification> … </properties>
    void ReadProperties(Properties& properties) {
        while (m_xml.readNextStartElement()) {
            if (!ReadProperty(properties))
                PassOver();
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
            Take(properties.classification, kMaxClassificationChars,
                 QStringLiteral("its classification"), properties.tooLong);
        } else {
            return false;
        }
        return true;
    }

    // <method id="…"> <title>…</title> <notation>…</notation> <leadHead>…</leadHead> … </method>
    void ReadMethod(Properties properties) {
        LibraryMethod method;
        QString tooLong;
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == u"title")
                Take(method.title, kMaxTitleChars, QStringLiteral("its title"), tooLong);
            else if (name == u"notation")
                Take(method.notation, kMaxNotationChars, QStringLiteral("its place notation"),
                     tooLong);
            else if (name == u"leadHead")
                Take(method.leadHead, kMaxLeadHeadChars, QStringLiteral("its lead head"), tooLong);
            else if (!ReadProperty(properties))
                PassOver();
        }
        if (m_xml.hasError())
            return; // cut off inside the method: the error says so
        method.stage = properties.stage;
        method.classification = properties.classification;
        method.little = properties.little;
        method.differential = properties.differential;
        method.leadLength = properties.leadLength;
        Keep(std::move(method), tooLong.isEmpty() ? properties.tooLong : tooLong);
    }

    // Adds the method when it can be rung; counts it as skipped otherwise.
    void Keep(LibraryMethod method, const QString& tooLong) {
        SkipReason kind{};
        const QString fault = Fault(method, tooLong, kind);
        if (!fault.isEmpty()) {
            const QString what =
                (method.title.isEmpty() ? QStringLiteral("(no title)") : Shown(method.title)) +
                QStringLiteral(": ") + fault;
            if (m_result.skipped++ == 0)
                m_result.firstSkipped = what;
            Skipped& skipped = m_result.skippedFor[static_cast<std::size_t>(kind)];
            if (skipped.count++ == 0)
                skipped.first = what;
            return;
        }
        if (m_result.methods.size() >= static_cast<std::size_t>(kMaxMethods)) {
            m_xml.raiseError(QStringLiteral("the library holds more than %1 methods, more than "
                                            "the index can hold")
                                 .arg(QLocale(QLocale::English).toString(kMaxMethods)));
            return;
        }
        m_result.methods.push_back(std::move(method));
    }

    // Why the method cannot be rung, or nothing; `kind` says which reason it is.
    static QString Fault(const LibraryMethod& method, const QString& tooLong, SkipReason& kind) {
        kind = SkipReason::TooLong;
        if (!tooLong.isEmpty())
            return tooLong;
        kind = SkipReason::NoTitle;
        if (method.title.isEmpty())
            return QStringLiteral("no title");
        kind = SkipReason::Stage;
        if (method.stage < kMinStage || method.stage > kMaxStage)
            return QStringLiteral("stage %1 is not from %2 to %3")
                .arg(method.stage)
                .arg(kMinStage)
                .arg(kMaxStage);
        kind = SkipReason::Notation;
        std::string error;
        if (!notation::ZelqFromNotation(method.notation.toStdString(), method.stage, {}, error))
            return QStringLiteral("notation \"%1\": %2")
                .arg(Shown(method.notation), QString::fromStdString(error));
        return {};
    }

    // The current element's text into `into`, trimmed; when longer than `bound` characters,
    // `tooLong` names it ("its title is longer than 1000 characters") and `into` keeps a part.
    void Take(QString& into, int bound, const QString& what, QString& tooLong) {
        const Text text = ElementText(bound);
        into = text.text;
        if ((!text.whole || into.size() > bound) && tooLong.isEmpty())
            tooLong = QStringLiteral("%1 is longer than %2 characters").arg(what).arg(bound);
    }

    // Passes over the current element, as QXmlStreamReader::skipCurrentElement does, but no
    // deeper than kMaxNesting.
    void PassOver() {
        int depth = 1;
        while (depth > 0 && m_xml.readNext() != QXmlStreamReader::Invalid) {
            if (m_xml.isStartElement() && !Deeper(depth))
                return;
            if (m_xml.isEndElement())
                --depth;
        }
    }

    // One element deeper; false, the read stopped, when that is deeper than any library nests.
    bool Deeper(int& depth) {
        if (++depth <= kMaxNesting)
            return true;
        m_xml.raiseError(QStringLiteral("line %1 nests elements more than %2 deep, which no "
                                        "methods library does")
                             .arg(m_xml.lineNumber())
                             .arg(kMaxNesting));
        return false;
    }

    // The current element's text with its child elements passed over, as
    // QXmlStreamReader::readElementText gives it, but holding no more than `bound` characters
    // and the white space that may surround them.
    Text ElementText(int bound) {
        const qsizetype most = qsizetype(bound) * 2 + 64;
        Text text;
        int depth = 1;
        while (depth > 0 && m_xml.readNext() != QXmlStreamReader::Invalid) {
            if (m_xml.isStartElement()) {
                if (!Deeper(depth))
                    break;
            } else if (m_xml.isEndElement()) {
                --depth;
            } else if (depth == 1 && (m_xml.isCharacters() || m_xml.isEntityReference())) {
                const QStringView part = m_xml.text();
                if (text.text.size() + part.size() > most)
                    text.whole = false;
                text.text += part.left(std::max<qsizetype>(most - text.text.size(), 0));
            }
        }
        text.text = text.text.trimmed();
        return text;
    }

    int Number() {
        bool ok = false;
        const Text text = ElementText(32);
        const int value = text.text.toInt(&ok);
        return ok && text.whole ? value : 0;
    }

    ReadResult Finish() {
        if (!m_guard.Stopped().isEmpty())
            m_result.error = m_guard.Stopped();
        else if (m_xml.hasError())
            m_result.error = XmlError();
        m_result.cancelled = m_guard.Cancelled() && !m_guard.Stopped().isEmpty();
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

    Guard m_guard;
    QXmlStreamReader m_xml;
    ReadResult m_result;
    bool m_rootRead = false; // the root element was read: later errors are in an XML file
};

} // namespace

QString SkippedText(const ReadResult& result) {
    const QString why[kSkipKinds] = {
        QStringLiteral("with no title"),
        QStringLiteral("with a text longer than any library has"),
        QStringLiteral("whose stage is not from %1 to %2").arg(kMinStage).arg(kMaxStage),
        QStringLiteral("whose place notation cannot be read"),
    };
    QStringList parts;
    for (std::size_t kind = 0; kind < kSkipKinds; ++kind) {
        const Skipped& skipped = result.skippedFor[kind];
        if (skipped.count > 0)
            parts << QStringLiteral("%1 %2 (the first: %3)")
                         .arg(skipped.count)
                         .arg(why[kind], skipped.first);
    }
    return parts.join(QStringLiteral(", "));
}

ReadResult ReadLibrary(QIODevice& in, const Progress& progress, const std::atomic_bool* cancelled) {
    return Reader(in, progress, cancelled).Read();
}

} // namespace library
