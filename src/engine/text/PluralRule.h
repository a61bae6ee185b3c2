#pragma once
// A catalogue's plural rule, the C expression of its header's "Plural-Forms: nplurals=N; plural=EXPR;",
// read into a small tree and evaluated without any code of the file's own: n, decimal numbers, ! * / % + -
// < <= > >= == != && || ?: and parentheses. Deep nesting, a division by zero or a form past nplurals
// cannot hurt: the tree is bounded and the result clamped to the forms there are.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class PluralRule {
public:
    // English's rule: two forms, the first for one.
    PluralRule();
    // The rule of a header's Plural-Forms line; nullopt when there is none or it cannot be read.
    static std::optional<PluralRule> FromHeader(std::string_view header);
    // The rule of `expression` with `forms` forms; nullopt when the expression cannot be read.
    static std::optional<PluralRule> Parse(std::string_view expression, int forms);

    int forms() const { return forms_; }
    // The form for n, in [0, forms()).
    int FormFor(unsigned long n) const;

    struct Node {
        enum Kind { Number, N, Not, Binary, Choice } kind = Number;
        char op[3] = {};
        unsigned long value = 0;
        int a = -1, b = -1, c = -1;
    };

private:
    unsigned long Evaluate(int node, unsigned long n) const;
    std::vector<Node> nodes_;
    int root_ = -1;
    int forms_ = 2;
};

}  // namespace engine
