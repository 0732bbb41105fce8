#include "library/LibrarySearch.h"

#include <algorithm>
#include <map>
#include <set>

namespace library {

namespace {

bool IsApostrophe(QChar c) {
    return c == u'\'' || c == u'\u2019';
}

// The words of a folded text: " cambridge s" → {" cambridge", " s"}, each with its space, so
// a find of the word in a folded title matches the start of a title word only.
std::vector<std::string> Words(const std::string& folded) {
    std::vector<std::string> words;
    for (std::size_t start = 0; start < folded.size();) {
        const std::size_t next = folded.find(' ', start + 1);
        words.push_back(folded.substr(start, next - start));
        start = next;
    }
    return words;
}

// The method's name: its title without the stage and the class. "Cambridge Surprise Major" →
// "Cambridge"; "Little Bob Major" (Little Bob) → "" .
QString NameOf(const LibraryMethod& method) {
    QString name = method.title;
    for (const QString& suffix : {StageName(method.stage), ClassText(method)}) {
        if (name.endsWith(u' ' + suffix, Qt::CaseInsensitive))
            name.chop(suffix.size() + 1);
        else if (name.compare(suffix, Qt::CaseInsensitive) == 0)
            name.clear();
    }
    return name;
}

} // namespace

std::string FoldTitle(const QString& title) {
    const QString decomposed = title.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size() + 1);
    bool gap = true;
    for (const QChar c : decomposed) {
        if (c.isMark() || IsApostrophe(c))
            continue;
        if (c.isLetterOrNumber()) {
            if (gap)
                folded += u' ';
            folded += c.toCaseFolded();
            gap = false;
        } else {
            gap = true;
        }
    }
    return folded.toStdString();
}

LibrarySearch::LibrarySearch(std::vector<LibraryMethod> methods) : m_methods(std::move(methods)) {
    std::set<QString> classes;
    for (const LibraryMethod& method : m_methods)
        classes.insert(method.classification);
    m_classes.assign(classes.begin(), classes.end());
    // A name rung at many stages and in many classes is one ringers know: Cambridge before
    // Camborne. Within a name, the shortest title leads: the plain method before its variants.
    std::map<std::string, int> titlesOfName;
    std::vector<const int*> uses; // for each method, the titles of its name
    std::vector<std::string> folded;
    for (const LibraryMethod& method : m_methods) {
        int& titles = titlesOfName[FoldTitle(NameOf(method))];
        ++titles;
        uses.push_back(&titles);
        folded.push_back(FoldTitle(method.title));
    }
    std::vector<int> order(m_methods.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        if (*uses[a] != *uses[b])
            return *uses[a] > *uses[b];
        if (folded[a].size() != folded[b].size())
            return folded[a].size() < folded[b].size();
        return folded[a] < folded[b];
    });
    m_entries.reserve(order.size());
    for (const int i : order) {
        const LibraryMethod& method = m_methods[i];
        const auto cls =
            std::lower_bound(m_classes.begin(), m_classes.end(), method.classification);
        const std::size_t length = std::min<std::size_t>(folded[i].size(), UINT16_MAX);
        m_entries.push_back({static_cast<std::uint32_t>(m_folded.size()),
                             static_cast<std::uint16_t>(length),
                             static_cast<std::uint8_t>(std::clamp(method.stage, 0, 255)),
                             static_cast<std::uint8_t>(cls - m_classes.begin()), i});
        m_folded.append(folded[i], 0, length);
    }
}

std::vector<int> LibrarySearch::Find(const Query& query, std::size_t limit) const {
    const std::vector<std::string> words = Words(FoldTitle(query.text));
    int classIndex = -1; // any
    if (query.classification) {
        const auto cls = std::find(m_classes.begin(), m_classes.end(), *query.classification);
        if (cls == m_classes.end())
            return {};
        classIndex = static_cast<int>(cls - m_classes.begin());
    }
    std::vector<int> found;
    for (const Entry& entry : m_entries) {
        if (found.size() >= limit)
            break;
        if ((query.stage != 0 && int(entry.stage) != query.stage) ||
            (classIndex >= 0 && entry.classIndex != classIndex))
            continue;
        const bool all = std::all_of(words.begin(), words.end(), [&](const std::string& word) {
            return Folded(entry).find(word) != std::string_view::npos;
        });
        if (all)
            found.push_back(entry.method);
    }
    return found;
}

const LibraryMethod* LibrarySearch::FindTitle(const QString& title) const {
    // Two titles may differ in case alone ("What You Please" and "What you Please"): the exact
    // one wins.
    for (const LibraryMethod& method : m_methods) {
        if (method.title == title)
            return &method;
    }
    const std::string folded = FoldTitle(title);
    for (const Entry& entry : m_entries) {
        if (Folded(entry) == folded)
            return &m_methods[entry.method];
    }
    return nullptr;
}

std::vector<int> LibrarySearch::Stages() const {
    std::set<int> stages;
    for (const Entry& entry : m_entries)
        stages.insert(entry.stage);
    return {stages.begin(), stages.end()};
}

std::vector<QString> LibrarySearch::Classes() const {
    return m_classes;
}

} // namespace library
