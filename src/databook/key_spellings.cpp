#include "databook/key_spellings.h"

#include <QList>

namespace ff {

namespace {

bool IsS(QChar c)
{
    return c == u's' || c == u'S';
}

// The ways of writing a run of `n` letters "s" with pairs as one of `pairs`
// sharp s letters: w(n) = w(n-1) + pairs * w(n-2).
double Tilings(qsizetype n, int pairs)
{
    double before = 1, now = 1;
    for (qsizetype i = 2; i <= n; ++i) {
        const double next = now + pairs * before;
        before = now;
        now = next;
    }
    return now;
}

// Every tiling of `run` (letters "s"/"S" as written), the run itself first.
QStringList RunSpellings(const QString& run, const QList<QChar>& sharps)
{
    if (run.size() < 2)
        return {run};
    QStringList out;
    for (const QString& rest : RunSpellings(run.mid(1), sharps))
        out << run.left(1) + rest;
    for (const QChar sharp : sharps) {
        for (const QString& rest : RunSpellings(run.mid(2), sharps))
            out << sharp + rest;
    }
    return out;
}

} // namespace

QStringList SharpSSpellings(const QString& text, bool capitalToo, int limit)
{
    const QList<QChar> sharps = capitalToo ? QList<QChar>{QChar(0x00DF), QChar(0x1E9E)} : QList<QChar>{QChar(0x00DF)};
    // The text cut into runs of "s" and what lies between them.
    QStringList parts;
    double count = 1;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        const bool run = IsS(text[i]);
        while (end < text.size() && IsS(text[end]) == run)
            ++end;
        parts << text.mid(i, end - i);
        if (run)
            count *= Tilings(end - i, static_cast<int>(sharps.size()));
        i = end;
    }
    if (count > limit)
        return {};
    QStringList out{QString()};
    for (const QString& part : parts) {
        if (!IsS(part[0])) {
            for (QString& s : out)
                s += part;
            continue;
        }
        QStringList longer;
        for (const QString& s : out) {
            for (const QString& spelling : RunSpellings(part, sharps))
                longer << s + spelling;
        }
        out = longer;
    }
    return out;
}

NoCaseRange NoCaseFoldRange(const QString& fold)
{
    // The collation orders texts by their letters' primary weights first,
    // and only texts equal there by their secondary ones (accents). Case is
    // no primary difference, nor is "ß" against "ss", which weighs as "ss"
    // there with an accent's difference. So every text the range must hold,
    // lower-cased, has the fold's primary weights, and all texts of those
    // weights lie between
    // - the fold cut before its last letter or digit of A-Z, 0-9 (a letter
    //   of that kind weighs on its own, however the text goes on), with
    //   U+FFFE after it, which the root collation weighs below every other
    //   character, and
    // - the fold followed by U+FFFF, which it weighs above every other.
    // Between them lie, besides, only texts that begin as the fold does up
    // to that letter: the keys beside it, few.
    qsizetype cut = fold.size();
    while (cut > 0) {
        const QChar c = fold[cut - 1];
        --cut;
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            break;
    }
    return {fold.left(cut) + QChar(0xFFFE), fold + QChar(0xFFFF)};
}

} // namespace ff
