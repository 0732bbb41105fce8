#include "LibrarySearch.h"

#include <algorithm>
#include <map>
#include <numeric>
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
    m_folded.reserve(m_methods.size());
    for (const LibraryMethod& method : m_methods)
        m_folded.push_back(FoldTitle(method.title));
    // A name rung at many stages and in many classes is one ringers know: Cambridge before
    // Camborne. Within a name, the shortest title leads: the plain method before its variants.
    std::map<std::string, int> titlesOfName;
    std::vector<const int*> uses; // for each method, the titles of its name
    for (const LibraryMethod& method : m_methods) {
        int& titles = titlesOfName[FoldTitle(NameOf(method))];
        ++titles;
        uses.push_back(&titles);
    }
    m_order.resize(m_methods.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    std::sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const std::string& x = m_folded[a];
        const std::string& y = m_folded[b];
        if (*uses[a] != *uses[b])
            return *uses[a] > *uses[b];
        return x.size() != y.size() ? x.size() < y.size() : x < y;
    });
}

std::vector<int> LibrarySearch::Find(const Query& query, std::size_t limit) const {
    const std::vector<std::string> words = Words(FoldTitle(query.text));
    std::vector<int> found;
    for (const int index : m_order) {
        if (found.size() >= limit)
            break;
        const LibraryMethod& method = m_methods[index];
        if (query.stage != 0 && method.stage != query.stage)
            continue;
        if (query.classification && method.classification != *query.classification)
            continue;
        const std::string& title = m_folded[index];
        const bool all = std::all_of(words.begin(), words.end(), [&](const std::string& word) {
            return title.find(word) != std::string::npos;
        });
        if (all)
            found.push_back(index);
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
    for (std::size_t i = 0; i < m_methods.size(); ++i) {
        if (m_folded[i] == folded)
            return &m_methods[i];
    }
    return nullptr;
}

std::vector<int> LibrarySearch::Stages() const {
    std::set<int> stages;
    for (const LibraryMethod& method : m_methods)
        stages.insert(method.stage);
    return {stages.begin(), stages.end()};
}

std::vector<QString> LibrarySearch::Classes() const {
    std::set<QString> classes;
    for (const LibraryMethod& method : m_methods)
        classes.insert(method.classification);
    return {classes.begin(), classes.end()};
}

} // namespace library
