/*
 * Turns a plural expression into a tree of nodes linked by index and evaluates it for a count.
 * FromHeader cuts the form count and the expression out of a catalogue header and hands them to
 * Parse, which lets the recursive descent parser fill the rule's node vector. Children are
 * appended before the node that refers to them, and -1 carries a failure up to the root. FormFor
 * then walks the tree from root_.
 */
#include "engine/text/PluralRule.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace engine {

namespace {
constexpr int kMaxNodes = 256;
// Counts grammar steps, not parentheses: one pair costs nine, as it passes through Ternary, seven
// calls of Level and Unary. Six nested pairs around n are read, a seventh fails.
constexpr int kMaxDepth = 64;
constexpr int kMaxForms = 16;

// A recursive descent over C's precedence levels, lowest first.
class Parser {
public:
    Parser(std::string_view s, std::vector<PluralRule::Node>& nodes) : s_(s), nodes_(nodes) {}

    int Parse() {
        int root = Ternary(0);
        Skip();
        return pos_ == s_.size() ? root : -1;
    }

private:
    void Skip() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    bool Take(std::string_view token) {
        Skip();
        if (s_.substr(pos_, token.size()) != token) return false;
        // "<" must not take the first half of "<=", nor "!" of "!=".
        if (token.size() == 1 && pos_ + 1 < s_.size() && s_[pos_ + 1] == '=' && std::strchr("<>!=", token[0]))
            return false;
        pos_ += token.size();
        return true;
    }
    int Add(PluralRule::Node node) {
        // The cap also bounds Evaluate's recursion, since a long chain such as n+n+n deepens the
        // tree without deepening the parse.
        if (static_cast<int>(nodes_.size()) >= kMaxNodes) return -1;
        nodes_.push_back(node);
        return static_cast<int>(nodes_.size()) - 1;
    }
    int Binary(const char* op, int a, int b) {
        if (a < 0 || b < 0) return -1;
        PluralRule::Node node;
        node.kind = PluralRule::Node::Binary;
        // op has three zeroed bytes and at most two are written, so it stays terminated for the
        // string_view made in Evaluate.
        std::strncpy(node.op, op, 2);
        node.a = a;
        node.b = b;
        return Add(node);
    }

    // Both branches recurse here, so a ? b : c ? d : e groups as a ? b : (c ? d : e).
    int Ternary(int depth) {
        if (depth > kMaxDepth) return -1;
        int condition = Level(0, depth + 1);
        if (condition < 0 || !Take("?")) return condition;
        int yes = Ternary(depth + 1);
        if (yes < 0 || !Take(":")) return -1;
        int no = Ternary(depth + 1);
        if (no < 0) return -1;
        PluralRule::Node node;
        node.kind = PluralRule::Node::Choice;
        node.a = condition;
        node.b = yes;
        node.c = no;
        return Add(node);
    }

    // Binary levels from the loosest (||) to the tightest (* / %).
    int Level(int level, int depth) {
        static const std::vector<std::vector<const char*>> kLevels = {
            {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};
        if (depth > kMaxDepth) return -1;
        if (level == static_cast<int>(kLevels.size())) return Unary(depth + 1);
        int left = Level(level + 1, depth + 1);
        while (left >= 0) {
            const char* matched = nullptr;
            for (const char* op : kLevels[level])
                if (Take(op)) {
                    matched = op;
                    break;
                }
            if (!matched) break;
            // The right operand is read one level tighter, which groups chains to the left: 10 - 3
            // - 2 is (10 - 3) - 2, or 5. A failed operand makes left -1 and ends the loop.
            left = Binary(matched, left, Level(level + 1, depth + 1));
        }
        return left;
    }

    int Unary(int depth) {
        if (depth > kMaxDepth) return -1;
        if (Take("!")) {
            int inner = Unary(depth + 1);
            if (inner < 0) return -1;
            PluralRule::Node node;
            node.kind = PluralRule::Node::Not;
            node.a = inner;
            return Add(node);
        }
        if (Take("(")) {
            int inner = Ternary(depth + 1);
            return inner >= 0 && Take(")") ? inner : -1;
        }
        Skip();
        if (pos_ < s_.size() && s_[pos_] == 'n') {
            ++pos_;
            PluralRule::Node node;
            node.kind = PluralRule::Node::N;
            return Add(node);
        }
        if (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
            unsigned long value = 0;
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
                value = std::min<unsigned long>(value * 10 + (s_[pos_] - '0'), 1'000'000'000UL);
                ++pos_;
            }
            PluralRule::Node node;
            node.value = value;
            return Add(node);
        }
        return -1;
    }

    std::string_view s_;
    size_t pos_ = 0;
    std::vector<PluralRule::Node>& nodes_;
};
}  // namespace

PluralRule::PluralRule() {
    // n != 1
    nodes_ = {Node{Node::N}, Node{Node::Number, {}, 1}, Node{Node::Binary, {'!', '='}, 0, 0, 1}};
    // Node 2 compares nodes 0 and 1: n = 1 gives 0, the first form, and n = 5 gives 1.
    root_ = 2;
}

std::optional<PluralRule> PluralRule::Parse(std::string_view expression, int forms) {
    if (forms < 1 || forms > kMaxForms) return std::nullopt;
    PluralRule rule;
    rule.nodes_.clear();
    rule.root_ = Parser(expression, rule.nodes_).Parse();
    if (rule.root_ < 0) return std::nullopt;
    rule.forms_ = forms;
    return rule;
}

// For "Plural-Forms: nplurals=2; plural=(n != 1);" this calls Parse with "(n != 1)" and 2. The
// offsets 13, 9 and 7 are the lengths of the labels passed over. A count without digits stays 0,
// which Parse refuses.
std::optional<PluralRule> PluralRule::FromHeader(std::string_view header) {
    size_t at = header.find("Plural-Forms:");
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view line = header.substr(at + 13);
    line = line.substr(0, line.find('\n'));
    size_t nplurals = line.find("nplurals=");
    size_t plural = line.find("plural=", nplurals == std::string_view::npos ? 0 : nplurals + 9);
    if (nplurals == std::string_view::npos || plural == std::string_view::npos) return std::nullopt;
    int forms = 0;
    for (size_t i = nplurals + 9; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i)
        forms = std::min(forms * 10 + (line[i] - '0'), 1000);
    std::string_view expression = line.substr(plural + 7);
    while (!expression.empty() && (expression.back() == ';' || std::isspace(static_cast<unsigned char>(expression.back()))))
        expression.remove_suffix(1);
    return Parse(expression, forms);
}

// Arithmetic is unsigned, so n - 2 for n = 1 wraps to a huge value rather than -1. With n % 10 ==
// 1 && n % 100 != 11 ? 0 : 1, n = 21 gives 0 and n = 11 gives 1.
unsigned long PluralRule::Evaluate(int index, unsigned long n) const {
    const Node& node = nodes_[index];
    switch (node.kind) {
        case Node::Number: return node.value;
        case Node::N: return n;
        case Node::Not: return !Evaluate(node.a, n);
        case Node::Choice: return Evaluate(node.a, n) ? Evaluate(node.b, n) : Evaluate(node.c, n);
        case Node::Binary: break;
    }
    const std::string_view op(node.op);
    unsigned long a = Evaluate(node.a, n);
    // && and || stop early, as in C.
    if (op == "&&") return a && Evaluate(node.b, n);
    if (op == "||") return a || Evaluate(node.b, n);
    unsigned long b = Evaluate(node.b, n);
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    if (op == "+") return a + b;
    if (op == "-") return a - b;
    if (op == "*") return a * b;
    // A zero divisor yields 0, since integer division by zero is undefined in C++.
    if (op == "/") return b ? a / b : 0;
    if (op == "%") return b ? a % b : 0;
    return 0;
}

// A result past the last form selects form 0, not the last one: with three forms, 5 becomes 0. The
// comparison is unsigned, so wrapped values end there too.
int PluralRule::FormFor(unsigned long n) const {
    unsigned long form = Evaluate(root_, n);
    return form < static_cast<unsigned long>(forms_) ? static_cast<int>(form) : 0;
}

}  // namespace engine
