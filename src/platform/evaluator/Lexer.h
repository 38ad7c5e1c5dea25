// The tokens of the expression language and the scanner that cuts an expression text into
// them, one token at a time as the parser asks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvelan::evaluator::detail {

enum class Tok {
    End,      // end of the text
    Number,   // 12, 3.5, .5
    Text,     // 'it''s' (the quotes removed, '' made one) or a picture such as @n15.2
    Name,     // IlkDeger, Tah:KalanNetDeger; also a function's name before '('
    LParen,   // (
    RParen,   // )
    LBracket, // [
    RBracket, // ]
    Comma,    // ,
    Plus,     // +
    Minus,    // -
    Star,     // *
    Slash,    // /
    Percent,  // %
    Caret,    // ^
    Amp,      // &
    Eq,       // =
    Ne,       // <> ~=
    Lt,       // <
    Le,       // <= =< ~>
    Gt,       // >
    Ge,       // >= => ~<
    Not,      // NOT ~
    And,      // AND
    Or,       // OR
    Xor,      // XOR
};

struct Token {
    Tok kind = Tok::End;
    double number = 0; // value of a Number
    std::string text;  // Text: its characters; Name: the name as written
};

class Lexer {
public:
    explicit Lexer(std::string_view source) : src_(source) {}

    // The next token; throws EvalError on a character that begins no token.
    Token next();

private:
    Token readNumber();
    Token readString();
    Token readPicture();
    Token readName();

    std::string_view src_;
    std::size_t pos_ = 0;
};

} // namespace korvelan::evaluator::detail
