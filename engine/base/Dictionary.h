#pragma once
// Shared objects by text key, kept in the order the keys were first set; retains its values.
//
// Setting an existing key replaces its value in place (the key keeps its position);
// removing releases. Iteration and `allKeys()` follow insertion order, so what is read
// from a file comes back in document order.
//
//     auto* d = lark::Dictionary::create();
//     d->setObject(lark::String::create("fav_1.png"), "name");
//     auto* name = d->objectForKeyAs<lark::String>("name");
//     for (auto& [key, value] : *d) { ... }
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Ref.h"

namespace lark {

class String;

class Dictionary : public Ref {
public:
    using Entry = std::pair<std::string, Ref*>;

    static Dictionary* create();
    ~Dictionary() override;

    bool init() { return true; }

    size_t count() const { return entries_.size(); }
    /// Null `object` is refused (logged).
    void setObject(Ref* object, const std::string& key);
    Ref* objectForKey(const std::string& key) const;
    template <typename T>
    T* objectForKeyAs(const std::string& key) const { return dynamic_cast<T*>(objectForKey(key)); }
    /// The value as text when it is a String, else "".
    std::string stringForKey(const std::string& key) const;
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    std::vector<std::string> allKeys() const;

    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace lark
