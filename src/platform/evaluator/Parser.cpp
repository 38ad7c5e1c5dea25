// The grammar of the expression language: an expression is parsed once (recursive descent)
// into a tree, which is then evaluated as often as asked, so that a report reads each of its
// stored expressions once per run rather than once per asset. The tree is evaluated in the
// order the text reads: every operand from left to right, both sides of every operator.
//
// The language of stored report filters, column expressions and formulas:
//
// Values are numbers (8-byte reals) and texts; the evaluator hands its result back as text,
// numbers in the form of numberText (Value.h).
//
// Literals: numbers in decimal notation (12, 3.5, .5; no exponent, no grouping). Texts in
// single quotes, a doubled quote standing for one ('it''s'). Pictures written without
// quotes (@n15.2, @d6b, @s20, @p##.##p) are texts too: such a token runs to the next blank,
// comma or closing parenthesis (a pattern @p...p to its closing letter), so
// FORMAT(KVL:ALIMTARIH,@d6b) and FORMAT(KVL:ALIMTARIH,'@d6b') are the same.
//
// Names: a bound name (IlkDeger) or a record field with its prefix (Tah:KalanNetDeger),
// optionally followed by a 1-based index in brackets, which is itself an expression ([Yil],
// [3], [Yil-1]; cut toward zero). Case does not matter and the Turkish letters fold to their
// ASCII base letter (Bindings.h, foldName). Names bound for one evaluation come first, then
// the evaluator's bound names, then the record fields of the caller's resolver; a name none
// of them knows fails.
//
// Operators, from the loosest binding to the tightest; binary operators group from the left,
// except ^:
//   OR XOR                                logical
//   AND                                   logical
//   NOT ~                                 logical negation (prefix)
//   = <> ~= < <= =< > >= => ~< ~>         comparison (~< is >=, ~> is <=)
//   &                                     concatenation of the texts
//   + -                                   addition, subtraction
//   * / %                                 multiplication, division, remainder
//   - +                                   sign (prefix): 10--3 is 13, 2*-3 is -6
//   ^                                     power, from the right: 2^3^2 is 512, -2^2 is -4
// Parentheses group; a name followed by parentheses calls one of the functions
// (Functions.cpp). Keywords are matched without regard to case.
//
// Conversions: arithmetic reads a text as the number it shows and as 0 when it shows none
// ('abc'+1 is 1). A comparison is numeric when one side is a number and the other a number
// or a text that shows one (10 > '9'); otherwise both sides are compared as texts in the
// Turkish order, case counting, trailing blanks ignored ('ab ' = 'ab', '10' < '9', and
// codes such as '001' and '1' differ). Comparisons and logical operators give 1 or 0. A
// value is true when it is a number other than 0, a text that shows a number other than 0,
// or another text that is not blank.
//
// Division and remainder by zero give 0: the ratio column of an asset without a value shows
// 0, and a filter that divides does not stop a report. The remainder takes the sign of the
// dividend (7 % -2 is 1). A result that is not a finite number (SQRT(-1), 10^400) fails.
//
// Failure: a syntax error, an unknown name or function, a wrong count of arguments, an
// expression longer than kMaxExpressionLength, nesting deeper than kMaxDepth, or a text
// longer than kMaxTextLength ends the evaluation, and the evaluator's result is the empty
// text. Nothing in the language reads or writes a file, the environment or the settings,
// opens a connection or runs a command.
#include "platform/evaluator/Functions.h"
#include "platform/evaluator/Internal.h"
#include "platform/evaluator/Lexer.h"

#include "platform/text/Text.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace korvelan::evaluator::detail {

namespace {

// Counts one level of nesting for as long as it lives.
class Nesting {
public:
    explicit Nesting(int& depth) : depth_(depth) {
        if (++depth_ > kMaxDepth)
            throw EvalError("nested too deep");
    }
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    int& depth_;
};

double finite(double value) {
    if (!std::isfinite(value))
        throw EvalError("not a finite number");
    return value == 0 ? 0.0 : value; // no "-0"
}

Value truthValue(bool b) {
    return Value(b ? 1.0 : 0.0);
}

// One node of a parsed expression. A run of operators of one level (1+2-3, a=b<c) is one
// node with its operands in order, so that evaluating it needs no deeper recursion than
// the nesting the parser allows.
struct Node {
    enum class Kind {
        Literal, // value
        Chain,   // operands[0] ops[0] operands[1] ops[1] ... , left to right
        Not,     // NOT operands[0]
        Sign,    // ops[0] (Plus or Minus) operands[0]
        Power,   // operands[0] ^ operands[1]
        Name,    // name, with operands[0] its index when indexed
        Call,    // name(operands...)
    };
    Kind kind = Kind::Literal;
    Value value;                // Literal
    std::string name;           // Name, Call: folded
    bool indexed = false;       // Name
    std::vector<Tok> ops;       // Chain, Sign
    std::vector<Node> operands; // in the order they are written
};

} // namespace

struct Program {
    Node root;
};

namespace {

bool isComparison(Tok o) {
    return o == Tok::Eq || o == Tok::Ne || o == Tok::Lt || o == Tok::Le || o == Tok::Gt ||
           o == Tok::Ge;
}

class Parser {
public:
    explicit Parser(std::string_view source) : lexer_(source) { advance(); }

    Node parseAll() {
        Node n = parseOr();
        if (token_.kind != Tok::End)
            throw EvalError("unexpected text after the expression");
        return n;
    }

private:
    void advance() { token_ = lexer_.next(); }

    void expect(Tok kind) {
        if (token_.kind != kind)
            throw EvalError("unexpected token");
        advance();
    }

    // A run of operators of one level; a single operand stands for itself.
    template <class Next, class Takes> Node chain(Next next, Takes takes) {
        Node first = next();
        if (!takes(token_.kind))
            return first;
        Node n;
        n.kind = Node::Kind::Chain;
        n.operands.push_back(std::move(first));
        while (takes(token_.kind)) {
            n.ops.push_back(token_.kind);
            advance();
            n.operands.push_back(next());
        }
        return n;
    }

    Node parseOr() {
        Nesting nest(depth_);
        return chain([this] { return parseAnd(); },
                     [](Tok o) { return o == Tok::Or || o == Tok::Xor; });
    }

    Node parseAnd() {
        return chain([this] { return parseNot(); }, [](Tok o) { return o == Tok::And; });
    }

    Node parseNot() {
        if (token_.kind == Tok::Not) {
            Nesting nest(depth_);
            advance();
            Node n;
            n.kind = Node::Kind::Not;
            n.operands.push_back(parseNot());
            return n;
        }
        return parseComparison();
    }

    Node parseComparison() {
        return chain([this] { return parseConcat(); }, isComparison);
    }

    Node parseConcat() {
        return chain([this] { return parseAdditive(); }, [](Tok o) { return o == Tok::Amp; });
    }

    Node parseAdditive() {
        return chain([this] { return parseTerm(); },
                     [](Tok o) { return o == Tok::Plus || o == Tok::Minus; });
    }

    Node parseTerm() {
        return chain([this] { return parseUnary(); },
                     [](Tok o) { return o == Tok::Star || o == Tok::Slash || o == Tok::Percent; });
    }

    Node parseUnary() {
        if (token_.kind == Tok::Minus || token_.kind == Tok::Plus) {
            Nesting nest(depth_);
            Node n;
            n.kind = Node::Kind::Sign;
            n.ops.push_back(token_.kind);
            advance();
            n.operands.push_back(parseUnary());
            return n;
        }
        return parsePower();
    }

    Node parsePower() {
        Node base = parsePrimary();
        if (token_.kind != Tok::Caret)
            return base;
        advance();
        Nesting nest(depth_);
        Node n;
        n.kind = Node::Kind::Power;
        n.operands.push_back(std::move(base));
        n.operands.push_back(parseUnary()); // from the right
        return n;
    }

    Node parsePrimary() {
        switch (token_.kind) {
        case Tok::Number: {
            Node n;
            n.value = Value(token_.number);
            advance();
            return n;
        }
        case Tok::Text: {
            Node n;
            n.value = checkedText(std::move(token_.text));
            advance();
            return n;
        }
        case Tok::LParen: {
            advance();
            Node n = parseOr();
            expect(Tok::RParen);
            return n;
        }
        case Tok::Name:
            return parseName();
        default:
            throw EvalError("a value is missing");
        }
    }

    Node parseName() {
        Node n;
        n.name = foldName(token_.text);
        advance();
        if (token_.kind == Tok::LParen) {
            advance();
            n.kind = Node::Kind::Call;
            if (token_.kind != Tok::RParen) {
                n.operands.push_back(parseOr());
                while (token_.kind == Tok::Comma) {
                    advance();
                    n.operands.push_back(parseOr());
                }
            }
            expect(Tok::RParen);
            return n;
        }
        n.kind = Node::Kind::Name;
        if (token_.kind == Tok::LBracket) {
            advance();
            n.indexed = true;
            n.operands.push_back(parseOr());
            expect(Tok::RBracket);
        }
        return n;
    }

    Lexer lexer_;
    Token token_;
    int depth_ = 0;
};

// Evaluates a parsed expression against one evaluation's context.
class Machine {
public:
    explicit Machine(Context& context) : context_(context) {}

    Value eval(const Node& n) {
        switch (n.kind) {
        case Node::Kind::Literal:
            return n.value;
        case Node::Kind::Chain:
            return chain(n);
        case Node::Kind::Not:
            return truthValue(!isTrue(eval(n.operands[0])));
        case Node::Kind::Sign: {
            const double v = eval(n.operands[0]).toNumber();
            return Value(finite(n.ops[0] == Tok::Minus ? -v : v));
        }
        case Node::Kind::Power: {
            const double base = eval(n.operands[0]).toNumber();
            const double exponent = eval(n.operands[1]).toNumber();
            return Value(finite(std::pow(base, exponent)));
        }
        case Node::Kind::Name: {
            Index index;
            if (n.indexed) {
                const Value i = eval(n.operands[0]);
                index = static_cast<std::int32_t>(toInteger(i.toNumber(), INT32_MIN, INT32_MAX));
            }
            return resolve(n.name, index);
        }
        case Node::Kind::Call: {
            std::vector<Value> args;
            args.reserve(n.operands.size());
            for (const Node& a : n.operands)
                args.push_back(eval(a));
            return callFunction(n.name, args, context_);
        }
        }
        throw EvalError("unknown node");
    }

private:
    Value chain(const Node& n) {
        Value left = eval(n.operands[0]);
        for (std::size_t k = 0; k < n.ops.size(); ++k) {
            const Tok o = n.ops[k];
            const Node& next = n.operands[k + 1];
            switch (o) {
            case Tok::Or:
            case Tok::Xor:
            case Tok::And: {
                const bool a = isTrue(left);
                const bool b = isTrue(eval(next));
                left = truthValue(o == Tok::Or ? (a || b) : o == Tok::Xor ? (a != b) : (a && b));
                break;
            }
            case Tok::Amp: {
                const Value right = eval(next);
                left = checkedText(left.toText() + right.toText());
                break;
            }
            case Tok::Plus:
            case Tok::Minus: {
                const double a = left.toNumber();
                const double b = eval(next).toNumber();
                left = Value(finite(o == Tok::Plus ? a + b : a - b));
                break;
            }
            case Tok::Star:
            case Tok::Slash:
            case Tok::Percent: {
                const double a = left.toNumber();
                const double b = eval(next).toNumber();
                double r = 0;
                if (o == Tok::Star)
                    r = a * b;
                else if (b == 0)
                    r = 0;
                else if (o == Tok::Slash)
                    r = a / b;
                else
                    r = std::fmod(a, b);
                left = Value(finite(r));
                break;
            }
            default: { // a comparison
                const int c = compareValues(left, eval(next));
                bool r = false;
                switch (o) {
                case Tok::Eq:
                    r = c == 0;
                    break;
                case Tok::Ne:
                    r = c != 0;
                    break;
                case Tok::Lt:
                    r = c < 0;
                    break;
                case Tok::Le:
                    r = c <= 0;
                    break;
                case Tok::Gt:
                    r = c > 0;
                    break;
                default:
                    r = c >= 0;
                    break;
                }
                left = truthValue(r);
                break;
            }
            }
        }
        return left;
    }

    Value resolve(const std::string& folded, Index index) {
        const Getter* getter = nullptr;
        if (context_.extra != nullptr)
            getter = context_.extra->find(folded);
        if (getter == nullptr)
            getter = context_.names.find(folded);
        std::optional<Value> v;
        if (getter != nullptr)
            v = (*getter)(index);
        else if (context_.field)
            v = context_.field(folded, index);
        if (!v)
            throw EvalError("unknown name");
        if (v->isNumber())
            return Value(finite(v->toNumber()));
        return checkedText(v->toText());
    }

    Context& context_;
};

} // namespace

bool isTrue(const Value& v) {
    if (const auto n = v.numericValue())
        return *n != 0;
    return v.toText().find_first_not_of(" \t") != std::string::npos;
}

int compareValues(const Value& a, const Value& b) {
    if (a.isNumber() || b.isNumber()) {
        const auto x = a.numericValue();
        const auto y = b.numericValue();
        if (x && y)
            return *x < *y ? -1 : (*x > *y ? 1 : 0);
    }
    return text::compare(a.toText(), b.toText(), true);
}

Value checkedText(std::string text) {
    if (text.size() > kMaxTextLength)
        throw EvalError("text too long");
    return Value(std::move(text));
}

std::int64_t toInteger(double value, std::int64_t lo, std::int64_t hi) {
    if (!std::isfinite(value))
        throw EvalError("not a number");
    const double t = std::trunc(value);
    if (t < static_cast<double>(lo) || t > static_cast<double>(hi))
        throw EvalError("number out of range");
    return static_cast<std::int64_t>(t);
}

std::shared_ptr<const Program> compile(std::string_view expression) {
    if (expression.size() > kMaxExpressionLength)
        throw EvalError("expression too long");
    auto program = std::make_shared<Program>();
    program->root = Parser(expression).parseAll();
    return program;
}

Value run(const Program& program, Context& context) {
    return Machine(context).eval(program.root);
}

} // namespace korvelan::evaluator::detail
