#pragma once

// The Central Council's methods library ("Method XML 1.0") read as a stream: the root
// `collection` in the Council's namespace holds `methodSet`s; each set's `properties` (stage,
// classification, lengthOfLead, …) apply to its `method`s (title, notation, leadHead, …), and
// a method may repeat a property for itself. Unknown elements and attributes are passed over.
//
//   <collection xmlns="http://www.cccbr.org.uk/methods/schemas/2007/05/methods">
//     <methodSet><properties><stage>6</stage><classification>Surprise</classification>
//       <lengthOfLead>24</lengthOfLead></properties>
//       <method id="m1"><title>Cambridge Surprise Minor</title>
//         <notation>-36-14-12-36-14-56,12</notation><leadHead>156342</leadHead></method>
//     </methodSet></collection>
//   → one method: "Cambridge Surprise Minor", stage 6, "Surprise", 24, "156342"

#include "library/LibraryMethod.h"

#include <QIODevice>

#include <functional>
#include <vector>

namespace library {

inline constexpr char kNamespace[] = "http://www.cccbr.org.uk/methods/schemas/2007/05/methods";

struct ReadResult {
    std::vector<LibraryMethod> methods; // in file order
    int skipped = 0;      // methods left out: no title, a stage out of range or bad notation
    QString firstSkipped; // the first of them and why: "Foo Minor: position 3: place 7 is …"
    QString error;        // empty when the file was read; otherwise why it is no library
};

// Called now and then while reading with the bytes read so far.
using Progress = std::function<void(qint64 bytesRead)>;

// Reads the whole library from `in` (open for reading). Every method's notation is checked by
// converting it, so whatever the index holds can be rung.
ReadResult ReadLibrary(QIODevice& in, const Progress& progress = {});

} // namespace library
