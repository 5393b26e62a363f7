#pragma once
// Walks the entries of one of the game's JSON data files.
//
// Every data file has one shape: the root is an object or an array; each of its members that
// is an object or an array is a group, whose members are the entries; an entry is an object
// of named values. Groups are walked one after another and entries in the order they stand,
// so a file may split its entries into groups freely. Root members that are plain values, and
// entries that are not objects, are skipped with a log line.
//
// Nothing is thrown: a missing or empty file, or one that is not valid JSON, yields no entry
// and a log line. A value an entry lacks (or holds with another type) reads as 0, false or ""
// and is logged, naming the file and the entry.
//
//     DataFileReader::forEachEntry("configs/icechestItems.json", [&](const DataFileEntry& e) {
//         spots.push_back({e.number("x"), e.number("y")});
//     });
#include <functional>
#include <string>

#include "support/Json.h"

/// One entry while it is being visited; it only points into the parsed file.
class DataFileEntry {
public:
    DataFileEntry(const std::string& file, int index, const lark::Json& object)
        : file_(file), index_(index), object_(object) {}

    /// A string value.
    std::string text(const char* name) const;
    /// A number (or a boolean, as 0 or 1), narrowed to a 32-bit float.
    float number(const char* name) const;
    /// A boolean (or a number, true when not 0).
    bool flag(const char* name) const;
    /// The entry's place in the file, counted from 0 across all groups (skipped ones too).
    int index() const { return index_; }

private:
    const lark::Json* member(const char* name, const char* wanted) const;

    const std::string& file_;
    int index_;
    const lark::Json& object_;
};

class DataFileReader {
public:
    /// Reads the packaged resource `file` whole and calls `visit` for each entry, in order.
    /// Returns the number of entries visited.
    static int forEachEntry(const std::string& file,
                            const std::function<void(const DataFileEntry&)>& visit);
    /// The same walk over a text already in memory; `file` only names it in log lines.
    static int forEachEntryInText(const std::string& file, const std::string& text,
                                  const std::function<void(const DataFileEntry&)>& visit);

private:
    static int forEachEntryIn(const std::string& file, const lark::Json& root,
                              const std::function<void(const DataFileEntry&)>& visit);
};
