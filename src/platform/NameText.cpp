// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NameText.h"

#include <algorithm>

namespace platform::names {

namespace {

// Characters that change how text around them is laid out or start a new line.
bool actsOnLayout(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;           // C0, DEL, C1 controls
    if (c == 0x061C || c == 0x200E || c == 0x200F) return true;      // bidirectional marks
    if (c >= 0x202A && c <= 0x202E) return true;                     // embeddings, overrides
    if (c >= 0x2066 && c <= 0x2069) return true;                     // isolates
    if (c == 0x2028 || c == 0x2029) return true;                     // line and paragraph separators
    return false;
}

void appendEscapedByte(QString& out, unsigned char b) {
    out += QLatin1String("\\x") + QString::number(b, 16).rightJustified(2, u'0').toUpper();
}

void appendCharacter(QString& out, char32_t c) {
    if (!actsOnLayout(c)) {
        out += QString::fromUcs4(&c, 1);
        return;
    }
    out += QLatin1String("\\u") + QString::number(static_cast<uint>(c), 16).rightJustified(4, u'0').toUpper();
}

// The length of the well-formed UTF-8 sequence starting at i, 0 when it is not one (overlong
// forms, surrogates and values past U+10FFFF are not UTF-8 either).
int sequenceAt(const QByteArray& bytes, qsizetype i, char32_t& value) {
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        value = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size()) return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return length;
}

// Calls `onCharacter` for each well-formed UTF-8 character of `bytes` and `onByte` for each byte
// that is not part of one, in order.
template <class OnCharacter, class OnByte>
void decodeEach(const QByteArray& bytes, OnCharacter onCharacter, OnByte onByte) {
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t value = 0;
        const int length = sequenceAt(bytes, i, value);
        if (length == 0) {
            onByte(static_cast<unsigned char>(bytes[i]));
            ++i;
            continue;
        }
        onCharacter(value);
        i += length;
    }
}

}  // namespace

QString visible(const QByteArray& nameBytes) {
    QString out;
    out.reserve(nameBytes.size());
    decodeEach(nameBytes, [&](char32_t c) { appendCharacter(out, c); }, [&](unsigned char b) { appendEscapedByte(out, b); });
    return out;
}

QString visible(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode())) {
            appendCharacter(out, QChar::surrogateToUcs4(unit, name[i + 1].unicode()));
            ++i;
        } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
            appendEscapedByte(out, static_cast<unsigned char>(unit - 0xDC00));  // a byte exactText kept
        } else if (QChar::isSurrogate(unit)) {
            appendCharacter(out, 0xFFFD);
        } else {
            appendCharacter(out, unit);
        }
    }
    return out;
}

QString exactText(const QByteArray& bytes) {
    // Most names are ASCII; they need no decoding (the lens makes a text for every node it shows).
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QString out;
    out.reserve(bytes.size());
    const auto character = [&](char32_t c) {
        if (c < 0x10000) out += QChar(char16_t(c));
        else out += QString::fromUcs4(&c, 1);
    };
    decodeEach(bytes, character, [&](unsigned char b) { out += QChar(char16_t(0xDC00 + b)); });
    return out;
}

QByteArray exactBytes(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        const bool escaped = u >= 0xDC80 && u <= 0xDCFF &&
                             (i == 0 || !QChar::isHighSurrogate(text[i - 1].unicode()));
        if (!escaped) continue;
        out.append(text.mid(from, i - from).toUtf8());
        out.append(char(u - 0xDC00));
        from = i + 1;
    }
    out.append(text.mid(from).toUtf8());
    return out;
}

namespace {
constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;

QString isolated(const QString& shown) { return QChar(kFirstStrongIsolate) + shown + QChar(kPopDirectionalIsolate); }
}  // namespace

QString inSentence(const QString& name) { return isolated(visible(name)); }

QString inSentence(const QByteArray& nameBytes) { return isolated(visible(nameBytes)); }

QString shownSentence(const QString& sentence) {
    QString out;
    out.reserve(sentence.size());
    int open = 0;  // isolates opened and not yet closed
    for (qsizetype i = 0; i < sentence.size(); ++i) {
        const char16_t unit = sentence[i].unicode();
        if (unit == u'\n' || unit == kFirstStrongIsolate || (unit == kPopDirectionalIsolate && open > 0)) {
            open += unit == kFirstStrongIsolate ? 1 : unit == kPopDirectionalIsolate ? -1 : 0;
            out += QChar(unit);
            continue;
        }
        const qsizetype pair = QChar::isHighSurrogate(unit) && i + 1 < sentence.size() &&
                                       QChar::isLowSurrogate(sentence[i + 1].unicode())
                                   ? 2
                                   : 1;
        out += visible(sentence.mid(i, pair));
        i += pair - 1;
    }
    // A name left open would take the rest of the line with it.
    out += QString(open, QChar(kPopDirectionalIsolate));
    return out;
}

}  // namespace platform::names
