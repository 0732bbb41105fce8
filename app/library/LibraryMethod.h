#pragma once

// One method of the methods library, as the index keeps it.
//   title "Cambridge Surprise Major", stage 8, classification "Surprise", lead length 32,
//   lead head "15738264", notation "-38-14-1258-36-14-58-16-78,12"

#include <QString>

namespace library {

inline constexpr int kMinStage = 2;  // fewer bells make no change
inline constexpr int kMaxStage = 33; // the bell symbols end at Z

struct LibraryMethod {
    QString title;             // the full title, unique in the library
    int stage = 0;             // bells
    QString classification;    // "Surprise", "Treble Bob", …; empty for a principle
    bool little = false;       // the classification's "little" attribute
    bool differential = false; // the classification's "differential" attribute
    int leadLength = 0;        // changes in one lead; 0 when the file gives none
    QString leadHead;          // the row after one lead, "15738264"; may be empty
    QString notation;          // the Council's place notation, `-` a cross, one `,` at most
};

// The classification as a ringer says it: "Little Surprise", "Differential Bob", "Principle".
QString ClassText(const LibraryMethod& method);

// The name the classification filter shows for a class: "Principle" for the empty one.
QString ClassName(const QString& classification);

// The stage's name: 8 → "Major", 12 → "Maximus", 23 → "23".
QString StageName(int stage);

} // namespace library
