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

#include <array>
#include <atomic>
#include <functional>
#include <vector>

namespace library {

inline constexpr char kNamespace[] = "http://www.cccbr.org.uk/methods/schemas/2007/05/methods";

// Why a method is left out of the index.
enum class SkipReason { NoTitle, TooLong, Stage, Notation };
inline constexpr std::size_t kSkipKinds = 4;

struct Skipped {
    int count = 0; // methods left out for this reason
    QString first; // the first of them and why: "Foo Minor: stage 0"
};

struct ReadResult {
    std::vector<LibraryMethod> methods; // in file order
    int skipped = 0;      // methods left out: no title, a stage out of range or bad notation
    QString firstSkipped; // the first of them and why: "Foo Minor: position 3: place 7 is …"
    std::array<Skipped, kSkipKinds> skippedFor; // the same, by reason (SkipReason)
    QString error;          // empty when the file was read; otherwise why it is no library
    bool cancelled = false; // the read was stopped on request (`error` says so too)
};

// The methods left out, counted by reason, as one clause: "2 whose stage is not from 2 to 33
// (the first: Foo Minor: stage 0), 1 whose place notation cannot be read (the first: …)".
QString SkippedText(const ReadResult& result);

// Called now and then while reading with the bytes read so far.
using Progress = std::function<void(qint64 bytesRead)>;

// Reads the whole library from `in` (open for reading). Every method's notation is checked by
// converting it, so whatever the index holds can be rung. No text longer than the library's
// bounds is held (LibraryLimits.h), and no more than kMaxMethods methods. When `cancelled`
// becomes true the read stops soon after, with `cancelled` set in the result.
ReadResult ReadLibrary(QIODevice& in, const Progress& progress = {},
                       const std::atomic_bool* cancelled = nullptr);

} // namespace library
