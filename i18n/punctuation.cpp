// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/punctuation.h"

namespace zt {

namespace {

// Rewrites full-width punctuation as its Latin counterpart with the spacing Latin text expects.
// Each table row pairs one code unit with its replacement and says on which sides a space belongs.
// A linear lookup in that table drives both the search for the first mark and the loop that
// rewrites the rest.
struct Mark
{
    char16_t fullWidth;
    char16_t latin;
    bool spaceBefore;
    bool spaceAfter;
};

constexpr Mark MARKS[] = {
    {u'\uFF1A', u':', false, true}, {u'\uFF0C', u',', false, true}, {u'\u3001', u',', false, true},
    {u'\u3002', u'.', false, true}, {u'\uFF1B', u';', false, true}, {u'\uFF01', u'!', false, true},
    {u'\uFF1F', u'?', false, true}, {u'\uFF08', u'(', true, false}, {u'\uFF09', u')', false, true},
};

const Mark *markOf(QChar c)
{
    for (const Mark &mark : MARKS) {
        if (c.unicode() == mark.fullWidth)
            return &mark;
    }
    return nullptr;
}

} // namespace

QString latinPunctuation(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && !markOf(text.at(first)))
        ++first;
    if (first == text.size())
        return text;

    QString result = text.first(first);
    // The extra 8 leave room for added spaces; more than that just makes the string grow.
    result.reserve(text.size() + 8);
    for (qsizetype i = first; i < text.size(); ++i) {
        const Mark *mark = markOf(text.at(i));
        if (!mark) {
            result += text.at(i);
            continue;
        }
        if (mark->spaceBefore && !result.isEmpty() && !result.back().isSpace())
            result += u' ';
        result += QChar(mark->latin);
        // No space before another mark that closes ("）：") or before a space already there.
        const bool next = i + 1 < text.size();
        // In "a）：b" the colon wants no space before it, so none follows the parenthesis, and the
        // result is "a): b".
        if (mark->spaceAfter && next && !text.at(i + 1).isSpace() &&
            !(markOf(text.at(i + 1)) && !markOf(text.at(i + 1))->spaceBefore))
            result += u' ';
    }
    return result;
}

} // namespace zt
