// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PropertyListShape.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// --- XML: element nesting, counted over the text -----------------------------------------------

bool startsAt(const QByteArray& data, qsizetype at, const char* text) {
    const auto length = qsizetype(std::strlen(text));
    // The remaining length is checked before memcmp, so a marker near the end of the data is never
    // read past it.
    return data.size() - at >= length && std::memcmp(data.constData() + at, text, size_t(length)) == 0;
}

// The index just past `end` found from `from`, or -1.
qsizetype pastText(const QByteArray& data, qsizetype from, const char* end) {
    // From "<!-- a -->" with the search starting at 4 for "-->", the end is found at 7 and 10 is
    // returned.
    const qsizetype at = data.indexOf(end, from);
    return at < 0 ? -1 : at + qsizetype(std::strlen(end));
}

// The index just past the '>' closing the tag opened before `from`, quoted attribute values
// skipped; -1 when the text ends first.
qsizetype pastTag(const QByteArray& data, qsizetype from, bool* selfClosing) {
    // Holds the quote character while inside an attribute value, so a '>' in a="x>y" does not end
    // the tag.
    char quote = 0;
    for (qsizetype i = from; i < data.size(); ++i) {
        const char c = data[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            *selfClosing = i > from && data[i - 1] == '/';
            return i + 1;
        }
    }
    return -1;
}

// The declaration's end, its internal subset in brackets skipped.
qsizetype pastDeclaration(const QByteArray& data, qsizetype from) {
    // The count of '[' minus ']' lets a '>' inside the internal subset pass; only a '>' at zero or
    // below ends the declaration.
    int brackets = 0;
    for (qsizetype i = from; i < data.size(); ++i) {
        if (data[i] == '[') ++brackets;
        else if (data[i] == ']') --brackets;
        else if (data[i] == '>' && brackets <= 0) return i + 1;
    }
    return -1;
}

bool xmlWithin(const QByteArray& data, const PropertyListBounds& bounds) {
    // The <plist> element and a value's own element around the nested containers.
    const int deepestElement = bounds.deepestNesting + 2;
    int depth = 0;
    int elements = 0;
    qsizetype i = 0;
    while (true) {
        const qsizetype open = data.indexOf('<', i);
        // The data is only accepted when every opened element was closed and at least one element
        // was seen, so empty or text-only data is refused.
        if (open < 0) return depth == 0 && elements > 0;
        // Comments, CDATA, processing instructions and declarations are skipped without counting;
        // an unterminated one yields -1, which ends the walk below.
        if (startsAt(data, open, "<!--")) i = pastText(data, open + 4, "-->");
        else if (startsAt(data, open, "<![CDATA[")) i = pastText(data, open + 9, "]]>");
        else if (startsAt(data, open, "<?")) i = pastText(data, open + 2, "?>");
        else if (startsAt(data, open, "<!")) i = pastDeclaration(data, open + 2);
        else if (startsAt(data, open, "</")) {
            bool ignored = false;
            i = pastTag(data, open + 2, &ignored);
            // A closing tag with nothing open refuses the data.
            if (--depth < 0) return false;
        } else {
            bool selfClosing = false;
            i = pastTag(data, open + 1, &selfClosing);
            // Every opening tag counts as a value, <plist>, <key> and <string> included;
            // self-closing tags count but do not deepen the nesting.
            if (++elements > bounds.mostValues) return false;
            if (!selfClosing && ++depth > deepestElement) return false;
        }
        if (i < 0) return false;
    }
}

// --- Binary: the object graph walked from the top object, without recursion -------------------

class BinaryList {
public:
    // Keeps a pointer into `data`, which must outlive this object. Data shorter than the 8-byte
    // header plus the 32-byte trailer leaves it invalid.
    explicit BinaryList(const QByteArray& data) : m_data(reinterpret_cast<const uint8_t*>(data.constData())) {
        if (data.size() < 8 + 32) return;
        m_end = uint64_t(data.size()) - 32;  // the trailer
        const uint8_t* trailer = m_data + m_end;
        // Trailer bytes 6 and 7 give the widths of offsets and object references; bytes 8, 16 and
        // 24 begin the big-endian object count, top object and offset table start.
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        const auto big = [](const uint8_t* p) {
            uint64_t v = 0;
            for (int k = 0; k < 8; ++k) v = (v << 8) | p[k];
            return v;
        };
        m_objects = big(trailer + 8);
        m_top = big(trailer + 16);
        m_table = big(trailer + 24);
        // The table must fit before the trailer with room for every offset; dividing rather than
        // multiplying keeps the size check from overflowing.
        m_valid = m_offsetSize >= 1 && m_offsetSize <= 8 && m_refSize >= 1 && m_refSize <= 8 && m_objects > 0 &&
                  m_top < m_objects && m_table >= 8 && m_table <= m_end && m_objects <= (m_end - m_table) / m_offsetSize;
    }

    bool within(const PropertyListBounds& bounds) const {
        if (!m_valid) return false;
        struct Pending {
            uint64_t object;
            int depth;
        };
        // An explicit stack of objects with their depths replaces recursion; the top object starts
        // at depth 0.
        std::vector<Pending> pending{{m_top, 0}};
        int64_t values = 0;
        while (!pending.empty()) {
            const Pending next = pending.back();
            pending.pop_back();
            // Each reference popped counts, so an object reached twice counts twice.
            if (++values > bounds.mostValues) return false;
            uint64_t at = 0;
            if (!number(m_table + next.object * m_offsetSize, m_offsetSize, &at) || at < 8 || at >= m_end) return false;
            const uint8_t marker = m_data[at];
            const int kind = marker >> 4;
            // Only arrays (0xA), sets (0xC) and dictionaries (0xD) have children; every other
            // marker is a leaf.
            if (kind != 0xA && kind != 0xC && kind != 0xD) continue;
            if (next.depth + 1 > bounds.deepestNesting) return false;
            uint64_t count = marker & 0xF;
            uint64_t refs = at + 1;
            // A low nibble of 0xF means the count follows as an integer object: marker 0x11 gives
            // a 2-byte count.
            if (count == 0xF) {
                if (refs >= m_end || (m_data[refs] >> 4) != 0x1) return false;
                const unsigned width = 1u << (m_data[refs] & 0xF);
                if (width > 8 || !number(refs + 1, width, &count)) return false;
                refs += 1 + width;
            }
            // A dictionary lists count key references, then count value references.
            const uint64_t children = kind == 0xD ? count * 2 : count;
            // Capping count at m_end keeps the doubling from overflowing, and counting visited,
            // pending and new children together keeps the stack within mostValues.
            if (count > m_end || values + int64_t(pending.size()) + int64_t(children) > bounds.mostValues) return false;
            for (uint64_t k = 0; k < children; ++k) {
                uint64_t child = 0;
                if (!number(refs + k * m_refSize, m_refSize, &child) || child >= m_objects) return false;
                pending.push_back({child, next.depth + 1});
            }
        }
        return true;
    }

private:
    // The big-endian number of `width` bytes at `at`, which must lie before the trailer.
    bool number(uint64_t at, unsigned width, uint64_t* value) const {
        // Compares against the room left instead of adding at and width, so a large offset cannot
        // wrap around.
        if (at > m_end || width > m_end - at) return false;
        uint64_t v = 0;
        for (unsigned k = 0; k < width; ++k) v = (v << 8) | m_data[at + k];
        *value = v;
        return true;
    }

    const uint8_t* m_data;
    uint64_t m_end = 0;
    unsigned m_offsetSize = 0;
    unsigned m_refSize = 0;
    uint64_t m_objects = 0;
    uint64_t m_top = 0;
    uint64_t m_table = 0;
    bool m_valid = false;
};

}  // namespace

bool isPropertyListWithin(const QByteArray& data, const PropertyListBounds& bounds) {
    if (data.startsWith("bplist00")) return BinaryList(data).within(bounds);
    return xmlWithin(data, bounds);
}

}  // namespace platform
