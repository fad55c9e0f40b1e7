// SPDX-License-Identifier: GPL-3.0-or-later
// The plural rule of a language as its gettext catalogue states it, in the
// header's "Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : ...);".
//
// Convention: the expression is C's, over the unsigned count n: the ternary
// ?:, || and &&, == != < > <= >=, + - * / %, unary !, parentheses, decimal
// numbers. Its value is the index of the form (0 .. nplurals-1); a value out
// of that range, or a division by zero, gives form 0, as GNU gettext does.
// Algorithm: recursive descent into a small tree, evaluated for each count.
// Domain: expressions of at most kMaxPluralDepth nested levels and
// kMaxPluralNodes nodes; anything else is refused with what was wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace catalogue {

inline constexpr int kMaxPluralDepth = 64;
inline constexpr std::size_t kMaxPluralNodes = 512;
inline constexpr std::size_t kMaxPluralForms = 6;

class PluralRule
{
public:
    // Reads the header's Plural-Forms value: "nplurals=N; plural=EXPR;".
    // Gives the rule, or the problem as a sentence.
    static std::variant<PluralRule, std::string> Parse(std::string_view pluralForms);

    std::size_t Forms() const { return m_forms; }
    // The form of the noun after the count n, 0 .. Forms()-1.
    std::size_t FormOf(std::uint64_t n) const;

    struct Node
    {
        char op = 0; // 'n': the count, '#': a number, '?': ternary, else the operator
        std::uint64_t value = 0;
        int a = -1, b = -1, c = -1; // operands, indexes into the nodes
    };

private:
    std::size_t m_forms = 1;
    std::vector<Node> m_nodes;
    int m_root = -1;
};

} // namespace catalogue
