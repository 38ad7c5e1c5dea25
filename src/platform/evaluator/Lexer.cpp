// The scanner of the expression language. Keywords (AND, OR, XOR, NOT) are names folded
// without regard to case; a picture written without quotes is one token that runs to the
// next blank, comma or closing parenthesis (see Parser.cpp for the whole language).
#include "platform/evaluator/Lexer.h"

#include "platform/evaluator/Bindings.h"
#include "platform/evaluator/Internal.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace korvelan::evaluator::detail {

namespace {

// Compares against ASCII directly, so the result does not depend on the locale and a negative char
// is safely refused.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A byte of 0x80 or above counts as a letter, so names may hold non-ASCII UTF-8 characters without
// being decoded. The cast matters where char is signed, since such bytes would then be negative
// and fail the last test.
bool startsName(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u >= 0x80;
}

// A digit or colon may follow the first character but not begin a name, so "A:B1" is one token.
bool continuesName(char c) {
    return startsName(c) || isDigit(c) || c == ':';
}

Token op(Tok kind) {
    Token t;
    t.kind = kind;
    return t;
}

} // namespace

// Each call skips blanks, picks a reader from the first character and leaves pos_ just past the
// token. The readers start with that character still unconsumed. At the end of the text, further
// calls keep giving End.
Token Lexer::next() {
    while (pos_ < src_.size() && isBlank(src_[pos_]))
        ++pos_;
    if (pos_ >= src_.size())
        return op(Tok::End);
    const char c = src_[pos_];
    // The '\0' at the end of the text matches no second character, so the checks below need no
    // bounds test.
    const char n = pos_ + 1 < src_.size() ? src_[pos_ + 1] : '\0';
    // ".5" is a number, while a point without a digit after it ends in the default case and
    // throws. A sign is a token of its own.
    if (isDigit(c) || (c == '.' && isDigit(n)))
        return readNumber();
    if (c == '\'')
        return readString();
    if (c == '@')
        return readPicture();
    if (startsName(c))
        return readName();
    // From here pos_ stands on n, so a two-character operator needs just one more step.
    ++pos_;
    switch (c) {
    case '(':
        return op(Tok::LParen);
    case ')':
        return op(Tok::RParen);
    case '[':
        return op(Tok::LBracket);
    case ']':
        return op(Tok::RBracket);
    case ',':
        return op(Tok::Comma);
    case '+':
        return op(Tok::Plus);
    case '-':
        return op(Tok::Minus);
    case '*':
        return op(Tok::Star);
    case '/':
        return op(Tok::Slash);
    case '%':
        return op(Tok::Percent);
    case '^':
        return op(Tok::Caret);
    case '&':
        return op(Tok::Amp);
    // Either order is accepted: "=<" gives Le like "<=", and "=>" gives Ge like ">=".
    case '=':
        if (n == '<' || n == '>') {
            ++pos_;
            return op(n == '<' ? Tok::Le : Tok::Ge);
        }
        return op(Tok::Eq);
    case '<':
        if (n == '=' || n == '>') {
            ++pos_;
            return op(n == '=' ? Tok::Le : Tok::Ne);
        }
        return op(Tok::Lt);
    case '>':
        if (n == '=') {
            ++pos_;
            return op(Tok::Ge);
        }
        return op(Tok::Gt);
    // A tilde negates the comparison that follows directly: "~<" is Ge and "~>" is Le. Alone it is
    // the same token as the keyword NOT.
    case '~':
        if (n == '=' || n == '<' || n == '>') {
            ++pos_;
            return op(n == '=' ? Tok::Ne : n == '<' ? Tok::Ge : Tok::Le);
        }
        return op(Tok::Not);
    default:
        throw EvalError("unexpected character");
    }
}

// Takes digits with at most one point, so "12." is accepted and "1.2.3" splits into 1.2 and .3.
Token Lexer::readNumber() {
    const std::size_t start = pos_;
    while (pos_ < src_.size() && isDigit(src_[pos_]))
        ++pos_;
    if (pos_ < src_.size() && src_[pos_] == '.') {
        ++pos_;
        while (pos_ < src_.size() && isDigit(src_[pos_]))
            ++pos_;
    }
    Token t;
    t.kind = Tok::Number;
    const auto res = std::from_chars(src_.data() + start, src_.data() + pos_, t.number,
                                     std::chars_format::fixed);
    if (res.ec != std::errc{} || !std::isfinite(t.number))
        throw EvalError("number out of range");
    return t;
}

// The token holds the content without its outer quotes: 'it''s' gives it's, and '' gives an empty
// text.
Token Lexer::readString() {
    Token t;
    t.kind = Tok::Text;
    ++pos_; // opening quote
    for (;;) {
        if (pos_ >= src_.size())
            throw EvalError("unterminated text");
        const char c = src_[pos_++];
        if (c == '\'') {
            // A second quote directly after the first stands for one quote in the text; anything
            // else means the text has ended.
            if (pos_ < src_.size() && src_[pos_] == '\'') {
                t.text += '\'';
                ++pos_;
                continue;
            }
            return t;
        }
        t.text += c;
    }
}

// Gives a Text token with the '@' kept, the same kind a quoted picture yields.
Token Lexer::readPicture() {
    Token t;
    t.kind = Tok::Text;
    const std::size_t start = pos_;
    ++pos_; // '@'
    const char kind = pos_ < src_.size() ? src_[pos_] : '\0';
    if (kind == 'p' || kind == 'P' || kind == 'k' || kind == 'K') {
        // A pattern may hold any character; it ends at the next letter of its own kind.
        ++pos_;
        // Setting bit 0x20 folds the letter's case, so a picture opened with P may close with p.
        while (pos_ < src_.size() && (src_[pos_] | 0x20) != (kind | 0x20))
            ++pos_;
        if (pos_ >= src_.size())
            throw EvalError("unterminated pattern picture");
        ++pos_;
        if (pos_ < src_.size() && (src_[pos_] == 'b' || src_[pos_] == 'B'))
            ++pos_;
    } else {
        // Counts open parentheses so the picture's own are kept: in "@N(10))" the first ")"
        // belongs to the token and the second ends it.
        int parens = 0;
        while (pos_ < src_.size()) {
            const char c = src_[pos_];
            if (isBlank(c) || c == ',' || c == ']' || (c == ')' && parens == 0))
                break;
            if (c == '(')
                ++parens;
            else if (c == ')')
                --parens;
            else if (c == '~') {
                // A currency text between tildes may hold blanks and commas.
                const std::size_t close = src_.find('~', pos_ + 1);
                if (close == std::string_view::npos)
                    throw EvalError("unterminated currency text");
                // Moves to the closing tilde, which the shared step below passes; otherwise it
                // would be taken as opening another currency text.
                pos_ = close;
            }
            ++pos_;
        }
    }
    t.text = std::string(src_.substr(start, pos_ - start));
    return t;
}

// Keywords are compared only after the whole name is read, so "ORDER" stays a name. The token's
// text keeps the spelling of the source.
Token Lexer::readName() {
    const std::size_t start = pos_;
    while (pos_ < src_.size() && continuesName(src_[pos_]))
        ++pos_;
    Token t;
    t.text = std::string(src_.substr(start, pos_ - start));
    const std::string folded = foldName(t.text);
    if (folded == "AND")
        t.kind = Tok::And;
    else if (folded == "OR")
        t.kind = Tok::Or;
    else if (folded == "XOR")
        t.kind = Tok::Xor;
    else if (folded == "NOT")
        t.kind = Tok::Not;
    else
        t.kind = Tok::Name;
    return t;
}

} // namespace korvelan::evaluator::detail
