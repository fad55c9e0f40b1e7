// SPDX-License-Identifier: GPL-3.0-or-later
#include "PluralRule.h"

#include <charconv>

namespace catalogue {

namespace {

using Node = PluralRule::Node;

// A recursive-descent reader of C's expression grammar, lowest precedence
// first; each level is one function.
class Reader
{
public:
    // Nodes are appended to the caller's vector, and text is only viewed, so both must outlive the
    // reader.
    Reader(std::string_view text, std::vector<Node>& nodes) : m_text(text), m_nodes(nodes) {}

    // Gives the root's index, or -1 with the reason in Error().
    int Whole()
    {
        const int root = Ternary(0);
        Skip();
        // Ternary stops at the first thing it can't use, so leftovers show only here: "n 1" is
        // read as n and then refused for the "1". The root is a valid index in that case, which is
        // why the result depends on m_error.
        if (m_error.empty() && m_at != m_text.size())
            Fail("unexpected \"" + std::string(1, m_text[m_at]) + "\"");
        return m_error.empty() ? root : -1;
    }
    const std::string& Error() const { return m_error; }

private:
    void Skip()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t'))
            ++m_at;
    }
    // Matches a bare prefix, so callers must try "<=" before "<". On failure only blanks have been
    // passed over.
    bool Take(std::string_view token)
    {
        Skip();
        if (m_text.substr(m_at, token.size()) != token)
            return false;
        m_at += token.size();
        return true;
    }
    // Keeps the first problem, since later ones usually follow from it. The -1 lets a caller
    // return the failure as if it were a node index.
    int Fail(std::string problem)
    {
        if (m_error.empty())
            m_error = std::move(problem);
        return -1;
    }
    // Operands are made before their operator, so a node's operands have smaller indexes than its
    // own. "n%10" gives 0: 'n', 1: '#' with 10, 2: '%' with a=0 and b=1. Indexes stay valid while
    // the vector grows.
    int Make(char op, int a = -1, int b = -1, int c = -1, std::uint64_t value = 0)
    {
        if (!m_error.empty())
            return -1;
        // A chain such as n+n+n costs the reader no depth but makes the tree one level deeper per
        // operator, so this cap also bounds Evaluate's recursion there.
        if (m_nodes.size() >= kMaxPluralNodes)
            return Fail("the expression is too long");
        m_nodes.push_back({op, value, a, b, c});
        return static_cast<int>(m_nodes.size() - 1);
    }

    // Both branches read a whole ternary, so "a ? 0 : b ? 1 : 2" groups as a ? 0 : (b ? 1 : 2).
    // Each link of such a chain recurses and therefore counts as a level.
    int Ternary(int depth)
    {
        if (depth > kMaxPluralDepth)
            return Fail("the expression is nested too deeply");
        const int condition = Or(depth);
        if (!Take("?"))
            return condition;
        const int yes = Ternary(depth + 1);
        if (!Take(":"))
            return Fail("\"?\" without \":\"");
        const int no = Ternary(depth + 1);
        return Make('?', condition, yes, no);
    }
    // This level and those below it loop instead of recursing, which groups to the left: "10-3-2"
    // is (10-3)-2 = 5. The loops stop at the first error so that no more text is consumed.
    int Or(int depth)
    {
        int left = And(depth);
        while (m_error.empty() && Take("||"))
            left = Make('|', left, And(depth));
        return left;
    }
    int And(int depth)
    {
        int left = Equality(depth);
        while (m_error.empty() && Take("&&"))
            left = Make('&', left, Equality(depth));
        return left;
    }
    int Equality(int depth)
    {
        int left = Relation(depth);
        while (m_error.empty()) {
            if (Take("=="))
                left = Make('=', left, Relation(depth));
            else if (Take("!="))
                left = Make('!', left, Relation(depth));
            else
                break;
        }
        return left;
    }
    int Relation(int depth)
    {
        int left = Sum(depth);
        while (m_error.empty()) {
            // The two-character operators come first: taking "<" from "n<=1" would leave "=" where
            // an operand must stand.
            if (Take("<="))
                left = Make('l', left, Sum(depth));
            else if (Take(">="))
                left = Make('g', left, Sum(depth));
            else if (Take("<"))
                left = Make('<', left, Sum(depth));
            else if (Take(">"))
                left = Make('>', left, Sum(depth));
            else
                break;
        }
        return left;
    }
    int Sum(int depth)
    {
        int left = Product(depth);
        while (m_error.empty()) {
            if (Take("+"))
                left = Make('+', left, Product(depth));
            else if (Take("-"))
                left = Make('-', left, Product(depth));
            else
                break;
        }
        return left;
    }
    int Product(int depth)
    {
        int left = Unary(depth);
        while (m_error.empty()) {
            if (Take("*"))
                left = Make('*', left, Unary(depth));
            else if (Take("/"))
                left = Make('/', left, Unary(depth));
            else if (Take("%"))
                left = Make('%', left, Unary(depth));
            else
                break;
        }
        return left;
    }
    // "!" applies to the next unary operand alone, so "!n%10" is (!n)%10. Depth is checked here as
    // well because a run of "!" never passes through Ternary.
    int Unary(int depth)
    {
        if (depth > kMaxPluralDepth)
            return Fail("the expression is nested too deeply");
        if (Take("!"))
            return Make('N', Unary(depth + 1));
        if (Take("(")) {
            const int inner = Ternary(depth + 1);
            if (!Take(")"))
                return Fail("\"(\" without \")\"");
            return inner;
        }
        if (Take("n"))
            return Make('n');
        Skip();
        std::uint64_t value = 0;
        const char* first = m_text.data() + m_at;
        const char* last = m_text.data() + m_text.size();
        const auto [end, error] = std::from_chars(first, last, value);
        // Reading into an unsigned type refuses a minus sign, and a number beyond 64 bits is an
        // error too, not a wrapped value.
        if (error != std::errc{} || end == first)
            return Fail(m_at < m_text.size() ? "unexpected \"" + std::string(1, m_text[m_at]) + "\""
                                             : "the expression ends too early");
        m_at += static_cast<std::size_t>(end - first);
        return Make('#', -1, -1, -1, value);
    }

    std::string_view m_text;
    std::vector<Node>& m_nodes;
    std::size_t m_at = 0;
    std::string m_error;
};

// The value of the tree at `at` for the count n. The tree's depth is bounded
// by the reader, so the recursion is too.
std::uint64_t Evaluate(const std::vector<Node>& nodes, int at, std::uint64_t n, bool& undefined)
{
    const Node& node = nodes[static_cast<std::size_t>(at)];
    // Operands are evaluated on demand, so ?:, || and && skip the side they don't need, as in C:
    // "n==0 ? 0 : 10/n" does not divide when n is 0.
    const auto operand = [&](int which) { return Evaluate(nodes, which, n, undefined); };
    switch (node.op) {
    case 'n':
        return n;
    case '#':
        return node.value;
    case '?':
        return operand(node.a) != 0 ? operand(node.b) : operand(node.c);
    case 'N':
        return operand(node.a) == 0 ? 1 : 0;
    case '|':
        return (operand(node.a) != 0 || operand(node.b) != 0) ? 1 : 0;
    case '&':
        return (operand(node.a) != 0 && operand(node.b) != 0) ? 1 : 0;
    default:
        break;
    }
    // Leaves, "!" and the short-circuit operators have returned by now; the operators left need
    // both operands.
    const std::uint64_t a = operand(node.a);
    const std::uint64_t b = operand(node.b);
    switch (node.op) {
    case '=':
        return a == b ? 1 : 0;
    case '!':
        return a != b ? 1 : 0;
    case '<':
        return a < b ? 1 : 0;
    case '>':
        return a > b ? 1 : 0;
    case 'l':
        return a <= b ? 1 : 0;
    case 'g':
        return a >= b ? 1 : 0;
    case '+':
        return a + b;
    // Unsigned arithmetic wraps: n-1 for n = 0 is the largest 64-bit value, which as a final
    // result FormOf turns into form 0.
    case '-':
        return a - b;
    case '*':
        return a * b;
    case '/':
    case '%':
        if (b == 0) {
            // The flag, not the 0, carries the failure: "1 + n/0" would otherwise come out as a
            // plausible form 1.
            undefined = true;
            return 0;
        }
        return node.op == '/' ? a / b : a % b;
    default:
        undefined = true;
        return 0;
    }
}

// Dropping ";" as well lets the same function clean both fields: "2; " becomes "2", and "n != 1;"
// becomes "n != 1".
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == ';'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::variant<PluralRule, std::string> PluralRule::Parse(std::string_view pluralForms)
{
    // The fields must come in this order, as "plural=" is sought only after "nplurals=". The 9 and
    // the 7 below are the lengths of these two markers.
    const std::size_t countAt = pluralForms.find("nplurals=");
    const std::size_t ruleAt =
        pluralForms.find("plural=", countAt == std::string_view::npos ? 0 : countAt + 9);
    if (countAt == std::string_view::npos || ruleAt == std::string_view::npos)
        return std::string("expected \"nplurals=N; plural=EXPRESSION;\"");
    const std::string_view countText = Trim(pluralForms.substr(countAt + 9, ruleAt - countAt - 9));
    std::size_t forms = 0;
    const auto [end, error] =
        std::from_chars(countText.data(), countText.data() + countText.size(), forms);
    // The whole field must be a number, so "2x" is refused. At least one form is required because
    // FormOf falls back on form 0.
    if (error != std::errc{} || end != countText.data() + countText.size() || forms == 0 ||
        forms > kMaxPluralForms)
        return std::string("nplurals must be a whole number from 1 to ") +
               std::to_string(kMaxPluralForms);
    PluralRule rule;
    rule.m_forms = forms;
    Reader reader(Trim(pluralForms.substr(ruleAt + 7)), rule.m_nodes);
    rule.m_root = reader.Whole();
    if (rule.m_root < 0)
        return "plural: " + reader.Error();
    return rule;
}

// The rule must come from Parse, since a default-built one has no root to evaluate. With "n != 1"
// and two forms, 1 gives form 0 and 5 gives form 1.
std::size_t PluralRule::FormOf(std::uint64_t n) const
{
    bool undefined = false;
    const std::uint64_t form = Evaluate(m_nodes, m_root, n, undefined);
    return undefined || form >= m_forms ? 0 : static_cast<std::size_t>(form);
}

} // namespace catalogue
