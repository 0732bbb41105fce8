#pragma once

// What the methods library may hold, and so what an import keeps and the index loads. The
// Council's library has some 25,000 methods; its longest title is about 110 characters and its
// longest place notation a few hundred. The bounds are far beyond any real library, and keep a
// hostile file from filling memory or leaving an index that cannot be loaded.

#include <QtGlobal>

namespace library {

inline constexpr int kMaxMethods = 1000000; // some forty times the library

// The longest texts a method keeps, in characters (UTF-16 units, as QString counts them).
inline constexpr int kMaxTitleChars = 1000;
inline constexpr int kMaxNotationChars = 10000;
inline constexpr int kMaxClassificationChars = 100;
inline constexpr int kMaxLeadHeadChars = 100;

// The longest run of bytes without markup ('<' or '>') the reader takes: any longer text is
// refused before it is held in memory, for the XML reader keeps a text whole until its end.
inline constexpr qint64 kMaxTextRunBytes = qint64(1) << 20;

// The deepest elements nest inside one the reader passes over or takes the text of. The
// Council's file nests a handful deep; the XML reader keeps every open element, so a file of
// endless unclosed elements is refused here rather than filling memory.
inline constexpr int kMaxNesting = 100;

// The largest library read, in bytes of XML: some fifty times the Council's file. Anything
// larger is refused before a byte of it is parsed, and a zip entry that gives more is cut off.
inline constexpr qint64 kMaxLibraryBytes = qint64(512) << 20;

} // namespace library
