/*
 * Turns a library method's stored fields into the words shown to users. The class text puts the
 * differential and little flags ahead of the class name. A stage is named from a table where one
 * exists and shown as its number otherwise.
 */
#include "library/LibraryMethod.h"

#include <array>

namespace library {

QString ClassName(const QString& classification) {
    return classification.isEmpty() ? QStringLiteral("Principle") : classification;
}

QString ClassText(const LibraryMethod& method) {
    QString text;
    // The flags come first in a fixed order: both set on "Surprise" gives "Differential Little
    // Surprise".
    if (method.differential)
        text += QStringLiteral("Differential ");
    if (method.little)
        text += QStringLiteral("Little ");
    return text + ClassName(method.classification);
}

QString StageName(int stage) {
    static const std::array<const char*, 21> kNames{
        "",         "",          "Two",     "Singles",  "Minimus",  "Doubles",  "Minor",
        "Triples",  "Major",     "Caters",  "Royal",    "Cinques",  "Maximus",  "Sextuples",
        "Fourteen", "Septuples", "Sixteen", "Octuples", "Eighteen", "Nonuples", "Twenty"};
    // Only stages 2 to 20 get names. Others, e.g. 23 or 0, fall to their number, so the empty
    // entries at 0 and 1 are never returned.
    if (stage >= kMinStage && stage < static_cast<int>(kNames.size()))
        return QString::fromLatin1(kNames[stage]);
    return QString::number(stage);
}

} // namespace library
