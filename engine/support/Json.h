#pragma once
// JSON reading for data files, with members kept in document order.
//
// Parsing never throws: invalid text gives false (with a log line naming the source) and a
// null value. The accessors read a member by name with the ordinary conversions (a number
// from a bool, a bool from a number) and return the fallback for anything else, so a file
// with an unexpected type never stops the game. The caller owns the parsed value; the
// accessors return copies or pointers into it.
//
//     nlohmann::ordered_json root;
//     if (lark::readJsonFile("configs/icechestItems.json", root))
//         for (auto& [name, group] : root.items()) { ... lark::jsonFloat(entry, "x") ... }
#include <nlohmann/json.hpp>

#include <string>

namespace lark {

using Json = nlohmann::ordered_json;

/// True when `text` is one complete JSON value.
bool isValidJson(const std::string& text);
bool parseJson(const std::string& text, Json& out, const char* source = "<text>");
/// Reads the whole file through FileUtils (relative names under the resource root).
bool readJsonFile(const std::string& path, Json& out);

/// The member `key` of an object, or null when missing or when `object` is not an object.
const Json* jsonMember(const Json& object, const char* key);
double jsonNumber(const Json& object, const char* key, double fallback = 0);
float jsonFloat(const Json& object, const char* key, float fallback = 0);
int jsonInt(const Json& object, const char* key, int fallback = 0);
bool jsonBool(const Json& object, const char* key, bool fallback = false);
std::string jsonString(const Json& object, const char* key, const std::string& fallback = std::string());

}  // namespace lark
