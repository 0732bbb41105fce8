/*
 * Turns the read text of a touch into a Touch ready to ring. MakeTouch checks the stage, imports
 * the method through the importer, then has Maker turn each definition and the proved expression
 * into Steps. Maker resolves a name as a definition, as p, b or s of the method, or as a course of
 * calling positions checked with PositionPlace. On failure, Maker writes the place and message
 * into the caller's TextError. FindLoop runs only once every step is made, since a name may refer
 * to a definition written after it.
 */
#include "touch/Touch.h"

#include <algorithm>

namespace touch {

namespace {

// The letters ReadCourse accepts as calling positions; a lowercase 's' before one marks a single,
// while the uppercase 'S' here is itself a position.
constexpr std::string_view kPositions = "HWMIBOTFVXSEN";

// "WH", "sW", "OHHH" → the calls; nothing for a name that is not only calling positions.
std::optional<std::vector<PositionCall>> ReadCourse(const std::string& name) {
    std::vector<PositionCall> course;
    // k moves past a leading 's' inside the body, so each call takes one or two characters: "OHHH"
    // gives four bobs and "sWH" a single at W then a bob at H, while a name ending in 's', or
    // "ss", is no course.
    for (std::size_t k = 0; k < name.size(); ++k) {
        PositionCall call;
        if (name[k] == 's') {
            call.symbol = 's';
            if (++k == name.size())
                return std::nullopt;
        }
        if (kPositions.find(name[k]) == std::string_view::npos)
            return std::nullopt;
        call.position = name[k];
        course.push_back(call);
    }
    if (course.empty())
        return std::nullopt;
    return course;
}

class Maker {
public:
    Maker(const TouchText& text, const Touch& touch, TextError& error)
        : m_text(text), m_touch(touch), m_error(error) {}

    bool Make(const Expression& expression, Step& step);

private:
    // Keeps the failure and returns false, so each check ends with return Fail(...) and the
    // recursion in Make unwinds through it.
    bool Fail(Position at, std::string message) {
        m_error = {at, std::move(message)};
        return false;
    }
    bool Name(const Expression& expression, Step& step);

    const TouchText& m_text;
    const Touch& m_touch;
    TextError& m_error;
};

bool Maker::Make(const Expression& expression, Step& step) {
    step.at = expression.at;
    switch (expression.kind) {
    case Expression::Kind::Sequence:
    case Expression::Kind::Repeat:
        step.kind = expression.kind == Expression::Kind::Sequence ? Step::Kind::Sequence
                                                                  : Step::Kind::Repeat;
        step.count = expression.count;
        step.children.resize(expression.children.size());
        for (std::size_t k = 0; k < expression.children.size(); ++k)
            if (!Make(expression.children[k], step.children[k]))
                return false;
        return true;
    case Expression::Kind::Block: {
        std::string error;
        std::size_t errorAt = 0;
        step.kind = Step::Kind::Changes;
        step.changes =
            ParseBlock(expression.text, m_touch.stage, expression.palindrome, error, errorAt);
        if (!error.empty()) {
            // The block starts after its "&" or "+", on the line it began.
            Position at = expression.at;
            at.column += 1 + static_cast<int>(errorAt);
            return Fail(at, error);
        }
        return true;
    }
    case Expression::Kind::Name:
        return Name(expression, step);
    }
    return false;
}

bool Maker::Name(const Expression& expression, Step& step) {
    const std::string& name = expression.text;
    // Explicit definitions win over the method's leads and over calling positions.
    for (std::size_t k = 0; k < m_text.definitions.size(); ++k) {
        // Every definition is searched, those written later too, so forward references resolve
        // here and loops are left to FindLoop.
        if (m_text.definitions[k].name == name) {
            step.kind = Step::Kind::Definition;
            step.definition = k;
            return true;
        }
    }
    const MethodCalls* method = m_touch.method ? &*m_touch.method : nullptr;
    if (name == "p" || name == "b" || name == "s") {
        if (method == nullptr)
            return Fail(expression.at,
                        "\"" + name + "\" is not defined (import a method to have p, b and s)");
        step.kind = Step::Kind::Lead;
        // The call is kept as the method's symbol: "p" → 0 for a plain lead, "b" → '-', "s" → 's';
        // only a bob or single is looked up in the method.
        step.call = name == "p" ? 0 : name == "b" ? '-' : 's';
        if (step.call != 0 && method->Find(step.call) == nullptr)
            return Fail(expression.at, method->NoCall(step.call));
        return true;
    }
    const std::optional<std::vector<PositionCall>> course = ReadCourse(name);
    if (!course)
        return Fail(expression.at, "\"" + name + "\" is not defined");
    if (method == nullptr)
        return Fail(expression.at, "\"" + name +
                                       "\" is not defined (calling positions need an "
                                       "imported method)");
    for (const PositionCall& call : *course) {
        const Call* made = method->Find(call.symbol);
        if (made == nullptr)
            return Fail(expression.at, method->NoCall(call.symbol));
        // Each position must name a place on the stage: on 6 bells W gives 5 and H gives 6, while
        // N gives 9 and so fails.
        const int place = PositionPlace(call.position, m_touch.stage, made->changes.back());
        if (place < 1 || place > m_touch.stage)
            return Fail(expression.at, std::string("calling position ") + call.position +
                                           " is not on " + std::to_string(m_touch.stage) +
                                           " bells");
    }
    step.kind = Step::Kind::Course;
    step.course = *course;
    return true;
}

// A definition that reaches itself would ring for ever.
bool FindLoop(const Touch& touch, const TouchText& text, TextError& error) {
    // Depth-first walk: Open marks a definition whose steps are being visited, so meeting an Open
    // one again is a cycle, and Done lets each definition be walked once however often it is
    // named.
    enum class Mark { New, Open, Done };
    std::vector<Mark> marks(touch.definitions.size(), Mark::New);
    std::function<bool(const Step&)> visit;
    std::function<bool(std::size_t)> define = [&](std::size_t k) {
        if (marks[k] == Mark::Done)
            return true;
        if (marks[k] == Mark::Open) {
            error = {text.definitions[k].at,
                     "\"" + text.definitions[k].name + "\" is defined in terms of itself"};
            return false;
        }
        marks[k] = Mark::Open;
        if (!visit(touch.definitions[k]))
            return false;
        marks[k] = Mark::Done;
        return true;
    };
    visit = [&](const Step& step) {
        if (step.kind == Step::Kind::Definition)
            return define(step.definition);
        // Maker gives only Sequence and Repeat steps children, so the others pass at once unless
        // they name a definition.
        return std::all_of(step.children.begin(), step.children.end(), visit);
    };
    for (std::size_t k = 0; k < touch.definitions.size(); ++k)
        if (!define(k))
            return false;
    return true;
}

} // namespace

int PositionPlace(char position, int stage, const Change& last) {
    // H, W and M count from the back, so they move with the stage: on 8 bells they give 8, 7 and
    // 6, on 7 bells 7, 5 and 6; the other letters give fixed places.
    const bool even = stage % 2 == 0;
    switch (position) {
    case 'H':
        return stage;
    case 'W':
        return even ? stage - 1 : stage - 2;
    case 'M':
        return even ? stage - 2 : stage - 1;
    case 'I':
        return 2;
    case 'B':
        // B gives 2 when the call's last change holds the value 2, and 3 otherwise.
        return std::find(last.begin(), last.end(), 2) != last.end() ? 2 : 3;
    case 'O':
    case 'T':
        return 3;
    case 'F':
        return 4;
    case 'V':
        return 5;
    case 'X':
        return 6;
    case 'S':
        return 7;
    case 'E':
        return 8;
    case 'N':
        return 9;
    default:
        return 0;
    }
}

std::optional<Touch> MakeTouch(std::string_view text, const Importer& importer, TextError& error) {
    const std::optional<TouchText> read = ReadTouchText(text, error);
    if (!read)
        return std::nullopt;
    Touch touch;
    // Stage 0 means no "N bells" statement was read, so no line holds the fault and the error is
    // placed at the start.
    if (read->stage == 0) {
        error = {{1, 1}, "the number of bells is not given (for example \"6 bells\")"};
        return std::nullopt;
    }
    touch.stage = read->stage;
    touch.extents = read->extents;
    touch.rows = read->rows;
    touch.rowsAt = read->rowsAt;
    if (read->import) {
        std::string why;
        // With no importer the method is simply missing, and an importer that leaves its reason
        // empty is reported as "no such method".
        touch.method = importer ? importer(*read->import, touch.stage, why) : std::nullopt;
        if (!touch.method) {
            error = {read->importAt,
                     "\"" + *read->import + "\": " + (why.empty() ? "no such method" : why)};
            return std::nullopt;
        }
        if (!touch.method->tableError.empty()) {
            error = {read->importAt, touch.method->tableError};
            return std::nullopt;
        }
    }
    // The method is set in touch before the Maker is built, as Maker reads it through its
    // reference; definitions are sized first so a step's index matches the text's definition.
    Maker maker(*read, touch, error);
    touch.definitions.resize(read->definitions.size());
    for (std::size_t k = 0; k < read->definitions.size(); ++k)
        if (!maker.Make(read->definitions[k].expression, touch.definitions[k]))
            return std::nullopt;
    if (read->prove) {
        if (!maker.Make(*read->prove, touch.prove))
            return std::nullopt;
    } else if (!read->definitions.empty()) {
        touch.prove.kind = Step::Kind::Definition;
        touch.prove.at = read->definitions.front().at;
        touch.prove.definition = 0;
    } else {
        error = {{1, 1}, "nothing to prove: write \"prove\" and the touch"};
        return std::nullopt;
    }
    // Runs last so every definition's steps exist; a loop through a definition that is never
    // proved is still refused.
    if (!FindLoop(touch, *read, error))
        return std::nullopt;
    return touch;
}

} // namespace touch
