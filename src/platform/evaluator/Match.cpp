// Wildcard, regular-expression and Soundex matching. The regular expression is parsed into
// a small tree, compiled to the instructions of Thompson's construction and run by Pike's
// VM (R. Cox, "Regular Expression Matching: the Virtual Machine Approach"), which follows
// every alternative at once instead of backtracking.
#include "platform/evaluator/Match.h"

#include "platform/evaluator/Bindings.h"
#include "platform/evaluator/Internal.h"

#include <memory>
#include <utility>
#include <vector>

namespace korvelan::evaluator::detail {

bool wildcardMatch(std::u32string_view text, std::u32string_view pattern, WorkBudget& budget) {
    if (pattern.size() > kMaxPatternLength)
        throw EvalError("pattern too long");
    // Greedy with a single resume point at the last '*': linear in practice, never worse
    // than text length × pattern length.
    std::size_t t = 0;
    std::size_t p = 0;
    std::size_t star = std::u32string_view::npos;
    std::size_t resume = 0;
    while (t < text.size()) {
        budget.spend(1);
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            resume = t;
        } else if (star != std::u32string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

namespace {

// ---- the pattern as a tree ----

struct CharSet {
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges; // inclusive

    bool contains(char32_t c) const {
        bool in = false;
        for (const auto& [lo, hi] : ranges)
            in = in || (c >= lo && c <= hi);
        // Membership is flipped for a negated set. For [^a-c], 'b' is in the range and so refused,
        // while 'd' is outside it and so accepted.
        return in != negated;
    }
};

enum class NodeKind { Empty, Char, Any, Set, Start, End, Sequence, Either, Star, Plus, Optional };

// A tree node that owns its children. The set is held as an index because the vector of sets can
// still grow, and so move its elements, while the tree is being built.
struct Node {
    NodeKind kind = NodeKind::Empty;
    char32_t c = 0;                          // Char
    int set = 0;                             // Set: index into the sets
    std::vector<std::unique_ptr<Node>> kids; // Sequence, Either: all; repeats: one
};

std::unique_ptr<Node> makeNode(NodeKind kind) {
    auto n = std::make_unique<Node>();
    n->kind = kind;
    return n;
}

// Bounds the recursion of the parser and, as the tree gets no deeper than its groups allow, that
// of the compiler and of the tree's destruction. The outermost level counts as one, so 99 nested
// parentheses pass and the hundredth throws.
constexpr int kMaxGroupDepth = 100;

// Recursive descent over one cursor, pos_: either() splits at '|', sequence() collects atoms with
// their repeats, and atom() comes back to either() for a group. Sets are appended to the caller's
// vector, which must outlive the parser.
class PatternParser {
public:
    PatternParser(std::u32string_view pattern, std::vector<CharSet>& sets)
        : p_(pattern), sets_(sets) {}

    std::unique_ptr<Node> parse() {
        auto n = either();
        // either() stops at the end or at a ')' it did not open, so anything left here is a stray
        // parenthesis.
        if (pos_ != p_.size())
            throw EvalError("unbalanced ')' in pattern");
        return n;
    }

private:
    std::unique_ptr<Node> either() {
        if (++depth_ > kMaxGroupDepth)
            throw EvalError("pattern nested too deep");
        auto first = sequence();
        // Without a '|' the sequence is returned as it is. An alternative may be empty: "a|"
        // matches an 'a' or nothing.
        if (pos_ < p_.size() && p_[pos_] == U'|') {
            auto alt = makeNode(NodeKind::Either);
            alt->kids.push_back(std::move(first));
            while (pos_ < p_.size() && p_[pos_] == U'|') {
                ++pos_;
                alt->kids.push_back(sequence());
            }
            first = std::move(alt);
        }
        --depth_;
        return first;
    }

    // Stops before '|' or ')' and leaves it to the caller. A sequence without atoms is valid, so
    // "" and "()" match the empty text.
    std::unique_ptr<Node> sequence() {
        auto seq = makeNode(NodeKind::Sequence);
        while (pos_ < p_.size() && p_[pos_] != U'|' && p_[pos_] != U')') {
            auto atom = this->atom();
            while (pos_ < p_.size() && (p_[pos_] == U'*' || p_[pos_] == U'+' || p_[pos_] == U'?')) {
                atom = repeat(std::move(atom), p_[pos_++]);
            }
            seq->kids.push_back(std::move(atom));
        }
        return seq;
    }

    // A repeat of a repeat is folded into one ("a+*" is "a*"), so no run of operators
    // builds a deep tree.
    static std::unique_ptr<Node> repeat(std::unique_ptr<Node> atom, char32_t op) {
        const NodeKind kind = op == U'*'   ? NodeKind::Star
                              : op == U'+' ? NodeKind::Plus
                                           : NodeKind::Optional;
        const NodeKind inner = atom->kind;
        if (inner == NodeKind::Star || inner == NodeKind::Plus || inner == NodeKind::Optional) {
            atom->kind = inner == kind ? kind : NodeKind::Star;
            return atom;
        }
        auto r = makeNode(kind);
        r->kids.push_back(std::move(atom));
        return r;
    }

    // Needs at least one character left, which the loop in sequence() ensures; that loop also
    // keeps '|' and ')' away from here. A ']' outside a set falls to the default and is an
    // ordinary character.
    std::unique_ptr<Node> atom() {
        const char32_t c = p_[pos_++];
        switch (c) {
        case U'(': {
            auto inner = either();
            if (pos_ >= p_.size() || p_[pos_] != U')')
                throw EvalError("unbalanced '(' in pattern");
            ++pos_;
            return inner;
        }
        case U'[':
            return set();
        case U'.':
            return makeNode(NodeKind::Any);
        case U'^':
            return makeNode(NodeKind::Start);
        case U'$':
            return makeNode(NodeKind::End);
        case U'*':
        case U'+':
        case U'?':
            throw EvalError("nothing to repeat in pattern");
        case U'\\':
            if (pos_ >= p_.size())
                throw EvalError("pattern ends in '\\'");
            // The escaped character is taken as itself whatever it is, so "\d" matches the letter
            // d and not a digit.
            return literal(p_[pos_++]);
        default:
            return literal(c);
        }
    }

    static std::unique_ptr<Node> literal(char32_t c) {
        auto n = makeNode(NodeKind::Char);
        n->c = c;
        return n;
    }

    std::unique_ptr<Node> set() {
        CharSet s;
        if (pos_ < p_.size() && p_[pos_] == U'^') {
            s.negated = true;
            ++pos_;
        }
        bool first = true;
        for (;;) {
            if (pos_ >= p_.size())
                throw EvalError("unterminated '[' in pattern");
            char32_t c = p_[pos_++];
            // A ']' in first place, also right after '^', is a member and does not close the set:
            // "[]a]" holds ']' and 'a'. So a finished set has at least one range.
            if (c == U']' && !first)
                break;
            first = false;
            if (c == U'\\') {
                if (pos_ >= p_.size())
                    throw EvalError("pattern ends in '\\'");
                c = p_[pos_++];
            }
            // A single character is stored as a range from itself to itself. A '-' makes a range
            // unless ']' follows: "[a-z]" gives a to z, "[a-]" gives 'a' and '-'.
            char32_t hi = c;
            if (pos_ + 1 < p_.size() && p_[pos_] == U'-' && p_[pos_ + 1] != U']') {
                hi = p_[pos_ + 1];
                pos_ += 2;
                if (hi == U'\\') {
                    if (pos_ >= p_.size())
                        throw EvalError("pattern ends in '\\'");
                    hi = p_[pos_++];
                }
                if (hi < c)
                    throw EvalError("reversed range in pattern");
            }
            s.ranges.emplace_back(c, hi);
        }
        sets_.push_back(std::move(s));
        auto n = makeNode(NodeKind::Set);
        n->set = static_cast<int>(sets_.size() - 1);
        return n;
    }

    std::u32string_view p_;
    std::vector<CharSet>& sets_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

// ---- the instructions ----

enum class Op { Char, Any, Set, Start, End, Split, Jump, Match };

// One instruction. After a character is consumed, or '^' or '$' holds, control goes on to the next
// index; only Split and Jump name their targets.
struct Inst {
    Op op = Op::Match;
    char32_t c = 0; // Char
    int x = 0;      // Set: the set; Split and Jump: the (first) target
    int y = 0;      // Split: the second target
};

// Appends the code of a node so that it falls through to whatever is emitted next, which lets
// pieces be joined by writing them one after another. Targets that lie ahead are filled in once
// the code before them exists.
class Compiler {
public:
    explicit Compiler(std::vector<Inst>& code) : code_(code) {}

    void compile(const Node& n) {
        switch (n.kind) {
        case NodeKind::Empty:
            break;
        case NodeKind::Char:
            emit({Op::Char, n.c, 0, 0});
            break;
        case NodeKind::Any:
            emit({Op::Any, 0, 0, 0});
            break;
        case NodeKind::Set:
            emit({Op::Set, 0, n.set, 0});
            break;
        case NodeKind::Start:
            emit({Op::Start, 0, 0, 0});
            break;
        case NodeKind::End:
            emit({Op::End, 0, 0, 0});
            break;
        case NodeKind::Sequence:
            for (const auto& k : n.kids)
                compile(*k);
            break;
        case NodeKind::Either: {
            // For "ab|c" the code is 0 Split 1,4; 1 Char a; 2 Char b; 3 Jump 5; 4 Char c; and
            // whatever follows starts at 5. The jumps are collected because their common end is
            // known only after the last alternative.
            std::vector<int> jumps;
            for (std::size_t i = 0; i < n.kids.size(); ++i) {
                if (i + 1 < n.kids.size()) {
                    const int split = emit({Op::Split, 0, 0, 0});
                    // Reached by index, not by a kept reference, because emitting the body can
                    // reallocate the vector.
                    code_[static_cast<std::size_t>(split)].x = here();
                    compile(*n.kids[i]);
                    jumps.push_back(emit({Op::Jump, 0, 0, 0}));
                    code_[static_cast<std::size_t>(split)].y = here();
                } else {
                    compile(*n.kids[i]);
                }
            }
            for (const int j : jumps)
                code_[static_cast<std::size_t>(j)].x = here();
            break;
        }
        case NodeKind::Star: {
            // "a*" becomes 0 Split 1,3; 1 Char a; 2 Jump 0. The split stands before the body, so
            // the body can be skipped altogether.
            const int split = emit({Op::Split, 0, 0, 0});
            code_[static_cast<std::size_t>(split)].x = here();
            compile(*n.kids.front());
            emit({Op::Jump, 0, split, 0});
            code_[static_cast<std::size_t>(split)].y = here();
            break;
        }
        case NodeKind::Plus: {
            // "a+" becomes 0 Char a; 1 Split 0,2. The split stands after the body, so the body
            // runs at least once.
            const int start = here();
            compile(*n.kids.front());
            const int split = emit({Op::Split, 0, start, 0});
            code_[static_cast<std::size_t>(split)].y = here();
            break;
        }
        case NodeKind::Optional: {
            const int split = emit({Op::Split, 0, 0, 0});
            code_[static_cast<std::size_t>(split)].x = here();
            compile(*n.kids.front());
            code_[static_cast<std::size_t>(split)].y = here();
            break;
        }
        }
    }

    // Returns the index of the new instruction for later patching. It is public because
    // regexSearch adds the final Match itself.
    int emit(Inst i) {
        code_.push_back(i);
        return static_cast<int>(code_.size() - 1);
    }

private:
    int here() const { return static_cast<int>(code_.size()); }

    std::vector<Inst>& code_;
};

// ---- Pike's VM ----

struct Thread {
    int pc;            // instruction
    std::size_t start; // where its match began
};

class Machine {
public:
    Machine(const std::vector<Inst>& code, const std::vector<CharSet>& sets, WorkBudget& budget)
        : code_(code), sets_(sets), budget_(budget), mark_(code.size(), kNever) {}

    std::optional<std::size_t> search(std::u32string_view text) {
        std::vector<Thread> now;
        std::vector<Thread> next;
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            ++generation_;
            // Threads keep the order of their starts, earliest first; a new start comes
            // last, and none once a match is known (a later start cannot be leftmost).
            std::vector<Thread> seeded;
            for (const Thread& t : now)
                addThread(seeded, t.pc, t.start, i, text.size());
            if (!found)
                addThread(seeded, 0, i, i, text.size());
            next.clear();
            ++generation_;
            budget_.spend(1 + seeded.size());
            for (const Thread& t : seeded) {
                const Inst& in = code_[static_cast<std::size_t>(t.pc)];
                if (in.op == Op::Match) {
                    if (!found || t.start < *found)
                        found = t.start;
                    break; // the threads after this one began no earlier
                }
                if (i >= text.size())
                    continue;
                const char32_t c = text[i];
                const bool step =
                    (in.op == Op::Char && in.c == c) || in.op == Op::Any ||
                    (in.op == Op::Set && sets_[static_cast<std::size_t>(in.x)].contains(c));
                if (step)
                    next.push_back({t.pc + 1, t.start});
            }
            now.swap(next);
            if (now.empty() && found)
                break;
        }
        return found;
    }

private:
    static constexpr std::size_t kNever = static_cast<std::size_t>(-1);

    // Follows the instructions that consume no character, with an explicit stack.
    void addThread(std::vector<Thread>& list, int pc0, std::size_t start, std::size_t pos,
                   std::size_t length) {
        stack_.clear();
        stack_.push_back(pc0);
        std::uint64_t steps = 0;
        while (!stack_.empty()) {
            ++steps;
            const int pc = stack_.back();
            stack_.pop_back();
            if (mark_[static_cast<std::size_t>(pc)] == generation_)
                continue;
            mark_[static_cast<std::size_t>(pc)] = generation_;
            const Inst& in = code_[static_cast<std::size_t>(pc)];
            switch (in.op) {
            case Op::Jump:
                stack_.push_back(in.x);
                break;
            case Op::Split:
                stack_.push_back(in.y);
                stack_.push_back(in.x);
                break;
            case Op::Start:
                if (pos == 0)
                    stack_.push_back(pc + 1);
                break;
            case Op::End:
                if (pos == length)
                    stack_.push_back(pc + 1);
                break;
            default:
                list.push_back({pc, start});
                break;
            }
        }
        budget_.spend(steps);
    }

    const std::vector<Inst>& code_;
    const std::vector<CharSet>& sets_;
    WorkBudget& budget_;
    std::vector<std::size_t> mark_; // generation in which an instruction was last added
    std::size_t generation_ = 0;
    std::vector<int> stack_;
};

} // namespace

std::optional<std::size_t> regexSearch(std::u32string_view text, std::u32string_view pattern,
                                       WorkBudget& budget) {
    if (pattern.size() > kMaxPatternLength)
        throw EvalError("pattern too long");
    std::vector<CharSet> sets;
    PatternParser parser(pattern, sets);
    const auto tree = parser.parse();
    std::vector<Inst> code;
    Compiler compiler(code);
    compiler.compile(*tree);
    compiler.emit({Op::Match, 0, 0, 0});
    Machine machine(code, sets, budget);
    return machine.search(text);
}

std::string soundex(std::string_view utf8) {
    // Digits of the letters A to Z; '0' for vowels and Y, which separate equal codes,
    // and '-' for H and W, which do not.
    static constexpr char kCodes[] = "0123012-02245501262301-202";
    const std::string folded = foldName(utf8);
    std::string out;
    char last = 0;
    for (const char ch : folded) {
        // Characters that are not letters are passed over without touching the last code, so they
        // do not separate equal codes.
        if (ch < 'A' || ch > 'Z')
            continue;
        const char code = kCodes[ch - 'A'];
        if (out.empty()) {
            out += ch;
            // The first letter stands as itself, but its code still counts, so a second letter
            // with the same code adds nothing.
            last = code;
            continue;
        }
        if (code == '-')
            continue;
        // "ASHCAN" gives A250: S adds 2, H is passed over, C repeats the 2 and is dropped, A
        // resets the last code, N adds 5, and a zero fills up.
        if (code != '0' && code != last)
            out += code;
        last = code;
        if (out.size() == 4)
            break;
    }
    if (!out.empty())
        out.append(4 - out.size(), '0');
    return out;
}

} // namespace korvelan::evaluator::detail
