#pragma once
// Reading and writing XML property lists (version 1.0), the format of particle files,
// the favorites index and the settings file.
//
// Reading accepts a `plist` root holding one value; anything else (not XML, another root,
// a dictionary key without a value, a malformed number, nesting deeper than a sane limit)
// fails with a log line naming the source and leaves a None value. Writing produces the
// standard header, tab-indented, that other plist readers (Python's plistlib among them)
// accept; text can hold anything but the control characters XML cannot carry (all but tab,
// line feed and carriage return), which are left out with a log line. Nothing here throws,
// and nothing is kept: values are the caller's (see PlistValue.h).
//
//     lark::PlistValue root;
//     if (lark::readPlistFile(path, root)) { ... root.get("duration").asReal(-1) ... }
//     lark::writePlistFile(dir + "favadata.plist", index);   // atomic replace
#include <string>

#include "support/PlistValue.h"

namespace lark {

/// Parses `text`; on failure `out` is None, the reason is logged under `source`, false.
bool parsePlist(const std::string& text, PlistValue& out, const char* source = "<text>");
/// Reads a file through FileUtils (relative names under the resource root).
bool readPlistFile(const std::string& path, PlistValue& out);
/// The value as a complete property-list document.
std::string writePlist(const PlistValue& root);
/// Writes the document through FileUtils::writeFileAtomically.
bool writePlistFile(const std::string& path, const PlistValue& root);

}  // namespace lark
