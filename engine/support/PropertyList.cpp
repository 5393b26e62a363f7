/*
 * Converts between XML property-list text and PlistValue trees. For reading, pugixml builds a
 * document, and Reader walks its elements recursively, one PlistValue per value element. A failure
 * at any depth records its reason and returns false up the whole chain to parsePlist(), which logs
 * it once and leaves the caller's value None. For writing, Writer walks the value tree the other
 * way and appends to one string. The two file functions add FileUtils around these.
 */
#include "support/PropertyList.h"

#include <pugixml.hpp>

#include <cstring>

#include "base/Log.h"
#include "support/Codec.h"
#include "support/FileUtils.h"

namespace lark {

namespace {
// Deeper than any real file; keeps recursion (here and in PlistValue's destructor) bounded.
constexpr int kMaxDepth = 128;

// Carries the error state of one parse. Its bool methods return false only after fail() has stored
// a reason, so a caller just passes the false on.
struct Reader {
    const char* source;
    std::string error;

    bool fail(const std::string& why) {
        // The first reason is kept, being the one nearest the cause. The false result lets callers
        // write `return fail(...)`.
        if (error.empty()) error = why;
        return false;
    }

    static bool isBlank(const char* s) {
        for (; *s; ++s)
            if (!std::strchr(" \t\r\n", *s)) return false;
        return true;
    }

    // The text of a scalar element; an element inside it is an error.
    bool textOf(const pugi::xml_node& node, std::string& out) {
        // Text can arrive in several nodes, so the pieces are joined: a<![CDATA[&]]>b gives "a&b".
        out.clear();
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            switch (c.type()) {
                case pugi::node_pcdata:
                case pugi::node_cdata: out += c.value(); break;
                case pugi::node_comment:
                case pugi::node_pi: break;
                default: return fail(std::string("unexpected element inside <") + node.name() + ">");
            }
        }
        return true;
    }

    // Used for dates only. Strings and keys keep their surrounding blanks, and parseNumber()
    // strips its own.
    static std::string trimmed(const std::string& s) {
        size_t b = s.find_first_not_of(" \t\r\n");
        if (b == std::string::npos) return std::string();
        size_t e = s.find_last_not_of(" \t\r\n");
        return s.substr(b, e - b + 1);
    }

    // Only elements, comments and blank text may stand between a container's values.
    bool skipToElement(pugi::xml_node& c) {
        // Moves the caller's node forward. True with a null node means the container has ended, so
        // callers must test the node after checking the result.
        for (; c; c = c.next_sibling()) {
            if (c.type() == pugi::node_element) return true;
            if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && !isBlank(c.value()))
                return fail("stray text in a container");
        }
        return true;
    }

    bool value(const pugi::xml_node& node, PlistValue& out, int depth) {
        // The outermost value has depth 0 and each container adds one, so depth 128 is still read
        // and 129 is refused before going any deeper.
        if (depth > kMaxDepth) return fail("nesting too deep");
        const char* name = node.name();
        std::string text;
        if (!std::strcmp(name, "dict")) {
            // Members are gathered first: setting them one by one would compare every key
            // with all earlier ones.
            std::vector<PlistValue::Member> members;
            // The node alternates between a <key> and its value. Each round consumes one pair, and
            // the dictionary may end only where a key would begin.
            pugi::xml_node c = node.first_child();
            while (true) {
                if (!skipToElement(c)) return false;
                if (!c) {
                    out = PlistValue::dict(std::move(members));
                    return true;
                }
                if (std::strcmp(c.name(), "key")) return fail(std::string("<") + c.name() + "> where a <key> belongs");
                std::string key;
                if (!textOf(c, key)) return false;
                // Step off the key first; otherwise skipToElement() would stop at the same <key>
                // again and take it for the value.
                c = c.next_sibling();
                if (!skipToElement(c)) return false;
                if (!c) return fail("key \"" + key + "\" has no value");
                PlistValue member;
                if (!value(c, member, depth + 1)) return false;
                members.push_back({std::move(key), std::move(member)});
                c = c.next_sibling();
            }
        }
        if (!std::strcmp(name, "array")) {
            // Elements go straight into `out`, so a failure part way leaves it half filled.
            // parsePlist() passes a local value and discards it in that case.
            out = PlistValue::array();
            for (pugi::xml_node c = node.first_child();; c = c.next_sibling()) {
                if (!skipToElement(c)) return false;
                if (!c) return true;
                PlistValue element;
                if (!value(c, element, depth + 1)) return false;
                out.append(std::move(element));
            }
        }
        if (!std::strcmp(name, "true") || !std::strcmp(name, "false")) {
            // Only the two names tested above get here, so the first letter tells them apart.
            out = PlistValue(name[0] == 't');
            return true;
        }
        // The remaining kinds are all plain text, read once here. As this runs before the name is
        // known to be valid, an unknown element with child elements is reported for its content,
        // not its name.
        if (!textOf(node, text)) return false;
        if (!std::strcmp(name, "string")) {
            out = PlistValue(std::move(text));
            return true;
        }
        if (!std::strcmp(name, "integer")) {
            // Some exporters write "1.0" where an integer belongs; keep its whole part.
            int64_t i;
            double r;
            // Trying the integer first keeps all 64 bits, which a double could not. "2.9" fails
            // it, parses as a real and is stored as 2; "1e30" is stored as INT64_MAX.
            if (parseNumber(text, i)) out = PlistValue(i);
            else if (parseNumber(text, r)) out = PlistValue(PlistValue(r).asInteger());
            else return fail("bad integer \"" + text + "\"");
            return true;
        }
        if (!std::strcmp(name, "real")) {
            double r;
            if (!parseNumber(text, r)) return fail("bad real \"" + text + "\"");
            out = PlistValue(r);
            return true;
        }
        if (!std::strcmp(name, "data")) {
            std::vector<uint8_t> bytes;
            if (!base64Decode(text, bytes)) return fail("bad base64 in <data>");
            out = PlistValue::data(std::move(bytes));
            return true;
        }
        if (!std::strcmp(name, "date")) {
            // The date stays text and its format is not checked.
            out = PlistValue::date(trimmed(text));
            return true;
        }
        return fail(std::string("unknown element <") + name + ">");
    }
};

// Escapes text for element content. Control characters other than tab and line breaks
// cannot appear in XML 1.0 at all, so they are dropped (and reported); '\r' is written as a
// reference so that readers' line-end normalisation does not turn it into '\n'.
void appendEscaped(std::string& out, const std::string& text, bool& dropped) {
    for (char ch : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fall below 0x20 in
        // the test further down, losing non-ASCII text.
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\r': out += "&#13;"; break;
            case '\t':
            case '\n': out += ch; break;
            default:
                // The flag is only ever set, so one report covers the whole document.
                if (c < 0x20 || c == 0x7f) dropped = true;
                else out += ch;
        }
    }
}

// Builds one document. `out` grows in document order, and `dropped` gathers over every key and
// text written.
struct Writer {
    std::string out;
    bool dropped = false;

    void indent(int depth) { out.append(static_cast<size_t>(depth), '\t'); }

    // Only the text is escaped; the name goes out as given, so it must be a valid element name.
    void element(int depth, const char* name, const std::string& text) {
        indent(depth);
        out += '<';
        out += name;
        out += '>';
        appendEscaped(out, text, dropped);
        out += "</";
        out += name;
        out += ">\n";
    }

    void value(const PlistValue& v, int depth) {
        using Kind = PlistValue::Kind;
        switch (v.kind()) {
            // asString() falls back to an empty string for None, so a None value reads back as a
            // String.
            case Kind::None:  // not representable: written as an empty string
            case Kind::String: element(depth, "string", v.asString()); break;
            case Kind::Bool:
                indent(depth);
                out += v.asBool() ? "<true/>\n" : "<false/>\n";
                break;
            case Kind::Integer: element(depth, "integer", v.asString()); break;
            case Kind::Real: element(depth, "real", v.asString()); break;
            case Kind::Date: element(depth, "date", v.asString()); break;
            case Kind::Data: element(depth, "data", base64Encode(v.bytes())); break;
            case Kind::Array:
                indent(depth);
                // The short form reads back as an empty container, because Reader finds no first
                // child in it.
                if (v.elements().empty()) {
                    out += "<array/>\n";
                    break;
                }
                out += "<array>\n";
                for (auto& e : v.elements()) value(e, depth + 1);
                indent(depth);
                out += "</array>\n";
                break;
            case Kind::Dict:
                indent(depth);
                if (v.members().empty()) {
                    out += "<dict/>\n";
                    break;
                }
                out += "<dict>\n";
                for (auto& m : v.members()) {
                    // Key and value are siblings at the same depth. Reader pairs them by adjacency
                    // alone, so nothing may be written between them.
                    element(depth + 1, "key", m.key);
                    value(m.value, depth + 1);
                }
                indent(depth);
                out += "</dict>\n";
                break;
        }
    }
};
}  // namespace

bool parsePlist(const std::string& text, PlistValue& out, const char* source) {
    // Cleared up front and assigned again only at the very end, so every early return leaves None,
    // whatever the caller passed in.
    out = PlistValue();
    pugi::xml_document doc;
    // By default pugixml drops text nodes that are all blanks. parse_ws_pcdata keeps them, so a
    // string of two spaces survives. It also yields the blank nodes between elements that
    // skipToElement() passes over.
    pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) {
        log("plist %s: not XML (%s at offset %lld)", source, parsed.description(),
            static_cast<long long>(parsed.offset));
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "plist")) {
        log("plist %s: root element is <%s>, not <plist>", source, root.name());
        return false;
    }
    Reader reader{source, {}};
    pugi::xml_node first = root.first_child();
    bool ok = reader.skipToElement(first);
    // A null node after a successful skip means that no value element was found.
    if (ok && !first) ok = reader.fail("empty <plist>");
    PlistValue value;
    if (ok) ok = reader.value(first, value, 0);
    if (ok) {
        // The same skip run after the value enforces a single value: blanks may follow it, but
        // another element or text fails the parse.
        pugi::xml_node next = first.next_sibling();
        if (!reader.skipToElement(next)) ok = false;
        else if (next) ok = reader.fail("more than one value in <plist>");
    }
    if (!ok) {
        log("plist %s: %s", source, reader.error.c_str());
        return false;
    }
    out = std::move(value);
    return true;
}

bool readPlistFile(const std::string& path, PlistValue& out) {
    out = PlistValue();
    FileUtils* files = FileUtils::instance();
    std::string full = files->fullPathForFilename(path), text;
    // A failed read skips the parse, and `out` keeps the None set above.
    return files->readFile(full, text) && parsePlist(text, out, full.c_str());
}

std::string writePlist(const PlistValue& root) {
    Writer writer;
    writer.out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    // Depth 0 puts the outermost value at the left margin, level with <plist>.
    writer.value(root, 0);
    writer.out += "</plist>\n";
    if (writer.dropped) log("plist: control characters cannot be written and were left out");
    return writer.out;
}

bool writePlistFile(const std::string& path, const PlistValue& root) {
    return FileUtils::instance()->writeFileAtomically(path, writePlist(root));
}

}  // namespace lark
