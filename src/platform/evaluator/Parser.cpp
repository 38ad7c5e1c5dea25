// The grammar of the expression language, evaluated as it is parsed (recursive descent, one
// pass, no tree: every stored expression is read afresh each time it is evaluated).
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

class Parser {
public:
    Parser(std::string_view source, Context& context) : lexer_(source), context_(context) {
        advance();
    }

    Value parseAll() {
        Value v = parseOr();
        if (token_.kind != Tok::End)
            throw EvalError("unexpected text after the expression");
        return v;
    }

private:
    void advance() { token_ = lexer_.next(); }

    void expect(Tok kind) {
        if (token_.kind != kind)
            throw EvalError("unexpected token");
        advance();
    }

    Value parseOr() {
        Nesting nest(depth_);
        Value left = parseAnd();
        while (token_.kind == Tok::Or || token_.kind == Tok::Xor) {
            const Tok o = token_.kind;
            advance();
            const bool a = isTrue(left);
            const bool b = isTrue(parseAnd());
            left = truthValue(o == Tok::Or ? (a || b) : (a != b));
        }
        return left;
    }

    Value parseAnd() {
        Value left = parseNot();
        while (token_.kind == Tok::And) {
            advance();
            const bool a = isTrue(left);
            const bool b = isTrue(parseNot());
            left = truthValue(a && b);
        }
        return left;
    }

    Value parseNot() {
        if (token_.kind == Tok::Not) {
            Nesting nest(depth_);
            advance();
            return truthValue(!isTrue(parseNot()));
        }
        return parseComparison();
    }

    Value parseComparison() {
        Value left = parseConcat();
        for (;;) {
            const Tok o = token_.kind;
            if (o != Tok::Eq && o != Tok::Ne && o != Tok::Lt && o != Tok::Le && o != Tok::Gt &&
                o != Tok::Ge)
                return left;
            advance();
            const int c = compareValues(left, parseConcat());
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
        }
    }

    Value parseConcat() {
        Value left = parseAdditive();
        while (token_.kind == Tok::Amp) {
            advance();
            const Value right = parseAdditive();
            left = checkedText(left.toText() + right.toText());
        }
        return left;
    }

    Value parseAdditive() {
        Value left = parseTerm();
        while (token_.kind == Tok::Plus || token_.kind == Tok::Minus) {
            const Tok o = token_.kind;
            advance();
            const double a = left.toNumber();
            const double b = parseTerm().toNumber();
            left = Value(finite(o == Tok::Plus ? a + b : a - b));
        }
        return left;
    }

    Value parseTerm() {
        Value left = parseUnary();
        while (token_.kind == Tok::Star || token_.kind == Tok::Slash ||
               token_.kind == Tok::Percent) {
            const Tok o = token_.kind;
            advance();
            const double a = left.toNumber();
            const double b = parseUnary().toNumber();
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
        }
        return left;
    }

    Value parseUnary() {
        if (token_.kind == Tok::Minus || token_.kind == Tok::Plus) {
            Nesting nest(depth_);
            const bool minus = token_.kind == Tok::Minus;
            advance();
            const double v = parseUnary().toNumber();
            return Value(finite(minus ? -v : v));
        }
        return parsePower();
    }

    Value parsePower() {
        Value base = parsePrimary();
        if (token_.kind != Tok::Caret)
            return base;
        advance();
        Nesting nest(depth_);
        const double exponent = parseUnary().toNumber(); // from the right
        return Value(finite(std::pow(base.toNumber(), exponent)));
    }

    Value parsePrimary() {
        switch (token_.kind) {
        case Tok::Number: {
            const double v = token_.number;
            advance();
            return Value(v);
        }
        case Tok::Text: {
            Value v = checkedText(std::move(token_.text));
            advance();
            return v;
        }
        case Tok::LParen: {
            advance();
            Value v = parseOr();
            expect(Tok::RParen);
            return v;
        }
        case Tok::Name:
            return parseName();
        default:
            throw EvalError("a value is missing");
        }
    }

    Value parseName() {
        const std::string folded = foldName(token_.text);
        advance();
        if (token_.kind == Tok::LParen) {
            advance();
            std::vector<Value> args;
            if (token_.kind != Tok::RParen) {
                args.push_back(parseOr());
                while (token_.kind == Tok::Comma) {
                    advance();
                    args.push_back(parseOr());
                }
            }
            expect(Tok::RParen);
            return callFunction(folded, args, context_);
        }
        Index index;
        if (token_.kind == Tok::LBracket) {
            advance();
            const Value i = parseOr();
            expect(Tok::RBracket);
            index = static_cast<std::int32_t>(toInteger(i.toNumber(), INT32_MIN, INT32_MAX));
        }
        return resolve(folded, index);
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

    Lexer lexer_;
    Token token_;
    Context& context_;
    int depth_ = 0;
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

Value interpret(std::string_view expression, Context& context) {
    if (expression.size() > kMaxExpressionLength)
        throw EvalError("expression too long");
    Parser parser(expression, context);
    return parser.parseAll();
}

} // namespace korvelan::evaluator::detail
